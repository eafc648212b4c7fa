// Is the internet there? A probe opens the probe address on a worker thread (with a time-out)
// and closes it at the first byte; any HTTP answer means online. The main thread never waits:
// Request starts a probe, and the answer is delivered by Poll, which PlatformSystem calls once
// per frame, so callbacks and State changes happen on the main thread between behaviours.
//
// Only http and https addresses are probed; anything else counts as offline (and is logged).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class Connectivity { Unknown, Online, Offline };

const char* ConnectivityName(Connectivity c);  // "unknown", "online", "offline"

class InternetProbe {
public:
    InternetProbe() = delete;

    // An always-up page that answers with an empty body.
    static constexpr const char* kDefaultUrl = "https://www.google.com/generate_204";
    static constexpr double kDefaultTimeoutSeconds = 3.0;

    // Takes effect at the next probe (the --probe-url option sets it).
    static void SetUrl(std::string url);
    static std::string Url();
    static void SetTimeout(double seconds);

    using Callback = std::function<void(bool online)>;
    // Starts a probe unless one is running; the answer comes with a later Poll. A callback
    // given here runs in that Poll, on the main thread.
    static void Request();
    static void Request(Callback onAnswer);
    static bool IsProbing();

    // Delivers a finished probe: updates State, logs one line, runs the callbacks.
    static void Poll();

    // The last answer (Unknown before the first), or the override when one is set.
    static Connectivity State();
    // Answers delivered so far; a waiting sequence can watch it change.
    static uint64_t AnswerCount();

    // For tests and the scripted driver: with a value, probes touch no network and answer it
    // (still at the next Poll); State reports it at once. Nothing: real probes again.
    static void SetOverride(std::optional<bool> online);

    // Blocks until the running probe has an answer ready for Poll, or the time runs out.
    // For tests and tools only: the game's frame never waits on the network.
    static bool WaitForAnswer(double timeoutSeconds);

    // Start-up: probes asked for after Hold start at Release (the game releases them once its
    // first frame is done), so the web client's loading never delays that frame.
    static void Hold();
    static void Release();

    // A check of every address before a probe goes out to it: a non-empty answer (why not)
    // keeps the probe off the network, and it answers offline with that reason. Kept across
    // Reset. The game sets none; the tests set one that refuses every address but loopback.
    using AddressGuard = std::function<std::string(const std::string& url)>;
    static void SetAddressGuard(AddressGuard guard);

    // Cancels a running probe (at exit; also run by a static's destructor): quitting never
    // waits on the network. A probe waiting for an answer or a name lookup stops at once; the
    // first probe's loading of the web client is let finish. Undelivered callbacks are dropped.
    static void Shutdown();
    // Shutdown, then everything back to the defaults (address, time-out, state, override).
    static void Reset();
};

}  // namespace engine
