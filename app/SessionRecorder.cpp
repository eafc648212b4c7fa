/*
 * Turns a recorded session into driver script text and registers the extra commands that such a
 * script needs. The recorder collects screen and probe changes before each frame, while the
 * engine's input queue records the events. Writing shifts both to frame numbers counted from the
 * recording's start, and the formatter merges them into one list ordered by frame, with `frames`
 * lines filling the gaps. On replay, each command's check runs while the script is read and its
 * run half then relies on the arguments being right. The words written here and the words the
 * commands accept must change together.
 */
#include "app/SessionRecorder.h"

#include "engine/core/Screen.h"
#include "engine/platform/InternetProbe.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {

using engine::InputEvent;
using engine::InputEventType;
using engine::Input::RecordedInput;

namespace {

// The shortest text that reads back as the same float: a replayed tap lands on the very pixel.
std::string Num(float v) {
    // The conversion ignores the locale, so the decimal separator is a dot. It writes no
    // terminating zero, which is why the string is built from the end pointer.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Script arguments are split at spaces and `keydown` takes exactly one, so "left shift" has to
// travel as "left_shift". The replay's key commands turn it back.
std::string KeyWord(const std::string& key) {
    std::string w = key;
    for (char& c : w) {
        if (c == ' ') c = '_';
    }
    return w;
}

// Names the core `key` line accepts (it presses and releases within one frame).
bool SimpleKey(const std::string& k) {
    // The cast matters: isalnum is undefined for a negative char, which a byte of a non-ASCII name
    // can be.
    if (k.size() == 1) return std::isalnum(static_cast<unsigned char>(k[0])) != 0;
    return k == "escape" || k == "space";
}

// Gives the one-line form of an event that queues it without running a frame. The words must stay
// those that AddReplayCommands registers.
std::string RawLine(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::PointerDown: return "pointer down " + Num(e.position.x) + " " + Num(e.position.y);
        case InputEventType::PointerUp: return "pointer up " + Num(e.position.x) + " " + Num(e.position.y);
        case InputEventType::PointerMove: return "pointer move " + Num(e.position.x) + " " + Num(e.position.y);
        case InputEventType::KeyDown: return "keydown " + KeyWord(e.key);
        case InputEventType::KeyUp: return "keyup " + KeyWord(e.key);
        case InputEventType::Wheel: return "pointer wheel " + Num(e.wheel);
    }
    // Starts with '#', so the driver skips it and the rest of the recording still plays.
    return "# an input event this recorder cannot write";
}

// The three events Input::PushTap queues, all at one point.
bool IsTap(const std::vector<InputEvent>& g) {
    return g.size() == 3 && g[0].type == InputEventType::PointerMove && g[1].type == InputEventType::PointerDown &&
           g[2].type == InputEventType::PointerUp && g[0].position == g[1].position && g[1].position == g[2].position;
}

// Down and up of one key within a single frame, in that order. A key held over several frames, or
// one that `key` does not accept, stays as raw lines.
bool IsKeyPress(const std::vector<InputEvent>& g) {
    return g.size() == 2 && g[0].type == InputEventType::KeyDown && g[1].type == InputEventType::KeyUp &&
           g[0].key == g[1].key && SimpleKey(g[0].key);
}

// Holds the pointer in a function-local static and returns it by reference, so the constructor and
// destructor can set it through the same call that reads it.
SessionRecorder*& Current() {
    static SessionRecorder* r = nullptr;
    return r;
}

}  // namespace

