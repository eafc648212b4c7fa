// The scripted driver: its commands, its dump and its refusal of bad lines.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

using namespace app;

namespace {

// Runs scripts against a real World and InputSystem, without the game. The hooks advance at 60
// frames a second, so a test can turn seconds into frame numbers. The output of the driver
// collects in out and err over all the runs of one test.
struct DriverFixture : ::testing::Test {
    engine::World world;
    engine::InputSystem input;
    DriverHooks hooks;
    std::ostringstream out, err;

    void SetUp() override {
        // Input is reached through static calls, so a press or pointer position from an earlier
        // test could otherwise carry over.
        engine::Input::Reset();
        world.AddSystem(&input);
        hooks.advanceFrames = [this](int n) { world.Advance(n, 60); };
        hooks.advanceSeconds = [this](double s) { world.AdvanceSeconds(s, 60); };
    }
    // The whole script is parsed before its first command runs, so a bad line gives 2 and leaves
    // out empty. A command that fails while running reports through the result of RunScript
    // instead.
    int Run(const std::string& text) {
        ScriptParse p = ParseScript(text);
        if (!p.error.empty()) {
            err << p.error << "\n";
            return 2;
        }
        return RunScript(p.commands, hooks, out, err);
    }
    // Reads everything dumped so far without consuming it, so a second call returns the earlier
    // dumps again. A line that is not JSON makes parse throw, which fails the test.
    std::vector<nlohmann::json> Dumps() {
        std::vector<nlohmann::json> v;
        std::istringstream in(out.str());
        std::string line;
        while (std::getline(in, line)) v.push_back(nlohmann::json::parse(line));
        return v;
    }
};

}  // namespace

TEST_F(DriverFixture, WaitsAndDumpsOneJsonLineEach) {
    // The comment and the blank line take no time: wait 1 is 60 frames, and frames 3 brings the
    // second dump to 63.
    EXPECT_EQ(Run("# a comment\n\nwait 1\ndump\nframes 3\ndump\n"), 0);
    auto d = Dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["frame"], 60);
    EXPECT_NEAR(d[0]["time"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(d[1]["frame"], 63);
    EXPECT_TRUE(d[0].contains("scene"));
    EXPECT_TRUE(d[0]["log"].is_array());
}

TEST_F(DriverFixture, LogLinesAppearInTheNextDumpOnce) {
    // The hook adds its own fields to the object being dumped; "extra" is looked for in the second
    // dump, so it has to run each time.
    hooks.dumpState = [](nlohmann::json& j) { j["extra"] = 7; };
    engine::Debug::Log("before the first dump");
    EXPECT_EQ(Run("dump\ndump\n"), 0);
    auto d = Dumps();
    ASSERT_EQ(d.size(), 2u);
    // No frame or log call lies between the two dumps, so this list is empty only if a dump uses
    // up the lines it has taken.
    EXPECT_TRUE(d[1]["log"].empty());
    EXPECT_EQ(d[1]["extra"], 7);
}

TEST_F(DriverFixture, BadLinesStopWithLineNumber) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 1\nfly 2\n", "script:2: unknown command 'fly'"},
        {"wait -1\n", "script:1: wait needs"},
        {"frames 1.5\n", "script:1: frames needs"},
        {"tap 10\n", "script:1: tap needs"},
        {"key F1\n", "script:1: key needs"},
        {"dump now\n", "script:1: dump takes no argument"},
        {"\n\nad dance\n", "script:3: ad needs"},
    };
    for (const Case& c : cases) {
        // Both streams keep their text between runs; without clearing, a message from an earlier
        // case could satisfy the search.
        err.str("");
        out.str("");
        EXPECT_EQ(Run(c.script), 2) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty()) << "nothing runs when a line is bad";
    }
}

