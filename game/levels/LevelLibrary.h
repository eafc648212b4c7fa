// The levels of the game: every level file of the levels folder, as templates sorted into the
// two bands the gameplay controller picks from (low_NN.json files, then medium_NN.json files,
// each in file-name order). A file that fails to load is reported (every problem, logged) and
// left out; the others play on.
#pragma once

#include "engine/core/Template.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelProblem.h"

#include <memory>
#include <string>
#include <vector>

namespace game::content {

struct LevelEntry {
    std::string file;          // "low_01.json"
    std::string path;          // as read
    std::string templateName;  // "level.low.0"
    engine::TemplateRef levelTemplate;
    std::shared_ptr<const LevelSpec> spec;
};

struct LevelLibrary {
    std::string folder;
    int filesSeen = 0;  // .json files looked at
    std::vector<LevelEntry> low;
    std::vector<LevelEntry> medium;
    LevelProblems problems;  // of every file, skipped or not
};

// The folder level files are read from: the one set by SetLevelsFolder, else
// $BRIMVALE_ASSETS/levels, else assets/levels next to the executable (or above it), else the
// source tree's assets/levels.
std::string LevelsFolder();
void SetLevelsFolder(std::string folder);  // "" goes back to the default

// Reads every level file of `folder` (nothing is registered).
LevelLibrary LoadLevelFolder(const std::string& folder);

// The game's levels: listed from LevelsFolder() on first use and registered as engine
// templates "level.low.0", "level.low.1", ..., "level.medium.0", ... Each file is read when
// its template is first placed (so start-up parses only the level on screen); its problems
// are logged then, and a file that fails puts the band's next loading level in its place.
// The entries' `spec` stays null: LoadLevelFolder reads every file at once (the checker).
const LevelLibrary& Levels();
// Start-up: lists LevelsFolder() on a worker, so that the first Levels() finds the listing made
// (a folder of thousands of files costs the main thread nothing). Levels() waits for it if it
// is still running, and lists again itself when the folder has changed since. With a cache
// folder, the listing an earlier launch kept there serves while the folder is unchanged
// (LevelListingCache.h).
void ListLevelsInBackground(const std::string& cacheFolder = "");
// Forgets the loaded levels so the next Levels() reads the folder again.
void ReloadLevels();

}  // namespace game::content
