// Opens a web or mail address with the system's handler (browser, store page, mail app).
// Only http, https and mailto addresses are opened; anything else is refused and logged, so a
// wrong setting never launches a program or a local file. The address goes to the handler as
// one argument, never through a shell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class OpenUrl {
public:
    OpenUrl() = delete;

    // True when the address was handed to the handler (which may still fail on its own).
    static bool Open(std::string_view address);
    static bool IsAllowed(std::string_view address);

    // The last address handed on / refused, or empty; and how many were handed on.
    static std::string LastOpened();
    static std::string LastRefused();
    static uint64_t OpenedCount();

    // Replaces the system handler (a phone binding, or a test). It gets allowed addresses
    // only and says whether it took the address.
    using Handler = std::function<bool(const std::string& address)>;
    static void SetHandler(Handler handler);  // empty: back to the system handler

    static void Reset();  // forgets the addresses and the handler (tests)
};

}  // namespace engine
