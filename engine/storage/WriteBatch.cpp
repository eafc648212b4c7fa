#include "engine/storage/WriteBatch.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/Prefs.h"

namespace engine {

WriteBatch::WriteBatch() {
    if (!Prefs::IsPersistent()) return;
    Database& db = Prefs::SharedDatabase();
    if (db.InTransaction()) return;
    // IMMEDIATE takes the write lock now, so a busy file shows here rather than at a save.
    active_ = db.Execute("BEGIN IMMEDIATE");
    generation_ = db.Generation();
}

WriteBatch::~WriteBatch() { Commit(); }

bool WriteBatch::Commit() {
    if (!active_) return false;
    active_ = false;
    Database& db = Prefs::SharedDatabase();
    // The connection this batch began on is gone (and rolled back with it).
    if (db.Generation() != generation_ || !db.InTransaction()) return false;
    if (db.Execute("COMMIT")) return true;
    Debug::Log("could not save the values written together at start-up (" + db.ErrorMessage() +
               "); they are kept for this run only. Check the free disk space and the data folder's permissions");
    db.Execute("ROLLBACK");
    return false;
}

}  // namespace engine
