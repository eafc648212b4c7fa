/*
 * Withdraws earlier reminders when the behaviour starts, then picks a delay and a text from the
 * local hour and schedules one replacement. The withdrawal has to come first, or it would take the
 * new reminder with it.
 */
#include "game/services/Android_IOS_Local_Push_Notification.h"

#include "engine/core/Random.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/LocalNotifications.h"

namespace {
constexpr int64_t kHour = 3600;
}

void Android_IOS_Local_Push_Notification::Start() {
    randomNotificatinIcon = engine::Random::Range(0, 6);
    currentHour = engine::DeviceInfo::LocalHour();
    engine::LocalNotifications::CancelAll();

    // Whole hours from now, so the minutes of the start carry over into the due time.
    int64_t delay = 12 * kHour;
    // With the 12-hour default above, this serves starts from 21 to 23: 21 plus 12 comes due at 9
    // the next morning.
    const std::string* message = &notificationMessage3;
    if (isTesting) {
        delay = 10;
        message = &notificationMessage1;
    } else if (currentHour <= 8) {
        delay = 12 * kHour;
        message = &notificationMessage3;
    } else if (currentHour <= 12) {
        delay = 24 * kHour;
        message = &notificationMessage1;
    } else if (currentHour <= 20) {
        // A start at 13 with a draw of 21 comes due at 10 the next day.
        delay = int64_t(engine::Random::Range(21, 24)) * kHour;
        message = &notificationMessage2;
    }

    lastDelaySeconds_ = delay;
    lastMessage_ = *message;
    engine::LocalNotifications::Send(delay, gameName, *message, randomNotificatinIcon, engine::Color(1, 1, 1, 1));
}