// Merges events and lines by frame, the first frame being 1. The events must already be in frame
// order, as only the lines are sorted here. An event in frame 5 with nothing before it gives
// "frames 4" and then its own line, so it is queued just before frame 5 runs.
std::string FormatRecording(const RecordingHeader& header, const std::vector<RecordedInput>& events,
                            const std::vector<RecordedLine>& unsortedLines, int64_t lastFrame) {
    std::vector<RecordedLine> lines = unsortedLines;
    // A probe answer is dated one frame back, so it can follow a later frame's resize in the list.
    // The stable sort mends that and keeps lines of the same frame in the order they were noted.
    std::stable_sort(lines.begin(), lines.end(), [](const RecordedLine& a, const RecordedLine& b) { return a.frame < b.frame; });
    std::ostringstream out;
    out << "# brimvale recording: window " << header.width << "x" << header.height << ", seed " << header.seed
        << ", fps " << header.fps << " (each frame 1/" << header.fps << " s of game time)\n";
    out << "# replay: brimvale --headless --seed " << header.seed;
    if (header.fps != 60.0) out << " --fps " << header.fps;
    if (!header.graphics.empty()) out << " --gl-version '" << header.graphics << "'";
    out << " --script FILE\n";
    out << "screen " << header.width << " " << header.height << "\n";

    // Frames already run by the lines written so far.
    int64_t cursor = 0;
    // Writes the gap up to `frame` and never moves the cursor back: with the cursor at 4, a call
    // for 9 writes "frames 5", and a call for 3 writes nothing.
    auto runTo = [&](int64_t frame) {
        if (frame > cursor) out << "frames " << (frame - cursor) << "\n";
        cursor = std::max(cursor, frame);
    };
    size_t ei = 0, si = 0;
    while (ei < events.size() || si < lines.size()) {
        int64_t frame = INT64_MAX;
        if (ei < events.size()) frame = events[ei].frame;
        if (si < lines.size()) frame = std::min(frame, lines[si].frame);
        // Everything that took effect in `frame` is queued after frame - 1 has run.
        runTo(frame - 1);
        // Lines that run frames (a driver's `ad`) go after this frame's events, which must be
        // queued before the frame runs.
        std::vector<const RecordedLine*> running;
        while (si < lines.size() && lines[si].frame == frame) {
            // Lines that run no frames, such as a resize, are written at once and so take effect
            // ahead of this frame's events.
            if (lines[si].frames > 0) running.push_back(&lines[si]);
            else out << lines[si].line << "\n";
            ++si;
        }
        std::vector<InputEvent> group;
        while (ei < events.size() && events[ei].frame == frame) group.push_back(events[ei++].event);
        if (!running.empty()) {
            // Raw lines are used even for a tap or a key press, because `tap` and `key` run frames
            // themselves and the driver's line must be what runs this one.
            for (const InputEvent& e : group) out << RawLine(e) << "\n";
            for (const RecordedLine* l : running) {
                out << l->line << "\n";
                cursor += l->frames;
            }
            continue;
        }
        if (group.empty()) continue;
        // The next frame with anything due, or INT64_MAX when both lists are used up.
        const int64_t next = std::min(ei < events.size() ? events[ei].frame : INT64_MAX,
                                      si < lines.size() ? lines[si].frame : INT64_MAX);
        // A `tap` runs two frames, so it fits only if nothing is due in the second one and the
        // session lasted that long. For a tap in frame 5 with another event in frame 6, `tap`
        // would run frame 6 before that event could be queued, so raw lines are written instead.
        if (IsTap(group) && next >= frame + 2 && lastFrame >= frame + 1) {
            out << "tap " << Num(group[0].position.x) << " " << Num(group[0].position.y) << "\n";
            cursor = frame + 1;  // a tap runs its press frame and its release frame
        } else if (IsKeyPress(group)) {
            out << "key " << group[0].key << "\n";
            cursor = frame;
        } else {
            // Raw lines run no frame, so the cursor stays put and the next `frames` line includes
            // this frame.
            for (const InputEvent& e : group) out << RawLine(e) << "\n";
        }
    }
    // Runs the quiet frames after the last event, so the replay is as long as the session.
    runTo(lastFrame);
    return out.str();
}

// Adds the commands to `commands`, replacing an entry that already has the same name.
void AddReplayCommands(ScriptExtensions& commands) {
    commands["pointer"] = {
        [](ScriptCommand& c) -> std::string {
            const char* usage = "pointer needs down|up|move X Y (screen pixels), or wheel NOTCHES";
            // The wheel form has two arguments and the others three, so it is tested first. Turns
            // of up to 1000 notches either way are accepted.
            if (c.args.size() == 2 && c.args[0] == "wheel") {
                double n = 0;
                if (!ParseScriptNumber(c.args[1], n) || std::abs(n) > 1000) return usage;
                c.numbers = {n};
                return "";
            }
            if (c.args.size() != 3 || (c.args[0] != "down" && c.args[0] != "up" && c.args[0] != "move")) return usage;
            double x = 0, y = 0;
            if (!ParseScriptNumber(c.args[1], x) || !ParseScriptNumber(c.args[2], y)) return usage;
            c.numbers = {x, y};
            return "";
        },
        [](const ScriptCommand& c) -> std::string {
            if (c.args[0] == "wheel") {
                InputEvent turn{InputEventType::Wheel, engine::Vec2(0.0f), {}};
                turn.wheel = float(c.numbers[0]);
                engine::Input::Push(turn);
                return "";
            }
            // The check let only these three words through, so whatever is neither down nor up is
            // a move.
            const InputEventType t = c.args[0] == "down" ? InputEventType::PointerDown
                                     : c.args[0] == "up" ? InputEventType::PointerUp
                                                         : InputEventType::PointerMove;
            engine::Input::Push({t, engine::Vec2(float(c.numbers[0]), float(c.numbers[1])), {}});
            return "";
        }};
    // Builds both halves of `keydown` and `keyup`, which differ only in the event type. The type
    // is captured by value because the lambda outlives this call.
    auto key = [](InputEventType type) {
        return ScriptExtension{
            [](ScriptCommand& c) -> std::string {
                if (c.args.size() != 1) return c.name + " needs one key name ('_' for a space)";
                return "";
            },
            [type](const ScriptCommand& c) -> std::string {
                std::string k = c.args[0];
                for (char& ch : k) {
                    if (ch == '_') ch = ' ';
                }
                engine::Input::Push({type, engine::Vec2(0.0f), k});
                return "";
            }};
    };
    commands["keydown"] = key(InputEventType::KeyDown);
    commands["keyup"] = key(InputEventType::KeyUp);
    commands["screen"] = {
        [](ScriptCommand& c) -> std::string {
            double w = 0, h = 0;
            // Fractions and sizes outside 1 to 16384 are refused here, so the casts to int when
            // the command runs lose nothing.
            if (c.args.size() != 2 || !ParseScriptNumber(c.args[0], w) || !ParseScriptNumber(c.args[1], h) || w < 1 || h < 1 ||
                w > 16384 || h > 16384 || w != std::floor(w) || h != std::floor(h))
                return "screen needs W H (whole pixels, 1 to 16384)";
            c.numbers = {w, h};
            return "";
        },
        [](const ScriptCommand& c) -> std::string {
            engine::Screen::SetSize(int(c.numbers[0]), int(c.numbers[1]));
            return "";
        }};
    commands["probe"] = {
        [](ScriptCommand& c) -> std::string {
            if (c.args.size() != 1 || (c.args[0] != "online" && c.args[0] != "offline"))
                return "probe needs online or offline";
            return "";
        },
        [](const ScriptCommand& c) -> std::string {
            engine::InternetProbe::SetOverride(c.args[0] == "online");
            // A script being recorded: the override is not input, so the line goes in itself.
            if (SessionRecorder* r = SessionRecorder::current()) r->Note("probe " + c.args[0], 0);
            return "";
        }};
}

