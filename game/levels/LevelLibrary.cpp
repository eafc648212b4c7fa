#include "game/levels/LevelLibrary.h"

#include "engine/core/Log.h"
#include "game/core/AssetFolder.h"
#include "game/levels/LevelChecker.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
    std::string text;                 // every name, one after another
    std::vector<std::string_view> names;  // into `text`, sorted
};

FileNames JsonFileNames(const std::string& folder) {
    FileNames out;
    std::vector<std::pair<size_t, size_t>> spans;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return out;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* e = readdir(dir)) {
        const size_t len = std::strlen(e->d_name);
        if (len <= 5 || std::memcmp(e->d_name + len - 5, ".json", 5) != 0) continue;
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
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
    return out;
}

// Sorts the folder's .json files into the bands (no file is read); a misnamed one is a problem.
std::vector<LevelFile> ListLevelFiles(const std::string& folder, LevelLibrary& lib) {
    lib.folder = folder;
    std::vector<LevelFile> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        lib.problems.push_back({folder, {}, "there is no level folder here; the game needs its levels in assets/levels "
                                            "(or set BRIMVALE_ASSETS)"});
        return out;
    }
    const FileNames files = JsonFileNames(folder);
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    out.reserve(files.names.size());
    size_t low = 0, medium = 0;
    for (std::string_view view : files.names) {
        std::string name(view);
        ++lib.filesSeen;
        if (name.rfind("low_", 0) == 0) {
            out.push_back({prefix + name, std::move(name), &lib.low, "level.low." + std::to_string(low++)});
        } else if (name.rfind("medium_", 0) == 0) {
            out.push_back({prefix + name, std::move(name), &lib.medium, "level.medium." + std::to_string(medium++)});
        } else {
            lib.problems.push_back({name, {}, "level files are named low_NN.json (the first band of levels) or "
                                              "medium_NN.json (every later level); this one is skipped"});
        }
    }
    return out;
}

// The game's levels are read when first placed, not at start-up: only the level on screen
// costs its parse. A file that turns out to be broken is reported then, and the band's next
// level that loads is placed in its stead, so the player still gets a level.
struct LazyLevel {
    std::string file;
    bool tried = false;
    std::shared_ptr<const LevelSpec> spec;  // null until read, or when the file is broken
};

struct LazyBand {
    std::string folder;  // ends with its separator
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
        LevelLoadResult r = LoadLevelFile(band.folder + l.file, band.templates[index].name());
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
                engine::Debug::Log(band.levels[index].file + " is left out (see the problems above); " + l.file +
                                   " is placed in its stead. Run level_checker on the levels folder.");
            }
            return BuildLevel(*spec, parent);
        }
    }
    engine::Debug::Log("No level of " + band.levels[index].file + "'s band loads; an empty level is placed. "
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

const LevelLibrary& Levels() {
    auto& loaded = Loaded();
    if (!loaded) {
        loaded.emplace();
        LevelLibrary& lib = *loaded;
        std::vector<LevelFile> files = ListLevelFiles(LevelsFolder(), lib);
        const std::string folder = lib.folder.empty() || lib.folder.back() == '/' ? lib.folder : lib.folder + "/";
        auto low = std::make_shared<LazyBand>();
        auto medium = std::make_shared<LazyBand>();
        std::vector<engine::TemplateRef> lowTemplates, mediumTemplates;
        for (auto& [band, entries, templates] : {std::tie(low, lib.low, lowTemplates), std::tie(medium, lib.medium, mediumTemplates)}) {
            const std::vector<LevelEntry>* mine = &entries;
            const size_t n = size_t(std::count_if(files.begin(), files.end(), [&](const LevelFile& f) { return f.band == mine; }));
            band->folder = folder;
            band->levels.reserve(n);
            band->templates.reserve(n);  // never grows past this: the handles point into it
            entries.reserve(n);
            templates.reserve(n);
            LazyBand* raw = band.get();
            for (LevelFile& f : files) {
                if (f.band != mine) continue;
                const size_t index = band->levels.size();
                band->levels.push_back({f.name, false, nullptr});
                const engine::Template& made = band->templates.emplace_back(
                    std::move(f.templateName), [raw, index](engine::Transform* parent) { return BuildLazy(*raw, index, parent); });
                engine::TemplateRef t(band, &made);
                entries.push_back({std::move(f.name), std::move(f.path), made.name(), t, nullptr});
                templates.push_back(std::move(t));
            }
        }
        // Registered as two numbered families: nothing to do per level until one is asked for.
        engine::Templates::RegisterNumbered("level.low.", std::move(lowTemplates));
        engine::Templates::RegisterNumbered("level.medium.", std::move(mediumTemplates));
        for (const LevelProblem& p : lib.problems) engine::Debug::Log(p.ToString());
        if (lib.low.empty() && lib.medium.empty()) {
            engine::Debug::Log("No level loaded from " + lib.folder +
                               "; the gameplay scene shows its menus over an empty world. Run level_checker on the folder.");
        }
    }
    return *loaded;
}

void ReloadLevels() { Loaded().reset(); }

}  // namespace game::content