// An hour is the limit: 3600 seconds, or 3600 x 60 = 216000 frames. The other values aim at
// conversions: 4294967296 is 2^32 and would wrap to 0 in 32 bits, 2147483647 is the largest 32-bit
// int, and -1e39 fits a double but not a float. Every comparison with nan is false, so a test for
// "too small or too large" alone would let it pass.
TEST_F(DriverFixture, CountsAndTimesPastAnHourStopAtTheirLine) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 4294967296\n", "script:1: frames needs N (a whole number from 0 to 216000"},
        {"frames 2147483647\n", "script:1: frames needs"},
        {"dump\nframes 216001\n", "script:2: frames needs"},
        {"frames 1e300\n", "script:1: frames needs"},
        {"wait 1e300\n", "script:1: wait needs SECONDS (a number from 0 to 3600"},
        {"wait 3600.5\n", "script:1: wait needs"},
        {"autoplay 1e300\n", "script:1: autoplay takes an optional SECONDS (a positive number, at most 3600)"},
        {"tap 1e300 5\n", "script:1: tap needs X Y"},
        {"tapworld 0 0 -1e39\n", "script:1: tapworld needs X Y Z"},
        {"wait nan\n", "script:1: wait needs"},
        {"frames inf\n", "script:1: frames needs"},
    };
    for (const Case& c : cases) {
        err.str("");
        out.str("");
        EXPECT_EQ(Run(c.script), 2) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << " -> " << err.str();
        // The case with a valid dump ahead of its bad line gives this check its force: that dump
        // must not print either.
        EXPECT_TRUE(out.str().empty()) << "nothing runs when a line is bad";
    }
    // The bounds themselves still run.
    const ScriptParse p = ParseScript("frames 216000\nwait 3600\nautoplay 3600\n");
    // Parsing is enough to show that the limits are included; running the script would mean
    // hundreds of thousands of frames.
    EXPECT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.commands.size(), 3u);
}

TEST_F(DriverFixture, ALeadingByteOrderMarkIsSkipped) {
    // EF BB BF is the mark in UTF-8. The last escape ends before "wait" because 'w' is not a hex
    // digit.
    EXPECT_EQ(Run("\xEF\xBB\xBFwait 1\ndump\n"), 0) << err.str();
    ASSERT_EQ(Dumps().size(), 1u);
    // Only at the start: a mark inside the script is an unknown command, reported at its line.
    EXPECT_EQ(Run("dump\n\xEF\xBB\xBFwait 1\n"), 2);
    EXPECT_NE(err.str().find("script:2: unknown command"), std::string::npos) << err.str();
}

TEST(ScriptFile, OnlyARegularFileIsReadAsAScript) {
    testsupport::ScratchDir dir;
    const std::string good = dir.file("good.txt");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read below.
    std::ofstream(good, std::ios::binary) << "wait 1\ndump\n";
    const std::string fifo = dir.file("pipe");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test;
    // likewise /dev/zero has no end to read to. Both have to be told apart by their type, not by
    // their contents.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* says;  // "" for a script that reads
    } cases[] = {
        {good, ""},
        {dir.path(), " is a folder; --script needs a script file"},
        {"/dev/zero", " is not a regular file (a device, pipe or socket)"},
        {fifo, " is not a regular file"},
        {dir.file("missing.txt"), "there is no such file"},
    };
    for (const Case& c : cases) {
        std::string text;
        const std::string e = ReadScriptFile(c.path, text);
        // A readable file gives an empty error and its text unchanged; any other path must be
        // named in the error along with the reason.
        if (*c.says == '\0') {
            EXPECT_EQ(e, "") << c.path;
            EXPECT_EQ(text, "wait 1\ndump\n");
        } else {
            EXPECT_NE(e.find(c.says), std::string::npos) << c.path << " -> " << e;
            EXPECT_NE(e.find(c.path), std::string::npos) << "names the file: " << e;
        }
    }
}

