// `--record FILE`: the session's input written out as a driver script, so that
// `brimvale --headless --seed N --script FILE` plays the same session again.
//
// What the game saw is what the engine's input queue applied (engine::Input's recording), so
// the window's clicks, the driver's taps and the bot's taps are all caught the same way. The
// script says when each event took effect by the frames between them. Every recorded frame is
// one fixed step of game time (1/fps): a windowed session being recorded runs on that fixed
// step too, instead of the wall clock's variable frame times, so the replay's fixed-step
// clock reproduces its time exactly.
//
// What is not input but changes the game is carried as lines of its own: the screen size
// (`screen W H`, at the start and wherever the window was resized), a script's `ad` actions
// (which act on the ad network directly) and the internet probe's answer (`probe online|offline`, in the frame it came; from there on the replay's probe
// answers that without the network).
#pragma once

#include "app/ScriptDriver.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct RecordingHeader {
    uint64_t seed = 0;
    double fps = 60.0;
    int width = 720, height = 1280;  // the screen at the start (pixels)
    // The graphics device's version text when a window drew the session: the game reads it
    // once at start-up, so the replay's command line gives it (--gl-version).
    std::string graphics;
    int level = 0;          // --level, when the session was started on a level of its choosing
    std::string adNetwork;  // --ad-network's settings (as key=value text), when given
    // The saved values the session started from: the replay starts from them too (`pref`
    // lines, applied before start-up), in a fresh data folder of its own.
    std::vector<std::pair<std::string, int>> save;
};

// The command that replays a recording written to `file`.
std::string ReplayCommand(const RecordingHeader& header, const std::string& file);

// A line that is not input, due before `frame` runs (a resize, the probe's answer, the
// driver's `ad` action), and the frames the line itself runs when replayed.
struct RecordedLine {
    int64_t frame = 0;
    std::string line;
    int frames = 0;
};

// Turns what a session did into script text as it goes. Events and lines are added in frame
// order (lines may come a frame late); Settle gives the text that can no longer change,
// Tail what the rest reads as now, so that the settled text plus the tail is always the whole
// session so far. Events of one frame that a `tap` or a `key` line reproduces exactly are
// written so (a readable script); everything else as raw `pointer` / `keydown` / `keyup` lines.
class RecordingFormatter {
public:
    explicit RecordingFormatter(const RecordingHeader& header);
    // The first lines: what the session was and how to replay it.
    std::string Header() const;
    void AddEvent(const engine::Input::RecordedInput& event);
    void AddLine(const RecordedLine& line);
    // Frames 1..knownThrough have run and everything they did was added: the text of every
    // frame that can no longer read differently, taken out of what is pending.
    std::string Settle(int64_t knownThrough);
    // The pending frames as raw lines, then `frames` up to `ran`; changes nothing.
    std::string Tail(int64_t ran) const;
    // Everything pending, for a session of `lastFrame` frames that has ended.
    std::string Finish(int64_t lastFrame);

private:
    std::string Emit(int64_t settledThrough, bool compress, int64_t lastFrame);
    std::shared_ptr<const RecordingHeader> header_;  // shared by the copies Tail makes
    std::deque<engine::Input::RecordedInput> events_;
    std::vector<RecordedLine> lines_;
    int64_t cursor_ = 0;  // frames already run by the lines given out
};

// The script for a whole session of `lastFrame` frames.
std::string FormatRecording(const RecordingHeader& header, const std::vector<engine::Input::RecordedInput>& events,
                            const std::vector<RecordedLine>& lines, int64_t lastFrame);

// The driver commands a recording uses beyond the core set:
//   pointer down|up|move X Y   queue a raw pointer event (screen pixels, origin bottom left)
//   pointer wheel NOTCHES      queue a turn of the mouse wheel (at the pointer)
//   keydown NAME / keyup NAME  queue a raw key event ('_' stands for a space in the name)
//   screen W H                 the screen's size in pixels from the next frame on
//   probe online|offline       the internet probe answers this, without the network
//   pref KEY VALUE             the saved game starts with KEY = VALUE (applied before start-up,
//                              so these lines come before every other command)
// None of them advances time: the `frames` lines between them do.
void AddReplayCommands(ScriptExtensions& commands);

// The saved values a script's `pref` lines start the game from; "script:LINE: ..." when a
// `pref` line comes after a line that plays.
std::string StartingSave(const std::vector<ScriptCommand>& commands, std::vector<std::pair<std::string, int>>& save);
// Whether the script text has `pref` lines (read before the script is parsed in full).
bool ScriptHasStartingSave(const std::string& text);

// Watches a session for what the recording needs beyond the input queue, and keeps the file
// a whole script of the session so far after every frame: a crash, a kill or a closed
// terminal leaves everything up to the last frame that ran.
class SessionRecorder {
public:
    SessionRecorder(std::string path, RecordingHeader header);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;
    // "" when `path` can take a recording (a regular file or a new one in a writable folder),
    // else why not; checked before the session starts.
    static std::string CheckTarget(const std::string& path);
    // The recorder of this session, if any.
    static SessionRecorder* current();
    // Opens the file and writes the first lines; "" on success, else what went wrong.
    std::string Open();
    // Call before each frame, after the window's events were taken (they may resize it).
    void BeforeFrame();
    // Call after each frame: what it did goes into the file.
    void AfterFrame();
    // A line of the driver's own that acted on the game outside the input queue, due before
    // the next frame; it runs `frames` frames when replayed.
    void Note(const std::string& line, int frames);
    // Ends the script and closes the file; "" on success, else what went wrong.
    std::string Write();
    const std::string& path() const { return path_; }
    const RecordingHeader& header() const { return header_; }

private:
    void TakeEvents();
    // Writes `settled` at the end of the settled text and `tail` after it.
    std::string WriteFrom(const std::string& settled, const std::string& tail);
    std::string path_;
    RecordingHeader header_;
    RecordingFormatter formatter_;
    int lastWidth_ = 0, lastHeight_ = 0;
    uint64_t lastAnswers_ = 0;
    int64_t firstFrame_ = 0;  // the input queue's frame count when recording began
    size_t taken_ = 0;        // input events handed to the formatter
    int fd_ = -1;
    int64_t settledEnd_ = 0;  // bytes of the file that are final
    int64_t end_ = 0;         // bytes written so far
    std::string writeError_;
};

}  // namespace app
