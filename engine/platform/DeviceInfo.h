// What the game may ask about the device and the build. On the desktop the values come from
// the machine (uname, /etc/os-release, the clock); a phone binding, or a test, sets them.
// Every setter is an override that sticks until ResetOverrides.
#pragma once

#include <optional>
#include <string>

namespace engine {

class DeviceInfo {
public:
    DeviceInfo() = delete;

    // The graphics driver's version text, e.g. "OpenGL ES 3.2 Mesa 22.3.6". The renderer sets
    // it at start-up; "none" until then (and headless).
    static std::string GraphicsVersion();
    static void SetGraphicsVersion(std::string text);

    // e.g. "Desktop x86_64".
    static std::string DeviceModel();
    static void SetDeviceModel(std::string text);

    // e.g. "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
    static std::string OperatingSystem();
    static void SetOperatingSystem(std::string text);

    // The game's version, "1.0.0" unless set.
    static std::string AppVersion();
    static void SetAppVersion(std::string text);

    // The screen's size in pixels (the window's drawable size, or the headless size).
    static int ScreenWidth();
    static int ScreenHeight();

    // Hour of the local time (of WallClock::NowSeconds in the local time zone), 0 to 23.
    static int LocalHour();
    static void SetLocalHour(std::optional<int> hour);  // nothing: back to the clock

    static void ResetOverrides();
};

}  // namespace engine
