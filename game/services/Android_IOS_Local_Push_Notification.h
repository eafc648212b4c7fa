// Keeps one reminder notification pending on the device: each start withdraws whatever the
// game had scheduled and schedules a single new one, with a delay and text chosen by the hour
// of the day so that the reminder arrives in daytime (09:00 to 20:59 local time).
#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <string>

class Android_IOS_Local_Push_Notification : public engine::Behaviour {
public:
    int currentHour = 0;
    int randomNotificatinIcon = 0;  // 0 bell, 1 clock, 2 event, 3 heart, 4 message, 5 star
    bool isTesting = false;         // the reminder comes after 10 seconds
    std::string gameName = "BRIMVALE";
    std::string notificationMessage1 = "Are You Ready For you Next Mission !!!";
    std::string notificationMessage2 = "Dare It To Make It !!!";
    std::string notificationMessage3 = "Be The Smartest Brimvale Ever !!!";

    void Start() override;

    // What the last start scheduled (for tools and tests).
    int64_t lastDelaySeconds() const { return lastDelaySeconds_; }
    const std::string& lastMessage() const { return lastMessage_; }

private:
    int64_t lastDelaySeconds_ = 0;
    std::string lastMessage_;
};