// The starting size and answer count are the baselines that BeforeFrame compares with. The first
// size is already in the script's opening `screen` line, and answers that came before the
// recording are not written.
SessionRecorder::SessionRecorder(std::string path, RecordingHeader header)
    : path_(std::move(path)),
      header_(header),
      lastWidth_(header.width),
      lastHeight_(header.height),
      lastAnswers_(engine::InternetProbe::AnswerCount()),
      firstFrame_(engine::Input::frameNumber()) {
    engine::Input::StartRecording();
    Current() = this;
}

SessionRecorder::~SessionRecorder() {
    // Clears the pointer only if it is still this recorder, so one created later stays current.
    if (Current() == this) Current() = nullptr;
    engine::Input::StopRecording();
}

SessionRecorder* SessionRecorder::current() { return Current(); }

void SessionRecorder::BeforeFrame() {
    // The number of the frame about to run, counted from 1: if recording began at 100 and the
    // queue now stands at 104, four frames have run and this is frame 5.
    const int64_t frame = engine::Input::frameNumber() - firstFrame_ + 1;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w != lastWidth_ || h != lastHeight_) {
        lines_.push_back({frame, "screen " + std::to_string(w) + " " + std::to_string(h)});
        lastWidth_ = w;
        lastHeight_ = h;
    }
    // An answer delivered during the last frame: the replay gets it before that frame.
    if (const uint64_t answers = engine::InternetProbe::AnswerCount(); answers != lastAnswers_) {
        // The counter is compared instead of the state, so a new answer equal to the last one is
        // still noted. Several answers between two calls give one line, with the latest state.
        lastAnswers_ = answers;
        const engine::Connectivity c = engine::InternetProbe::State();
        // An unknown state has no word that `probe` accepts, so it is counted as seen but not
        // written.
        if (c != engine::Connectivity::Unknown)
            lines_.push_back({std::max<int64_t>(frame - 1, 1), std::string("probe ") + engine::ConnectivityName(c)});
    }
}

void SessionRecorder::Note(const std::string& line, int frames) {
    // Uses the same numbering as BeforeFrame. A `frames` above 0 makes the formatter place the
    // line after that frame's events.
    lines_.push_back({engine::Input::frameNumber() - firstFrame_ + 1, line, frames});
}

// Ends the recording, so later input is not captured. Until the final rename succeeds, a file
// already at the target path is left as it was.
std::string SessionRecorder::Write() {
    engine::Input::StopRecording();
    // Frames count from the recording's start, as the replay's do from its script's start.
    std::vector<RecordedInput> events = engine::Input::Recorded();
    for (RecordedInput& e : events) e.frame -= firstFrame_;
    const std::string text = FormatRecording(header_, events, lines_, engine::Input::frameNumber() - firstFrame_);
    // Written beside the target first, so a failed write never leaves half a recording.
    const std::string tmp = path_ + ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return "cannot write " + tmp + " (is the folder there and writable?)";
        f << text;
        // Buffered text may reach the disk only here, so the stream is tested after the flush. The
        // block then closes the file before it is renamed.
        f.flush();
        if (!f) return "writing " + tmp + " failed (disk full?)";
    }
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) return "cannot move " + tmp + " to " + path_;
    return "";
}

}  // namespace app
