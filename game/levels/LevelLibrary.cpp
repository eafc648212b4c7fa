#include "game/levels/LevelLibrary.h"

#include "engine/core/Log.h"
#include "game/core/AssetFolder.h"
#include "game/levels/LevelChecker.h"
#include "game/levels/LevelListingCache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <string_view>

namespace game::content {

namespace fs = std::filesystem;

namespace {
std::string& FolderOverride() {
    static std::string f;
    return f;
}
std::optional<LevelLibrary>& Loaded() {
    static std::optional<LevelLibrary> l;
    return l;
}
}  // namespace

std::string LevelsFolder() {
    if (!FolderOverride().empty()) return FolderOverride();
    return AssetFolder("levels");
}

void SetLevelsFolder(std::string folder) { FolderOverride() = std::move(folder); }

namespace {

struct LevelFile {
    std::string path;
    std::string name;
    std::vector<LevelEntry>* band;
    std::string templateName;
};

// The names of the folder's regular .json files, in name order. Names come straight from the
// folder's listing: nothing is opened, and only an entry whose kind the listing leaves open
// (a link, or a file system that does not say) is looked at.
struct FileNames {
    FileNames() = default;
    FileNames(const FileNames&) = delete;  // the views would point into the other's text
    FileNames& operator=(const FileNames&) = delete;
    std::string text;                 // every name, one after another
    std::vector<std::string_view> names;  // into `text`, sorted
};

// Fills `out` in place: its views point into its own text, which must not move afterwards.
// With a cache folder, a listing kept there by an earlier launch serves while it holds
// (LevelListingCache.h), and a fresh one is kept for the next.
void JsonFileNames(const std::string& folder, FileNames& out, const std::string& cacheFolder = "") {
    if (listing::ReadKept(cacheFolder, folder, out.text, out.names)) return;
    std::vector<std::pair<size_t, size_t>> spans;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // A link's kind is its target's, which may change with the folder's times unchanged: a
    // listing with links is never kept.
    bool keepable = true;
    while (const dirent* e = readdir(dir)) {
        const size_t len = std::strlen(e->d_name);
        if (len <= 5 || std::memcmp(e->d_name + len - 5, ".json", 5) != 0) continue;
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            keepable = false;
            struct stat st;
            regular = stat((prefix + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
        if (!regular) continue;
        spans.emplace_back(out.text.size(), len);
        out.text.append(e->d_name, len);
    }
    closedir(dir);
    // Sorted by their first sixteen bytes as two numbers (names sharing them, rare, by the
    // whole name): thousands of names like "medium_01234.json" sort in well under a
    // millisecond.
    struct Keyed {
        uint64_t hi, lo;
        std::string_view name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(spans.size());
    for (auto [at, len] : spans) {
        const std::string_view name(out.text.data() + at, len);
        unsigned char head[16] = {};
        std::memcpy(head, name.data(), std::min<size_t>(len, sizeof head));
        uint64_t hi = 0, lo = 0;
        for (int i = 0; i < 8; ++i) hi = (hi << 8) | head[i];
        for (int i = 8; i < 16; ++i) lo = (lo << 8) | head[i];
        keyed.push_back({hi, lo, name});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.hi != b.hi) return a.hi < b.hi;
        if (a.lo != b.lo) return a.lo < b.lo;
        return a.name < b.name;
    });
    out.names.reserve(keyed.size());
    for (const Keyed& k : keyed) out.names.push_back(k.name);
    if (keepable) listing::Keep(cacheFolder, folder, out.names);
}

enum class Band { Low, Medium, Misnamed };

Band BandOf(std::string_view name) {
    if (name.rfind("low_", 0) == 0) return Band::Low;
    if (name.rfind("medium_", 0) == 0) return Band::Medium;
    return Band::Misnamed;
}

LevelProblem MisnamedFile(std::string_view name) {
    return {std::string(name), {}, "level files are named low_NN.json (the first band of levels) or "
                                   "medium_NN.json (every later level); this one is skipped"};
}

// The folder with its separator; false (a problem in `lib`) when there is no folder there.
bool OpenFolder(const std::string& folder, LevelLibrary& lib, std::string& prefix) {
    lib.folder = folder;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        lib.problems.push_back({folder, {}, "there is no level folder here; the game needs its levels in assets/levels "
                                            "(or set BRIMVALE_ASSETS)"});
        return false;
    }
    prefix = folder.back() == '/' ? folder : folder + "/";
    return true;
}

std::string Joined(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
}

// "level.low." and a number, made in one allocation.
std::string NumberedName(std::string_view family, size_t number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return Joined(family, std::string_view(digits, size_t(end - digits)));
}

// Sorts the folder's .json files into the bands (no file is read); a misnamed one is a problem.
std::vector<LevelFile> ListLevelFiles(const std::string& folder, LevelLibrary& lib) {
    std::vector<LevelFile> out;
    std::string prefix;
    if (!OpenFolder(folder, lib, prefix)) return out;
    FileNames files;
    JsonFileNames(folder, files);
    out.reserve(files.names.size());
    size_t low = 0, medium = 0;
    for (std::string_view name : files.names) {
        ++lib.filesSeen;
        switch (BandOf(name)) {
            case Band::Low:
                out.push_back({Joined(prefix, name), std::string(name), &lib.low, NumberedName("level.low.", low++)});
                break;
            case Band::Medium:
                out.push_back({Joined(prefix, name), std::string(name), &lib.medium, NumberedName("level.medium.", medium++)});
                break;
            case Band::Misnamed: lib.problems.push_back(MisnamedFile(name)); break;
        }
    }
    return out;
}

// The game's levels are read when first placed, not at start-up: only the level on screen
// costs its parse. A file that turns out to be broken is reported then, and the band's next
// level that loads is placed in its stead, so the player still gets a level.
struct LazyLevel {
    std::string_view file;  // into the band's `names`
    bool tried = false;
    std::shared_ptr<const LevelSpec> spec;  // null until read, or when the file is broken
};

struct LazyBand {
    std::string folder;  // ends with its separator
    std::shared_ptr<const FileNames> names;  // the folder's listing, which the levels' names point into
    std::vector<LazyLevel> levels;
    // One per level, made in one go: the handles given out share the band's own count, so a
    // level's template costs no allocation of its own.
    std::vector<engine::Template> templates;
};

const LevelSpec* Ensure(LazyBand& band, size_t index) {
    LazyLevel& l = band.levels[index];
    if (!l.tried) {
        l.tried = true;
        // Judged as the level checker judges it: a level that breaks the game's rules or cannot
        // be won is reported and left out like a file that does not load.
        LevelLoadResult r = LoadLevelFile(Joined(band.folder, l.file), band.templates[index].name());
        const LevelProblems problems = CheckLoadedLevel(r);
        for (const LevelProblem& p : problems) engine::Debug::Log(p.ToString());
        if (r.ok() && problems.empty()) l.spec = r.spec;
    }
    return l.spec.get();
}

engine::GameObject* BuildLazy(LazyBand& band, size_t index, engine::Transform* parent) {
    const size_t n = band.levels.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t at = (index + k) % n;
        const LazyLevel& l = band.levels[at];
        if (const LevelSpec* spec = Ensure(band, at)) {
            if (k > 0) {
                engine::Debug::Log(std::string(band.levels[index].file) + " is left out (see the problems above); " +
                                   std::string(l.file) + " is placed in its stead. Run level_checker on the levels folder.");
            }
            return BuildLevel(*spec, parent);
        }
    }
    engine::Debug::Log("No level of " + std::string(band.levels[index].file) + "'s band loads; an empty level is placed. "
                       "Run level_checker on the levels folder.");
    return engine::GameObject::Create(fs::path(band.levels[index].file).stem().string(), parent);
}

}  // namespace

