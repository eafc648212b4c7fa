// The scripted driver: plays a session from a text file, one command per line, and prints
// one JSON object per `dump`. The command set and the dump are a stable interface: extend
// them, never rename.
//
//   wait SECONDS        advance the game by SECONDS of time
//   frames N            advance N frames
//   tap X Y             press and release the primary pointer at screen pixel (X, Y), origin
//                       bottom-left (the press and the release fall in two successive frames)
//   tapworld X Y Z      tap the screen point of a world position through the main camera
//   drag X1 Y1 X2 Y2 [SECONDS]
//                       press at (X1, Y1), move the pointer to (X2, Y2) over SECONDS (default
//                       0.3), release there: a finger's swipe (scrolls a list, turns a model)
//   wheel N [X Y]       turn the mouse wheel N notches (positive: away from you, up a list)
//                       with the pointer where it last was, or moved to (X, Y) first
//   key NAME            press a key (a letter, a digit, Escape, Space, Delete) for one frame;
//                       ctrl+NAME, shift+NAME, alt+NAME (ctrl+shift+z) press the chord in one
//   press HANDLER [ARG] click the centre of the active button bound to HANDLER (and ARG)
//   screenshot FILE     write a PNG of the current frame
//   autoplay [SECONDS]  hand the attempt to the bot until the result screen shows
//   ad watch|close|fail act on the rewarded ad on screen
//   dump                print the state as one JSON line
//   quit [discard]      stop (refused while the editor holds unsaved changes, unless discard)
// Blank lines and lines starting with '#' are ignored. A bad line stops the run with
// "script:LINE: message" on stderr and exit code 2; so does a script file that cannot be read
// ("script:0: ...").
#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
    std::vector<double> numbers;  // parsed numeric arguments, where the command takes numbers
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "script:LINE: message" when the script is bad
};

// Commands other parts of the app add (the editor's, the recorder's raw input lines), so the
// core set above stays as it is. Reading checks a line with `check` ("" when it is right, else
// the usage; it may fill `numbers`); running calls `run` ("" on success, else what failed).
struct ScriptExtension {
    std::function<std::string(ScriptCommand& command)> check;
    std::function<std::string(const ScriptCommand& command)> run;
};
using ScriptExtensions = std::map<std::string, ScriptExtension, std::less<>>;

// Reads a whole argument as a finite number: "1e300x", "nan" and "" are refused. Shared by
// the driver's commands and the ones other folders add.
bool ParseScriptNumber(const std::string& s, double& out);
// True when `word` is read back by ParseScript as the one word it is: not empty, and no blank
// or control character in it (a saved key written into a recording's "pref KEY VALUE" line).
bool IsScriptWord(const std::string& word);

// A leading UTF-8 byte-order mark is skipped. Counts and times are bounded (an hour of game
// time at most), so a script always ends.
ScriptParse ParseScript(const std::string& text, const ScriptExtensions* extensions = nullptr);

// Reads the script file at `path` into `text`. Returns "" on success, else why it cannot be a
// script: missing, a folder, not a regular file (/dev/zero, a pipe), too large, unreadable.
std::string ReadScriptFile(const std::string& path, std::string& text);

// What the driver needs from the running game; the host fills these in.
struct DriverHooks {
    double framesPerSecond = 60.0;  // how many frames advanceFrames(1) is a second of
    std::function<void(int frames)> advanceFrames;
    std::function<void(double seconds)> advanceSeconds;
    // Centre (pixels, origin bottom-left) of the active button bound to handler/argument.
    std::function<std::optional<engine::Vec2>(const std::string& handler, const std::string& argument)> findButton;
    std::function<std::optional<engine::Vec2>(engine::Vec3 world)> worldToScreen;
    std::function<std::string(const std::string& path)> screenshot;  // "" on success, else the error
    std::function<std::string(double seconds)> autoplay;             // "" on success, else the error
    std::function<std::string(const std::string& action)> ad;        // "" on success, else the error
    std::function<void(nlohmann::json& out)> dumpState;              // the game's sections
    // Asked before `quit` stops: "" to stop, else why not (`discard`: the script said so).
    std::function<std::string(bool discard)> quit;
    const ScriptExtensions* extensions = nullptr;                    // commands beyond the core set
};

// Runs the commands; returns the process exit code (0, or 2 after a failed command).
int RunScript(const std::vector<ScriptCommand>& commands, const DriverHooks& hooks, std::ostream& out,
              std::ostream& err);

}  // namespace app
