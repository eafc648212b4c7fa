// The session recorder: what the input queue applied, written as a driver script, must play
// back to the very same events in the very same frames, and a whole recorded session of the
// bot must replay headless to the same saved game.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/ScriptDriver.h"
#include "app/SessionRecorder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Prefs.h"
#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"
#include "support/game/GameplayFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Vec2;

// A world with nothing but the input queue, driven frame by frame.
struct InputWorld {
    engine::World world;
    engine::InputSystem input;
    InputWorld() {
        // `Input` is state shared by the whole process, so it is reset at both ends of a world's
        // life: events left queued by one session would otherwise be applied in the next.
        engine::Input::Reset();
        world.AddSystem(&input);
    }
    ~InputWorld() {
        // The world was handed a pointer to `input`, and `input`, declared last, is destroyed
        // first. Removing it here keeps the world from holding a pointer to a dead system.
        world.RemoveSystem(&input);
        engine::Input::Reset();
    }
};

// What a session pushes before which frame (1-based), and how many frames it runs.
struct Session {
    const char* what;
    // Entries with the same frame are pushed in the order they stand here, so a tap has to list
    // its move, down and up in that order.
    std::vector<std::pair<int, InputEvent>> pushes;
    int frames;
};

// Plays a session straight into the input queue and returns what the queue applied, which is not
// always what was pushed in that frame. With `script` set, the same events are also written out as
// driver text for `Replay` to run.
std::vector<engine::Input::RecordedInput> Play(const Session& s, std::string* script = nullptr) {
    InputWorld w;
    engine::Input::StartRecording();
    for (int f = 1; f <= s.frames; ++f) {
        for (const auto& [at, e] : s.pushes) {
            if (at == f) engine::Input::Push(e);
        }
        // Pushes come before the step, so an event listed for frame 5 is waiting when frame 5
        // runs.
        w.world.Advance(1, 60);
    }
    engine::Input::StopRecording();
    std::vector<engine::Input::RecordedInput> got = engine::Input::Recorded();
    // The total frame count goes in as well as the events; without it the idle frames after the
    // last event, or a session with no events at all, could not be written.
    if (script) *script = app::FormatRecording({}, got, {}, engine::Input::frameNumber());
    return got;
}

// The other half of the round trip: parses the script, runs it against a new `InputWorld` and
// records again. A parse error returns no events; a failure while running fills `error` but still
// returns what was recorded up to then.
std::vector<engine::Input::RecordedInput> Replay(const std::string& script, std::string& error) {
    InputWorld w;
    app::ScriptExtensions commands;
    // The replay commands must be registered before parsing, because the parser is given this
    // table to know their names. `hooks` keeps a pointer to the same table, so it has to outlive
    // the run.
    app::AddReplayCommands(commands);
    app::ScriptParse p = app::ParseScript(script, &commands);
    error = p.error;
    if (!p.error.empty()) return {};
    app::DriverHooks hooks;
    // The same 60 steps a second as in `Play`, so that frame numbers on both sides mean the same
    // thing.
    hooks.advanceFrames = [&](int n) { w.world.Advance(n, 60); };
    hooks.advanceSeconds = [&](double s) { w.world.AdvanceSeconds(s, 60); };
    hooks.extensions = &commands;
    engine::Input::StartRecording();
    std::ostringstream out, err;
    if (app::RunScript(p.commands, hooks, out, err) != 0) error = err.str();
    engine::Input::StopRecording();
    return engine::Input::Recorded();
}

InputEvent Down(float x, float y) { return {InputEventType::PointerDown, Vec2(x, y), {}}; }
InputEvent Up(float x, float y) { return {InputEventType::PointerUp, Vec2(x, y), {}}; }
InputEvent Move(float x, float y) { return {InputEventType::PointerMove, Vec2(x, y), {}}; }
InputEvent KeyDown(const char* k) { return {InputEventType::KeyDown, Vec2(0.0f), k}; }
InputEvent KeyUp(const char* k) { return {InputEventType::KeyUp, Vec2(0.0f), k}; }

InputEvent Wheel(float notches) {
    // The braces set the type, position and key; the notch count is a field of its own and is
    // filled in afterwards.
    InputEvent e{InputEventType::Wheel, Vec2(0.0f), {}};
    e.wheel = notches;
    return e;
}

