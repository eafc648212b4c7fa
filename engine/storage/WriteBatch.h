// Several saves that may reach the disk together: from construction to Commit (or the end of
// the scope) every write to the save database (saved values, pending notifications, stored
// analytics events) goes into one transaction, synced once instead of once per write.
//
// Only for writes that can wait a moment, such as the bookkeeping of start-up before the
// first frame is on screen: a value written inside a batch is on disk when the batch ends,
// not when SetInt returns, and a crash before then loses the batch (never older saves).
// What the player does (banking coins, buying, settings) is written outside any batch and is
// durable at once.
//
// Main thread only. A batch opened while another is open, or while saves live in memory, does
// nothing. Reopening or closing the save database inside a batch ends it.
#pragma once

#include <cstdint>

namespace engine {

class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();  // commits
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Lands everything written so far in one commit; the batch is over. False when the commit
    // failed (then logged once, the values stay in memory for the run) or nothing was batched.
    bool Commit();
    bool Active() const { return active_; }

private:
    bool active_ = false;
    uint64_t generation_ = 0;
};

}  // namespace engine
