/*
 * Turns the program's arguments into an Options value and holds the help text. ParseCommandLine
 * walks the arguments once from left to right, takes an option's value from the argument after it
 * and checks that value. The first mistake ends the walk with a message in the result's error.
 * Nothing is printed or carried out here. A caller has to look at the error before using the
 * options, because those read before the mistake are already filled in.
 */
#include "app/CommandLine.h"

#include "app/ScriptDriver.h"

#include <charconv>
#include <cstring>

namespace app {

namespace {

// Takes decimal digits with an optional leading minus: from_chars accepts no plus sign and skips
// no blanks. A number too large for long long comes back as an error instead of wrapping round.
bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    // from_chars is content to stop at the first character that is not a digit, so the end has to
    // be checked too: 12x sets `out` to 12 and is then refused. Callers therefore use `out` only
    // after true.
    return r.ec == std::errc() && r.ptr == e;
}

// stod throws both for text that is no number and for a number out of range; the catch turns
// either into false. Unlike ParseInt it lets leading blanks, a plus sign, nan and inf through, so
// the caller has to bound the result itself.
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // `used` is the count of characters read: 60fps stops at 2 of 5 and is refused.
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

// Returns the text and leaves the printing to the caller. The list is kept by hand: a new option
// in ParseCommandLine appears here only when a line is written for it, and the defaults quoted
// here repeat those in Options.
std::string Usage() {
    return "usage: brimvale [options]\n"
           "  --help                  show this text\n"
           "  --headless              no window and no audio device; a virtual clock\n"
           "  --data-dir DIR          keep saved data in DIR (also: BRIMVALE_DATA_DIR); without it the demo,\n"
           "                          the bot and a replay that brings its own save play in a fresh folder\n"
           "  --seed N                seed the game's random numbers\n"
           "  --fps N                 headless frame rate (default 60)\n"
           "  --script FILE           run a driver script (see README)\n"
           "  --frames N              run N frames, then exit\n"
           "  --screenshot FILE       write a PNG of the last frame (needs a renderer)\n"
           "  --gallery               show the engine feature gallery\n"
           "  --level N               start at level N (which file each number plays: below; the log names it)\n"
           "  --pref KEY=VALUE        write an integer into the saved data before start-up (repeatable)\n"
           "  --probe-url URL         address of the internet probe (also: BRIMVALE_PROBE_URL)\n"
           "  --gl-version TEXT       pretend the graphics device reports TEXT\n"
           "  --autoplay              the bot plays the levels (--levels A-B, default 1-5)\n"
           "  --levels A-B            levels for --autoplay and --difficulty-report\n"
           "  --player MODEL          who the bot plays as: expert (default), sensible or naive\n"
           "  --difficulty-report FILE  every player model plays the levels (--levels, --seeds N runs\n"
           "                          each, default 3): prints the difficulty table, writes it to FILE\n"
           "  --demo DIR              headless demo: the bot plays and writes screenshots into DIR\n"
           "  --verbose               with --demo or --autoplay: print the full log too (it always goes to\n"
           "                          brimvale.log in the data folder); in play, show the vibration badge\n"
           "  --window WxH            window size in pixels (default 720x1280)\n"
           "  --record FILE           write every input of the session, and the saved game it started from,\n"
           "                          as a driver script, kept whole after every frame (its second line and\n"
           "                          the end of the session give the replay command); frames run on a fixed step\n"
           "  --edit FILE             open a level file in the level editor (with --headless --script: scripted)\n"
           "  --list-analytics        print the stored analytics events and exit\n"
           "  --list-notifications    print the pending reminder notifications and exit\n"
           "  --ad-network CASE       how the simulated ad network behaves: normal, close-before-reward (the\n"
           "                          close is told before the reward), load-fails, show-fails, close-early\n"
           "                          (the viewer leaves 2 s in); or key=value settings, e.g.\n"
           "                          \"loadSeconds=0.5 rewardAfterCloseSeconds=1\"\n";
}

// An option that holds one value keeps the last one given, while --pref adds to a list. Each
// option is checked on its own; whether two of them make sense together is not decided here.
ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of the whole result, so each check below can end the parse with a single
    // return.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` on to the value, and the loop's own ++i then steps past it. The next argument
        // is taken whatever it looks like, so a value may begin with a dash; this fails only when
        // no argument is left.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        // Not an early exit: the arguments after --help are still parsed and can still give an
        // error.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--gallery") o.gallery = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--list-analytics") o.listAnalytics = true;
        else if (a == "--list-notifications") o.listNotifications = true;
        else if (a == "--data-dir") {
            // An empty folder is how Options says that none was given, so an empty argument is
            // refused here instead of passing for a missing option.
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--seed") {
            // Read as a signed number, so the largest seed is 9223372036854775807 although the
            // field is unsigned.
            if (!value(v) || !ParseInt(v, n) || n < 0) return fail("--seed needs a non-negative integer");
            o.seed = uint64_t(n);
        } else if (a == "--fps") {
            double f = 0;
            // Written as "not in range" because any comparison with NaN is false: ParseDouble lets
            // nan through, and f < 1 || f > 1000 would accept it.
            if (!value(v) || !ParseDouble(v, f) || !(f >= 1 && f <= 1000)) return fail("--fps needs a number from 1 to 1000");
            o.fps = f;
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script needs a file");
        } else if (a == "--frames") {
            // The upper limit keeps the number inside an int for the cast. 0 is a valid count,
            // distinct from the default of -1, which sets no limit.
            if (!value(v) || !ParseInt(v, n) || n < 0 || n > 100000000) return fail("--frames needs a non-negative integer");
            o.frames = int(n);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file");
        } else if (a == "--level") {
            // 0 is refused because Options uses it for the saved level.
            if (!value(v) || !ParseInt(v, n) || n < 1 || n > 1000000) return fail("--level needs a level number from 1");
            o.level = int(n);
        } else if (a == "--pref") {
            if (!value(v)) return fail("--pref needs KEY=VALUE");
            auto eq = v.find('=');
            // The split is at the first equals sign: A=B=3 gives the key A and the value B=3,
            // which then fails as an integer.
            if (eq == std::string::npos || eq == 0) return fail("--pref needs KEY=VALUE, got '" + v + "'");
            // A recording names the save it starts from as "pref KEY VALUE" lines, one word
            // each: a key with a space (or any blank or control character) could not be read back.
            if (const std::string key = v.substr(0, eq); !IsScriptWord(key))
                return fail("--pref " + v + ": the key '" + key +
                            "' holds a space or a control character; a saved key is one word (like HighestUnlockedLevel)");
            // Checked while still a long long, so 2147483648 is refused and not narrowed to a
            // negative int.
            if (!ParseInt(v.substr(eq + 1), n) || n < INT32_MIN || n > INT32_MAX)
                return fail("--pref " + v + ": the value must be an integer");
            // Pairs stay in the order given, and a repeated key is kept twice.
            o.prefs.emplace_back(v.substr(0, eq), int(n));
        } else if (a == "--probe-url") {
            if (!value(o.probeUrl) || o.probeUrl.empty()) return fail("--probe-url needs an address");
        } else if (a == "--gl-version") {
            if (!value(o.glVersion)) return fail("--gl-version needs a text");
        } else if (a == "--demo") {
            if (!value(o.demoDir) || o.demoDir.empty()) return fail("--demo needs a folder");
        } else if (a == "--record") {
            if (!value(o.record) || o.record.empty()) return fail("--record needs a file to write");
        } else if (a == "--edit") {
            if (!value(o.edit) || o.edit.empty()) return fail("--edit needs a level file");
        } else if (a == "--player") {
            if (!value(o.player) || (o.player != "expert" && o.player != "sensible" && o.player != "naive"))
                return fail("--player needs expert, sensible or naive");
        } else if (a == "--difficulty-report") {
            if (!value(o.difficultyReport) || o.difficultyReport.empty()) return fail("--difficulty-report needs a file to write");
        } else if (a == "--seeds") {
            if (!value(v) || !ParseInt(v, n) || n < 1 || n > 100) return fail("--seeds needs a number from 1 to 100");
            o.seeds = int(n);
        } else if (a == "--levels") {
            if (!value(v)) return fail("--levels needs A-B");
            auto dash = v.find('-');
            long long from = 0, to = 0;
            // 3-7 gives from 3 and to 7. The split is at the first dash, so -3-7 fails on its
            // empty first half and 3- on its empty second half. The limit on `to` bounds `from` as
            // well, so both casts fit an int.
            if (dash == std::string::npos || !ParseInt(v.substr(0, dash), from) || !ParseInt(v.substr(dash + 1), to) ||
                from < 1 || to < from || to > 100000)
                return fail("--levels needs A-B with 1 <= A <= B, got '" + v + "'");
            o.levelsFrom = int(from);
            o.levelsTo = int(to);
        } else if (a == "--ad-network") {
            if (!value(v) || v.empty())
                return fail(std::string("--ad-network needs a case (") + engine::AdNetworkSettings::CaseNames() +
                            ") or key=value settings");
            engine::AdNetworkSettings settings;
            // A named case is tried first, and only a text with an equals sign is then read as
            // settings. That way a misspelt case is answered with the list of cases and not with a
            // complaint about settings.
            if (!engine::AdNetworkSettings::FromCase(v, settings)) {
                std::string error;
                if (v.find('=') == std::string::npos) {
                    return fail("--ad-network: unknown case '" + v + "'; the cases are " +
                                engine::AdNetworkSettings::CaseNames() + ", or give key=value settings");
                }
                if (!engine::AdNetworkSettings::Parse(v, settings, error)) return fail("--ad-network: " + error);
            }
            o.adNetwork = settings;
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs WxH");
            auto x = v.find('x');
            long long w = 0, h = 0;
            // 720x1280 splits at index 3 into w 720 and h 1280; the x has to be lower case.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 100 ||
                h < 100 || w > 8192 || h > 8192)
                return fail("--window needs WxH between 100 and 8192, got '" + v + "'");
            o.windowWidth = int(w);
            o.windowHeight = int(h);
        } else {
            // Also reached by a bare word and by the --option=value spelling, since names are
            // compared whole.
            return fail("unknown option '" + a + "'");
        }
    }
    return r;
}

}  // namespace app