void ExpectSame(const std::vector<engine::Input::RecordedInput>& a, const std::vector<engine::Input::RecordedInput>& b) {
    // Sizes are checked with ASSERT because the loop indexes both lists by the length of `a`. The
    // ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(a[i].frame, b[i].frame);
        EXPECT_EQ(a[i].event.type, b[i].event.type);
        EXPECT_EQ(a[i].event.position, b[i].event.position);  // exactly: a replayed tap hits the same pixel
        EXPECT_EQ(a[i].event.key, b[i].event.key);
        EXPECT_EQ(a[i].event.wheel, b[i].event.wheel);
    }
}

}  // namespace

TEST(SessionRecorder, EverySessionReplaysToTheSameEventsInTheSameFrames) {
    // Fractional positions have to survive being written as text and read back, since `ExpectSame`
    // compares them for exact equality.
    const float fx = 170.23167f, fy = 655.2297f;  // the bot's aim is never a whole pixel
    const std::vector<Session> sessions = {
        {"a tap", {{5, Move(fx, fy)}, {5, Down(fx, fy)}, {5, Up(fx, fy)}}, 30},
        {"taps in successive frames",
         {{3, Move(1, 2)}, {3, Down(1, 2)}, {3, Up(1, 2)}, {4, Move(5, 6)}, {4, Down(5, 6)}, {4, Up(5, 6)}},
         12},
        {"a press held, dragged and let go",
         {{2, Move(10, 10)}, {2, Down(10, 10)}, {3, Move(20, 15)}, {4, Move(30.5f, 18)}, {9, Up(30.5f, 18)}},
         15},
        {"a key pressed and released within a frame", {{7, KeyDown("g")}, {7, KeyUp("g")}}, 10},
        {"a key held across frames, with a name that has a space",
         {{2, KeyDown("left shift")}, {6, KeyUp("left shift")}}, 10},
        {"a tap in the very last frame", {{10, Move(3, 4)}, {10, Down(3, 4)}, {10, Up(3, 4)}}, 10},
        {"two presses queued in one frame wait a frame each",
         {{2, Down(1, 1)}, {2, Up(1, 1)}, {2, Down(2, 2)}, {2, Up(2, 2)}}, 8},
        {"the wheel turned over a list, a notch and a half", {{3, Move(50, 60)}, {4, Wheel(1.5f)}, {5, Wheel(-1)}}, 9},
        {"nothing at all", {}, 25},
    };
    // Round trip: `Play` gives events and script, `Replay` turns the script back into events, and
    // the two lists must agree. For two presses queued in one frame, the frames compared are those
    // in which the queue applied them, not the one in which they were pushed.
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.what);
        std::string script;
        const auto recorded = Play(s, &script);
        SCOPED_TRACE(script);
        std::string error;
        const auto replayed = Replay(script, error);
        ASSERT_EQ(error, "");
        ExpectSame(recorded, replayed);
        // The replay runs as many frames as the session did.
        InputWorld w;
        app::ScriptExtensions commands;
        app::AddReplayCommands(commands);
        // A second run whose hook counts frames instead of advancing a world. Comparing events
        // alone would not notice idle frames lost at the end, as in the session with no events and
        // 25 frames.
        int frames = 0;
        app::DriverHooks hooks;
        hooks.advanceFrames = [&](int n) { frames += n; };
        hooks.extensions = &commands;
        std::ostringstream out, err;
        app::RunScript(app::ParseScript(script, &commands).commands, hooks, out, err);
        EXPECT_EQ(frames, s.frames);
    }
}

