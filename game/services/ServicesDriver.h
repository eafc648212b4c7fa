// The services as the scripted driver and the command line see them.
#pragma once

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>

namespace game::services {

// Adds "ad" (the exchange's state, whether an ad is loaded, the stored purpose, the ad on
// screen) and "notifications" (the pending reminders with their due times, the banner
// showing) to a state dump.
void DumpAds(nlohmann::json& out);

// The driver's "ad watch|close|fail": watch plays the ad on screen to its end and closes it
// (the reward, then the close); close closes it now (before its end: no reward); fail makes it
// stop with an error. The notifications arrive with the next frame. Returns "" or what went
// wrong ("no ad is on screen").
std::string DriverAdAction(const std::string& action);

// --list-notifications: one line per pending reminder, soonest first.
void PrintPendingNotifications(std::ostream& out);

}  // namespace game::services
