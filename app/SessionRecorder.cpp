#include "app/SessionRecorder.h"

#include "engine/core/SafeFile.h"
#include "engine/core/Screen.h"
#include "engine/platform/InternetProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

RecordingFormatter::RecordingFormatter(const RecordingHeader& header)
    : header_(std::make_shared<const RecordingHeader>(header)) {}

namespace {

// `text` as one word to a POSIX shell.
std::string ShellWord(const std::string& text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
    });
    if (plain) return text;
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string ReplayCommand(const RecordingHeader& header, const std::string& file) {
    std::ostringstream out;
    out << "brimvale --headless --seed " << header.seed;
    if (header.fps != 60.0) out << " --fps " << header.fps;
    if (!header.graphics.empty()) out << " --gl-version " << ShellWord(header.graphics);
    if (header.level > 0) out << " --level " << header.level;
    if (!header.adNetwork.empty()) out << " --ad-network " << ShellWord(header.adNetwork);
    // A fresh folder: the replay starts from the recorded save, never from the player's own.
    out << " --data-dir \"$(mktemp -d)\" --script " << ShellWord(file);
    return out.str();
}

std::string RecordingFormatter::Header() const {
    const RecordingHeader& h = *header_;
    std::ostringstream out;
    out << "# brimvale recording: window " << h.width << "x" << h.height << ", seed " << h.seed
        << ", fps " << h.fps << " (each frame 1/" << h.fps << " s of game time)\n";
    out << "# replay: " << ReplayCommand(h, "FILE") << "\n";
    if (!h.save.empty()) {
        out << "# the saved game the session started from:\n";
        for (const auto& [key, value] : h.save) {
            // A key the game never writes (made by an older --pref) that would not read back as
            // one word stays out: the replay starts from everything the game itself reads.
            if (IsScriptWord(key)) out << "pref " << key << " " << value << "\n";
            else out << "# left out: a saved key that is not one word\n";
        }
    }
    out << "screen " << h.width << " " << h.height << "\n";
    return out.str();
}

void RecordingFormatter::AddEvent(const RecordedInput& e) { events_.push_back(e); }

void RecordingFormatter::AddLine(const RecordedLine& line) {
    // In frame order; lines of one frame keep the order they came in.
    auto at = std::upper_bound(lines_.begin(), lines_.end(), line.frame,
                               [](int64_t f, const RecordedLine& l) { return f < l.frame; });
    lines_.insert(at, line);
}

std::string RecordingFormatter::Emit(int64_t settledThrough, bool compress, int64_t lastFrame) {
    std::ostringstream out;
    auto runTo = [&](int64_t frame) {
        if (frame > cursor_) out << "frames " << (frame - cursor_) << "\n";
        cursor_ = std::max(cursor_, frame);
    };
    while (!events_.empty() || !lines_.empty()) {
        int64_t frame = INT64_MAX;
        if (!events_.empty()) frame = events_.front().frame;
        if (!lines_.empty()) frame = std::min(frame, lines_.front().frame);
        // A frame is settled once the frame after it is known too: a tap's two frames are
        // only one line when nothing else happens in the second.
        if (frame > settledThrough) break;
        // Everything that took effect in `frame` is queued after frame - 1 has run.
        runTo(frame - 1);
        // Lines that run frames (a driver's `ad`) go after this frame's events, which must be
        // queued before the frame runs.
        std::vector<RecordedLine> running;
        while (!lines_.empty() && lines_.front().frame == frame) {
            if (lines_.front().frames > 0) running.push_back(lines_.front());
            else out << lines_.front().line << "\n";
            lines_.erase(lines_.begin());
        }
        std::vector<InputEvent> group;
        while (!events_.empty() && events_.front().frame == frame) {
            group.push_back(events_.front().event);
            events_.pop_front();
        }
        if (!running.empty()) {
            for (const InputEvent& e : group) out << RawLine(e) << "\n";
            for (const RecordedLine& l : running) {
                out << l.line << "\n";
                cursor_ += l.frames;
            }
            continue;
        }
        if (group.empty()) continue;
        const int64_t next = std::min(!events_.empty() ? events_.front().frame : INT64_MAX,
                                      !lines_.empty() ? lines_.front().frame : INT64_MAX);
        if (compress && IsTap(group) && next >= frame + 2 && lastFrame >= frame + 1) {
            out << "tap " << Num(group[0].position.x) << " " << Num(group[0].position.y) << "\n";
            cursor_ = frame + 1;  // a tap runs its press frame and its release frame
        } else if (compress && IsKeyPress(group)) {
            out << "key " << group[0].key << "\n";
            cursor_ = frame;
        } else {
            for (const InputEvent& e : group) out << RawLine(e) << "\n";
        }
    }
    if (settledThrough == INT64_MAX) runTo(lastFrame);
    return out.str();
}

