// What a saved integer costs: the durable write (full sync, and the NORMAL level for
// comparison) beside the same write made with SQLite's own calls, the cached read, and
// opening the save at start-up.
//
// The files go to $BRIMVALE_BENCH_DIR, else a fresh folder under the system temp folder. On a
// memory-backed temp folder (tmpfs) a sync costs nothing, so point BRIMVALE_BENCH_DIR at a disk.
#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/Prefs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string base = std::getenv("BRIMVALE_BENCH_DIR") ? std::getenv("BRIMVALE_BENCH_DIR")
                                                             : fs::temp_directory_path().string();
        std::string pattern = base + "/brimvale-bench-XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : base;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_SetIntDurable(benchmark::State& state) {
    Debug::SetEcho(false);
    BenchDir dir;
    Prefs::Open(dir.path());
    int i = 0;
    for (auto _ : state) Prefs::SetInt("totalCoins", ++i);
    Prefs::Close();
}
BENCHMARK(BM_SetIntDurable)->Unit(benchmark::kMicrosecond);

// The baseline for Prefs::SetInt: SQLite alone, the same file settings (WAL, synchronous=FULL),
// table and upsert, one prepared statement bound and stepped per write.
void BM_RawSqliteDurableWrite(benchmark::State& state) {
    BenchDir dir;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dir.path() + "/raw.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("cannot open the raw database");
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", -1,
        &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, "totalCoins", -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, ++i);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteDurableWrite)->Unit(benchmark::kMicrosecond);

// The same upsert on the same kind of file at synchronous=NORMAL, the level we chose not to use.
void BM_SetIntSyncNormal(benchmark::State& state) {
    BenchDir dir;
    Database db;
    db.Open(dir.path() + "/normal.db");
    db.Execute("PRAGMA synchronous=NORMAL;"
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
    int i = 0;
    for (auto _ : state) {
        Statement* s = db.Prepared(
            "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        s->BindText(1, "totalCoins");
        s->BindInt(2, ++i);
        benchmark::DoNotOptimize(s->Step());
    }
}
BENCHMARK(BM_SetIntSyncNormal)->Unit(benchmark::kMicrosecond);

void BM_SetIntInMemory(benchmark::State& state) {
    Debug::SetEcho(false);
    Prefs::Close();
    int i = 0;
    for (auto _ : state) Prefs::SetInt("totalCoins", ++i);
    Prefs::Close();
}
BENCHMARK(BM_SetIntInMemory);

void BM_GetInt(benchmark::State& state) {
    Debug::SetEcho(false);
    Prefs::Close();
    for (int i = 1; i <= 100; ++i) Prefs::SetInt("isSkinsUnlocked" + std::to_string(i), i & 1);
    Prefs::SetInt("totalCoins", 5);
    int64_t sum = 0;
    for (auto _ : state) {
        sum += Prefs::GetInt("totalCoins", 0);
        sum += Prefs::GetInt("neverWritten", 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 2);
    Prefs::Close();
}
BENCHMARK(BM_GetInt);

// Start-up: open a save holding every key the game writes (30 skins' unlocks and the rest).
void BM_OpenSave(benchmark::State& state) {
    Debug::SetEcho(false);
    BenchDir dir;
    Prefs::Open(dir.path());
    for (int i = 1; i <= 30; ++i) Prefs::SetInt("isSkinsUnlocked" + std::to_string(i), 1);
    for (const char* k : {"musicOnOrOff", "vibrateOnOrOff", "HighestUnlockedLevel", "totalCoins",
                          "currentSelectedSkin", "isAllSkinsUnlocked"}) {
        Prefs::SetInt(k, 1);
    }
    Prefs::Close();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prefs::Open(dir.path()));
        Prefs::Close();
    }
}
BENCHMARK(BM_OpenSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
