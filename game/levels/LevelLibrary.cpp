#include "game/levels/LevelLibrary.h"

#include "engine/core/Log.h"
#include "game/core/AssetFolder.h"
#include "game/levels/LevelChecker.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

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
    fs::path path;
    std::string name;
    std::vector<LevelEntry>* band;
    std::string templateName;
};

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
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });

    size_t low = 0, medium = 0;
    for (const fs::path& p : files) {
        ++lib.filesSeen;
        const std::string name = p.filename().string();
        if (name.rfind("low_", 0) == 0) {
            out.push_back({p, name, &lib.low, "level.low." + std::to_string(low++)});
        } else if (name.rfind("medium_", 0) == 0) {
            out.push_back({p, name, &lib.medium, "level.medium." + std::to_string(medium++)});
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
    std::string path;
    std::string file;
    std::string templateName;
    bool tried = false;
    std::shared_ptr<const LevelSpec> spec;  // null until read, or when the file is broken
};

struct LazyBand {
    std::vector<LazyLevel> levels;
};

const LevelSpec* Ensure(LazyLevel& l) {
    if (!l.tried) {
        l.tried = true;
        // Judged as the level checker judges it: a level that breaks the game's rules or cannot
        // be won is reported and left out like a file that does not load.
        LevelLoadResult r = LoadLevelFile(l.path, l.templateName);
        const LevelProblems problems = CheckLoadedLevel(r);
        for (const LevelProblem& p : problems) engine::Debug::Log(p.ToString());
        if (r.ok() && problems.empty()) l.spec = r.spec;
    }
    return l.spec.get();
}

engine::GameObject* BuildLazy(LazyBand& band, size_t index, engine::Transform* parent) {
    const size_t n = band.levels.size();
    for (size_t k = 0; k < n; ++k) {
        LazyLevel& l = band.levels[(index + k) % n];
        if (const LevelSpec* spec = Ensure(l)) {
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
        LevelLoadResult r = LoadLevelFile(f.path.string(), f.band == &lib.low ? "level.low." + std::to_string(lib.low.size())
                                                                             : "level.medium." + std::to_string(lib.medium.size()));
        for (LevelProblem& pr : r.problems) lib.problems.push_back(std::move(pr));
        if (!r.ok()) continue;
        f.band->push_back({f.name, f.path.string(), r.levelTemplate->name(), r.levelTemplate, r.spec});
    }
    return lib;
}

const LevelLibrary& Levels() {
    auto& loaded = Loaded();
    if (!loaded) {
        loaded.emplace();
        LevelLibrary& lib = *loaded;
        const std::vector<LevelFile> files = ListLevelFiles(LevelsFolder(), lib);
        auto low = std::make_shared<LazyBand>();
        auto medium = std::make_shared<LazyBand>();
        for (const LevelFile& f : files) {
            auto& band = f.band == &lib.low ? low : medium;
            band->levels.push_back({f.path.string(), f.name, f.templateName, false, nullptr});
        }
        for (const LevelFile& f : files) {
            const bool isLow = f.band == &lib.low;
            std::shared_ptr<LazyBand> band = isLow ? low : medium;
            const size_t index = f.band->size();
            engine::TemplateRef t = engine::MakeTemplate(
                f.templateName, [band, index](engine::Transform* parent) { return BuildLazy(*band, index, parent); });
            f.band->push_back({f.name, f.path.string(), f.templateName, t, nullptr});
            engine::Templates::Register(t);
        }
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