std::string RecordingFormatter::Settle(int64_t knownThrough) {
    // Frames up to knownThrough have run and all they did is in: every frame before the last
    // of them has its next frame known.
    return Emit(knownThrough - 1, true, knownThrough);
}

std::string RecordingFormatter::Tail(int64_t ran) const {
    // What is not settled yet, as raw lines (exact whatever comes next), then the frames run.
    RecordingFormatter rest = *this;
    return rest.Emit(INT64_MAX, false, ran);
}

std::string RecordingFormatter::Finish(int64_t lastFrame) { return Emit(INT64_MAX, true, lastFrame); }

std::string FormatRecording(const RecordingHeader& header, const std::vector<RecordedInput>& events,
                            const std::vector<RecordedLine>& lines, int64_t lastFrame) {
    RecordingFormatter f(header);
    for (const RecordedInput& e : events) f.AddEvent(e);
    for (const RecordedLine& l : lines) f.AddLine(l);
    return f.Header() + f.Finish(lastFrame);
}

void AddReplayCommands(ScriptExtensions& commands) {
    commands["pointer"] = {
        [](ScriptCommand& c) -> std::string {
            const char* usage = "pointer needs down|up|move X Y (screen pixels), or wheel NOTCHES";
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
            const InputEventType t = c.args[0] == "down" ? InputEventType::PointerDown
                                     : c.args[0] == "up" ? InputEventType::PointerUp
                                                         : InputEventType::PointerMove;
            engine::Input::Push({t, engine::Vec2(float(c.numbers[0]), float(c.numbers[1])), {}});
            return "";
        }};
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
    commands["pref"] = {
        [](ScriptCommand& c) -> std::string {
            long long v = 0;
            const char* usage = "pref needs KEY VALUE (a saved key and a whole number)";
            if (c.args.size() != 2) return usage;
            const std::string& value = c.args[1];
            auto r = std::from_chars(value.data(), value.data() + value.size(), v);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || v < INT32_MIN || v > INT32_MAX) return usage;
            c.numbers = {double(v)};
            return "";
        },
        // Applied before start-up (StartingSave); nothing is left to do in the session.
        [](const ScriptCommand&) -> std::string { return ""; }};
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

std::string SessionRecorder::CheckTarget(const std::string& path) { return engine::CheckWritableFile(path); }

std::string StartingSave(const std::vector<ScriptCommand>& commands, std::vector<std::pair<std::string, int>>& save) {
    bool playing = false;
    for (const ScriptCommand& c : commands) {
        if (c.name != "pref") {
            playing = true;
            continue;
        }
        if (playing) {
            return "script:" + std::to_string(c.line) +
                   ": pref sets the saved game the session starts from: put it before every other line";
        }
        save.emplace_back(c.args[0], int(c.numbers[0]));
    }
    return "";
}

bool ScriptHasStartingSave(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        if (words >> first && first == "pref") return true;
    }
    return false;
}

SessionRecorder::SessionRecorder(std::string path, RecordingHeader header)
    : path_(std::move(path)),
      header_(header),
      formatter_(header),
      lastWidth_(header.width),
      lastHeight_(header.height),
      lastAnswers_(engine::InternetProbe::AnswerCount()),
      firstFrame_(engine::Input::frameNumber()) {
    engine::Input::StartRecording();
    Current() = this;
}

