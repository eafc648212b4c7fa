// The tweening library: smooth changes of an object's position, rotation and scale over
// game time. Tweens advance once per frame in the TweenSystem (animation stage of the frame)
// and die with their object.
//
// Tweens of one object compose: absolute ones (MoveTo, FollowPath, ScaleTo, RotateTo) set
// their property, additive ones (MoveBy, RotateBy, ShakePosition, PunchPosition, PunchScale)
// add an offset on top of whatever the property holds, so a move on x, a spin and a punch run
// together. A new absolute tween replaces an older one that drives the same property (the same
// position axis, the rotation or the scale) when it starts; additive tweens add up.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSettings.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

struct TweenHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: no tween
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(TweenHandle, TweenHandle) = default;
};

namespace Tween {

// One world axis to `value` (axis X/Y/Z), or the whole position to `target` (axis All).
TweenHandle MoveTo(GameObject* obj, Settings s);
// By `amount` along the object's own axes (world axes with space World).
TweenHandle MoveBy(GameObject* obj, Settings s);
// By `amount` whole turns about each axis: the angle changes by amount x 360 degrees. Whole
// turns loop seamlessly. About the object's own axes unless space is World.
TweenHandle RotateBy(GameObject* obj, Settings s);
// To the local Euler angles `target` (world ones with space World), the short way round.
TweenHandle RotateTo(GameObject* obj, Settings s);
// To the local scale `target`.
TweenHandle ScaleTo(GameObject* obj, Settings s);
// A random offset of up to `amount` per axis each frame, fading to nothing by the end.
// Offsets are in the parent's frame (the world's for a top-level object). The ease is not used.
TweenHandle ShakePosition(GameObject* obj, Settings s);
// A push by `amount` that wobbles back to rest within `time` (the Punch curve; ease unused).
TweenHandle PunchPosition(GameObject* obj, Settings s);
TweenHandle PunchScale(GameObject* obj, Settings s);
// To point `index` of the named path (see TweenPath); nothing happens, with one log line,
// when the path is unknown or the index is outside it.
TweenHandle MoveToPathPoint(GameObject* obj, std::string_view pathName, int index, Settings s);
// Through the named path's points in order, on a smooth curve that passes through each.
TweenHandle FollowPath(GameObject* obj, std::string_view pathName, Settings s);
// A number from `from` to `to`, handed to `onUpdate` once per frame; lives with `owner`
// (or for ever, with no owner, until it completes).
TweenHandle Value(GameObject* owner, float from, float to, Settings s, std::function<void(float)> onUpdate);

// Transform overloads for convenience.
inline TweenHandle MoveTo(Transform* t, Settings s) { return MoveTo(t ? t->gameObject() : nullptr, std::move(s)); }
inline TweenHandle MoveBy(Transform* t, Settings s) { return MoveBy(t ? t->gameObject() : nullptr, std::move(s)); }
inline TweenHandle RotateBy(Transform* t, Settings s) { return RotateBy(t ? t->gameObject() : nullptr, std::move(s)); }
inline TweenHandle ShakePosition(Transform* t, Settings s) {
    return ShakePosition(t ? t->gameObject() : nullptr, std::move(s));
}
inline TweenHandle PunchPosition(Transform* t, Settings s) {
    return PunchPosition(t ? t->gameObject() : nullptr, std::move(s));
}
inline TweenHandle PunchScale(Transform* t, Settings s) { return PunchScale(t ? t->gameObject() : nullptr, std::move(s)); }

// All tweens of an object. A paused tween keeps its value and goes on from it when resumed.
void Pause(GameObject* obj);
void Resume(GameObject* obj);
// Stops them where they are (no completion callbacks).
void Stop(GameObject* obj);
int Count(GameObject* obj);  // live tweens, delayed and paused ones included

// One tween.
void Pause(TweenHandle h);
void Resume(TweenHandle h);
void Stop(TweenHandle h);
bool IsRunning(TweenHandle h);  // still alive (waiting, running or paused)

// Level data: an unknown name logs one line and gives Linear / None.
Ease ParseEase(std::string_view name);
Loop ParseLoop(std::string_view name);

}  // namespace Tween
}  // namespace engine