TEST(ScriptFile, TheGameRefusesAFolderAsItsScriptWithExitTwo) {
    testsupport::ScratchDir data, notAScript;
    Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.script = notAScript.path();
    testing::internal::CaptureStderr();
    int code = -1;
    {
        // The inner block destroys the host before the captured text is fetched, so anything it
        // prints while closing is caught, and before the scratch folders go out of scope.
        GameHost host(o);
        ASSERT_TRUE(host.Start());
        code = host.Run();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(said.find("script:0: " + notAScript.path() + " is a folder; --script needs a script file"), std::string::npos)
        << said;
}

TEST_F(DriverFixture, PressWithoutAButtonFailsAtItsLine) {
    // Stands in for the search for a button: only PlayBtnFunc without an argument has a place on
    // the screen, and everything else is reported as not found.
    hooks.findButton = [](const std::string& h, const std::string& a) -> std::optional<engine::Vec2> {
        if (h == "PlayBtnFunc" && a.empty()) return engine::Vec2(100, 200);
        return std::nullopt;
    };
    EXPECT_EQ(Run("press PlayBtnFunc\ndump\npress LevelSelectBtnFunc 3\ndump\n"), 2);
    EXPECT_NE(err.str().find("script:3: press: no active button is bound to LevelSelectBtnFunc 3"), std::string::npos);
    // A missing button is found out only when its line runs, so the first dump has already been
    // printed and the one after the failure never is. This differs from a line that does not
    // parse, where nothing runs.
    EXPECT_EQ(Dumps().size(), 1u);
}

// The watcher sees input only in Update, so the tap has to reach it through frames that the script
// itself advances.
TEST_F(DriverFixture, TapGoesThroughTheInputQueue) {
    struct Watcher : engine::Behaviour {
        int presses = 0;
        engine::Vec3 at{0.0f};
        void Update() override {
            // True only in the frame of the press, so a single tap must count once; the key that
            // follows must not count as a mouse press.
            if (engine::Input::GetMouseButtonDown(0)) {
                ++presses;
                at = engine::Input::mousePosition();
            }
        }
    };
    auto* w = engine::GameObject::Create("w")->AddComponent<Watcher>();
    EXPECT_EQ(Run("tap 120 340\nkey Space\n"), 0);
    EXPECT_EQ(w->presses, 1);
    EXPECT_FLOAT_EQ(w->at.x, 120);
    EXPECT_FLOAT_EQ(w->at.y, 340);
}

TEST_F(DriverFixture, DragAndWheelGoThroughTheInputQueueAsAFingerAndAMouseDo) {
    struct Watcher : engine::Behaviour {
        std::vector<engine::Vec2> held;  // the pointer in each frame it was held
        int presses = 0, releases = 0;
        float wheel = 0.0f;
        engine::Vec2 wheelAt{0.0f};
        void Update() override {
            const engine::Vec3 p = engine::Input::mousePosition();
            if (engine::Input::GetMouseButtonDown(0)) ++presses;
            if (engine::Input::GetMouseButtonUp(0)) ++releases;
            // Collects a position for each frame with the button down, so the path of the drag can
            // be checked and not just its ends.
            if (engine::Input::GetMouseButton(0)) held.emplace_back(p.x, p.y);
            // The place is noted only in frames where the wheel turned, so wheelAt ends up as the
            // place of the last turn.
            if (engine::Input::mouseScrollDelta() != 0.0f) {
                wheel += engine::Input::mouseScrollDelta();
                wheelAt = {p.x, p.y};
            }
        }
    };
    auto* w = engine::GameObject::Create("w")->AddComponent<Watcher>();
    // The drag ends at 100, 500, away from 360, 640, so the first wheel command has to move the
    // pointer itself.
    EXPECT_EQ(Run("drag 100 200 100 500 0.1\nwheel -3 360 640\nwheel 1\n"), 0) << err.str();
    EXPECT_EQ(w->presses, 1);
    EXPECT_EQ(w->releases, 1);
    // 0.1 s at 60 frames a second: six moves after the press, climbing to the end point.
    ASSERT_GE(w->held.size(), 6u);
    // The press must land on the starting point before any movement, or whatever is grabbed would
    // be the wrong thing.
    EXPECT_FLOAT_EQ(w->held.front().y, 200);
    // Equal neighbours are allowed, since the pointer may rest for a frame; only a step back
    // fails.
    for (size_t i = 1; i < w->held.size(); ++i) EXPECT_GE(w->held[i].y, w->held[i - 1].y);
    // The end point must be reached while the button is still held, so the release comes after the
    // last move.
    EXPECT_FLOAT_EQ(w->held.back().y, 500);
    // The turns add up with their signs: -3 + 1 = -2.
    EXPECT_FLOAT_EQ(w->wheel, -2.0f);
    // The second turn happens where the first left the pointer.
    EXPECT_FLOAT_EQ(w->wheelAt.x, 360);
    EXPECT_FLOAT_EQ(w->wheelAt.y, 640);
}

TEST_F(DriverFixture, BadDragsAndWheelsStopAtTheirLine) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"drag 1 2 3\n", "script:1: drag needs X1 Y1 X2 Y2 [SECONDS]"},
        {"drag 1 2 3 4 -1\n", "script:1: drag needs"},
        {"drag 1 2 3 4 61\n", "script:1: drag needs"},
        {"drag 1 2 3 4 5 6\n", "script:1: drag needs"},
        {"drag a 2 3 4\n", "script:1: drag needs"},
        {"wheel\n", "script:1: wheel needs N [X Y]"},
        {"wheel 1.5\n", "script:1: wheel needs"},
        {"wheel 2 10\n", "script:1: wheel needs"},
        {"wheel 1e9\n", "script:1: wheel needs"},
    };
    // The cases cover too few and too many numbers, a negative and an overlong time, a word in
    // place of a number, a fraction of a wheel step, an X without its Y and a count out of range.
    for (const Case& c : cases) {
        err.str("");
        out.str("");
        EXPECT_EQ(Run(c.script), 2) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << " -> " << err.str();
    }
}