SessionRecorder::~SessionRecorder() {
    if (Current() == this) Current() = nullptr;
    engine::Input::StopRecording();
    if (fd_ >= 0) close(fd_);
}

SessionRecorder* SessionRecorder::current() { return Current(); }

std::string SessionRecorder::Open() {
    if (std::string e = CheckTarget(path_); !e.empty()) return e;
    // Non-blocking, so a pipe put in the file's place since the check cannot hold the game up;
    // what was opened is checked again.
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) return "cannot write " + path_ + " (" + std::strerror(errno) + ")";
    struct stat st {};
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd_);
        fd_ = -1;
        return path_ + " is not a regular file: give a file to write";
    }
    return WriteFrom(formatter_.Header(), "");
}

std::string SessionRecorder::WriteFrom(const std::string& settled, const std::string& tail) {
    if (fd_ < 0) return "the recording is not open";
    // The unsettled end is rewritten in place every frame. It never shrinks between two
    // writes: a shorter one is padded with spaces (a blank line to the driver), so the file is
    // a whole script whenever the game is stopped, even between two writes.
    std::string text = settled + tail;
    const size_t region = size_t(end_ - settledEnd_);
    if (text.size() < region) {
        // Spaces at the end of the tail's last line, or a blank line of their own after the
        // settled text (which is final as it stands).
        if (!tail.empty() && text.back() == '\n') text.pop_back();
        text.append(region - text.size() - 1, ' ');
        text += '\n';
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = pwrite(fd_, text.data() + done, text.size() - done, off_t(settledEnd_ + int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "writing " + path_ + " failed (" + std::strerror(errno) + ")";
        done += size_t(n);
    }
    end_ = std::max(end_, settledEnd_ + int64_t(text.size()));
    settledEnd_ += int64_t(settled.size());
    return "";
}

void SessionRecorder::TakeEvents() {
    const std::vector<RecordedInput>& all = engine::Input::Recorded();
    for (; taken_ < all.size(); ++taken_) {
        RecordedInput e = all[taken_];
        // Frames count from the recording's start, as the replay's do from its script's start.
        e.frame -= firstFrame_;
        formatter_.AddEvent(e);
    }
}

void SessionRecorder::BeforeFrame() {
    const int64_t frame = engine::Input::frameNumber() - firstFrame_ + 1;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w != lastWidth_ || h != lastHeight_) {
        formatter_.AddLine({frame, "screen " + std::to_string(w) + " " + std::to_string(h)});
        lastWidth_ = w;
        lastHeight_ = h;
    }
}

void SessionRecorder::AfterFrame() {
    const int64_t ran = engine::Input::frameNumber() - firstFrame_;
    // An answer delivered during this frame: the replay gets it before the frame.
    if (const uint64_t answers = engine::InternetProbe::AnswerCount(); answers != lastAnswers_) {
        lastAnswers_ = answers;
        const engine::Connectivity c = engine::InternetProbe::State();
        if (c != engine::Connectivity::Unknown)
            formatter_.AddLine({std::max<int64_t>(ran, 1), std::string("probe ") + engine::ConnectivityName(c)});
    }
    TakeEvents();
    // Everything up to this frame is in; the next frame's lines may still come. A failed
    // write is told once, at the end.
    if (fd_ >= 0 && writeError_.empty()) {
        const std::string settled = formatter_.Settle(ran);
        writeError_ = WriteFrom(settled, formatter_.Tail(ran));
    }
}

void SessionRecorder::Note(const std::string& line, int frames) {
    formatter_.AddLine({engine::Input::frameNumber() - firstFrame_ + 1, line, frames});
}

std::string SessionRecorder::Write() {
    TakeEvents();
    engine::Input::StopRecording();
    if (!writeError_.empty()) return writeError_;
    if (std::string e = WriteFrom(formatter_.Finish(engine::Input::frameNumber() - firstFrame_), ""); !e.empty())
        return e;
    if (ftruncate(fd_, off_t(settledEnd_)) != 0 || fsync(fd_) != 0)
        return "finishing " + path_ + " failed (" + std::string(std::strerror(errno)) + ")";
    close(fd_);
    fd_ = -1;
    return "";
}

}  // namespace app
