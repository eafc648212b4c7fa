/*
 * Finds the folder of level files, loads them in name order into a low and a medium band, and
 * keeps the result until a reload. The first call of Levels() runs the whole chain: LevelsFolder
 * picks the place, LoadLevelFolder fills the library and its list of problems, and the templates
 * of the loaded levels are registered. A level that fails to load is left out and the others still
 * load.
 */
#include "game/content/levels/LevelLibrary.h"

#include "engine/core/Log.h"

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
    if (const char* env = std::getenv("BRIMVALE_ASSETS"); env && *env) return (fs::path(env) / "levels").string();
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For a program at /opt/game/bin/game this looks in /opt/game/bin, /opt/game and /opt in
        // turn, and stops before the root.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if (fs::is_directory(p / "assets" / "levels", ec)) return (p / "assets" / "levels").string();
        }
    }
#ifdef BRIMVALE_SOURCE_DIR
    return std::string(BRIMVALE_SOURCE_DIR) + "/assets/levels";
#else
    return "assets/levels";
#endif
}

// Takes effect at the next load; a library already loaded stays until ReloadLevels is called.
void SetLevelsFolder(std::string folder) { FolderOverride() = std::move(folder); }

LevelLibrary LoadLevelFolder(const std::string& folder) {
    LevelLibrary lib;
    lib.folder = folder;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        lib.problems.push_back({folder, {}, "there is no level folder here; the game needs its levels in assets/levels "
                                            "(or set BRIMVALE_ASSETS)"});
        return lib;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
    }
    // Directory order is unspecified, and a level's number follows from its place in this list.
    // Names compare as text, so low_10 would come before low_9 but after low_09.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });

    for (const fs::path& p : files) {
        ++lib.filesSeen;
        const std::string name = p.filename().string();
        std::vector<LevelEntry>* band = nullptr;
        std::string prefix;
        if (name.rfind("low_", 0) == 0) {
            band = &lib.low;
            prefix = "level.low.";
        } else if (name.rfind("medium_", 0) == 0) {
            band = &lib.medium;
            prefix = "level.medium.";
        } else {
            lib.problems.push_back({name, {}, "level files are named low_NN.json (the first band of levels) or "
                                              "medium_NN.json (every later level); this one is skipped"});
            continue;
        }
        // The number is the count already loaded in the band, so a failed file leaves no gap: if
        // low_02 fails, low_01 and low_03 get level.low.0 and level.low.1.
        LevelLoadResult r = LoadLevelFile(p.string(), prefix + std::to_string(band->size()));
        for (LevelProblem& pr : r.problems) lib.problems.push_back(std::move(pr));
        if (!r.ok()) continue;
        band->push_back({name, p.string(), r.levelTemplate->name(), r.levelTemplate, r.spec});
    }
    return lib;
}

const LevelLibrary& Levels() {
    auto& loaded = Loaded();
    if (!loaded) {
        // An empty library counts as loaded too, so a missing folder is reported once and not on
        // every call.
        loaded = LoadLevelFolder(LevelsFolder());
        for (const LevelProblem& p : loaded->problems) engine::Debug::Log(p.ToString());
        for (const auto* band : {&loaded->low, &loaded->medium}) {
            for (const LevelEntry& e : *band) engine::Templates::Register(e.levelTemplate);
        }
        if (loaded->low.empty() && loaded->medium.empty()) {
            engine::Debug::Log("No level loaded from " + loaded->folder +
                               "; the gameplay scene shows its menus over an empty world. Run level_checker on the folder.");
        }
    }
    return *loaded;
}

// Destroys the library, so a reference from Levels() must not be held across this call. The next
// Levels() reads the folder and registers the templates again.
void ReloadLevels() { Loaded().reset(); }

}  // namespace game::content
