#include "game/levels/LevelListingCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>

namespace game::content::listing {

namespace {

constexpr std::string_view kMagic = "brimvale level listing 1\n";
// A folder changed less than this before its listing was kept may change again without its
// times showing it (file systems that keep whole seconds).
constexpr long long kSettleSeconds = 2;
constexpr long long kMostBytes = 64LL << 20;

struct Stamp {
    long long dev = 0, ino = 0, mtime = 0, mtimeNs = 0, ctime = 0, ctimeNs = 0, size = 0;
    bool operator==(const Stamp&) const = default;
};

bool StampOf(const std::string& folder, Stamp& s) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    s = {(long long)st.st_dev, (long long)st.st_ino, (long long)st.st_mtim.tv_sec, (long long)st.st_mtim.tv_nsec,
         (long long)st.st_ctim.tv_sec, (long long)st.st_ctim.tv_nsec, (long long)st.st_size};
    return true;
}

std::string CacheFile(const std::string& cacheFolder, const std::string& folder) {
    char name[48];
    std::snprintf(name, sizeof name, "listing-%016zx.txt", std::hash<std::string>{}(folder));
    return (std::filesystem::path(cacheFolder) / name).string();
}

// Reads the next number of `text` from `at`, skipping one separator after it.
bool Number(std::string_view text, size_t& at, long long& out) {
    const char* begin = text.data() + at;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
    if (ec != std::errc() || end == text.data() + text.size()) return false;
    at = size_t(end - text.data()) + 1;
    return true;
}

}  // namespace

bool ReadKept(const std::string& cacheFolder, const std::string& folder, std::string& text,
              std::vector<std::string_view>& names) {
    if (cacheFolder.empty()) return false;
    Stamp now;
    if (!StampOf(folder, now)) return false;
    std::FILE* f = std::fopen(CacheFile(cacheFolder, folder).c_str(), "rb");
    if (!f) return false;
    std::string body;
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < kMostBytes) {
        body.resize(size_t(st.st_size));
        if (std::fread(body.data(), 1, body.size(), f) != body.size()) body.clear();
    }
    std::fclose(f);
    const std::string_view b(body);
    // The magic line, the folder's own line, then its stamp, when it was kept and how many names.
    if (b.substr(0, kMagic.size()) != kMagic) return false;
    size_t at = kMagic.size();
    const size_t folderEnd = b.find('\n', at);
    if (folderEnd == std::string_view::npos || b.substr(at, folderEnd - at) != folder) return false;
    at = folderEnd + 1;
    Stamp kept;
    long long keptAt = 0, count = 0;
    for (long long* n : {&kept.dev, &kept.ino, &kept.mtime, &kept.mtimeNs, &kept.ctime, &kept.ctimeNs, &kept.size, &keptAt, &count}) {
        if (!Number(b, at, *n)) return false;
    }
    if (!(kept == now) || now.mtime + kSettleSeconds > keptAt) return false;
    if (count < 0 || count > (long long)(b.size())) return false;
    std::vector<std::string_view> found;
    found.reserve(size_t(count));
    for (long long i = 0; i < count; ++i) {
        const size_t end = b.find('\n', at);
        if (end == std::string_view::npos || end == at) return false;
        found.push_back(b.substr(at, end - at));
        at = end + 1;
    }
    if (b.substr(at) != "end\n") return false;  // cut short, or more than it says
    // The views move with the text's buffer: a string's move keeps its heap storage, and this
    // one is far past the small-string size.
    const char* before = body.data();
    text = std::move(body);
    if (text.data() != before) return false;
    names = std::move(found);
    return true;
}

void Keep(const std::string& cacheFolder, const std::string& folder, const std::vector<std::string_view>& names) {
    if (cacheFolder.empty()) return;
    Stamp s;
    if (!StampOf(folder, s)) return;
    const long long now = (long long)std::time(nullptr);
    // Its entries' changes move its modification time (and its change time with it).
    if (s.mtime + kSettleSeconds > now) return;
    std::string out(kMagic);
    out += folder;
    out += '\n';
    for (long long n : {s.dev, s.ino, s.mtime, s.mtimeNs, s.ctime, s.ctimeNs, s.size, now, (long long)names.size()}) {
        out += std::to_string(n);
        out += ' ';
    }
    out.back() = '\n';
    for (std::string_view name : names) {
        if (name.find('\n') != std::string_view::npos) return;  // one name a line
        out.append(name).push_back('\n');
    }
    out += "end\n";
    std::error_code ec;
    std::filesystem::create_directories(cacheFolder, ec);
    // Written beside, then moved into place: a reader sees the old listing or the new one whole.
    const std::string file = CacheFile(cacheFolder, folder);
    const std::string part = file + ".part" + std::to_string(getpid());
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return;
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (std::fclose(f) != 0 || !written || std::rename(part.c_str(), file.c_str()) != 0) std::remove(part.c_str());
}

}  // namespace game::content::listing
