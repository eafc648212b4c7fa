// The contact pairs of a step: gathered from Bullet's manifolds, compared with the last
// step's, and delivered to the behaviours of both sides as enter, stay and exit.
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

namespace {

// Resting solid contacts hover a hair apart between steps; counting them as touching keeps a
// box on the floor from flickering between exit and enter. Triggers need a real overlap.
constexpr float kSolidContactSlop = 0.01f;
constexpr float kTriggerContactSlop = 0.0f;

}  // namespace

int PhysicsSystem::Impl::ColliderAt(const btCollisionObject* o, int index) const {
    // Standalone colliders and bodies with one plain shape name their collider directly.
    int direct = o->getUserIndex3();
    if (direct >= 0) return direct;
    int idx = o->getUserIndex();
    if (o->getUserIndex2() == kKindCollider) return idx;
    const BodyRec& b = *bodies[idx];
    if (b.solids.empty()) return -1;
    if (!b.compound) return b.solids[0];
    if (index >= 0 && index < int(b.solids.size())) return b.solids[index];
    return b.solids.size() == 1 ? b.solids[0] : -1;
}

bool PhysicsSystem::Impl::IsDynamic(int colliderSlot) const {
    int b = colliders[colliderSlot]->body;
    return b >= 0 && !bodies[b]->kinematic;
}

bool PhysicsSystem::Impl::ListenersCurrent() const {
    return hotValid && hotEpoch == listenerEpoch && hotBehaviours == World::behavioursAdded() && hot.size() == colliders.size();
}

void PhysicsSystem::Impl::RefreshHot() {
    if (ListenersCurrent()) return;
    hotValid = true;
    hotEpoch = listenerEpoch;
    hotBehaviours = World::behavioursAdded();
    hot.assign(colliders.size(), 0);
    for (size_t i = 0; i < colliders.size(); ++i) {
        const ColliderRec* c = colliders[i].get();
        if (!c) continue;
        hot[i] = uint8_t((c->trigger ? 1 : 0) | (IsDynamic(int(i)) ? 2 : 0) | (HasListener(int(i)) ? 4 : 0));
    }
}

void PhysicsSystem::Impl::Gather() {
    // Listeners may have come or gone since the last step; everything else is as placed.
    RefreshHot();
    int n = dispatcher.getNumManifolds();
    // Room for every pair the manifolds could name, filled in place and trimmed after.
    size_t room = 0;
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const bool simple = m->getBody0()->getUserIndex3() >= 0 && m->getBody1()->getUserIndex3() >= 0;
        room += simple ? std::min(m->getNumContacts(), 1) : m->getNumContacts();
    }
    found.resize(room);
    size_t count = 0;
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        int d0 = o0->getUserIndex3(), d1 = o1->getUserIndex3();
        bool simple = d0 >= 0 && d1 >= 0;
        int c0 = d0, c1 = d1;
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (!simple) {
                c0 = ColliderAt(o0, pt.m_index0);
                c1 = ColliderAt(o1, pt.m_index1);
            }
            if (c0 < 0 || c1 < 0 || c0 == c1) continue;
            uint8_t h0 = hot[size_t(c0)], h1 = hot[size_t(c1)];
            bool trig = ((h0 | h1) & 1) != 0;
            const btManifoldPoint* best = &pt;
            if (simple) {
                // One pair per manifold: its deepest point.
                for (int q = k + 1; q < np; ++q) {
                    if (m->getContactPoint(q).getDistance() < best->getDistance()) best = &m->getContactPoint(q);
                }
            }
            float depth = best->getDistance();
            if (depth > (trig ? kTriggerContactSlop : kSolidContactSlop)) {
                if (simple) break;
                continue;
            }
            if (!trig && !((h0 | h1) & 2)) {
                if (simple) break;
                continue;
            }
            Pair& p = found[count++];
            p = Pair{};
            p.trigger = trig;
            p.depth = depth;
            if (c0 < c1) p.a = c0, p.b = c1;
            else p.a = c1, p.b = c0;
            p.key = KeyOf(p.a, p.b);
            p.listened = ((h0 | h1) & 4) != 0;
            // Where and which way only matter to collisions someone hears about.
            if (p.listened && !trig) {
                p.point = Gl((best->getPositionWorldOnA() + best->getPositionWorldOnB()) * 0.5f);
                Vec3 towardFirst = Gl(best->m_normalWorldOnB);
                p.normal = c0 < c1 ? towardFirst : -towardFirst;
            }
            if (simple) break;
        }
    }
    found.resize(count);
    SortFound();
}

