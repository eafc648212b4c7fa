/*
 * Every Object draws its id from one process-wide table of slots when it is constructed. A slot's
 * generation rises when its object retires, so an id stays live only while both its index and its
 * generation match the table. Retired indices go on a free list and are reused before the table
 * grows.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    uint32_t generation = 1;
    bool live = false;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 reserved
    std::vector<uint32_t> free;
    size_t liveCount = 0;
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
    }
    r.slots[index].live = true;
    ++r.liveCount;
    id_ = ObjectId{index, r.slots[index].generation};
}

Object::~Object() { Retire(); }

void Object::Retire() {
    if (id_.index == 0) return;
    Registry& r = registry();
    Slot& s = r.slots[id_.index];
    // Retire can run twice, once from World and again from the destructor; the generation test
    // makes the second call a no-op even if the slot has a new owner.
    if (s.live && s.generation == id_.generation) {
        s.live = false;
        ++s.generation;
        --r.liveCount;
        r.free.push_back(id_.index);
    }
}

bool Object::IsAlive() const { return detail::IsLive(id_); }

bool detail::IsLive(ObjectId id) {
    const Registry& r = registry();
    if (id.index == 0 || id.index >= r.slots.size()) return false;
    const Slot& s = r.slots[id.index];
    return s.live && s.generation == id.generation;
}

size_t detail::LiveObjectCount() { return registry().liveCount; }

}  // namespace engine
