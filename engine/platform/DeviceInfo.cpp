/*
 * Answers questions about the device and the build, looking first in one shared set of overrides
 * and then falling back to uname, /etc/os-release, the clock or a fixed default. The setters only
 * write to that set, and nothing read from the machine is cached, so clearing an override shows at
 * the next call. The screen size has no override and comes straight from Screen.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Assert.h"
#include "engine/core/Screen.h"
#include "engine/platform/WallClock.h"

#include <sys/utsname.h>

#include <ctime>
#include <fstream>

namespace engine {

namespace {

struct Overrides {
    std::optional<std::string> graphics, model, os, version;
    std::optional<int> hour;
};

Overrides& overrides() {
    static Overrides o;
    return o;
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=".
        std::string v = line.substr(12);
        // Drops the first and last character of a quoted value: 8 characters of "Debian" with its
        // quotes become the 6 inside.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
        return v;
    }
    return {};
}

}  // namespace

std::string DeviceInfo::GraphicsVersion() { return overrides().graphics.value_or("none"); }
void DeviceInfo::SetGraphicsVersion(std::string text) { overrides().graphics = std::move(text); }

std::string DeviceInfo::DeviceModel() {
    if (overrides().model) return *overrides().model;
    utsname u{};
    if (uname(&u) != 0) return "Desktop";
    return std::string("Desktop ") + u.machine;
}
void DeviceInfo::SetDeviceModel(std::string text) { overrides().model = std::move(text); }

std::string DeviceInfo::OperatingSystem() {
    if (overrides().os) return *overrides().os;
    utsname u{};
    std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string("unknown");
    std::string distro = OsReleaseName();
    // Without a readable distribution name the kernel text stands alone, with no leading comma.
    return distro.empty() ? kernel : distro + ", " + kernel;
}
void DeviceInfo::SetOperatingSystem(std::string text) { overrides().os = std::move(text); }

std::string DeviceInfo::AppVersion() { return overrides().version.value_or("1.0.0"); }
void DeviceInfo::SetAppVersion(std::string text) { overrides().version = std::move(text); }

int DeviceInfo::ScreenWidth() { return Screen::width(); }
int DeviceInfo::ScreenHeight() { return Screen::height(); }

int DeviceInfo::LocalHour() {
    if (overrides().hour) return *overrides().hour;
    std::time_t now = static_cast<std::time_t>(WallClock::NowSeconds());
    std::tm local{};
    // Falls back to midday if the time cannot be converted, which keeps the result within 0 to 23.
    if (!localtime_r(&now, &local)) return 12;
    return local.tm_hour;
}

void DeviceInfo::SetLocalHour(std::optional<int> hour) {
    BV_ASSERT(!hour || (*hour >= 0 && *hour <= 23), "an hour of the day is 0 to 23");
    overrides().hour = hour;
}

void DeviceInfo::ResetOverrides() { overrides() = Overrides{}; }

}  // namespace engine
