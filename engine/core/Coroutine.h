// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   Coroutine Blink() {
//       marker->SetActive(true);
//       co_await WaitForSeconds(0.5f);   // resumes in the first frame after 0.5 s of game time
//       marker->SetActive(false);
//       co_await NextFrame();            // resumes in the next frame
//       co_await OtherSequence();        // starts it now and continues when it ends
//   }
//   StartCoroutine(Blink());             // the first step runs now, in this frame
//
// A sequence belongs to the behaviour that started it and dies with that behaviour's object.
// Sequences resume once per frame, after Update. Waiting and resuming allocate nothing.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class CoroutineScheduler;

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        // What the sequence waits for; set by the awaiters, read by the scheduler.
        double resumeAt = 0.0;
        uint64_t notBeforeFrame = 0;  // resume only in a frame after this one
        std::function<bool()> until;  // optional condition (WaitUntil)
        promise_type* parent = nullptr;  // the sequence awaiting this one
        promise_type* child = nullptr;   // the sequence this one awaits
        uint32_t slot = 0;               // scheduler slot (0: not scheduled)
        bool done = false;
        bool stopped = false;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return bool(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a sequence starts it at once (owned by the same behaviour) and continues when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    Handle h_;
};

// Returned by StartCoroutine; tests false once the sequence has ended or been stopped.
struct CoroutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool running() const;
    explicit operator bool() const { return running(); }
};

// --- awaitables ---

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept;
    void await_resume() noexcept {}
};

// Resumes in the next frame (the same as waiting 0 s).
struct NextFrame {
    bool await_ready() noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept;
    void await_resume() noexcept {}
};

// Resumes in the first later frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept;
    void await_resume() noexcept {}
};

// The per-world scheduler behind StartCoroutine.
class CoroutineScheduler {
public:
    CoroutineScheduler();
    ~CoroutineScheduler();

    CoroutineHandle Start(Behaviour* owner, Coroutine c);
    void Stop(CoroutineHandle h);
    void StopAll(const Behaviour* owner);
    bool IsRunning(CoroutineHandle h) const;

    // Resumes every sequence whose wait is over. Called once per frame by the world.
    void ResumeReady(double time, uint64_t frame);
    size_t runningCount() const;

    // Internal: used by the awaiters.
    uint32_t Register(Behaviour* owner, Coroutine::Handle h);
    void MarkDone(uint32_t slot);
    Behaviour* OwnerOf(uint32_t slot) const;

private:
    struct Entry {
        Coroutine::Handle handle;
        Behaviour* owner = nullptr;
        uint32_t generation = 1;
        bool live = false;
    };
    void StopSlot(uint32_t slot);
    void Sweep();

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> finished_;  // slots whose frames wait to be destroyed
    int depth_ = 0;                   // nesting of resumes in progress
    size_t running_ = 0;
};

}  // namespace engine
