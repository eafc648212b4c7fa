// Reminder notifications scheduled by the game for later. They are kept in the save database,
// so a reminder set in one run is still pending in the next; on the desktop the game polls
// for the ones that fell due and shows them as an in-game banner. A phone binding hands them
// to the system's scheduler as well.
//
// Times are WallClock seconds (tests install a clock; Poll can also be given the time).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LocalNotification {
    int id = 0;               // unique for the save, never reused
    int64_t dueSeconds = 0;   // wall-clock seconds since 1970-01-01 UTC
    std::string title;
    std::string text;
    int iconIndex = 0;        // the small icon (the game uses 0 bell .. 5 star)
    Color iconColour = Color::White();
};

class LocalNotifications {
public:
    LocalNotifications() = delete;

    // Withdraws every pending notification.
    static void CancelAll();
    // Schedules one `delaySeconds` from now; returns its id (0 if it could not be stored, in
    // which case it is still pending for this run).
    static int Send(int64_t delaySeconds, std::string_view title, std::string_view text, int iconIndex,
                    Color iconColour);

    // Every pending notification, soonest first.
    static std::vector<LocalNotification> Pending();
    // Removes and returns the ones due at `nowSeconds` or earlier, soonest first. Cheap when
    // nothing is due, so the game may call it every frame.
    static std::vector<LocalNotification> Poll(int64_t nowSeconds);
    static std::vector<LocalNotification> Poll();  // at WallClock::NowSeconds()

    // Printable lines for --list-notifications, soonest first, e.g.
    // #4 due 2024-05-02 20:59:00 local (in 11h 59m) "BRIMVALE": "Dare It To Make It !!!" icon 2 colour 1 1 1 1
    static std::vector<std::string> ListPending();
    static std::string Describe(const LocalNotification& n, int64_t nowSeconds);

    // The phone binding: told of each notification sent and of every cancel-all.
    struct Binding {
        std::function<void(const LocalNotification&)> schedule;
        std::function<void()> cancelAll;
    };
    static void SetBinding(Binding binding);

    // Forgets the binding and what was read from the database, so the next call reads it
    // again (tests). Pending notifications stay stored.
    static void Reset();
};

}  // namespace engine
