// Base of everything that lives in a scene (objects and their components), and the handle
// that refers to one across frames. A handle tests false once its object is destroyed: ids
// are generational, so a reused slot never revives an old handle.
#pragma once

#include "engine/core/Assert.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // False once destruction has run (not merely been requested).
    bool IsAlive() const;

private:
    ObjectId id_;
    friend class World;
    void Retire();  // invalidates every handle to this object
};

namespace detail {
// Per slot, the generation of the object living there (0 when none). Handles test it on every
// use, so the test is inline; Object.cpp keeps it current.
struct LiveGenerations {
    const uint32_t* generation = nullptr;
    size_t size = 0;
};
extern LiveGenerations g_liveGenerations;

inline bool IsLive(ObjectId id) {
    return id.index != 0 && id.index < g_liveGenerations.size && g_liveGenerations.generation[id.index] == id.generation;
}
size_t LiveObjectCount();
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (ptr_ && detail::IsLive(id_)) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        BV_ASSERT(p != nullptr, "use of a destroyed or empty object handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    ObjectId id_{};
};

}  // namespace engine