// The file is the whole session so far after every frame (a script that parses and runs
// every frame played), and after the end it is the script the session makes as a whole.
TEST(SessionRecorder, TheFileIsAWholeScriptAfterEveryFrame) {
    const std::vector<Session> sessions = {
        {"a tap, then a drag", {{5, Move(7, 8)}, {5, Down(7, 8)}, {5, Up(7, 8)}, {9, Down(1, 1)}, {10, Move(2, 2)}, {14, Up(2, 2)}}, 30},
        {"taps in successive frames and a key", {{3, Down(1, 2)}, {3, Up(1, 2)}, {4, Move(5, 6)}, {4, Down(5, 6)}, {4, Up(5, 6)}, {6, KeyDown("g")}, {6, KeyUp("g")}}, 12},
        {"long raw names, then nothing for a while", {{2, KeyDown("left shift")}, {3, KeyUp("left shift")}}, 200},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.what);
        testsupport::ScratchDir dir;
        const std::string file = dir.file("session.txt");
        InputWorld w;
        app::ScriptExtensions commands;
        app::AddReplayCommands(commands);
        std::string last;
        {
            // The recorder is given the file and an empty header, the same header
            // `FormatRecording` gets at the end of the test, so the two texts can be compared
            // whole.
            app::SessionRecorder recorder(file, {});
            ASSERT_EQ(recorder.Open(), "");
            for (int f = 1; f <= s.frames; ++f) {
                for (const auto& [at, e] : s.pushes) {
                    if (at == f) engine::Input::Push(e);
                }
                // The recorder wraps the step: `BeforeFrame`, the advance, then `AfterFrame`. The
                // file is read back only after `AfterFrame`, when it must already cover frame `f`.
                recorder.BeforeFrame();
                w.world.Advance(1, 60);
                recorder.AfterFrame();
                std::ifstream in(file, std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                last = text.str();
                const app::ScriptParse p = app::ParseScript(last, &commands);
                ASSERT_EQ(p.error, "") << "after frame " << f << ":\n" << last;
                // Replaying it would queue its events into this very session: count its frames.
                int64_t frames = 0;
                // `frames` counts its number, `tap` two frames and `key` one; other lines take no
                // time. The sum must be exactly `f` even in the middle of a tap: with a tap in
                // frame 5, "frames 4" and "tap" would already make 6, so after frame 5 the file
                // has to put it another way.
                for (const app::ScriptCommand& c : p.commands) {
                    if (c.name == "frames") frames += int64_t(c.numbers[0]);
                    if (c.name == "tap") frames += 2;
                    if (c.name == "key") frames += 1;
                }
                ASSERT_EQ(frames, f) << "after frame " << f << ":\n" << last;
            }
            ASSERT_EQ(recorder.Write(), "");
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Taken while `w` is still alive, since its destructor resets `Input`. The file written
        // step by step must equal the text made in one go from these events.
        std::vector<engine::Input::RecordedInput> events = engine::Input::Recorded();
        EXPECT_EQ(text.str(), app::FormatRecording({}, events, {}, s.frames));
    }
}

// The numbers add up to the session's 20 frames: four idle, the tap in 5 and 6, two idle in 7 and
// 8, the key in 9, and eleven idle from 10 to 20.
TEST(SessionRecorder, TapsAndKeysReadAsTheDriversOwnLines) {
    std::string script;
    Play({"", {{5, Move(100, 200)}, {5, Down(100, 200)}, {5, Up(100, 200)}, {9, KeyDown("r")}, {9, KeyUp("r")}}, 20},
         &script);
    EXPECT_NE(script.find("\nframes 4\ntap 100 200\nframes 2\nkey r\nframes 11\n"), std::string::npos) << script;
}

TEST(SessionRecorder, TheFirstLinesNameTheWindowTheSeedAndTheReplayCommand) {
    app::RecordingHeader h;
    h.seed = 42;
    h.width = 900;
    h.height = 1600;
    // The two extra lines are given out of order and must come out by frame. "screen 800 1400"
    // belongs before frame 2 and the probe before frame 3, so one frame runs before each, and the
    // remaining three bring the total to 5.
    const std::string script = app::FormatRecording(h, {}, {{3, "probe offline"}, {2, "screen 800 1400"}}, 5);
    EXPECT_EQ(script,
              "# brimvale recording: window 900x1600, seed 42, fps 60 (each frame 1/60 s of game time)\n"
              "# replay: brimvale --headless --seed 42 --data-dir \"$(mktemp -d)\" --script FILE\n"
              "screen 900 1600\n"
              "frames 1\n"
              "screen 800 1400\n"
              "frames 1\n"
              "probe offline\n"
              "frames 3\n");
}

// The ad line takes up a frame itself. Two idle frames lead to frame 3, where the move is queued
// first and "ad watch" then runs that frame; one idle frame covers 4, the second move falls in 5,
// and "frames 4" runs 5 to 8.
TEST(SessionRecorder, ADriversAdActionIsReplayedInItsFrameAfterThatFramesInput) {
    std::vector<engine::Input::RecordedInput> events = {{3, Move(1, 2)}, {5, Move(3, 4)}};
    const std::string script = app::FormatRecording({}, events, {{3, "ad watch", 1}}, 8);
    EXPECT_NE(script.find("\nframes 2\npointer move 1 2\nad watch\nframes 1\npointer move 3 4\nframes 4\n"),
              std::string::npos)
        << script;
}

TEST(SessionRecorder, BadReplayLinesAreRefusedWithTheirUsage) {
    app::ScriptExtensions commands;
    app::AddReplayCommands(commands);
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"pointer press 1 2", "pointer needs down|up|move X Y"},
        {"pointer down 1", "pointer needs down|up|move X Y"},
        {"pointer up x 2", "pointer needs down|up|move X Y"},
        {"keydown", "keydown needs one key name"},
        {"screen 0 100", "screen needs W H"},
        {"screen 100.5 100", "screen needs W H"},
        {"probe maybe", "probe needs online or offline"},
    };
    for (const auto& [line, message] : cases) {
        app::ScriptParse p = app::ParseScript(std::string("frames 1\n") + line + "\n", &commands);
        EXPECT_NE(p.error.find("script:2: "), std::string::npos) << line << ": " << p.error;
        EXPECT_NE(p.error.find(message), std::string::npos) << line << ": " << p.error;
    }
}

