// Progression analytics: a level started, completed or failed, with two progression strings
// (the game sends its version and the level number). Each event is stored in the save
// database before SendProgression returns, so nothing is lost to a crash; a phone binding
// gets every event to upload. Events of this run are also kept in memory for the scripted
// driver's dump (Since), and --list-analytics prints the stored ones (ListStored).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"

struct ProgressionEvent {
    uint64_t sequence = 0;  // 1, 2, 3, ... in this run (0 for events of earlier runs)
    int64_t storedId = 0;   // the row in the database; 0 when it could not be stored
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression01;
    std::string progression02;
    int64_t timeSeconds = 0;  // WallClock time when sent
};

class Analytics {
public:
    Analytics() = delete;

    // Events sent before Initialize are dropped (with a log line), as an SDK that was never
    // switched on would drop them.
    static void Initialize();
    static bool IsInitialized();

    static void SendProgression(ProgressionStatus status, std::string_view progression01,
                                std::string_view progression02);

    // This run's events numbered above `sequence` (the last 1024 are kept).
    static std::vector<ProgressionEvent> Since(uint64_t sequence);
    static uint64_t LastSequence();

    // Every stored event, oldest first (the newest 10000 are kept), as structs and as
    // printable lines ("#12 2024-05-01 18:03:10 UTC complete 1.0.0 7").
    static std::vector<ProgressionEvent> StoredEvents();
    static std::vector<std::string> ListStored();
    static std::string Describe(const ProgressionEvent& event);

    // The phone binding: receives each event after it is stored.
    using Sender = std::function<void(const ProgressionEvent&)>;
    static void SetSender(Sender sender);

    // Back to not initialised, no events of this run, no sender (tests). Stored rows stay.
    static void Reset();
};

}  // namespace engine
