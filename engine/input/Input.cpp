/*
 * Turns a queue of pointer, key and wheel events into a snapshot that stays fixed between frames.
 * Push only appends; BeginFrame clears last frame's edges, then applies events in order until the
 * queue is empty or a pointer press has to wait. The getters read the one shared State, so a
 * pushed event stays invisible to them until a later BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>

namespace engine {

namespace {
struct State {
    std::deque<InputEvent> queue;
    bool held = false, down = false, up = false;
    // A release queued in the same frame as its press is held back one frame so the
    // press is seen as "held" for a whole frame, as on a real screen.
    bool releasePending = false;
    Vec2 pos{0.0f}, lastPos{0.0f};
    float axisX = 0.0f;
    float wheel = 0.0f;
    std::set<std::string> keysHeld, keysDown;
    std::vector<Input::KeyPress> presses;
    int64_t frame = 0;
    bool recording = false;
    std::vector<Input::RecordedInput> recorded;
};
State& st() {
    static State s;
    return s;
}
std::string Lower(std::string_view k) {
    std::string s(k);
    // std::tolower is undefined for negative values other than EOF, hence the cast where char is
    // signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void Input::Push(const InputEvent& e) { st().queue.push_back(e); }

void Input::PushTap(Vec2 p) {
    Push({InputEventType::PointerMove, p, {}});
    Push({InputEventType::PointerDown, p, {}});
    Push({InputEventType::PointerUp, p, {}});
}

void Input::BeginFrame() {
    State& s = st();
    ++s.frame;
    s.down = false;
    s.up = false;
    s.keysDown.clear();
    s.presses.clear();
    s.wheel = 0.0f;
    s.lastPos = s.pos;
    // Runs before the queue is drained, so that the up edge set here makes a queued press wait for
    // the next frame.
    if (s.releasePending) {
        s.releasePending = false;
        s.held = false;
        s.up = true;
    }
    while (!s.queue.empty()) {
        InputEvent e = s.queue.front();
        switch (e.type) {
            case InputEventType::PointerMove:
                s.pos = e.position;
                break;
            case InputEventType::PointerDown:
                // Leaves before the pop, so this press and all behind it stay queued in order. Two
                // PushTap calls before frame 1 give presses in frames 1 and 3 and releases in
                // frames 2 and 4.
                if (s.down || s.up) goto next_frame;  // one press edge per frame
                s.pos = e.position;
                s.held = true;
                s.down = true;
                break;
            case InputEventType::PointerUp:
                s.pos = e.position;
                if (s.down) {
                    s.releasePending = true;  // seen next frame
                } else if (s.held) {
                    s.held = false;
                    s.up = true;
                }
                break;
            case InputEventType::KeyDown: {
                std::string k = Lower(e.key);
                // Repeated KeyDown events for a key already held add no new press.
                if (!s.keysHeld.count(k)) {
                    s.keysDown.insert(k);
                    // The modifiers as they were when this key went down, so a chord pressed
                    // and released within one frame still counts as the chord.
                    auto held = [&](const char* a, const char* b) { return s.keysHeld.count(a) || s.keysHeld.count(b); };
                    s.presses.push_back({k, held("left ctrl", "right ctrl"), held("left shift", "right shift"),
                                         held("left alt", "right alt")});
                }
                // Inserted after the modifiers are read, so a modifier's own press does not count
                // itself.
                s.keysHeld.insert(k);
                break;
            }
            case InputEventType::KeyUp:
                // keysDown is left alone, so a key tapped within one frame still answers
                // GetKeyDown while GetKey is false.
                s.keysHeld.erase(Lower(e.key));
                break;
            case InputEventType::Wheel:
                s.wheel += e.wheel;
                break;
        }
        // Recorded only once applied, so a deferred press carries the frame it took effect in.
        if (s.recording) s.recorded.push_back({s.frame, e});
        s.queue.pop_front();
    }
next_frame:
    // Net movement over the frame: x going from 100 to 130 gives 3.0.
    s.axisX = (s.pos.x - s.lastPos.x) * 0.1f;
}

// Also drops queued events, the recording and the frame count.
void Input::Reset() { st() = State{}; }

bool Input::GetMouseButtonDown(int button) { return button == 0 && st().down; }
bool Input::GetMouseButton(int button) { return button == 0 && st().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && st().up; }
Vec3 Input::mousePosition() { return {st().pos.x, st().pos.y, 0.0f}; }
int Input::touchCount() { return st().held ? 1 : 0; }
bool Input::GetKeyDown(std::string_view key) { return st().keysDown.count(Lower(key)) > 0; }
bool Input::GetKey(std::string_view key) { return st().keysHeld.count(Lower(key)) > 0; }
// The reference is to the live list, which the next BeginFrame clears.
const std::vector<Input::KeyPress>& Input::KeyPresses() { return st().presses; }
float Input::GetAxis(std::string_view axis) { return axis == "Mouse X" ? st().axisX : 0.0f; }
float Input::mouseScrollDelta() { return st().wheel; }

int64_t Input::frameNumber() { return st().frame; }

void Input::StartRecording() {
    st().recorded.clear();
    st().recording = true;
}
void Input::StopRecording() { st().recording = false; }
bool Input::IsRecording() { return st().recording; }
const std::vector<Input::RecordedInput>& Input::Recorded() { return st().recorded; }

}  // namespace engine