namespace {

// One whole session of the game, as `brimvale` runs it.
int RunGame(const app::Options& o) {
    testing_support::GameplayFixture::ResetGlobals();
    engine::Input::Reset();
    int rc = -1;
    {
        app::GameHost host(o);
        if (!host.Start()) return -1;
        rc = host.Run();
    }
    // The save is closed after the host is destroyed, so that `SavedGame` or the next run can open
    // a folder afterwards.
    engine::Prefs::Close();
    return rc;
}

// Opens the folder itself, so no other save may be open when it is called. It uses EXPECT because
// ASSERT needs a function that returns void. The result keeps the order of `Prefs::All`, and
// comparing two saves compares that order too.
std::vector<std::pair<std::string, int>> SavedGame(const std::string& dataDir) {
    EXPECT_EQ(engine::Prefs::Open(dataDir), engine::PrefsStatus::Opened);
    auto all = engine::Prefs::All();
    engine::Prefs::Close();
    return all;
}

}  // namespace

// The whole game: the bot plays levels 1 and 2 with the recorder on; the recording, played
// by the driver in a fresh game with the recorded seed, leaves the same saved game.
TEST(SessionRecorder, TheBotsRecordedPlayReplaysToTheSameSave) {
    testsupport::ScratchDir dir;
    const std::string recording = dir.file("session.txt");

    app::Options record;
    record.headless = true;
    // The bot plays in the recording run only; the replay below leaves `autoplay` off, so its taps
    // have to come from the file.
    record.autoplay = true;
    record.levelsFrom = 1;
    record.levelsTo = 2;
    record.seed = 11;
    record.dataDir = dir.file("recorded");
    record.record = recording;
    ASSERT_EQ(RunGame(record), 0);
    const auto recordedSave = SavedGame(record.dataDir);

    std::ifstream in(recording);
    std::stringstream text;
    text << in.rdbuf();
    // Checked before the replay: the seed must be in the file's header, and it must match the one
    // set by hand for the replay, or the two games would not be the same game.
    ASSERT_NE(text.str().find("seed 11"), std::string::npos) << text.str().substr(0, 200);
    ASSERT_NE(text.str().find("\ntap "), std::string::npos) << "the bot's taps are in the recording";

    app::Options replay;
    replay.headless = true;
    replay.seed = 11;
    replay.dataDir = dir.file("replayed");
    replay.script = recording;
    ASSERT_EQ(RunGame(replay), 0);
    const auto replayedSave = SavedGame(replay.dataDir);

    // A missing key gives -1, so the checks below for level 3 and for more than 0 coins fail on an
    // absent value instead of passing by chance.
    auto value = [](const std::vector<std::pair<std::string, int>>& all, const std::string& key) {
        for (const auto& [k, v] : all) {
            if (k == key) return v;
        }
        return -1;
    };
    // Levels 1 and 2 won from a new save unlock level 3.
    EXPECT_EQ(value(recordedSave, "HighestUnlockedLevel"), 3);
    EXPECT_GT(value(recordedSave, "totalCoins"), 0);
    EXPECT_EQ(value(replayedSave, "HighestUnlockedLevel"), value(recordedSave, "HighestUnlockedLevel"));
    EXPECT_EQ(value(replayedSave, "totalCoins"), value(recordedSave, "totalCoins"));
    EXPECT_EQ(replayedSave, recordedSave) << "every saved value, not just the two";
}