LevelLibrary LoadLevelFolder(const std::string& folder) {
    LevelLibrary lib;
    for (const LevelFile& f : ListLevelFiles(folder, lib)) {
        LevelLoadResult r = LoadLevelFile(f.path, f.band == &lib.low ? "level.low." + std::to_string(lib.low.size())
                                                                             : "level.medium." + std::to_string(lib.medium.size()));
        for (LevelProblem& pr : r.problems) lib.problems.push_back(std::move(pr));
        if (!r.ok()) continue;
        f.band->push_back({f.name, f.path, r.levelTemplate->name(), r.levelTemplate, r.spec});
    }
    return lib;
}

namespace {

// The game's levels as listed, before they are registered and their problems logged: what a
// worker may make (it touches no engine state), and what Levels() turns into the game's.
struct ListedLevels {
    LevelLibrary lib;
    std::vector<engine::TemplateRef> low, medium;  // the two numbered families
};

ListedLevels ListLevels(const std::string& levelsFolder, const std::string& cacheFolder) {
    ListedLevels out;
    LevelLibrary& lib = out.lib;
    // Straight from the listing to the bands: per file, its entry's strings and its template,
    // nothing in between.
    std::string folder;
    auto names = std::make_shared<FileNames>();
    if (OpenFolder(levelsFolder, lib, folder)) JsonFileNames(lib.folder, *names, cacheFolder);
    size_t count[2] = {0, 0};
    for (std::string_view name : names->names) {
        ++lib.filesSeen;
        const Band b = BandOf(name);
        if (b == Band::Misnamed) lib.problems.push_back(MisnamedFile(name));
        else ++count[b == Band::Low ? 0 : 1];
    }
    struct Side {
        Band band;
        const char* family;
        std::vector<LevelEntry>& entries;
        std::vector<engine::TemplateRef>& templates;
    };
    Side sides[2] = {{Band::Low, "level.low.", lib.low, out.low}, {Band::Medium, "level.medium.", lib.medium, out.medium}};
    for (int k = 0; k < 2; ++k) {
        Side& side = sides[k];
        const auto lazy = std::make_shared<LazyBand>();
        LazyBand& band = *lazy;
        band.folder = folder;
        band.names = names;
        band.levels.reserve(count[k]);
        band.templates.reserve(count[k]);  // never grows past this: the handles point into it
        side.entries.reserve(count[k]);
        side.templates.reserve(count[k]);
        for (std::string_view name : names->names) {
            if (BandOf(name) != side.band) continue;
            const size_t index = band.levels.size();
            band.levels.push_back({name, false, nullptr});
            std::string templateName = NumberedName(side.family, index);
            const engine::Template& made = band.templates.emplace_back(
                templateName, [raw = &band, index](engine::Transform* parent) { return BuildLazy(*raw, index, parent); });
            engine::TemplateRef t(lazy, &made);
            side.entries.push_back({std::string(name), Joined(folder, name), std::move(templateName), t, nullptr});
            side.templates.push_back(std::move(t));
        }
    }
    return out;
}

// A listing started early on a worker (ListLevelsInBackground), with the folder it lists.
struct EarlyListing {
    std::string folder;
    std::future<ListedLevels> listed;
};

std::optional<EarlyListing>& Early() {
    static std::optional<EarlyListing> e;
    return e;
}

}  // namespace

