/*
 * Runs behaviours' sequences from a table of slots. The awaiters write what a sequence waits for
 * into its promise, and ResumeReady reads it each frame and resumes those that are due. A sequence
 * that awaits another is linked to it as parent and is skipped until that child ends or is
 * stopped. Ended and stopped sequences are only queued in finished_; Sweep destroys their frames
 * once no resume is in progress.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

namespace {
CoroutineScheduler& scheduler() { return World::Current().coroutines(); }
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    p.done = true;
    scheduler().MarkDone(p.slot);
    // Control passes straight to the waiting parent, so it goes on in the same frame in which its
    // child ended.
    if (promise_type* parent = p.parent) {
        parent->child = nullptr;
        p.parent = nullptr;
        if (!parent->stopped) return Handle::from_promise(*parent);
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Coroutine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    CoroutineScheduler& s = scheduler();
    promise_type& pp = parent.promise();
    Behaviour* owner = s.OwnerOf(pp.slot);
    uint32_t slot = s.Register(owner, child);
    promise_type& cp = child.promise();
    cp.parent = &pp;
    pp.child = &cp;
    // These matter if the child is stopped rather than ending: ResumeReady then finds the parent
    // due in any frame after this one.
    pp.notBeforeFrame = World::Current().frameCount();
    pp.resumeAt = 0.0;
    pp.until = nullptr;
    // A sequence can stop itself and still reach a co_await. The child is then queued for
    // destruction without ever starting.
    if (pp.stopped) {
        cp.stopped = true;
        pp.child = nullptr;
        cp.parent = nullptr;
        s.MarkDone(slot);
        return std::noop_coroutine();
    }
    return child;
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) noexcept {
    auto& p = h.promise();
    const World& w = World::Current();
    p.resumeAt = w.time() + double(seconds);
    // Even a wait of zero or less lasts until the next frame.
    p.notBeforeFrame = w.frameCount();
    p.until = nullptr;
}

void NextFrame::await_suspend(Coroutine::Handle h) noexcept {
    auto& p = h.promise();
    p.resumeAt = 0.0;
    p.notBeforeFrame = World::Current().frameCount();
    p.until = nullptr;
}

void WaitUntil::await_suspend(Coroutine::Handle h) noexcept {
    auto& p = h.promise();
    p.resumeAt = 0.0;
    p.notBeforeFrame = World::Current().frameCount();
    p.until = std::move(condition);
}

bool CoroutineHandle::running() const {
    return World::HasCurrent() && World::Current().coroutines().IsRunning(*this);
}

// Slot 0 is a placeholder that is never handed out, so a zero slot can mean "not scheduled".
CoroutineScheduler::CoroutineScheduler() { entries_.emplace_back(); }

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& e : entries_) {
        if (e.live && e.handle) e.handle.destroy();
        e.live = false;
    }
}

uint32_t CoroutineScheduler::Register(Behaviour* owner, Coroutine::Handle h) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = uint32_t(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.handle = h;
    e.owner = owner;
    e.live = true;
    h.promise().slot = slot;
    // Lets StopAll return at once for a behaviour without sequences. Sweep lowers it through the
    // same pointer, so the owner must stay alive until then.
    if (owner) ++owner->coroutineCount_;
    ++running_;
    return slot;
}

Behaviour* CoroutineScheduler::OwnerOf(uint32_t slot) const {
    return slot < entries_.size() && entries_[slot].live ? entries_[slot].owner : nullptr;
}

void CoroutineScheduler::MarkDone(uint32_t slot) {
    if (slot != 0) finished_.push_back(slot);
}

CoroutineHandle CoroutineScheduler::Start(Behaviour* owner, Coroutine c) {
    // The scheduler owns the frame from here on; without the release, c's destructor would destroy
    // it as well.
    Coroutine::Handle h = c.release();
    if (!h) return {};
    uint32_t slot = Register(owner, h);
    // Taken before the first step, because the sequence may end in it and Sweep then raises the
    // slot's generation. The returned handle correctly tests false in that case.
    CoroutineHandle handle{slot, entries_[slot].generation};
    ++depth_;
    h.resume();
    --depth_;
    Sweep();
    return handle;
}

bool CoroutineScheduler::IsRunning(CoroutineHandle h) const {
    if (h.slot == 0 || h.slot >= entries_.size()) return false;
    const Entry& e = entries_[h.slot];
    // Slots are reused: a handle to slot 3, generation 1, must not match the sequence that later
    // runs there as generation 2.
    if (!e.live || e.generation != h.generation) return false;
    const auto& p = e.handle.promise();
    return !p.done && !p.stopped;
}

void CoroutineScheduler::Stop(CoroutineHandle h) {
    if (!IsRunning(h)) return;
    StopSlot(h.slot);
    Sweep();
}

void CoroutineScheduler::StopSlot(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.live) return;
    auto& p = e.handle.promise();
    if (p.stopped || p.done) return;
    p.stopped = true;
    // Stopping a sequence stops the whole chain it awaits. The links are cut first, so the nested
    // call does not treat this one as a parent to be continued.
    if (Coroutine::promise_type* child = p.child) {
        child->parent = nullptr;
        p.child = nullptr;
        StopSlot(child->slot);
    }
    if (Coroutine::promise_type* parent = p.parent) {
        // The awaiting sequence goes on in a later frame as if this one had ended.
        parent->child = nullptr;
        p.parent = nullptr;
    }
    finished_.push_back(slot);
}

void CoroutineScheduler::StopAll(const Behaviour* owner) {
    if (!owner || owner->coroutineCount_ == 0) return;
    for (uint32_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i].live && entries_[i].owner == owner) StopSlot(i);
    }
    Sweep();
}

void CoroutineScheduler::ResumeReady(double time, uint64_t frame) {
    ++depth_;
    // Fixed up front, so slots appended by sequences resumed here wait for the next frame.
    const size_t n = entries_.size();
    for (size_t i = 1; i < n; ++i) {
        if (!entries_[i].live) continue;
        // Copied out of the entry, since a resumed sequence may start another and make entries_
        // reallocate.
        Coroutine::Handle h = entries_[i].handle;
        auto& p = h.promise();
        if (p.done || p.stopped || p.child) continue;
        // A NextFrame awaited in frame 10 stores 10 and passes from frame 11 on.
        if (frame <= p.notBeforeFrame) continue;
        // The tolerance absorbs rounding: a wait due at 2.5 s is over in a frame at 2.4999995 s.
        if (time + kTimeEpsilon < p.resumeAt) continue;
        if (p.until && !p.until()) continue;
        p.until = nullptr;
        h.resume();
    }
    --depth_;
    Sweep();
}

void CoroutineScheduler::Sweep() {
    // The frame to be destroyed may be the one now running, so the outermost caller does the
    // sweeping.
    if (depth_ > 0) return;
    // Destroying a frame runs its locals' destructors, which may queue more slots; hence the swap
    // and the repeat.
    while (!finished_.empty()) {
        std::vector<uint32_t> batch;
        batch.swap(finished_);
        for (uint32_t slot : batch) {
            Entry& e = entries_[slot];
            // A sequence that stops itself and then runs to its end is queued twice.
            if (!e.live) continue;
            Coroutine::Handle h = e.handle;
            Behaviour* owner = e.owner;
            e.live = false;
            e.handle = {};
            e.owner = nullptr;
            ++e.generation;
            --running_;
            if (owner && owner->coroutineCount_ > 0) --owner->coroutineCount_;
            free_.push_back(slot);
            h.destroy();
        }
    }
}

size_t CoroutineScheduler::runningCount() const { return running_; }

}  // namespace engine
