/*
 * Gives each object a slot index and generation when it is constructed and withdraws them when it
 * is retired. Slots are recycled through a free list, and the generation tells successive tenants
 * of one slot apart. The inline handle test never enters this code: it reads liveGeneration
 * through g_liveGenerations, which must therefore follow that vector.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

detail::LiveGenerations detail::g_liveGenerations;

namespace {
struct Slot {
    uint32_t generation = 1;
    bool live = false;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 reserved
    std::vector<uint32_t> liveGeneration{0};
    std::vector<uint32_t> free;
    size_t liveCount = 0;

    // Handles asked after the registry is gone (late in the program's exit) find nothing.
    ~Registry() { detail::g_liveGenerations = {}; }

    // Growing liveGeneration can move its storage, so this must follow every push_back or handles
    // would read freed memory.
    void Publish() {
        detail::g_liveGenerations.generation = liveGeneration.data();
        detail::g_liveGenerations.size = liveGeneration.size();
    }
};

Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = uint32_t(r.slots.size());
        r.slots.push_back(Slot{});
        r.liveGeneration.push_back(0);
        r.Publish();
    }
    r.slots[index].live = true;
    r.liveGeneration[index] = r.slots[index].generation;
    ++r.liveCount;
    id_ = ObjectId{index, r.slots[index].generation};
}

Object::~Object() { Retire(); }

// Safe to repeat: after {5, 1} retires, slot 5 holds generation 2, so a second call cannot retire
// a new tenant.
void Object::Retire() {
    if (id_.index == 0) return;
    Registry& r = registry();
    Slot& s = r.slots[id_.index];
    if (s.live && s.generation == id_.generation) {
        s.live = false;
        r.liveGeneration[id_.index] = 0;
        if (++s.generation == 0) s.generation = 1;  // 0 marks an empty slot
        --r.liveCount;
        r.free.push_back(id_.index);
    }
}

bool Object::IsAlive() const { return detail::IsLive(id_); }

size_t detail::LiveObjectCount() { return registry().liveCount; }

}  // namespace engine
