/*
 * Checks and replaces files through POSIX calls, reporting failure as a sentence and success as an
 * empty string. ReplaceFileContents first runs CheckWritableFile, then resolves links, writes a
 * temporary file beside the real one and renames it into place. Until that rename the old contents
 * stay untouched, so each earlier failure only has to drop the temporary file.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// A bare name such as "a.txt" has an empty parent, which means the current folder.
std::string Folder(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

const char* KindOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISFIFO(st.st_mode)) return "a pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::string LinkTarget(const std::string& path) {
    fs::path p = path;
    std::error_code ec;
    // A chain of links, each relative to the folder it sits in; a loop stops at the limit and
    // is then refused by the checks on what it names.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link is resolved from its own folder: "saves/cur" pointing to "a.txt" becomes
        // "saves/a.txt".
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

std::string CheckWritableFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return path + " is " + KindOf(st) + ", not a regular file: give a file to write";
        if (access(path.c_str(), W_OK) != 0) return path + " cannot be written (" + std::strerror(errno) + ")";
        return "";
    }
    // stat follows links, so a link whose target is missing also gives ENOENT and goes on to the
    // folder check.
    if (errno != ENOENT) return path + " cannot be reached (" + std::strerror(errno) + ")";
    // Nothing there yet (or a link to nothing): its folder must take a new file.
    const std::string folder = Folder(LinkTarget(path));
    struct stat dir {};
    if (stat(folder.c_str(), &dir) != 0) return "the folder " + folder + " does not exist: make it first, or give another path";
    if (!S_ISDIR(dir.st_mode)) return folder + " is not a folder, so " + path + " cannot be made in it";
    if (access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder + " cannot be written (" + std::strerror(errno) + "): give a path in a writable folder";
    return "";
}

std::string ReplaceFileContents(const std::string& path, const std::string& text) {
    if (std::string e = CheckWritableFile(path); !e.empty()) return e;
    const std::string target = LinkTarget(path);
    struct stat old {};
    const bool existed = stat(target.c_str(), &old) == 0;
    // Staying in the target's folder keeps both names on one file system, which rename needs.
    const std::string tmp = target + ".saving";
    // O_TRUNC clears a leftover from an interrupted save, and O_NOFOLLOW refuses a link at the
    // temporary name.
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, existed ? (old.st_mode & 07777) : 0644);
    if (fd < 0) return "cannot write " + tmp + " (" + std::strerror(errno) + "); " + path + " is unchanged";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        // A signal can interrupt write before it takes any bytes; a short write just advances
        // done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Copied first because close and unlink may change errno.
            const std::string why = std::strerror(errno);
            close(fd);
            unlink(tmp.c_str());
            return "writing " + tmp + " failed (" + why + "); " + path + " is unchanged";
        }
        done += size_t(n);
    }
    // The mode given to open is cut by the umask and ignored if the file already existed, so the
    // old permissions are set again here.
    if (existed) fchmod(fd, old.st_mode & 07777);
    // Synced before the rename, so the new name does not reach disk ahead of its data.
    const bool synced = fsync(fd) == 0;
    close(fd);
    if (!synced) {
        unlink(tmp.c_str());
        return "writing " + tmp + " failed (the disk did not take it); " + path + " is unchanged";
    }
    if (rename(tmp.c_str(), target.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        unlink(tmp.c_str());
        return "cannot replace " + target + " (" + why + "); it is unchanged";
    }
    return "";
}

}  // namespace engine
