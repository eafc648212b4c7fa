/*
 * Advances a pool of tweens and writes their results to transforms. A tween's data is split
 * between `hot` and `cold` under one slot number, and tweens with an owner are also chained in a
 * list per object, which is how Advance reaches them. Step waits out the delay, lets Start read
 * the starting values, then calls Evaluate; absolute kinds write their property there, while
 * additive kinds leave an offset for AddOffset or AddChange. Value updates and completions are
 * collected on the way and run after the transforms are done. Slots freed during those callbacks
 * are recycled once the callbacks have ended.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenPaths.h"
#include "engine/tween/TweenSystemImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace tween_detail;

namespace {

TweenSystem* g_current = nullptr;

// Axis::All also yields 2, so this is meant for a single axis.
int AxisIndex(Tween::Axis a) { return a == Tween::Axis::X ? 0 : a == Tween::Axis::Y ? 1 : 2; }

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the bend between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// A rotation given in world axes, expressed in the frame of t's parent.
Quat InParentFrame(Quat r, const Transform* t) {
    const Transform* p = t->parent();
    if (!p) return r;
    Quat pr = p->rotation();
    // Set to the left of the local rotation this gives pr * (inverse(pr) * r * pr) * local = r *
    // (pr * local), which is r applied to the world rotation.
    return glm::inverse(pr) * r * pr;
}

// FromEuler (Z, then X, then Y) of `amount` x `degreesPerTurn`, each angle wrapped to a turn
// first so that whole turns come to nothing; axes that do not turn cost no trigonometry.
Quat EulerTurn(Vec3 amount, double degreesPerTurn) {
    auto half = [degreesPerTurn](float turns, float& s, float& c) {
        if (turns == 0.0f) {
            s = 0.0f;
            c = 1.0f;
            return;
        }
        // Half the angle, as quaternions need. A quarter turn at the end of a run is 0.25 * 360 =
        // 90 degrees, so s and c are the sine and cosine of 45; 1.25 turns wrap from 450 to the
        // same 90. The product is wrapped in double so that many turns lose little precision.
        const float rad = float(std::fmod(double(turns) * degreesPerTurn, 360.0)) * (Mathf::Deg2Rad * 0.5f);
        s = std::sin(rad);
        c = std::cos(rad);
    };
    float sx, cx, sy, cy, sz, cz;
    half(amount.x, sx, cx);
    half(amount.y, sy, cy);
    half(amount.z, sz, cz);
    return Quat(cy, 0.0f, sy, 0.0f) * Quat(cx, sx, 0.0f, 0.0f) * Quat(cz, 0.0f, 0.0f, sz);
}

}  // namespace

// ---------------------------------------------------------------- slots

float TweenSystem::Impl::Rand11() {
    // A xorshift step. The state must not be zero, since zero would map to itself for ever; a
    // nonzero state never becomes zero. The result is scaled to the range -1 to 1.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return float(double(rng) / double(0xFFFFFFFFu) * 2.0 - 1.0);
}

// Reuses a freed slot before growing. `hot` and `cold` grow together because one index serves
// both. Growing may move `hot`, so references into it do not outlive this call. A reused slot
// keeps its generation, which is what makes old handles to it fail in Get.
uint32_t TweenSystem::Impl::Allocate() {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = uint32_t(hot.size());
        hot.emplace_back();
        cold.emplace_back();
    }
    ++live;
    return slot;
}

// Puts the slot at the end of its object's list, making the object's record if this is its first
// tween. The slot's kind must be set beforehand, because spins are counted here.
void TweenSystem::Impl::Link(uint32_t slot, GameObject* go) {
    TweenHot& h = hot[slot];
    const uint64_t key = KeyOf(go);
    auto [it, inserted] = objectIndex.try_emplace(key, 0);
    if (inserted) {
        int32_t rec;
        if (!freeObjects.empty()) {
            rec = freeObjects.back();
            freeObjects.pop_back();
        } else {
            rec = int32_t(objects.size());
            objects.emplace_back();
        }
        // A reused record still carries the list ends and counts of its last object, so it is
        // reset first.
        objects[size_t(rec)] = ObjectRec{};
        objects[size_t(rec)].key = key;
        it->second = rec;
    }
    ObjectRec& o = objects[size_t(it->second)];
    h.object = it->second;
    // Appended, so an object's tweens keep the order they were made in.
    h.prev = o.tail;
    h.next = -1;
    if (o.tail >= 0) hot[size_t(o.tail)].next = int32_t(slot);
    else o.head = int32_t(slot);
    o.tail = int32_t(slot);
    // Counted from linking, not from the start of the tween, so a spin still waiting out its delay
    // already makes NeedsSplit true for another spin on the object.
    if (h.kind == Kind::RotateBy) ++o.spins;
}

// Undoes Link and the channel count. Tweens without an object, or already unlinked, are left as
// they are.
void TweenSystem::Impl::Unlink(uint32_t slot) {
    TweenHot& h = hot[slot];
    if (!h.owned || h.object < 0) return;
    ObjectRec& o = objects[size_t(h.object)];
    if (h.prev >= 0) hot[size_t(h.prev)].next = h.next;
    else o.head = h.next;
    if (h.next >= 0) hot[size_t(h.next)].prev = h.prev;
    else o.tail = h.prev;
    // Must come before h.object is reset, as Count finds the record through it.
    if (h.counted) Count(h, -1);
    if (h.kind == Kind::RotateBy && o.spins > 0) --o.spins;
    if (o.head < 0) {
        // The key stored in the record is used because the GameObject itself may be gone by now.
        objectIndex.erase(o.key);
        freeObjects.push_back(h.object);
    }
    h.prev = h.next = -1;
    h.object = -1;
}

// Adds delta to the count of each channel the tween drives. `counted` remembers whether the tween
// is in those counts, so that Unlink takes it out only if Start put it in.
void TweenSystem::Impl::Count(TweenHot& h, int delta) {
    ObjectRec& o = objects[size_t(h.object)];
    for (int bit = 0; bit < 5; ++bit) {
        if (h.channels & (1u << bit)) o.absolute[bit] = uint16_t(int(o.absolute[bit]) + delta);
    }
    h.counted = delta > 0;
}

// Tells whether an additive tween must take its offset off before the property is used, rather
// than add just the change. The indexes follow the Channel bits: 0 to 2 are position, 3 is
// rotation, 4 is scale.
bool TweenSystem::Impl::NeedsSplit(const TweenHot& h) const {
    if (h.object < 0) return true;
    const ObjectRec& o = objects[size_t(h.object)];
    switch (h.kind) {
    case Kind::RotateBy: return o.absolute[3] > 0 || o.spins > 1;
    case Kind::PunchScale: return o.absolute[4] > 0;
    // MoveBy, Shake and PunchPosition. One driven axis is enough to split, since the offset covers
    // all three.
    default: return o.absolute[0] > 0 || o.absolute[1] > 0 || o.absolute[2] > 0;
    }
}

// Ends a tween without calling its callbacks and without undoing an offset that is applied, so the
// object stays where it is.
void TweenSystem::Impl::Free(uint32_t slot) {
    TweenHot& h = hot[slot];
    if (!h.alive) return;
    if (!h.owned) loose.erase(std::remove(loose.begin(), loose.end(), slot), loose.end());
    Unlink(slot);
    h.alive = false;
    h.finishing = false;
    h.applied = false;
    h.transform = nullptr;
    // Handles made for the old tween stop matching here. Zero is skipped when the counter wraps,
    // so no slot ever gets it as its new generation.
    ++h.generation;
    if (h.generation == 0) h.generation = 1;
    --live;
    if (inCallbacks) deferredFree.push_back(slot);
    else Recycle(slot);
}

// Drops the callbacks, with whatever they captured, and the path data. Inside callbacks this has
// to wait, as it could destroy the function being run.
void TweenSystem::Impl::Recycle(uint32_t slot) {
    TweenCold& c = cold[slot];
    c.onComplete = nullptr;
    c.onUpdate = nullptr;
    c.path.clear();
    c.pathLength.clear();
    freeSlots.push_back(slot);
}

int32_t TweenSystem::Impl::Head(const GameObject* go) const {
    if (!go) return -1;
    auto it = objectIndex.find(KeyOf(go));
    return it == objectIndex.end() ? -1 : objects[size_t(it->second)].head;
}

// Turns a handle into its tween, or null once that tween has ended, even if the slot now holds
// another one. The pointer is good only until `hot` grows.
TweenHot* TweenSystem::Impl::Get(TweenHandle h) {
    if (!h || h.slot >= hot.size()) return nullptr;
    TweenHot& t = hot[h.slot];
    return (t.alive && t.generation == h.generation) ? &t : nullptr;
}

// The slots themselves stay, so their generations go on rejecting old handles. Applied offsets
// stay in the transforms.
void TweenSystem::Impl::Clear() {
    for (uint32_t i = 0; i < hot.size(); ++i) Free(i);
    loose.clear();
    objects.clear();
    freeObjects.clear();
    objectIndex.clear();
}

// ---------------------------------------------------------------- one tween

namespace {
// Bits for the properties an absolute kind takes over. A MoveAxis on X gives 1 and one on Y gives
// 2, so the two can run together; a FollowPath that orients gives 1 + 2 + 4 + 8 = 15. Value and
// the additive kinds give 0 and replace nothing.
uint8_t ChannelsOf(Kind kind, Tween::Axis axis, bool orient) {
    switch (kind) {
    case Kind::MoveAxis: return uint8_t(1u << AxisIndex(axis));
    case Kind::MovePathPoint:
    case Kind::MovePosition: return kPosX | kPosY | kPosZ;
    case Kind::FollowPath: return uint8_t(kPosX | kPosY | kPosZ | (orient ? kRotation : 0));
    case Kind::RotateTo: return kRotation;
    case Kind::ScaleTo: return kScale;
    default: return 0;
    }
}
}  // namespace

// Runs once, when the delay is over: reads the starting values, resolves named paths and replaces
// older tweens of the same property. Returns false when the path or point does not exist, and Step
// then frees the tween without calling onComplete.
bool TweenSystem::Impl::Start(uint32_t slot, Transform* t) {
    TweenHot& h = hot[slot];
    TweenCold& c = cold[slot];
    h.started = true;
    h.elapsed = 0.0f;
    h.channels = ChannelsOf(h.kind, h.axis, h.orient);
    if (h.channels != 0 && h.owned) {
        // Counted before the loop below, because NeedsSplit looks at this count to decide which
        // offsets have to come off.
        Count(h, +1);
        // Additive tweens of this property that were adding their change in one write must
        // now step aside while it is read and written.
        for (int32_t i = Head(t->gameObject()); i >= 0; i = hot[size_t(i)].next) {
            TweenHot& o = hot[size_t(i)];
            if (o.alive && o.applied && IsAdditive(o.kind) && NeedsSplit(o)) RemoveOffset(o, t);
        }
    }
    switch (h.kind) {
    case Kind::MoveAxis: {
        int a = AxisIndex(h.axis);
        // The one coordinate is copied to all three components, so Evaluate can read from.x
        // whichever axis is used.
        h.from = Vec3(h.space == Space::World ? t->position()[a] : t->localPosition()[a]);
        break;
    }
    case Kind::MovePathPoint: {
        std::vector<Vec3> pts = TweenPaths::Get(c.pathName);
        if (pts.empty()) return false;
        if (c.pathIndex < 0 || c.pathIndex >= int(pts.size())) {
            Debug::Log("Tween: path '" + c.pathName + "' has no point " + std::to_string(c.pathIndex) + " (it has " +
                       std::to_string(pts.size()) + "); the move is skipped");
            return false;
        }
        h.to = pts[size_t(c.pathIndex)];
        // With its point known the tween is an ordinary move, so Evaluate has nothing to do for
        // MovePathPoint.
        h.kind = Kind::MovePosition;
        h.from = t->position();
        break;
    }
    case Kind::MovePosition:
        h.from = h.space == Space::World ? t->position() : t->localPosition();
        break;
    case Kind::FollowPath: {
        std::vector<Vec3> pts = TweenPaths::Get(c.pathName);
        if (pts.empty()) return false;
        c.path.clear();
        // The object's position becomes the first point, so the glide to the path takes its share
        // of the run by length.
        if (h.moveToPath) c.path.push_back(t->position());
        c.path.insert(c.path.end(), pts.begin(), pts.end());
        if (!h.moveToPath) t->SetPosition(c.path.front());
        c.pathLength.assign(c.path.size(), 0.0f);
        // Running length up to each point: (0,0,0), (3,0,0), (3,4,0) give 0, 3, 7.
        for (size_t i = 1; i < c.path.size(); ++i) c.pathLength[i] = c.pathLength[i - 1] + Distance(c.path[i - 1], c.path[i]);
        break;
    }
    case Kind::RotateTo:
        h.fromRot = h.space == Space::World ? t->rotation() : t->localRotation();
        break;
    case Kind::ScaleTo:
        h.from = t->localScale();
        break;
    case Kind::MoveBy: {
        // `from` holds the whole move as a local-position offset.
        Vec3 world = h.space == Space::Self ? t->rotation() * h.to : h.to;
        // A local offset is scaled by the parent, so that scale is divided out: a move of 3 under
        // a parent of scale 2 becomes 1.5 locally. An axis of scale 0 is left undivided to avoid
        // dividing by zero.
        if (const Transform* p = t->parent()) {
            Vec3 s = p->lossyScale();
            Vec3 local = p->InverseTransformDirection(world);
            h.from = Vec3(s.x != 0 ? local.x / s.x : local.x, s.y != 0 ? local.y / s.y : local.y,
                          s.z != 0 ? local.z / s.z : local.z);
        } else {
            h.from = world;
        }
        break;
    }
    case Kind::PunchPosition:
    case Kind::Shake:
        // `from` holds the push in the parent's frame.
        h.from = h.space == Space::Self ? t->localRotation() * h.to : h.to;
        break;
    case Kind::Value:
    case Kind::RotateBy:
    case Kind::PunchScale: break;
    }
    // Done last, so the start value was read from where the older tween had brought the property,
    // and a start that failed above has left the older tween running.
    if (h.channels != 0 && h.owned) {
        // A newer absolute tween takes its property over from older ones.
        for (int32_t i = Head(t->gameObject()); i >= 0;) {
            TweenHot& o = hot[size_t(i)];
            // Read before Free, which resets the links of the slot it frees.
            int32_t next = o.next;
            // Tweens still in their delay are spared; they take the property over in turn when
            // they start.
            if (uint32_t(i) != slot && o.alive && o.started && !IsAdditive(o.kind) && (o.channels & h.channels))
                Free(uint32_t(i));
            i = next;
        }
    }
    return true;
}

// The point at share e of the path's length, measured along the straight lines between points, and
// the curve's direction there if `tangent` is given. The path must have at least one point.
Vec3 TweenSystem::Impl::PathPoint(const TweenCold& c, float e, Vec3* tangent) const {
    const auto& pts = c.path;
    size_t n = pts.size();
    if (n == 1) {
        if (tangent) *tangent = Vec3(0.0f);
        return pts[0];
    }
    float s = Mathf::Clamp01(e) * c.pathLength.back();
    // Finds the segment holding s, stopping at the last one. With lengths 0, 3, 7 and e = 0.5, s
    // is 3.5, so i becomes 1 and u is (3.5 - 3) / 4 = 0.125.
    size_t i = 0;
    while (i + 2 < n && c.pathLength[i + 1] < s) ++i;
    float len = c.pathLength[i + 1] - c.pathLength[i];
    // Two points in the same place have no length to divide by, so the segment counts as finished.
    float u = len > 1e-6f ? Mathf::Clamp01((s - c.pathLength[i]) / len) : 1.0f;
    // The end points are repeated where a neighbour is missing.
    Vec3 p0 = pts[i > 0 ? i - 1 : 0], p1 = pts[i], p2 = pts[i + 1], p3 = pts[std::min(i + 2, n - 1)];
    if (tangent) {
        *tangent = 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                           3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * u * u);
    }
    return CatmullRom(p0, p1, p2, p3, u);
}

// Takes the offset off again, using the values it was added with, so `offset` and `offsetRot` must
// not change between AddOffset and this call.
void TweenSystem::Impl::RemoveOffset(TweenHot& h, Transform* t) {
    if (!h.applied) return;
    h.applied = false;
    switch (h.kind) {
    case Kind::MoveBy:
    case Kind::Shake:
    case Kind::PunchPosition: t->SetLocalPosition(t->localPosition() - h.offset); break;
    case Kind::PunchScale: t->SetLocalScale(t->localScale() - h.offset); break;
    case Kind::RotateBy:
        if (h.space == Space::World) t->SetLocalRotation(InParentFrame(glm::conjugate(h.offsetRot), t) * t->localRotation());
        else t->SetLocalRotation(t->localRotation() * glm::conjugate(h.offsetRot));
        break;
    default: break;
    }
}

// The counterpart of RemoveOffset. The `applied` flag keeps an offset from being added twice.
void TweenSystem::Impl::AddOffset(TweenHot& h, Transform* t) {
    if (h.applied) return;
    h.applied = true;
    switch (h.kind) {
    case Kind::MoveBy:
    case Kind::Shake:
    case Kind::PunchPosition: t->SetLocalPosition(t->localPosition() + h.offset); break;
    case Kind::PunchScale: t->SetLocalScale(t->localScale() + h.offset); break;
    case Kind::RotateBy:
        if (h.space == Space::World) t->SetLocalRotation(InParentFrame(h.offsetRot, t) * t->localRotation());
        else t->SetLocalRotation(t->localRotation() * h.offsetRot);
        break;
    default: break;
    }
}

// Replaces the old offset by the new one in a single write: going from 2 to 3 adds 1. Changes that
// other code made to the property in between are kept.
void TweenSystem::Impl::AddChange(TweenHot& h, Transform* t, Vec3 oldOffset, Quat oldRotation) {
    switch (h.kind) {
    case Kind::MoveBy:
    case Kind::Shake:
    case Kind::PunchPosition: t->SetLocalPosition(t->localPosition() + (h.offset - oldOffset)); break;
    case Kind::PunchScale: t->SetLocalScale(t->localScale() + (h.offset - oldOffset)); break;
    // The old turn cancels out: base * old * conjugate(old) * new = base * new, and in world space
    // new * conjugate(old) * old * base = new * base.
    case Kind::RotateBy: {
        if (h.space == Space::World)
            t->SetLocalRotation(InParentFrame(h.offsetRot * glm::conjugate(oldRotation), t) * t->localRotation());
        else t->SetLocalRotation(t->localRotation() * (glm::conjugate(oldRotation) * h.offsetRot));
        break;
    }
    default: break;
    }
}

// The tween's value at run progress p in [0, 1]: absolute kinds write their property,
// additive kinds compute the offset the last pass adds.
void TweenSystem::Impl::Evaluate(uint32_t slot, Transform* t, float p) {
    TweenHot& h = hot[slot];
    // On the way back the run is mirrored before easing, so the return retraces the same curve.
    const float run = h.reversing ? 1.0f - p : p;
    // The qualifier is needed because the member Evaluate hides the free function.
    const float e = engine::Evaluate(h.ease, run);
    switch (h.kind) {
    case Kind::MoveAxis: {
        int a = AxisIndex(h.axis);
        float v = Mathf::LerpUnclamped(h.from.x, h.valueTo, e);
        // Read afresh on each step, so the other two axes keep whatever else moves them.
        Vec3 pos = h.space == Space::World ? t->position() : t->localPosition();
        pos[a] = v;
        if (h.space == Space::World) t->SetPosition(pos);
        else t->SetLocalPosition(pos);
        break;
    }
    case Kind::MovePosition: {
        Vec3 v = h.from + (h.to - h.from) * e;
        if (h.space == Space::World) t->SetPosition(v);
        else t->SetLocalPosition(v);
        break;
    }
    case Kind::FollowPath: {
        Vec3 tangent(0.0f);
        Vec3 v = PathPoint(cold[slot], e, h.orient ? &tangent : nullptr);
        t->SetPosition(v);
        // A tangent near zero gives no direction, so the object keeps its last facing. On the way
        // back the tangent is flipped to face the movement.
        if (h.orient && glm::dot(tangent, tangent) > 1e-10f) t->SetRotation(LookRotation(h.reversing ? -tangent : tangent));
        break;
    }
    case Kind::RotateTo: {
        Quat q = glm::slerp(h.fromRot, h.toRot, e);
        if (h.space == Space::World) t->SetRotation(q);
        else t->SetLocalRotation(q);
        break;
    }
    case Kind::ScaleTo: t->SetLocalScale(h.from + (h.to - h.from) * e); break;
    case Kind::Value: h.lastValue = Mathf::LerpUnclamped(h.valueFrom, h.valueTo, e); break;
    case Kind::MoveBy: h.offset = h.from * e; break;
    case Kind::RotateBy: {
        // Whole turns reduce to nothing, so a looping spin restarts without a jump.
        const double turns = 360.0 * double(e);
        h.offsetRot = EulerTurn(h.to, turns);
        break;
    }
    case Kind::Shake: {
        // Falls with plain progress, not the eased value: at p = 0.25 the shake still has 0.75 of
        // its strength, and it ends on exactly zero.
        const float fade = p >= 1.0f ? 0.0f : 1.0f - p;
        h.offset = Vec3(Rand11() * h.from.x, Rand11() * h.from.y, Rand11() * h.from.z) * fade;
        break;
    }
    case Kind::PunchPosition: h.offset = h.from * engine::Evaluate(Ease::Punch, run); break;
    case Kind::PunchScale: h.offset = h.to * engine::Evaluate(Ease::Punch, run); break;
    case Kind::MovePathPoint: break;
    }
}

// One frame of one tween whose object (t; null for an owner-less value tween) is `active`.
void TweenSystem::Impl::Step(uint32_t slot, Transform* t, bool active, float deltaTime, float unscaledDeltaTime) {
    TweenHot& h = hot[slot];
    const bool additive = IsAdditive(h.kind);
    if (h.paused || !active) {
        // Paused and hidden tweens keep their value: put back the offset they had.
        if (h.started && additive) AddOffset(h, t);
        return;
    }
    const float step = h.unscaled ? unscaledDeltaTime : deltaTime;
    if (!h.started) {
        // Reached only while active and not paused, so the delay stands still at other times.
        h.waited += step;
        if (h.waited < h.delay) return;
        const float leftover = h.waited - h.delay;
        if (t) {
            if (!Start(slot, t)) {
                Free(slot);
                return;
            }
        } else {
            h.started = true;
        }
        // Time beyond the delay counts towards the run: a delay of 0.5 with steps of 0.3 starts on
        // the second step with about 0.1 already elapsed.
        h.elapsed = leftover;
    } else {
        h.elapsed += step;
    }
    bool done = false;
    // Without a length the tween goes straight to its end value, and the divisions by time below
    // are not reached.
    if (h.time <= 0.0f) {
        done = true;
    } else if (h.elapsed >= h.time) {
        if (h.loop == Loop::None) {
            done = true;
        } else {
            // A long frame may cover several runs. With a time of 1, elapsed 2.25 gives 2 runs and
            // leaves 0.25; an even number leaves a ping-pong's direction as it was, while 1.25
            // gives 1 run and turns it round.
            const float runs = std::floor(h.elapsed / h.time);
            h.elapsed -= runs * h.time;
            if (h.loop == Loop::PingPong && (int64_t(runs) & 1)) h.reversing = !h.reversing;
        }
    }
    const float p = done ? 1.0f : Mathf::Clamp01(h.elapsed / h.time);
    // Kept before Evaluate overwrites them, since AddChange needs the offset that is in the
    // transform now.
    const Vec3 oldOffset = h.offset;
    const Quat oldRotation = h.offsetRot;
    Evaluate(slot, t, p);
    if (additive) {
        if (h.applied) AddChange(h, t, oldOffset, oldRotation);
        else AddOffset(h, t);
    }
    // Only noted here; onUpdate runs at the end of Advance, when no list is being walked.
    if (h.kind == Kind::Value) valueUpdates.push_back(slot);
    if (done) {
        h.finishing = true;
        finishing.push_back(slot);
    }
}

void TweenSystem::Impl::Advance(float deltaTime, float unscaledDeltaTime) {
    // Object by object, so that its liveness and activity are looked up once and its few
    // tweens are handled while they are in cache. Per object: first take off the additive
    // offsets that share their property with an absolute tween (or their object with another
    // spin), newest first, so the property holds its base value; then the absolute tweens
    // read and write it; then the additive tweens put their offsets back, or add their change
    // in one write when they had no need to step aside.
    const size_t objectCount = objects.size();
    for (size_t o = 0; o < objectCount; ++o) {
        if (objects[o].head < 0) continue;
        scratch.clear();
        // Copied out, because Start and Free may unlink tweens while the passes run.
        for (int32_t i = objects[o].head; i >= 0; i = hot[size_t(i)].next) scratch.push_back(uint32_t(i));
        Transform* t = hot[scratch.front()].transform.get();
        if (!t) {
            for (uint32_t slot : scratch) Free(slot);  // its object is gone: its tweens die silently
            continue;
        }
        const bool active = t->gameObject()->activeInHierarchy();
        // Newest first matters for spins: base * q1 * q2 can only be undone from q2 back. In
        // numbers, a position of 5.2 with a shake of 0.2 goes back to 5, the absolute tween writes
        // 5.5, and a new shake of -0.1 makes it 5.4.
        for (size_t k = scratch.size(); k-- > 0;) {
            TweenHot& h = hot[scratch[k]];
            if (h.applied && IsAdditive(h.kind) && NeedsSplit(h)) RemoveOffset(h, t);
        }
        for (int pass = 0; pass < 2; ++pass) {
            const bool additivePass = pass == 1;
            for (uint32_t slot : scratch) {
                const TweenHot& h = hot[slot];
                // A tween earlier in the pass may have freed this one by taking over its property.
                if (!h.alive || h.finishing || IsAdditive(h.kind) != additivePass) continue;
                Step(slot, t, active, deltaTime, unscaledDeltaTime);
            }
        }
    }
    for (size_t k = 0; k < loose.size();) {
        const uint32_t slot = loose[k];
        if (!hot[slot].alive) {
            loose[k] = loose.back();
            loose.pop_back();
            continue;
        }
        if (!hot[slot].finishing) Step(slot, nullptr, true, deltaTime, unscaledDeltaTime);
        ++k;
    }

    if (valueUpdates.empty() && finishing.empty()) return;

    // Callbacks last: they may make, stop or destroy anything.
    inCallbacks = true;
    // Updates go before completions, so a finishing value tween delivers its last value before its
    // onComplete.
    for (uint32_t slot : valueUpdates) {
        TweenHot& h = hot[slot];
        if (!h.alive) continue;
        // The reference into `cold` stays valid if the callback adds tweens, whereas `hot` may
        // move, so h is not used after the call.
        if (const auto& fn = cold[slot].onUpdate) fn(h.lastValue);
    }
    valueUpdates.clear();
    for (size_t k = 0; k < finishing.size(); ++k) {
        const uint32_t slot = finishing[k];
        TweenHot& h = hot[slot];
        // An earlier callback may have stopped this tween. Its slot cannot hold a new one yet, as
        // freed slots wait in deferredFree.
        if (!h.alive || !h.finishing) continue;
        // An additive tween that ends leaves its last offset in place as part of the base.
        std::function<void()> cb = std::move(cold[slot].onComplete);
        cold[slot].onComplete = nullptr;
        // Freed before the callback runs, so the callback finds its own tween already ended and
        // can start another on the same object.
        Free(slot);
        if (cb) cb();
    }
    finishing.clear();
    inCallbacks = false;
    // No callback is running any more, so the functions can be destroyed and the slots handed out
    // again.
    for (uint32_t slot : deferredFree) Recycle(slot);
    deferredFree.clear();
}

// ---------------------------------------------------------------- the system

TweenSystem::TweenSystem() : impl_(std::make_unique<Impl>()) {
    // After the animation state machines, so a tween may move a posed bone.
    priority = 10;
    // Systems form a stack linked through previous_, with the newest on top as the current one.
    previous_ = g_current;
    g_current = this;
    impl_->finishing.reserve(64);
    impl_->valueUpdates.reserve(64);
    impl_->deferredFree.reserve(64);
    impl_->scratch.reserve(64);
}

// The delegated constructor runs first, so the priority is set before the world receives the
// system.
TweenSystem::TweenSystem(World& world) : TweenSystem() {
    world_ = &world;
    world.AddSystem(this);
}

TweenSystem::~TweenSystem() {
    // world_ is a plain pointer, so it is compared with the current world before being used.
    if (world_ && World::HasCurrent() && &World::Current() == world_) world_->RemoveSystem(this);
    if (g_current == this) {
        g_current = previous_;
        return;
    }
    // Not on top: the system above is linked past this one. With A, B and C made in that order,
    // destroying B makes C point to A.
    for (TweenSystem* s = g_current; s; s = s->previous_) {
        if (s->previous_ == this) {
            s->previous_ = previous_;
            break;
        }
    }
}

TweenSystem* TweenSystem::Current() { return g_current; }

int TweenSystem::liveCount() const { return impl_->live; }

void TweenSystem::Clear() { impl_->Clear(); }

void TweenSystem::OnAnimate(float deltaTime) {
    // With no current world there is no separate unscaled time, so both clocks get the same step.
    const float unscaled = World::HasCurrent() ? World::Current().unscaledDeltaTime() : deltaTime;
    impl_->Advance(deltaTime, unscaled);
}

void TweenSystem::Advance(float deltaTime, float unscaledDeltaTime) { impl_->Advance(deltaTime, unscaledDeltaTime); }

}  // namespace engine