// Bullet keeps its manifolds in place from step to step, so the pairs usually come in the
// order they came last time and last time's sorting order serves again. Otherwise two
// counting passes over collider slots, by the second slot and then (keeping that order) by
// the first, sort a few hundred pairs in a fraction of a comparison sort's time.
void PhysicsSystem::Impl::SortFound() {
    const size_t n = found.size();
    bool sameAsLast = n == unsortedKeys.size();
    for (size_t i = 0; sameAsLast && i < n; ++i) sameAsLast = unsortedKeys[i] == found[i].key;
    if (!sameAsLast) {
        unsortedKeys.resize(n);
        for (size_t i = 0; i < n; ++i) unsortedKeys[i] = found[i].key;
        const size_t slots = colliders.size();
        order.resize(n);
        sortOrder.resize(n);
        auto pass = [&](const uint32_t* in, uint32_t* out, auto slotOf) {
            slotCounts.assign(slots + 1, 0);
            for (size_t i = 0; i < n; ++i) ++slotCounts[size_t(slotOf(found[in[i]])) + 1];
            for (size_t s = 1; s <= slots; ++s) slotCounts[s] += slotCounts[s - 1];
            for (size_t i = 0; i < n; ++i) out[slotCounts[size_t(slotOf(found[in[i]]))]++] = in[i];
        };
        for (size_t i = 0; i < n; ++i) sortOrder[i] = uint32_t(i);
        pass(sortOrder.data(), order.data(), [](const Pair& p) { return p.b; });
        pass(order.data(), sortOrder.data(), [](const Pair& p) { return p.a; });
    }
    sorted.resize(n);
    size_t kept = 0;
    for (size_t i = 0; i < n;) {
        const Pair* best = &found[sortOrder[i]];
        size_t j = i + 1;
        for (; j < n && found[sortOrder[j]].key == best->key; ++j) {
            if (found[sortOrder[j]].depth < best->depth) best = &found[sortOrder[j]];
        }
        sorted[kept++] = *best;
        i = j;
    }
    sorted.resize(kept);
    found.swap(sorted);
}

bool PhysicsSystem::Impl::HasListener(int slot) {
    ColliderRec& c = *colliders[slot];
    GameObject* go = c.go;
    GameObject* bodyGo = c.body >= 0 ? bodies[c.body]->go : nullptr;
    if (bodyGo == go) bodyGo = nullptr;
    size_t counts = go->components().size() * 1024 + (bodyGo ? bodyGo->components().size() : 0);
    if (c.listenerEpoch == listenerEpoch && c.listenerCounts == counts) return c.hasListener;
    c.listenerEpoch = listenerEpoch;
    c.listenerCounts = counts;
    c.receivers.clear();
    for (GameObject* g : {go, bodyGo}) {
        if (!g) continue;
        for (const auto& comp : g->components()) {
            if (comp->isDestroyPending()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) c.receivers.emplace_back(b);
        }
    }
    c.hasListener = !c.receivers.empty();
    return c.hasListener;
}

void PhysicsSystem::Impl::Queue(EventType type, const Pair& p) {
    if (!p.listened) return;
    const uint8_t listen = uint8_t(((hot[size_t(p.a)] & 4) ? 1 : 0) | ((hot[size_t(p.b)] & 4) ? 2 : 0));
    events.push_back({type, p.trigger, p.told, listen, p.key, Ref<Collider>(colliders[p.a]->col),
                      Ref<Collider>(colliders[p.b]->col), p.point, p.normal});
}

void PhysicsSystem::Impl::Diff() {
    events.clear();
    exits.clear();
    stays.clear();
    size_t i = 0, j = 0;
    // Enters and stays in pair order, then the exits: "enter, stay, exit" for the step.
    while (i < pairs.size() || j < found.size()) {
        if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key)) {
            exits.push_back(&pairs[i++]);
        } else if (i == pairs.size() || found[j].key < pairs[i].key) {
            Queue(EventType::Enter, found[j++]);
        } else {
            if (pairs[i].trigger != found[j].trigger) {
                exits.push_back(&pairs[i]);
                Queue(EventType::Enter, found[j]);
            } else {
                found[j].told = pairs[i].told;
                stays.push_back(&found[j]);
            }
            ++i, ++j;
        }
    }
    for (const Pair* p : stays) Queue(EventType::Stay, *p);
    for (const Pair* p : exits) {
        if (colliders[p->a] && colliders[p->b]) Queue(EventType::Exit, *p);
    }
    pairs.swap(found);
}

bool PhysicsSystem::Impl::Participates(const Collider* c) const {
    // A collider whose destruction is only requested still takes part until it goes.
    if (!c || c->system_ != owner || c->slot_ < 0) return false;
    return colliders[c->slot_]->enabled;
}

Rigidbody* PhysicsSystem::Impl::BodyOf(const Collider* c) const {
    if (!c || c->slot_ < 0 || c->system_ != owner) return nullptr;
    int b = colliders[c->slot_]->body;
    return b >= 0 ? bodies[b]->rb : nullptr;
}

