/*
 * Starts, pauses, stops and queries tweens held by the current TweenSystem; nothing here advances
 * them. Each start function goes through Add, which claims a slot, copies the shared settings and
 * attaches the tween to its object, and then fills in the fields its own kind needs. Object-wide
 * calls walk the object's linked list of slots, while handle calls look up one slot by generation.
 * Without a system, starts return an empty handle and the other calls have no effect.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenSystemImpl.h"

#include <cctype>
#include <cmath>
#include <string>

namespace engine {

using namespace tween_detail;

namespace {

TweenSystem::Impl* Running() {
    TweenSystem* s = TweenSystem::Current();
    if (s) return &s->impl();
    // The flag lasts for the whole process, so the message appears once even if systems come and
    // go.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Debug::Log("Tween: no TweenSystem exists, so tweens do nothing; make an engine::TweenSystem for the world");
    }
    return nullptr;
}

// The result of Add: a system and a slot, looked up afresh on each access. hot and cold
// dereference m, so test the object first; handle copes with an empty one.
struct Added {
    TweenSystem::Impl* m = nullptr;
    uint32_t slot = 0;
    TweenHot* hot() const { return &m->hot[slot]; }
    TweenCold* cold() const { return &m->cold[slot]; }
    TweenHandle handle() const { return m ? TweenHandle{slot, m->hot[slot].generation} : TweenHandle{}; }
    explicit operator bool() const { return m != nullptr; }
};

// Moves onComplete out of the caller's settings but leaves the other fields intact, because the
// start functions still read target, value or amount afterwards.
Added Add(GameObject* obj, Kind kind, Tween::Settings& s, Space defaultSpace) {
    TweenSystem::Impl* m = Running();
    if (!m) return {};
    // Only a Value tween may run without an object.
    if (!obj && kind != Kind::Value) return {};
    if (obj && (!obj->IsAlive() || obj->isDestroyPending())) return {};
    const uint32_t slot = m->Allocate();
    TweenHot& h = m->hot[slot];
    // Saved across the reset below, which would otherwise wipe the number that handles are matched
    // against.
    const uint32_t generation = h.generation;
    h = TweenHot{};
    h.generation = generation;
    h.alive = true;
    h.kind = kind;
    h.ease = s.ease;
    h.loop = s.loop;
    h.axis = s.axis;
    // An unset space takes the default of the calling function: World for MoveTo, Self for MoveBy.
    h.space = s.space.value_or(defaultSpace);
    h.time = std::isfinite(s.time) ? s.time : 0.0f;
    // A NaN, infinite or negative delay counts as no delay: -0.5 becomes 0.
    h.delay = std::isfinite(s.delay) && s.delay > 0.0f ? s.delay : 0.0f;
    h.unscaled = s.useUnscaledTime;
    h.orient = s.orientToPath;
    h.moveToPath = s.moveToPath;
    TweenCold& c = m->cold[slot];
    c.onComplete = std::move(s.onComplete);
    // These fields are emptied so that nothing from an earlier tween in the slot carries over;
    // Value and the path functions fill them after Add returns.
    c.onUpdate = nullptr;
    c.pathName.clear();
    c.pathIndex = 0;
    if (obj) {
        h.owned = true;
        h.transform = obj->transform();
        m->Link(slot, obj);
    } else {
        // A tween without an owner is on no object's list, so the object-wide Pause, Stop and
        // Count do not reach it; its handle does.
        m->loose.push_back(slot);
    }
    return {m, slot};
}

// Calls fn for each slot on the object's list, which ends at a negative index.
template <class Fn>
void ForEachOfObject(GameObject* obj, Fn&& fn) {
    TweenSystem::Impl* m = Running();
    if (!m || !obj) return;
    for (int32_t i = m->Head(obj); i >= 0;) {
        // Read before fn runs, because Stop frees the slot and its link can no longer be relied
        // on.
        int32_t next = m->hot[size_t(i)].next;
        fn(*m, uint32_t(i));
        i = next;
    }
}

// Makes "Ping-Pong", "ping_pong" and "pingPong" all compare as "pingpong".
std::string Folded(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '_' || c == '-') continue;
        out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

}  // namespace

std::optional<Loop> TryParseLoop(std::string_view name) {
    const std::string key = Folded(name);
    if (key == "none" || key == "once") return Loop::None;
    if (key == "loop" || key == "restart") return Loop::Loop;
    if (key == "pingpong" || key == "yoyo") return Loop::PingPong;
    return std::nullopt;
}

// Every name returned here parses back to the same value through TryParseLoop.
std::string_view LoopName(Loop loop) {
    switch (loop) {
    case Loop::None: return "none";
    case Loop::Loop: return "loop";
    case Loop::PingPong: return "pingPong";
    }
    return "none";
}

namespace Tween {

// Axis::All has no name here, so "all" gives no value.
std::optional<Axis> TryParseAxis(std::string_view name) {
    const std::string key = Folded(name);
    if (key == "x") return Axis::X;
    if (key == "y") return Axis::Y;
    if (key == "z") return Axis::Z;
    return std::nullopt;
}

TweenHandle MoveTo(GameObject* obj, Settings s) {
    // The axis picks the kind: X with value 3 makes a MoveAxis tween with valueTo 3, while All
    // makes a MovePosition tween towards target. Both goals are stored either way.
    Added a = Add(obj, s.axis == Axis::All ? Kind::MovePosition : Kind::MoveAxis, s, Space::World);
    if (!a) return {};
    a.hot()->to = s.target;
    a.hot()->valueTo = s.value;
    return a.handle();
}

TweenHandle MoveBy(GameObject* obj, Settings s) {
    Added a = Add(obj, Kind::MoveBy, s, Space::Self);
    if (!a) return {};
    a.hot()->to = s.amount;
    return a.handle();
}

TweenHandle RotateBy(GameObject* obj, Settings s) {
    Added a = Add(obj, Kind::RotateBy, s, Space::Self);
    if (!a) return {};
    a.hot()->to = s.amount;
    return a.handle();
}

TweenHandle RotateTo(GameObject* obj, Settings s) {
    Added a = Add(obj, Kind::RotateTo, s, Space::Self);
    if (!a) return {};
    // The angles become a rotation here, so extra whole turns are not kept; RotateBy stores its
    // amount unconverted.
    a.hot()->toRot = FromEuler(s.target);
    return a.handle();
}

TweenHandle ScaleTo(GameObject* obj, Settings s) {
    Added a = Add(obj, Kind::ScaleTo, s, Space::Self);
    if (!a) return {};
    a.hot()->to = s.target;
    return a.handle();
}

TweenHandle ShakePosition(GameObject* obj, Settings s) {
    Added a = Add(obj, Kind::Shake, s, Space::World);
    if (!a) return {};
    a.hot()->to = s.amount;
    return a.handle();
}

TweenHandle PunchPosition(GameObject* obj, Settings s) {
    Added a = Add(obj, Kind::PunchPosition, s, Space::World);
    if (!a) return {};
    a.hot()->to = s.amount;
    return a.handle();
}

TweenHandle PunchScale(GameObject* obj, Settings s) {
    Added a = Add(obj, Kind::PunchScale, s, Space::Self);
    if (!a) return {};
    a.hot()->to = s.amount;
    return a.handle();
}

// The path is not looked up here, so a valid handle comes back even for an unknown name or index.
// The name is copied, so the view need not outlive the call.
TweenHandle MoveToPathPoint(GameObject* obj, std::string_view pathName, int index, Settings s) {
    Added a = Add(obj, Kind::MovePathPoint, s, Space::World);
    if (!a) return {};
    a.cold()->pathName = std::string(pathName);
    a.cold()->pathIndex = index;
    return a.handle();
}

TweenHandle FollowPath(GameObject* obj, std::string_view pathName, Settings s) {
    Added a = Add(obj, Kind::FollowPath, s, Space::World);
    if (!a) return {};
    a.cold()->pathName = std::string(pathName);
    return a.handle();
}

// A null owner is accepted, but one that is dead or being destroyed gives an empty handle.
// onUpdate is stored, not called, during this call.
TweenHandle Value(GameObject* owner, float from, float to, Settings s, std::function<void(float)> onUpdate) {
    Added a = Add(owner, Kind::Value, s, Space::World);
    if (!a) return {};
    a.hot()->valueFrom = from;
    a.hot()->valueTo = to;
    a.hot()->lastValue = from;
    a.cold()->onUpdate = std::move(onUpdate);
    return a.handle();
}

// Marks only the tweens the object has now; one started later is not touched.
void Pause(GameObject* obj) {
    ForEachOfObject(obj, [](TweenSystem::Impl& m, uint32_t i) { m.hot[i].paused = true; });
}

void Resume(GameObject* obj) {
    ForEachOfObject(obj, [](TweenSystem::Impl& m, uint32_t i) { m.hot[i].paused = false; });
}

void Stop(GameObject* obj) {
    ForEachOfObject(obj, [](TweenSystem::Impl& m, uint32_t i) { m.Free(i); });
}

int Count(GameObject* obj) {
    int n = 0;
    ForEachOfObject(obj, [&n](TweenSystem::Impl& m, uint32_t i) { n += m.hot[i].alive ? 1 : 0; });
    return n;
}

// Handle calls ask for the current system directly instead of through Running, so they stay silent
// when there is none. A stale handle finds nothing and is ignored.
void Pause(TweenHandle h) {
    if (TweenSystem::Impl* m = TweenSystem::Current() ? &TweenSystem::Current()->impl() : nullptr) {
        if (TweenHot* t = m->Get(h)) t->paused = true;
    }
}

void Resume(TweenHandle h) {
    if (TweenSystem::Impl* m = TweenSystem::Current() ? &TweenSystem::Current()->impl() : nullptr) {
        if (TweenHot* t = m->Get(h)) t->paused = false;
    }
}

void Stop(TweenHandle h) {
    if (TweenSystem::Impl* m = TweenSystem::Current() ? &TweenSystem::Current()->impl() : nullptr) {
        // Free takes only a slot, so the generation check must come first: a stale handle could
        // otherwise stop a newer tween that reused the slot.
        if (m->Get(h)) m->Free(h.slot);
    }
}

bool IsRunning(TweenHandle h) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->impl().Get(h) != nullptr;
}

// Unlike the missing-system message, this one is logged on every call with an unknown name.
Ease ParseEase(std::string_view name) {
    if (auto e = TryParseEase(name)) return *e;
    Debug::Log("Tween: unknown ease '" + std::string(name) + "'; using linear (names look like \"easeInOutBack\")");
    return Ease::Linear;
}

Loop ParseLoop(std::string_view name) {
    if (auto l = TryParseLoop(name)) return *l;
    Debug::Log("Tween: unknown loop kind '" + std::string(name) + "'; using none (use \"none\", \"loop\" or \"pingPong\")");
    return Loop::None;
}

}  // namespace Tween
}  // namespace engine
