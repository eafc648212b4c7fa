// How the simulated ad network behaves: how long loads and videos take, when the close button
// shows, what the reward is, and the faults it can be told to produce so that every path of
// the game's ad handling can be seen (a load that fails, a show that fails, a viewer who
// closes the video before its end).
//
// The settings can be given as text, e.g. "failLoads=1 loadSeconds=0.5 closeEarlyAfterSeconds=2"
// (blanks or commas between the pairs; booleans as 0/1/true/false), so a command-line option
// or a test can set them in one line. The faults also have names ("load-fails", ...), so a
// script can ask for the case it plays without knowing the knobs behind it.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct AdNetworkSettings {
    double loadSeconds = 1.5;              // from LoadAd to the loaded (or failed) notification
    double videoSeconds = 5.0;             // the reward is earned when the video has played this long
    double closeButtonAfterSeconds = 3.0;  // the close button appears this far into the video
    bool failLoads = false;                // every load answers "no fill"
    bool failShows = false;                // every show fails before opening
    // The simulated viewer closes the video this many seconds in, before it ends (no reward).
    // Negative: the viewer waits for the end and then for the player to close it.
    double closeEarlyAfterSeconds = -1.0;
    // Real networks may tell of the close before the earned reward. Negative: the reward comes
    // first, as usual. 0 or more: a watched video's close comes first and its reward this many
    // seconds after it.
    double rewardAfterCloseSeconds = -1.0;
    double rewardAmount = 10.0;
    std::string rewardType = "coins";

    // Applies "key=value" pairs over `into`. On a bad pair nothing is changed and `error` says
    // which pair and what is accepted.
    static bool Parse(std::string_view text, AdNetworkSettings& into, std::string& error);
    // The settings as the same text Parse reads.
    std::string ToString() const;

    // The named fault cases over the defaults: "close-before-reward", "load-fails",
    // "show-fails", "close-early", and "normal" (no fault). False for any other name.
    static bool FromCase(std::string_view name, AdNetworkSettings& into);
    // "normal, close-before-reward, load-fails, show-fails, close-early"
    static const char* CaseNames();
};

}  // namespace engine
