/*
 * Checks an address, hands it to the installed handler or else to SDL_OpenURL, and records and
 * logs the outcome. Open calls IsAllowed before either route, so a handler never sees an address
 * that failed the check. The records live in one shared state, which the getters read and Reset
 * replaces.
 */
#include "engine/platform/OpenUrl.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

namespace {

struct State {
    std::string lastOpened, lastRefused;
    uint64_t opened = 0;
    OpenUrl::Handler handler;
};

State& state() {
    static State s;
    return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Log lines stay one line whatever the address holds.
std::string Printable(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The limit of 300 counts bytes before escaping. A newline, 0x0a, becomes the four characters
    // \x0a, so the output can be longer than the limit.
    for (unsigned char c : s.substr(0, 300)) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (s.size() > 300) out += "...";
    return out;
}

}  // namespace

bool OpenUrl::IsAllowed(std::string_view address) {
    // The length of the matched scheme, or 0 for none. A bare "mailto:" has size 7 and rest 7, so
    // it is refused.
    size_t rest = StartsWithNoCase(address, "https://") ? 8
                  : StartsWithNoCase(address, "http://") ? 7
                  : StartsWithNoCase(address, "mailto:") ? 7
                                                         : 0;
    if (rest == 0 || address.size() <= rest) return false;
    // Escaped addresses hold no blanks or control bytes; a raw one is a mistake upstream.
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool OpenUrl::Open(std::string_view address) {
    State& s = state();
    if (!IsAllowed(address)) {
        s.lastRefused = std::string(address);
        Debug::Log("refused to open address \"" + Printable(address) +
                   "\": only http, https and mailto addresses are opened; check the link setting");
        return false;
    }
    // A string_view need not end in a null byte, and SDL needs a C string.
    std::string a(address);
    bool ok;
    std::string why;
    if (s.handler) {
        ok = s.handler(a);
        if (!ok) why = "the handler refused it";
    } else {
        // SDL_OpenURL returns 0 on success.
        ok = SDL_OpenURL(a.c_str()) == 0;
        if (!ok) why = SDL_GetError();
    }
    if (!ok) {
        Debug::Log("could not open address \"" + Printable(a) + "\" (" + why +
                   "); is a browser or mail program installed?");
        return false;
    }
    // Reached only after a successful hand-over. A failed one changes neither address nor the
    // count, as lastRefused is only for addresses that IsAllowed turned down.
    s.lastOpened = a;
    ++s.opened;
    Debug::Log("opened address " + Printable(a));
    return true;
}

std::string OpenUrl::LastOpened() { return state().lastOpened; }
std::string OpenUrl::LastRefused() { return state().lastRefused; }
uint64_t OpenUrl::OpenedCount() { return state().opened; }

void OpenUrl::SetHandler(Handler handler) { state().handler = std::move(handler); }

void OpenUrl::Reset() { state() = State{}; }

}  // namespace engine
