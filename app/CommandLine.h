// The command line of `brimvale`.
#pragma once

#include "engine/platform/ads/AdNetworkSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;          // no window, no audio device, virtual clock
    std::string dataDir;            // saved data folder (else BRIMVALE_DATA_DIR, else the per-user folder)
    std::optional<uint64_t> seed;   // engine random seed
    double fps = 60.0;              // headless frame rate
    std::string script;             // scripted driver input
    bool gallery = false;           // the engine feature gallery instead of the game
    std::string screenshot;         // write a PNG of the last frame
    int frames = -1;                // frames to run before exiting (-1: until closed)
    int level = 0;                  // start at this level (0: the saved one)
    std::vector<std::pair<std::string, int>> prefs;  // --pref KEY=VALUE, written before start-up
    std::string probeUrl;           // the internet probe's address
    std::string glVersion;          // pretend the graphics device reports this version text
    std::string demoDir;            // headless demo: bot plays, screenshots go here
    bool autoplay = false;          // the bot plays the levels
    int levelsFrom = 1, levelsTo = 5;
    std::string player = "expert";  // who the bot plays as: expert, sensible or naive
    std::string difficultyReport;   // measure the levels' difficulty; the table's JSON goes here
    int seeds = 3;                  // runs of each player model for the difficulty report
    bool listAnalytics = false;
    bool listNotifications = false;
    // --ad-network: how the simulated ad network behaves (a named fault case or key=value pairs).
    std::optional<engine::AdNetworkSettings> adNetwork;
    int windowWidth = 720, windowHeight = 1280;
    std::string record;             // write the session's input here as a driver script
    std::string edit;               // open this level file in the level editor
    bool verbose = false;           // the demo and the bot print the full log, not only progress
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParseResult ParseCommandLine(int argc, char** argv);
std::string Usage();

}  // namespace app
