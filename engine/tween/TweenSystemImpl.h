// Inside the tween system: the slot pool the Tween:: operations fill and TweenSystem runs.
// Private to engine/tween.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::tween_detail {

enum class Kind : uint8_t {
    // Absolute: they set their property.
    MoveAxis,
    MovePosition,
    MovePathPoint,
    FollowPath,
    RotateTo,
    ScaleTo,
    Value,
    // Additive: they add an offset on top of the property.
    MoveBy,
    RotateBy,
    Shake,
    PunchPosition,
    PunchScale,
};

inline bool IsAdditive(Kind k) { return k >= Kind::MoveBy; }

// What an absolute tween drives, so that a newer one on the same property replaces it.
enum Channel : uint8_t { kPosX = 1, kPosY = 2, kPosZ = 4, kRotation = 8, kScale = 16 };

// The per-frame data of a tween, kept apart from its callbacks and path so the passes stay
// in cache.
struct TweenHot {
    Ref<Transform> transform;
    int32_t object = -1;  // its ObjectRec
    uint32_t generation = 1;
    int32_t prev = -1, next = -1;  // the object's list of tweens
    Kind kind = Kind::Value;
    Ease ease = Ease::Linear;
    Loop loop = Loop::None;
    Tween::Axis axis = Tween::Axis::All;
    Space space = Space::World;
    bool alive = false;
    bool owned = false;  // has an object (owner-less Value tweens live on their own)
    bool started = false;
    bool paused = false;
    bool reversing = false;  // ping-pong: running back
    bool applied = false;    // additive: `offset`/`offsetRot` is currently added
    bool finishing = false;
    bool unscaled = false;
    bool orient = false;
    bool moveToPath = true;
    bool counted = false;  // counted in its object's absolute channels
    uint8_t channels = 0;
    float time = 1.0f, delay = 0.0f, waited = 0.0f, elapsed = 0.0f;
    float valueFrom = 0.0f, valueTo = 0.0f, lastValue = 0.0f;
    Vec3 from{0.0f}, to{0.0f};
    Quat fromRot = QuatIdentity(), toRot = QuatIdentity();
    Vec3 offset{0.0f};
    Quat offsetRot = QuatIdentity();
};

// The tweens of one object, and what they drive: an additive tween can add its change in one
// write unless an absolute tween drives the same property (or another spin turns the same
// object, since turns about different axes do not commute).
struct ObjectRec {
    uint64_t key = 0;
    int32_t head = -1, tail = -1;
    uint16_t absolute[5] = {};  // started absolute tweens per channel bit
    uint16_t spins = 0;         // additive rotation tweens
};

struct TweenCold {
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
    std::string pathName;
    int pathIndex = 0;
    std::vector<Vec3> path;
    std::vector<float> pathLength;  // cumulative, one entry per point
};

}  // namespace engine::tween_detail

namespace engine {

struct TweenSystem::Impl {
    using TweenHot = tween_detail::TweenHot;
    using TweenCold = tween_detail::TweenCold;

    std::vector<TweenHot> hot;
    std::deque<TweenCold> cold;  // stable addresses: a callback may add tweens while it runs
    std::vector<uint32_t> freeSlots;
    std::vector<tween_detail::ObjectRec> objects;
    std::vector<int32_t> freeObjects;
    std::unordered_map<uint64_t, int32_t> objectIndex;  // object key -> its ObjectRec
    int live = 0;
    uint32_t rng = 0x9E3779B9u;

    // While callbacks run, freed slots wait here, so a callback that stops its own tween
    // neither destroys the function it is running nor sees its slot handed out again.
    bool inCallbacks = false;
    std::vector<uint32_t> deferredFree;

    // Scratch lists kept between frames so a frame allocates nothing.
    std::vector<uint32_t> finishing;
    std::vector<uint32_t> valueUpdates;
    std::vector<uint32_t> scratch;  // one object's tweens
    std::vector<uint32_t> loose;    // value tweens with no object

    float Rand11();
    uint32_t Allocate();
    void Link(uint32_t slot, GameObject* go);
    void Unlink(uint32_t slot);
    void Free(uint32_t slot);
    void Recycle(uint32_t slot);
    int32_t Head(const GameObject* go) const;
    TweenHot* Get(TweenHandle h);
    void Clear();

    bool Start(uint32_t slot, Transform* t);
    void Evaluate(uint32_t slot, Transform* t, float p);
    void RemoveOffset(TweenHot& h, Transform* t);
    void AddOffset(TweenHot& h, Transform* t);
    void AddChange(TweenHot& h, Transform* t, Vec3 oldOffset, Quat oldRotation);
    bool NeedsSplit(const TweenHot& h) const;
    void Count(TweenHot& h, int delta);
    Vec3 PathPoint(const TweenCold& c, float e, Vec3* tangent) const;
    void Step(uint32_t slot, Transform* t, bool active, float deltaTime, float unscaledDeltaTime);
    void Advance(float deltaTime, float unscaledDeltaTime);

    static uint64_t KeyOf(const GameObject* go) {
        ObjectId id = go->id();
        return (uint64_t(id.index) << 32) | id.generation;
    }
};

}  // namespace engine
