/*
 * Turns the text of a driver script into checked commands and then plays them against the running
 * game. ReadScriptFile fetches the text, ParseScript checks it line by line, and RunScript carries
 * the commands out in order through the caller's hooks and the engine's input events. The checks
 * all happen in the parse: RunScript indexes arguments and numbers without testing them, so it
 * needs commands that ParseScript accepted. Errors of both stages read "script:LINE: message", and
 * the first one ends the work. Commands outside the core set come from a table of extensions,
 * looked up by name once the core names have failed to match.
 */
#include "app/ScriptDriver.h"

#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>

namespace app {

// The whole word must be a number: "1.5x" stops std::stod after 3 of its 4 characters and is
// refused. std::stod throws on text that is no number or is out of range, and it accepts "inf" and
// "nan", which isfinite turns away. `out` may have been written even when the result is false.
bool ParseScriptNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

namespace {

// A single character must be a letter or a digit; a longer name is compared without regard to
// case, so "Escape" and "escape" both pass. An empty name fails.
bool ValidKeyName(const std::string& k) {
    // The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte can
    // be.
    if (k.size() == 1) return std::isalnum(static_cast<unsigned char>(k[0])) != 0;
    std::string l;
    for (char c : k) l += char(std::tolower(static_cast<unsigned char>(c)));
    return l == "escape" || l == "space" || l == "delete";
}

// "ctrl+shift+z" -> the modifier keys ("left ctrl", "left shift") and the key ("z").
bool SplitChord(const std::string& chord, std::vector<std::string>& modifiers, std::string& key) {
    modifiers.clear();
    size_t at = 0;
    // For "ctrl+shift+z" the pluses are at 4 and 10, so the modifiers are cut from 0 to 4 and from
    // 5 to 10, and `at` ends at 11, where the key starts.
    for (size_t plus; (plus = chord.find('+', at)) != std::string::npos; at = plus + 1) {
        std::string m;
        for (char c : chord.substr(at, plus - at)) m += char(std::tolower(static_cast<unsigned char>(c)));
        if (m != "ctrl" && m != "shift" && m != "alt") return false;
        modifiers.push_back("left " + m);
    }
    // The key keeps the case it was written in, unlike the modifiers. After a trailing plus
    // ("ctrl+") it is empty and ValidKeyName refuses it.
    key = chord.substr(at);
    return ValidKeyName(key);
}

std::string Err(int line, const std::string& msg) { return "script:" + std::to_string(line) + ": " + msg; }

// A script states how long to play; these bound it to what a session can mean (an hour of
// game time), so a typo such as "wait 1e300" stops at its line instead of running for ever.
constexpr double kMaxSeconds = 3600.0;
constexpr double kMaxFrames = 216000.0;  // an hour at 60 frames a second
// Pixels and metres far beyond any screen or level, still exact as floats.
constexpr double kMaxCoordinate = 1e6;
// A swipe lasts moments, a wheel turn a few notches; these catch typos, not play.
constexpr double kMaxDragSeconds = 60.0;
constexpr double kMaxWheelNotches = 1000.0;
// The longest script worth reading; anything past it is not a script.
constexpr uintmax_t kMaxScriptBytes = 16u * 1024 * 1024;

// The limit itself is allowed, on either side of zero. Written as a negated <= so that a NaN would
// fail too.
bool Within(const std::vector<double>& numbers, double limit) {
    for (double d : numbers) {
        if (!(std::fabs(d) <= limit)) return false;
    }
    return true;
}

}  // namespace

// Returns "" on success, else the reason. `text` is assigned at the very end, so a failure leaves
// the caller's string as it was.
std::string ReadScriptFile(const std::string& path, std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // status follows symbolic links, so a link to a regular file is accepted.
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return "cannot read " + path + " (there is no such file)";
    if (fs::is_directory(st)) return path + " is a folder; --script needs a script file";
    // Must come before the open below: opening a pipe with no writer would block, and a device may
    // have no end.
    if (!fs::is_regular_file(st)) return path + " is not a regular file (a device, pipe or socket); --script needs a script file";
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return "cannot read " + path + " (" + ec.message() + ")";
    if (size > kMaxScriptBytes) {
        return path + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxScriptBytes >> 20) +
               " MiB a script may have";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + path + " (it cannot be opened)";
    std::ostringstream all;
    // An empty file sets the failbit of `all`, not the badbit of `in`, so it counts as read and
    // gives an empty script.
    all << in.rdbuf();
    if (in.bad()) return "cannot read " + path + " (reading failed part way)";
    text = all.str();
    return "";
}

// Tells whether a word survives the parser's splitting as one argument. Bytes from 0x80 up pass,
// so UTF-8 names are fine; with a plain signed char they would be negative and fail the test
// against 0x20.
bool IsScriptWord(const std::string& word) {
    if (word.empty()) return false;
    for (unsigned char c : word) {
        if (c <= 0x20 || c == 0x7f) return false;  // the parser splits at blanks; a line ends at a line break
    }
    return true;
}

// Gives either the whole script or an error with no commands, so a mistake on the last line is
// reported before the first command runs. `extensions` may be null; then the core set is all there
// is.
ScriptParse ParseScript(const std::string& text, const ScriptExtensions* extensions) {
    ScriptParse result;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first word and make it an unknown command.
    std::istringstream in(text.compare(0, kBom.size(), kBom) == 0 ? text.substr(kBom.size()) : text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the numbers in messages match the file.
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        ScriptCommand c;
        c.line = lineNo;
        // A # starts a comment just at the head of a line. Further along it is an ordinary
        // argument, so "tap 10 20 # here" has four arguments and is refused.
        if (!(words >> c.name) || c.name[0] == '#') continue;
        std::string w;
        while (words >> w) c.args.push_back(w);
        auto bad = [&](const std::string& msg) {
            result.error = Err(lineNo, msg);
            result.commands.clear();
            return result;
        };
        // Checks the count before it converts, so a wrong count leaves c.numbers empty. A bad word
        // part way leaves the numbers before it in place, which is why a second try must clear
        // them first.
        auto numbers = [&](size_t count, const char* usage) -> bool {
            if (c.args.size() != count) return false;
            for (auto& a : c.args) {
                double d;
                if (!ParseScriptNumber(a, d)) return false;
                c.numbers.push_back(d);
            }
            (void)usage;
            return true;
        };
        const std::string& n = c.name;
        if (n == "wait") {
            // numbers() has to stay first in these conditions: c.numbers[0] exists once it has
            // succeeded.
            if (!numbers(1, "") || c.numbers[0] < 0 || c.numbers[0] > kMaxSeconds)
                return bad("wait needs SECONDS (a number from 0 to 3600, an hour of game time)");
        } else if (n == "frames") {
            if (!numbers(1, "") || c.numbers[0] < 0 || c.numbers[0] > kMaxFrames || c.numbers[0] != std::floor(c.numbers[0]))
                return bad("frames needs N (a whole number from 0 to 216000, an hour at 60 frames a second)");
        } else if (n == "tap") {
            if (!numbers(2, "") || !Within(c.numbers, kMaxCoordinate))
                return bad("tap needs X Y (screen pixels, each within 1000000 of the origin)");
        } else if (n == "tapworld") {
            if (!numbers(3, "") || !Within(c.numbers, kMaxCoordinate))
                return bad("tapworld needs X Y Z (a world position, each within 1000000 of the origin)");
        } else if (n == "drag") {
            // Tries four numbers, then five. If neither fits, `shape` is false and the next line's
            // begin() + 4 is not evaluated. The first four are held to the coordinate limit, the
            // fifth to its own limit in seconds.
            const bool shape = numbers(4, "") || (c.numbers.clear(), numbers(5, ""));
            if (!shape || !Within({c.numbers.begin(), c.numbers.begin() + 4}, kMaxCoordinate) ||
                (c.numbers.size() == 5 && (c.numbers[4] < 0 || c.numbers[4] > kMaxDragSeconds)))
                return bad("drag needs X1 Y1 X2 Y2 [SECONDS] (screen pixels, each within 1000000 of the origin; "
                           "SECONDS from 0 to 60)");
        } else if (n == "wheel") {
            const bool shape = numbers(1, "") || (c.numbers.clear(), numbers(3, ""));
            if (!shape || c.numbers[0] != std::floor(c.numbers[0]) || std::fabs(c.numbers[0]) > kMaxWheelNotches ||
                !Within(c.numbers, kMaxCoordinate))
                return bad("wheel needs N [X Y] (whole notches from -1000 to 1000, positive away from you; "
                           "X Y in screen pixels)");
        } else if (n == "key") {
            std::vector<std::string> modifiers;
            std::string key;
            // The parts are thrown away here; RunScript splits the chord again and relies on this
            // check having passed.
            if (c.args.size() != 1 || !SplitChord(c.args[0], modifiers, key))
                return bad("key needs one key name: a letter, a digit, Escape, Space or Delete, after ctrl+, shift+ or "
                           "alt+ for a chord (ctrl+s)");
        } else if (n == "press") {
            if (c.args.empty() || c.args.size() > 2) return bad("press needs HANDLER [ARG]");
        } else if (n == "screenshot") {
            if (c.args.size() != 1) return bad("screenshot needs FILE");
        } else if (n == "autoplay") {
            if (c.args.size() > 1 || (c.args.size() == 1 && (!numbers(1, "") || c.numbers[0] <= 0 || c.numbers[0] > kMaxSeconds)))
                return bad("autoplay takes an optional SECONDS (a positive number, at most 3600)");
        } else if (n == "ad") {
            if (c.args.size() != 1 || (c.args[0] != "watch" && c.args[0] != "close" && c.args[0] != "fail"))
                return bad("ad needs watch, close or fail");
        } else if (n == "dump") {
            if (!c.args.empty()) return bad(n + " takes no argument");
        } else if (n == "quit") {
            if (c.args.size() > 1 || (c.args.size() == 1 && c.args[0] != "discard"))
                return bad("quit takes no argument, or discard (to leave unsaved changes behind)");
        } else if (auto ext = extensions ? extensions->find(n) : ScriptExtensions::const_iterator{};
                   extensions && ext != extensions->end()) {
            // An extension with no check takes any arguments at this stage.
            if (std::string e = ext->second.check ? ext->second.check(c) : ""; !e.empty()) return bad(e);
        } else {
            return bad("unknown command '" + n + "'");
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

// Returns 0 at the end of the script or at an accepted quit, and 2 at the first command that
// fails, leaving the rest unplayed. advanceFrames and advanceSeconds must be set; the other hooks
// may be empty, and most commands that need a missing one then fail with a message.
int RunScript(const std::vector<ScriptCommand>& commands, const DriverHooks& hooks, std::ostream& out,
              std::ostream& err) {
    using engine::Vec2;
    // Starts at the newest line, so the first dump leaves out what was logged before the script
    // began.
    uint64_t lastLogLine = engine::Debug::LastLineNumber();
    auto fail = [&](const ScriptCommand& c, const std::string& msg) {
        err << Err(c.line, msg) << "\n";
        return 2;
    };
    auto tapAt = [&](Vec2 p) {
        engine::Input::PushTap(p);
        hooks.advanceFrames(2);
    };
    for (const ScriptCommand& c : commands) {
        const std::string& n = c.name;
        if (n == "wait") {
            hooks.advanceSeconds(c.numbers[0]);
        } else if (n == "frames") {
            hooks.advanceFrames(int(c.numbers[0]));
        } else if (n == "tap") {
            tapAt(Vec2(float(c.numbers[0]), float(c.numbers[1])));
        } else if (n == "tapworld") {
            if (!hooks.worldToScreen) return fail(c, "tapworld needs a main camera");
            // The point is projected with the camera as it stands now, before the frames of the
            // tap run.
            auto p = hooks.worldToScreen(engine::Vec3(float(c.numbers[0]), float(c.numbers[1]), float(c.numbers[2])));
            if (!p) return fail(c, "tapworld: there is no main camera, or the point is behind it");
            tapAt(*p);
        } else if (n == "drag") {
            const Vec2 from(float(c.numbers[0]), float(c.numbers[1]));
            const Vec2 to(float(c.numbers[2]), float(c.numbers[3]));
            // At 60 frames a second the default 0.3 seconds gives 18 steps, so 20 frames with the
            // press and the release. A drag of 0 seconds still gets one step.
            const double seconds = c.numbers.size() > 4 ? c.numbers[4] : 0.3;
            // One pointer move a frame, as a finger reports it; at least one between press and release.
            const int steps = std::max(1, int(std::lround(seconds * hooks.framesPerSecond)));
            // Brings the pointer to the start first, so the press does not come from wherever it
            // was left.
            engine::Input::Push({engine::InputEventType::PointerMove, from, {}});
            engine::Input::Push({engine::InputEventType::PointerDown, from, {}});
            hooks.advanceFrames(1);
            // Starts at 1 because the press was already at `from`, and ends with t = 1, so the
            // pointer is at `to` a frame before it is let go. From (100, 200) to (100, 560) in 18
            // steps is 20 pixels a frame.
            for (int i = 1; i <= steps; ++i) {
                const float t = float(i) / float(steps);
                engine::Input::Push({engine::InputEventType::PointerMove, from + (to - from) * t, {}});
                hooks.advanceFrames(1);
            }
            engine::Input::Push({engine::InputEventType::PointerUp, to, {}});
            hooks.advanceFrames(1);
        } else if (n == "wheel") {
            // Without X Y no move is sent, and the pointer stays where earlier commands left it.
            if (c.numbers.size() == 3) {
                engine::Input::Push({engine::InputEventType::PointerMove, Vec2(float(c.numbers[1]), float(c.numbers[2])), {}});
            }
            engine::InputEvent turn{engine::InputEventType::Wheel, {}, {}};
            turn.wheel = float(c.numbers[0]);
            engine::Input::Push(turn);
            hooks.advanceFrames(1);
        } else if (n == "key") {
            // A chord is pressed and let go within one frame, as a quick typist does.
            std::vector<std::string> modifiers;
            std::string key;
            SplitChord(c.args[0], modifiers, key);
            // Modifiers go down before the key and come up after it, in reverse order, so they are
            // held for the whole key press.
            for (const std::string& m : modifiers) engine::Input::Push({engine::InputEventType::KeyDown, {}, m});
            engine::Input::Push({engine::InputEventType::KeyDown, {}, key});
            engine::Input::Push({engine::InputEventType::KeyUp, {}, key});
            for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
                engine::Input::Push({engine::InputEventType::KeyUp, {}, *m});
            hooks.advanceFrames(1);
        } else if (n == "press") {
            std::string arg = c.args.size() > 1 ? c.args[1] : "";
            std::optional<Vec2> p = hooks.findButton ? hooks.findButton(c.args[0], arg) : std::nullopt;
            if (!p) {
                // A button that is missing at this moment ends the script; there is no waiting for
                // it, so a script must first wait for the screen that holds it.
                return fail(c, "press: no active button is bound to " + c.args[0] + (arg.empty() ? "" : " " + arg));
            }
            tapAt(*p);
        } else if (n == "screenshot") {
            std::string e = hooks.screenshot ? hooks.screenshot(c.args[0]) : "screenshots need a renderer";
            if (!e.empty()) return fail(c, "screenshot: " + e);
        } else if (n == "autoplay") {
            double seconds = c.numbers.empty() ? 600.0 : c.numbers[0];
            std::string e = hooks.autoplay ? hooks.autoplay(seconds) : "the bot is not available";
            if (!e.empty()) return fail(c, "autoplay: " + e);
        } else if (n == "ad") {
            std::string e = hooks.ad ? hooks.ad(c.args[0]) : "there is no ad on screen";
            if (!e.empty()) return fail(c, "ad: " + e);
        } else if (n == "dump") {
            auto& w = engine::World::Current();
            nlohmann::json j;
            j["frame"] = w.frameCount();
            // Rounded to a millionth of a second, which keeps floating-point noise out of the
            // dump: 1/60 is written as 0.016667.
            j["time"] = std::round(w.time() * 1e6) / 1e6;
            j["scene"] = w.activeScene();
            j["log"] = engine::Debug::LinesSince(lastLogLine);
            // Moved on before dumpState runs, so a line logged while the state is gathered appears
            // in the next dump instead of being lost.
            lastLogLine = engine::Debug::LastLineNumber();
            if (hooks.dumpState) hooks.dumpState(j);
            // Log lines quote what came from outside (a level file's bad byte, a Latin-1 file
            // name): bytes that are not UTF-8 are shown as U+FFFD rather than stopping the run.
            out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
            // Lets a program reading the output through a pipe see the dump at once, while the
            // script goes on.
            out.flush();
            engine::StartupTrace::Mark("dump written");
        } else if (n == "quit") {
            const bool discard = !c.args.empty();
            // A refused quit counts as a failed command: the script ends with 2 rather than going
            // on to the next line.
            if (std::string e = hooks.quit ? hooks.quit(discard) : ""; !e.empty()) return fail(c, "quit: " + e);
            return 0;
        } else if (auto ext = hooks.extensions ? hooks.extensions->find(n) : ScriptExtensions::const_iterator{};
                   hooks.extensions && ext != hooks.extensions->end()) {
            // No frame is advanced here after an extension runs, so a script that needs one should
            // follow it with frames or wait.
            if (std::string e = ext->second.run(c); !e.empty()) return fail(c, n + ": " + e);
        }
    }
    return 0;
}

}  // namespace app