TEST(CommandLineParse, OptionsAndErrors) {
    std::vector<std::string> good{"brimvale", "--headless", "--fps", "30", "--pref", "totalCoins=25000",
                                  "--level", "7", "--levels", "2-4", "--seed", "9"};
    std::vector<char*> argv;
    // The pointers lead into the strings of good, so that vector must not change until parsing is
    // done.
    for (auto& s : good) argv.push_back(s.data());
    ParseResult r = ParseCommandLine(int(argv.size()), argv.data());
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.fps, 30);
    EXPECT_EQ(r.options.level, 7);
    ASSERT_EQ(r.options.prefs.size(), 1u);
    // The pref is split at '=' and its value stored as a number; "x" and "x=abc" below fail for
    // lack of one.
    EXPECT_EQ(r.options.prefs[0].second, 25000);
    EXPECT_EQ(r.options.levelsFrom, 2);
    EXPECT_FALSE(r.options.verbose) << "the demo and the bot print progress only, unless asked";
    std::vector<std::string> loud{"brimvale", "--demo", "out", "--verbose"};
    std::vector<char*> loudArgv;
    for (auto& s : loud) loudArgv.push_back(s.data());
    EXPECT_TRUE(ParseCommandLine(int(loudArgv.size()), loudArgv.data()).options.verbose);

    // Each entry starts with a program name, so bad[1] is the option that the failure message
    // prints. "5-2" is refused as a range that runs backwards.
    for (std::vector<std::string> bad : {std::vector<std::string>{"b", "--what"}, {"b", "--fps"}, {"b", "--fps", "0"},
                                         {"b", "--pref", "x"}, {"b", "--pref", "x=abc"}, {"b", "--levels", "5-2"},
                                         {"b", "--ad-network"}, {"b", "--ad-network", "flaky"},
                                         {"b", "--ad-network", "failLoads=maybe"},
                                         {"b", "--ad-network", "rewardAmount=-5"},
                                         {"b", "--ad-network", "loadSeconds=1e300"},
                                         {"b", "--ad-network", "closeButtonAfterSeconds=1e9"}}) {
        std::vector<char*> a;
        for (auto& s : bad) a.push_back(s.data());
        EXPECT_FALSE(ParseCommandLine(int(a.size()), a.data()).error.empty()) << bad[1];
    }
}

TEST(CommandLineParse, TheAdNetworkTakesANamedCaseOrSettings) {
    auto parse = [](std::vector<std::string> args) {
        args.insert(args.begin(), "brimvale");
        std::vector<char*> argv;
        for (auto& s : args) argv.push_back(s.data());
        return ParseCommandLine(int(argv.size()), argv.data());
    };
    ParseResult r = parse({"--ad-network", "close-before-reward"});
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.options.adNetwork);
    // A named case stands for a set of settings; this one delivers the reward a quarter of a
    // second after the ad is closed.
    EXPECT_DOUBLE_EQ(r.options.adNetwork->rewardAfterCloseSeconds, 0.25);
    // Several settings travel in one argument, separated by a space, and 1 is read as true for a
    // switch.
    r = parse({"--ad-network", "loadSeconds=0.5 failShows=1"});
    ASSERT_EQ(r.error, "");
    EXPECT_DOUBLE_EQ(r.options.adNetwork->loadSeconds, 0.5);
    EXPECT_TRUE(r.options.adNetwork->failShows);
    // Without the option the setting stays empty, so the code that uses it can tell "not given"
    // from any given values.
    EXPECT_FALSE(parse({}).options.adNetwork);
    // A wrong name says which names there are.
    EXPECT_NE(parse({"--ad-network", "flaky"}).error.find("close-before-reward, load-fails, show-fails, close-early"),
              std::string::npos);
    EXPECT_NE(Usage().find("--ad-network"), std::string::npos);
}