Vec3 PhysicsSystem::Impl::VelocityOf(const Collider* c) const {
    Rigidbody* rb = BodyOf(c);
    if (!rb) return Vec3(0.0f);
    const BodyRec& b = *bodies[rb->slot_];
    return b.body ? Gl(b.body->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsSystem::Impl::Tell(const Event& e, bool sideA, Collider* self, Collider* otherNow) {
    if (self->slot_ < 0) return;
    const ColliderRec& rec = *colliders[self->slot_];
    if (!(ListenersCurrent() ? rec.hasListener : HasListener(self->slot_))) return;
    // A copy: callbacks may add or remove behaviours.
    const auto& cached = rec.receivers;
    const size_t n = cached.size();
    if (n == 1) {  // the usual object: one behaviour
        const Ref<Behaviour> only = cached[0];
        Notify(only.get(), e, sideA, otherNow);
        return;
    }
    constexpr size_t kInline = 8;
    Ref<Behaviour> inlineList[kInline];
    std::vector<Ref<Behaviour>> heapList;
    const Ref<Behaviour>* list = inlineList;
    if (n <= kInline) {
        std::copy(cached.begin(), cached.end(), inlineList);
    } else {
        heapList = cached;
        list = heapList.data();
    }
    const Ref<Collider>& otherRef = sideA ? e.b : e.a;
    for (size_t i = 0; i < n; ++i) {
        // Only a callback can end the other collider, and none has run yet for the first.
        Notify(list[i].get(), e, sideA, i == 0 ? otherNow : otherRef.get());
    }
}

void PhysicsSystem::Impl::Notify(Behaviour* b, const Event& e, bool sideA, Collider* other) {
    if (!b || !other || b->isDestroyPending() || !b->enabled() || !b->gameObject()->activeInHierarchy()) return;
    if (e.trigger) {
        switch (e.type) {
            case EventType::Enter: b->OnTriggerEnter(other); break;
            case EventType::Stay: b->OnTriggerStay(other); break;
            case EventType::Exit: b->OnTriggerExit(other); break;
        }
        return;
    }
    // Relative velocity: this side's body minus the other's.
    Collision info;
    info.collider = other;
    info.gameObject = other->gameObject();
    info.rigidbody = BodyOf(other);
    info.point = e.point;
    info.normal = sideA ? e.normal : -e.normal;
    info.relativeVelocity = VelocityOf((sideA ? e.a : e.b).get()) - VelocityOf(other);
    switch (e.type) {
        case EventType::Enter: b->OnCollisionEnter(info); break;
        case EventType::Stay: b->OnCollisionStay(info); break;
        case EventType::Exit: b->OnCollisionExit(info); break;
    }
}

void PhysicsSystem::Impl::MarkTold(uint64_t key, uint8_t side) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    if (it != pairs.end() && it->key == key) it->told |= side;
}

void PhysicsSystem::Impl::Deliver(std::vector<Event>& list) {
    for (const Event& e : list) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        if (e.type == EventType::Exit) {
            // Only a side that heard the pair begin, and whose collider is still in the
            // world, hears that it ended.
            if ((e.told & 1) && (e.listen & 1) && Participates(a)) {
                Tell(e, true, a, b);
                a = e.a.get();
                b = e.b.get();
            }
            if ((e.told & 2) && (e.listen & 2) && a && b && Participates(b))
                Tell(e, false, b, a);
        } else {
            // A collider switched off by an earlier callback hears and causes nothing more.
            if (!Participates(a) || !Participates(b)) continue;
            if (!(e.told & 1)) MarkTold(e.key, 1);
            if (e.listen & 1) {
                Tell(e, true, a, b);
                a = e.a.get();
                b = e.b.get();
                if (!a || !b || !Participates(a) || !Participates(b)) continue;
            }
            if (!(e.told & 2)) MarkTold(e.key, 2);
            if (e.listen & 2) Tell(e, false, b, a);
        }
    }
}

void PhysicsSystem::Impl::ColliderDestroyed(Collider* c) {
    int slot = c->slot_;
    if (slot < 0) return;
    bool tell = !(World::HasCurrent() && World::Current().isUnloading());
    std::vector<Event> exits;
    for (const Pair& p : pairs) {
        if (p.a != slot && p.b != slot) continue;
        if (tell && p.told)
            exits.push_back({EventType::Exit, p.trigger, p.told, 3, p.key, Ref<Collider>(colliders[p.a]->col),
                             Ref<Collider>(colliders[p.b]->col), p.point, p.normal});
    }
    ForgetCollider(slot);
    if (!exits.empty()) Deliver(exits);
}

}  // namespace engine
