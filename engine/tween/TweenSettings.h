// The named settings every tween takes, written with designated initialisers:
//   Tween::RotateBy(obj, {.amount = {0, 0, 360}, .time = 500, .ease = Ease::Linear, .loop = Loop::Loop});
//   Tween::MoveTo(obj, {.axis = Tween::Axis::X, .value = 0.6f, .time = 2, .loop = Loop::PingPong});
// Fields must be written in the order they are declared here; any may be left out.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

enum class Loop : uint8_t {
    None,      // run once, then complete
    Loop,      // start again from the start value after each run, for ever
    PingPong,  // run forward, then back, and so on for ever
};

// "none", "loop", "pingPong" (case ignored; "ping-pong" too).
std::optional<Loop> TryParseLoop(std::string_view name);
std::string_view LoopName(Loop loop);

namespace Tween {

enum class Axis : uint8_t { All, X, Y, Z };

// "x", "y", "z" (case ignored); nullopt for anything else.
std::optional<Axis> TryParseAxis(std::string_view name);

struct Settings {
    // By how much: MoveBy in units along the object's own axes; RotateBy in whole turns per
    // axis (1 = 360 degrees); ShakePosition, PunchPosition and PunchScale as the largest offset.
    Vec3 amount{0.0f};
    // To where: MoveTo (a whole world position, when `axis` is All), ScaleTo (a local scale),
    // RotateTo (Euler angles in degrees).
    Vec3 target{0.0f};
    // MoveTo on one world axis: that coordinate goes to `value`, the other two are left alone.
    Axis axis = Axis::All;
    float value = 0.0f;

    float time = 1.0f;   // seconds of game time for one run
    float delay = 0.0f;  // seconds before the first run starts (the start value is read then)
    Ease ease = Ease::Linear;
    Loop loop = Loop::None;
    // Runs once when a non-looping tween finishes; never for Loop or PingPong, nor when the
    // tween is stopped or its object destroyed.
    std::function<void()> onComplete{};

    // Space of the operation when it differs from its default: MoveTo and FollowPath work in
    // World (Self: the local position), MoveBy and RotateBy along the object's own axes (Self),
    // RotateTo and ScaleTo in local values.
    std::optional<Space> space{};
    // FollowPath: turn the object to face along the path as it goes.
    bool orientToPath = false;
    // FollowPath: glide from the object's position to the path's first point as part of the
    // run; when false the object jumps to the first point at the start.
    bool moveToPath = true;
    // Run on unscaled time (menus that move while the game is paused).
    bool useUnscaledTime = false;
};

}  // namespace Tween
}  // namespace engine
