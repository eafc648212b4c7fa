// Input as behaviours read it: the primary pointer (mouse or first touch), touches, keys and
// the horizontal pointer axis. Every source (SDL events, the scripted driver, tests) feeds
// the same queue of InputEvents; the queue is applied once per frame at the frame's start.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class InputEventType { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Wheel };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vec2 position{0.0f};  // screen pixels, origin bottom-left (pointer events)
    std::string key;      // key name (key events): "a".."z", "0".."9", "escape", "space"
    float wheel = 0.0f;   // wheel notches (wheel events): positive away from the user, up a list
};

namespace Input {
// Queue an event; it takes effect at the start of the next frame.
void Push(const InputEvent& e);
void PushTap(Vec2 screenPixels);  // a press and its release, seen in successive frames

// Applies queued events; called by the input system at the start of each frame.
void BeginFrame();
void Reset();

bool GetMouseButtonDown(int button = 0);  // pressed this frame
bool GetMouseButton(int button = 0);      // held
bool GetMouseButtonUp(int button = 0);    // released this frame
Vec3 mousePosition();                     // pixels, origin bottom-left, z 0
int touchCount();
// Names are case-insensitive: "r", "G", "escape", "space", "1".
bool GetKeyDown(std::string_view key);
bool GetKey(std::string_view key);
// The keys pressed this frame, in order, each with the modifiers held when it went down
// (shortcuts read these: a quick Ctrl+S is pressed and released between two frames).
struct KeyPress {
    std::string key;  // lower case, as GetKeyDown names it
    bool ctrl = false, shift = false, alt = false;
};
const std::vector<KeyPress>& KeyPresses();
// "Mouse X": horizontal pointer movement this frame (pixels scaled like a mouse axis).
float GetAxis(std::string_view axis);
// Wheel notches turned this frame, at the pointer's position (positive: away from the user).
float mouseScrollDelta();

// Frames applied so far (BeginFrame calls since start-up or Reset): frame 1 is the first.
int64_t frameNumber();

// Session recording: while on, every event is kept with the frame it took effect in, in the
// order it was applied. Whatever pushed it (a window, the driver, the bot), this is what the
// game saw, so pushing the same events before the same frames plays the session again.
struct RecordedInput {
    int64_t frame = 0;
    InputEvent event;
};
void StartRecording();  // forgets what an earlier recording kept
void StopRecording();
bool IsRecording();
const std::vector<RecordedInput>& Recorded();
}  // namespace Input

}  // namespace engine