void ListLevelsInBackground(const std::string& cacheFolder) {
    std::optional<EarlyListing>& early = Early();
    if (early || Loaded()) return;
    std::string folder = LevelsFolder();
    early.emplace();
    early->folder = folder;
    early->listed = std::async(std::launch::async, [folder = std::move(folder), cacheFolder] { return ListLevels(folder, cacheFolder); });
}

const LevelLibrary& Levels() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    const std::string folder = LevelsFolder();
    std::optional<ListedLevels> listed;
    if (std::optional<EarlyListing>& early = Early()) {
        // The early listing serves if it read the folder asked for now; else it is let finish
        // and dropped.
        ListedLevels got = early->listed.get();
        if (early->folder == folder) listed.emplace(std::move(got));
        early.reset();
    }
    if (!listed) listed.emplace(ListLevels(folder, ""));
    loaded.emplace(std::move(listed->lib));
    LevelLibrary& lib = *loaded;
    // Registered as two numbered families: nothing to do per level until one is asked for.
    engine::Templates::RegisterNumbered("level.low.", std::move(listed->low));
    engine::Templates::RegisterNumbered("level.medium.", std::move(listed->medium));
    for (const LevelProblem& p : lib.problems) engine::Debug::Log(p.ToString());
    if (lib.low.empty() && lib.medium.empty()) {
        engine::Debug::Log("No level loaded from " + lib.folder +
                           "; the gameplay scene shows its menus over an empty world. Run level_checker on the folder.");
    }
    return *loaded;
}

void ReloadLevels() { Loaded().reset(); }

}  // namespace game::content