TEST(SessionRecorder, TheCommandLineTakesTheFilesOfRecordAndEdit) {
    // The words are taken by value because `argv` needs pointers to writable characters; they stay
    // alive until the parse returns.
    auto parse = [](std::vector<std::string> words) {
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        return app::ParseCommandLine(int(argv.size()), argv.data());
    };
    const app::ParseResult r = parse({"brimvale", "--record", "s.txt", "--edit", "low_01.json"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.record, "s.txt");
    EXPECT_EQ(r.options.edit, "low_01.json");
    EXPECT_NE(parse({"brimvale", "--record"}).error.find("--record needs a file"), std::string::npos);
    EXPECT_NE(parse({"brimvale", "--edit"}).error.find("--edit needs a level file"), std::string::npos);
}

// A recorded script: what it did outside the input queue (the probe's answer it set, the ad
// it watched) is in the recording too, and the replay ends in the same state.
TEST(SessionRecorder, ARecordedScriptKeepsItsProbeAnswerAndItsAdActions) {
    testsupport::ScratchDir dir;
    std::ofstream(dir.file("play.txt")) << "probe online\nautoplay 200\npress coins2XBtnFunc\nwait 1\nad watch\nwait 2\n";
    app::Options record;
    record.headless = true;
    record.seed = 4;
    record.dataDir = dir.file("recorded");
    record.script = dir.file("play.txt");
    record.record = dir.file("session.txt");
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(RunGame(record), 0);
    ::testing::internal::GetCapturedStdout();
    std::ifstream in(record.record);
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    // These two lines are looked for in the recording itself, so that a replay matching by luck
    // could not hide their loss.
    ASSERT_NE(script.find("\nprobe online\n"), std::string::npos) << script.substr(0, 300);
    ASSERT_NE(script.find("\nad watch\n"), std::string::npos);

    app::Options replay;
    replay.headless = true;
    replay.seed = 4;
    replay.dataDir = dir.file("replayed");
    // The replay is driven by the recording, not by the script that was recorded.
    replay.script = record.record;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(RunGame(replay), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(SavedGame(replay.dataDir), SavedGame(record.dataDir));
    // Two empty saves would also be equal, so the comparison above means something only if the
    // save holds values.
    EXPECT_FALSE(SavedGame(record.dataDir).empty());
}

namespace {

// Gives "" for a file that cannot be opened.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts the game with `args`, its stdout on the returned descriptor (stderr dropped).
pid_t StartGame(const std::vector<std::string>& args, int& stdoutFd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    // The child turns the pipe's write end into its stdout and becomes the game; the parent keeps
    // the read end. The caller owns that descriptor and the process, and has to close the one and
    // wait for the other. A pipe that cannot be made gives -1.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        // Both original descriptors can go, since descriptor 1 is now a copy of the write end.
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv{const_cast<char*>(BRIMVALE_GAME_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // `execv` needs the list to end with a null pointer.
        argv.push_back(nullptr);
        execv(BRIMVALE_GAME_BINARY, argv.data());
        // Reached only if `execv` failed. `_exit` skips the exit handlers and the stdio buffers
        // the child copied from the test program, which would otherwise run or be printed twice.
        _exit(127);
    }
    // The parent must drop its own copy of the write end: as long as one is open, reading never
    // reaches the end, even after the game has exited.
    close(fds[1]);
    stdoutFd = fds[0];
    return pid;
}

// Runs the game to its end; its exit code, with its stdout in `out`.
int RunGameBinary(const std::vector<std::string>& args, std::string& out) {
    int fd = -1;
    const pid_t pid = StartGame(args, fd);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fd);
    int status = 0;
    // Waited for only after the output has been read to its end. The other way round, a game that
    // filled the pipe would block on writing while this waited for it to exit. Death by a signal
    // gives -1.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The frames each line of a recording runs when replayed.
int64_t FramesOf(const std::string& line) {
    std::istringstream words(line);
    std::string name;
    int64_t n = 0;
    words >> name;
    // These costs have to match what the driver spends on each line, since `TotalFrames` and `Cut`
    // are built on them. Lines such as "pointer", "screen", "pref" and comments queue or set
    // something without running a frame, and count 0.
    if (name == "frames") return (words >> n) ? n : 0;
    if (name == "tap") return 2;
    if (name == "key" || name == "ad") return 1;
    return 0;
}

int64_t TotalFrames(const std::string& script) {
    std::istringstream in(script);
    int64_t total = 0;
    for (std::string line; std::getline(in, line);) total += FramesOf(line);
    return total;
}

// The recording's first `frames` frames.
std::string Cut(const std::string& script, int64_t frames) {
    std::istringstream in(script);
    std::string out;
    int64_t total = 0;
    // The total is tested before the next line is read, so lines standing right after the last
    // wanted frame are left out: they belong to the frame that follows.
    for (std::string line; total < frames && std::getline(in, line);) {
        const int64_t n = FramesOf(line);
        // Only a "frames" line can be split. Cutting "frames 4", "tap 1 2", "frames 20" at 10
        // keeps the first two, 6 frames, and turns the last into "frames 4". A tap across the cut
        // is kept whole, so the cut should fall where a run of idle frames ends.
        if (line.rfind("frames ", 0) == 0 && total + n > frames) {
            out += "frames " + std::to_string(frames - total) + "\n";
            total = frames;
            break;
        }
        out += line + "\n";
        total += n;
    }
    return out;
}

nlohmann::json LastDump(const std::string& out) {
    nlohmann::json last;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // A dump is one line of JSON starting with a brace; other output is skipped. With no dump
        // in the text the result is a null value.
        if (!line.empty() && line[0] == '{') last = nlohmann::json::parse(line);
    }
    return last;
}

}  // namespace

// A session killed halfway: its recording holds every frame it ran, and replays to the state
// the game was in.
TEST(SessionRecorder, ARecordingKilledHalfwayReplaysToTheFrameItReached) {
    testsupport::ScratchDir dir;
    std::string script = "wait 2\n";
    // Twelve rounds, though the game is killed after the eighth dump: the rest, and the long wait
    // below, keep it busy so that it cannot finish by itself first.
    for (int i = 0; i < 12; ++i)
        script += "tap " + std::to_string(200 + 20 * i) + " " + std::to_string(700 + 25 * i) + "\nframes 30\ndump\n";
    script += "wait 3600\n";  // played until it is killed
    // The unnamed stream is closed at the end of this statement, so the script is on disk before
    // the game is started.
    std::ofstream(dir.file("play.txt")) << script;
    const std::string recording = dir.file("session.txt");

    int fd = -1;
    const pid_t pid = StartGame({"--headless", "--seed", "5", "--data-dir", dir.file("recorded"), "--record", recording,
                                 "--script", dir.file("play.txt")},
                                fd);
    ASSERT_GT(pid, 0);
    // Killed once it has shown its eighth dump: the state to reach again.
    std::string out, pending;
    nlohmann::json seen;
    int dumps = 0;
    char buf[4096];
    ssize_t n;
    // A read can end in the middle of a line or bring several at once. `pending` keeps the
    // unfinished tail, and whole lines are taken off its front one at a time.
    while (dumps < 8 && (n = read(fd, buf, sizeof buf)) > 0) {
        pending.append(buf, size_t(n));
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
            const std::string line = pending.substr(0, eol);
            // The count is tested again here because one read may bring more than eight dumps, and
            // `seen` has to stay the eighth.
            if (!line.empty() && line[0] == '{' && dumps < 8) {
                seen = nlohmann::json::parse(line);
                ++dumps;
            }
        }
    }
    // SIGKILL cannot be caught, so the game gets no chance to finish its file on the way out. What
    // is read below is what the recorder had already written.
    kill(pid, SIGKILL);
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the session ended before it was killed";
    ASSERT_EQ(dumps, 8);

    const std::string recorded = ReadAll(recording);
    const int64_t reached = TotalFrames(recorded);
    const int64_t shown = seen["frame"].get<int64_t>();
    // The game runs on between printing the dump and being killed, so the recording may reach
    // further than the dump's frame but must not stop short of it.
    ASSERT_GE(reached, shown) << recorded;

    // The whole recording replays, to the last frame it holds.
    std::ofstream(dir.file("whole.txt")) << recorded << "dump\n";
    std::string whole;
    ASSERT_EQ(RunGameBinary({"--headless", "--seed", "5", "--data-dir", dir.file("whole"), "--script", dir.file("whole.txt")},
                            whole),
              0);
    // The added "dump" runs after the last recorded line, so the frame it shows must equal the
    // count that `TotalFrames` made from the text alone.
    EXPECT_EQ(LastDump(whole)["frame"], reached);

    // Up to the frame of the dump the killed session showed, it is the same game.
    std::ofstream(dir.file("cut.txt")) << Cut(recorded, shown) << "dump\n";
    std::string cut;
    ASSERT_EQ(RunGameBinary({"--headless", "--seed", "5", "--data-dir", dir.file("replayed"), "--script", dir.file("cut.txt")},
                            cut),
              0);
    // The cut ends at the frame of the eighth dump, which the script asked for after a run of idle
    // frames, so no tap is split there. The parts of the game state named below are then compared
    // one by one.
    const nlohmann::json replayed = LastDump(cut);
    EXPECT_EQ(replayed["frame"], seen["frame"]);
    for (const char* section : {"player", "stack", "StaticChecks", "GameplayManager", "enemies"}) {
        EXPECT_EQ(replayed[section], seen[section]) << section;
    }
}

// Only a regular file takes a recording; anything else is refused before the session starts,
// with exit code 2.
TEST(SessionRecorder, ATargetThatCannotTakeARecordingIsRefusedBeforeTheSession) {
    testsupport::ScratchDir dir;
    // Opening a pipe for writing blocks until someone reads from it, and nobody does here, so the
    // refusal has to come from looking at what the target is.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        const char* what;
        std::string target;
        const char* says;
    };
    const Case cases[] = {
        {"a missing folder", dir.file("missing/session.txt"), "does not exist"},
        {"a device", "/dev/null", "is a device"},
        {"a pipe", dir.file("pipe"), "is a pipe"},
        {"a folder", dir.file("folder"), "is a folder"},
    };
    // Each target is tried twice: `CheckTarget` must give the reason, and the real program must
    // turn it into exit code 2. The four runs share one data folder, which the check below expects
    // not to exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(app::SessionRecorder::CheckTarget(c.target).find(c.says), std::string::npos)
            << app::SessionRecorder::CheckTarget(c.target);
        std::string out;
        EXPECT_EQ(RunGameBinary({"--headless", "--frames", "3", "--data-dir", dir.file("save"), "--record", c.target}, out), 2);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("save"))) << "the session never started";
    struct stat st {};
    ASSERT_EQ(stat(dir.file("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
    // A file that does not exist yet, in a folder that does, is accepted; an empty string means
    // there is nothing to object to.
    EXPECT_EQ(app::SessionRecorder::CheckTarget(dir.file("new.txt")), "");
}

// A session started from a saved game at level 2: the recording carries that save, and its
// replay in a fresh folder starts from it and ends where the session did. Without a folder
// the replay makes a fresh one of its own, never touching the player's save.
TEST(SessionRecorder, ARecordingStartedFromASaveReplaysFromItInAFreshFolder) {
    testsupport::ScratchDir dir;
    const std::string recorded = dir.file("recorded");
    // The save is written and closed before `RunGame`, which opens the same folder as the
    // recording run's own.
    ASSERT_EQ(engine::Prefs::Open(recorded), engine::PrefsStatus::Opened);
    engine::Prefs::SetInt("HighestUnlockedLevel", 2);
    engine::Prefs::SetInt("totalCoins", 500);
    engine::Prefs::Close();

    app::Options record;
    record.headless = true;
    record.autoplay = true;
    record.levelsFrom = record.levelsTo = 2;
    record.seed = 8;
    record.dataDir = recorded;
    record.record = dir.file("session.txt");
    record.adNetwork.emplace();
    // One setting is changed so that it can be recognised in the replay command printed on stderr.
    record.adNetwork->loadSeconds = 0.5;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(RunGame(record), 0);
    ::testing::internal::GetCapturedStdout();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("--data-dir \"$(mktemp -d)\" --script " + record.record), std::string::npos) << told;
    EXPECT_NE(told.find("--ad-network 'loadSeconds=0.5 "), std::string::npos) << "the ad network it played with: " << told;
    // Read before any replay, as the state each of them has to reach.
    const auto after = SavedGame(recorded);
    const std::string script = ReadAll(record.record);
    // The values from before the session, 2 and 500, not those it ended with: the replay has to
    // start where the recording did.
    EXPECT_NE(script.find("\npref HighestUnlockedLevel 2\npref totalCoins 500\n"), std::string::npos)
        << script.substr(0, 400);

    // In the fresh folder the replay command names.
    app::Options replay;
    replay.headless = true;
    replay.seed = 8;
    replay.dataDir = dir.file("fresh");
    replay.script = record.record;
    // The ad network is not taken from the script here: the replay is given the same settings by
    // hand, as the printed command does with `--ad-network`.
    replay.adNetwork = record.adNetwork;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(RunGame(replay), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(SavedGame(replay.dataDir), after);
    auto value = [](const std::vector<std::pair<std::string, int>>& all, const std::string& key) {
        for (const auto& [k, v] : all) {
            if (k == key) return v;
        }
        return -1;
    };
    EXPECT_EQ(value(after, "HighestUnlockedLevel"), 3) << "level 2 was played and won";
    // More than the 500 coins it started with, so the session did earn something that the replay
    // had to repeat.
    EXPECT_GT(value(after, "totalCoins"), 500);

    // With no folder given: a fresh one, and the per-user save stays as the player left it.
    testsupport::ScopedEnv noDataDir("BRIMVALE_DATA_DIR", nullptr);
    // These point the per-user data and temporary folders into `dir`, so the run without a folder
    // can be checked for where it wrote.
    testsupport::ScopedEnv home("XDG_DATA_HOME", dir.file("home").c_str());
    testsupport::ScopedEnv tmp("TMPDIR", dir.file("tmp").c_str());
    std::filesystem::create_directories(dir.file("tmp"));
    app::Options bare = replay;
    bare.dataDir.clear();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(RunGame(bare), 0);
    ::testing::internal::GetCapturedStdout();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("replay: playing in a fresh data folder, " + dir.file("tmp/brimvale-replay-")), std::string::npos)
        << said.substr(0, 400);
    // No save existed here beforehand, so the file's absence shows that the replay did not even
    // open one in the player's place.
    EXPECT_FALSE(std::filesystem::exists(dir.file("home/Brimvale/Brimvale/brimvale.db")));
}

TEST(SessionRecorder, APrefLineAfterTheSessionBeganIsRefused) {
    testsupport::ScratchDir dir;
    // The first "pref" stands before any frame and is fine; the last comes after the wait, and
    // that alone makes the program exit with 2.
    std::ofstream(dir.file("late.txt")) << "pref totalCoins 5\nwait 1\npref HighestUnlockedLevel 3\n";
    std::string out;
    EXPECT_EQ(RunGameBinary({"--headless", "--data-dir", dir.file("save"), "--script", dir.file("late.txt")}, out), 2);
    app::ScriptExtensions commands;
    app::AddReplayCommands(commands);
    // A missing value, a fraction, and a whole number too large for the `int` a saved value is
    // held in.
    for (const char* bad : {"pref totalCoins", "pref totalCoins 1.5", "pref totalCoins 99999999999"}) {
        EXPECT_NE(app::ParseScript(std::string(bad) + "\n", &commands).error.find("script:1: pref needs KEY VALUE"),
                  std::string::npos)
            << bad;
    }
}

// A saved key is one word in a recording's "pref KEY VALUE" lines: a key with a space or any
// blank is refused on the command line (exit 2, saying why), and one already in a save (put
// there by an older --pref) stays out of the recording, which replays to the rest of the save.
TEST(SessionRecorder, ASavedKeyThatIsNotOneWordNeverBreaksARecording) {
    // Written into "pref KEY VALUE", "my key" would read as key "my" with value "key", and a line
    // break would split the line in two.
    for (const char* key : {"my key", "tab\tkey", "line\nkey", " lead"}) {
        SCOPED_TRACE(key);
        std::string arg = std::string(key) + "=3";
        std::vector<std::string> args{"brimvale", "--headless", "--pref", arg};
        std::vector<char*> argv;
        for (auto& s : args) argv.push_back(s.data());
        const std::string error = app::ParseCommandLine(int(argv.size()), argv.data()).error;
        EXPECT_NE(error.find("a saved key is one word"), std::string::npos) << error;
    }
    testsupport::ScratchDir dir;
    std::ofstream(dir.file("one.txt")) << "frames 1\n";
    std::string out;
    EXPECT_EQ(RunGameBinary({"--headless", "--data-dir", dir.file("refused"), "--pref", "my key=3", "--script",
                             dir.file("one.txt")},
                            out),
              2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("refused"))) << "nothing started";

    const std::string recorded = dir.file("recorded");
    ASSERT_EQ(engine::Prefs::Open(recorded), engine::PrefsStatus::Opened);
    // Set directly through `Prefs`, which does not pass the command line's check, to get such a
    // key into a save.
    engine::Prefs::SetInt("my key", 7);
    engine::Prefs::SetInt("totalCoins", 500);
    engine::Prefs::Close();
    app::Options record;
    record.headless = true;
    record.seed = 4;
    record.dataDir = recorded;
    record.script = dir.file("one.txt");
    record.record = dir.file("session.txt");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(RunGame(record), 0);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    const std::string script = ReadAll(record.record);
    app::ScriptExtensions commands;
    app::AddReplayCommands(commands);
    const app::ScriptParse parsed = app::ParseScript(script, &commands);
    EXPECT_EQ(parsed.error, "") << script.substr(0, 400);
    std::vector<std::pair<std::string, int>> save;
    // `StartingSave` returns an error text, empty here, and fills `save` from the script's "pref"
    // lines. Of the two values stored above, the coins alone may come back.
    EXPECT_EQ(app::StartingSave(parsed.commands, save), "");
    EXPECT_EQ(save, (std::vector<std::pair<std::string, int>>{{"totalCoins", 500}}));
}
