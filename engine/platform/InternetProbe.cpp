#include "engine/platform/InternetProbe.h"

#include "engine/core/Log.h"
#include "engine/platform/internal/CurlLibrary.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

const char* ConnectivityName(Connectivity c) {
    switch (c) {
        case Connectivity::Unknown: return "unknown";
        case Connectivity::Online: return "online";
        case Connectivity::Offline: return "offline";
    }
    return "unknown";
}

namespace {

// What the worker hands back. Written by the worker under the mutex, read by Poll.
struct Answer {
    bool online = false;
    std::string line;  // logged by Poll: Debug::Log belongs to the main thread
};

struct Shared {
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<Answer> answer;  // ready for Poll
    bool done = false;             // the worker is past its last use of the web client
    std::atomic<bool> cancel{false};
    // The transfer's wait, which Stop cuts short; set while the worker waits in it.
    CURLM* multi = nullptr;
    CURLMcode (*wake)(CURLM*) = nullptr;
};

// A cancelled probe stops at once wherever it waits on the network (its wait is woken and its
// name lookup left behind); what can hold it is the first probe's loading of the web client,
// a few milliseconds of work that is better finished than cut loose while the process exits.
// Past this bound it is left to finish on its own.
constexpr std::chrono::seconds kQuitBound{2};

struct Probe {
    std::string url = InternetProbe::kDefaultUrl;
    double timeoutSeconds = InternetProbe::kDefaultTimeoutSeconds;
    Connectivity state = Connectivity::Unknown;
    std::optional<bool> override;
    uint64_t answers = 0;
    bool probing = false;
    std::vector<InternetProbe::Callback> callbacks;
    InternetProbe::AddressGuard guard;  // kept across Reset
    bool held = false;      // probes wait for Release (the game's first frame)
    bool launchDue = false;  // a probe was asked for while held
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::thread worker;

    ~Probe() { Stop(); }

    void Stop() {
        shared->cancel = true;
        launchDue = false;
        if (worker.joinable()) {
            std::unique_lock lock(shared->mutex);
            if (shared->multi && shared->wake) shared->wake(shared->multi);
            const bool done = shared->finished.wait_for(lock, kQuitBound, [&] { return shared->done; });
            lock.unlock();
            // A worker still inside a name lookup finishes on its own: it holds its own share
            // of what it uses and its answer goes nowhere.
            if (done) worker.join();
            else worker.detach();
        }
        shared = std::make_shared<Shared>();
        probing = false;
        callbacks.clear();
    }

    void Launch();
};

Probe& probe() {
    static Probe p;
    return p;
}

// Only `s` is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsWebAddress(const std::string& url) {
    size_t rest = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (rest == 0 || url.size() <= rest) return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

// Any first byte of a body is enough: the page is there. Stopping here keeps a large page
// from being downloaded.
size_t StopAtFirstByte(char*, size_t, size_t, void*) { return 0; }

// libcurl calls this during the transfer, and a non-zero return makes it abort. This is how Stop
// can join without waiting for the full time-out.
int CheckCancel(void* shared, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Shared*>(shared)->cancel ? 1 : 0;
}

// Runs the transfer in a wait that Stop can cut short at once.
CURLcode Transfer(const internal::CurlApi& c, CURL* curl, Shared* shared) {
    CURLM* multi = c.multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    c.multi_add_handle(multi, curl);
    {
        std::lock_guard lock(shared->mutex);
        shared->multi = multi;
        shared->wake = c.multi_wakeup;
    }
    CURLcode rc = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (!shared->cancel) {
        if (c.multi_perform(multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        bool finished = false;
        int left = 0;
        while (CURLMsg* m = c.multi_info_read(multi, &left)) {
            if (m->msg == CURLMSG_DONE) {
                rc = m->data.result;
                finished = true;
            }
        }
        if (finished || running == 0) break;
        c.multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    {
        std::lock_guard lock(shared->mutex);
        shared->multi = nullptr;
    }
    c.multi_remove_handle(multi, curl);
    c.multi_cleanup(multi);
    return rc;
}

Answer RunProbe(const std::string& url, double timeoutSeconds, Shared* shared) {
    Answer a;
    if (shared->cancel) return a;  // quitting already: the web client need not be loaded at all
    std::string why;
    const internal::CurlApi* api = internal::LoadCurl(why);
    if (!api) {
        a.line = "internet probe: offline (the web client could not start: " + why + ")";
        return a;
    }
    const internal::CurlApi& c = *api;
    CURL* curl = c.easy_init();
    if (!curl) {
        a.line = "internet probe: offline (the web client could not start)";
        return a;
    }
    char errors[CURL_ERROR_SIZE] = {0};
    long timeoutMs = long(timeoutSeconds * 1000.0);
    if (timeoutMs < 1) timeoutMs = 1;
    c.easy_setopt(curl, CURLOPT_URL, url.c_str());
    c.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    c.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    c.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    c.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect is an answer too
    c.easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    c.easy_setopt(curl, CURLOPT_USERAGENT, "Brimvale");
    c.easy_setopt(curl, CURLOPT_WRITEFUNCTION, StopAtFirstByte);
    c.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    c.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    c.easy_setopt(curl, CURLOPT_XFERINFODATA, shared);
    c.easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    // A cancelled probe does not wait for its name lookup to give up.
    c.easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);

    CURLcode rc = Transfer(c, curl, shared);
    long status = 0;
    c.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    c.easy_cleanup(curl);

    if ((rc == CURLE_OK || rc == CURLE_WRITE_ERROR) && status > 0) {
        a.online = true;
        a.line = "internet probe: online (HTTP " + std::to_string(status) + " from " + url + ")";
    } else {
        std::string why = errors[0] ? std::string(errors) : std::string(c.easy_strerror(rc));
        a.line = "internet probe: offline (" + url + ": " + why + ")";
    }
    return a;
}

}  // namespace

void InternetProbe::SetUrl(std::string url) { probe().url = std::move(url); }

std::string InternetProbe::Url() { return probe().url; }

void InternetProbe::SetTimeout(double seconds) {
    // Zero, negative and NaN values all fail the comparison and select the default.
    probe().timeoutSeconds = seconds > 0.0 ? seconds : kDefaultTimeoutSeconds;
}

void InternetProbe::Request() { Request(nullptr); }

void InternetProbe::Request(Callback onAnswer) {
    Probe& p = probe();
    if (onAnswer) p.callbacks.push_back(std::move(onAnswer));
    if (p.probing) return;
    p.probing = true;
    std::shared_ptr<Shared> shared = p.shared;

    auto answerNow = [&](Answer a) {
        std::lock_guard lock(shared->mutex);
        shared->answer = std::move(a);
        shared->finished.notify_all();
    };
    if (p.override) {
        answerNow({*p.override, std::string("internet probe: ") + (*p.override ? "online" : "offline") +
                                    " (set by the override)"});
        return;
    }
    if (!IsWebAddress(p.url)) {
        answerNow({false, "internet probe: offline (the probe address \"" + p.url +
                              "\" is not an http or https address; set one with --probe-url)"});
        return;
    }

    if (p.held) {
        p.launchDue = true;
        return;
    }
    p.Launch();
}

void Probe::Launch() {
    launchDue = false;
    if (worker.joinable()) worker.join();  // the last one has finished: it answered
    std::shared_ptr<Shared> s = shared;
    std::string address = url;
    double timeout = timeoutSeconds;
    // Checked as it goes out (a held probe goes out later, perhaps to another address).
    if (guard) {
        if (std::string why = guard(address); !why.empty()) {
            std::lock_guard lock(s->mutex);
            s->answer = Answer{false, "internet probe: offline (" + address + " is not probed: " + why + ")"};
            s->finished.notify_all();
            return;
        }
    }
    worker = std::thread([s, address, timeout] {
        Answer a = RunProbe(address, timeout, s.get());
        std::lock_guard lock(s->mutex);
        s->answer = std::move(a);
        s->done = true;
        s->finished.notify_all();
    });
}

void InternetProbe::SetAddressGuard(AddressGuard guard) { probe().guard = std::move(guard); }

void InternetProbe::Hold() { probe().held = true; }

void InternetProbe::Release() {
    Probe& p = probe();
    p.held = false;
    if (p.launchDue) p.Launch();
}

bool InternetProbe::IsProbing() { return probe().probing; }

void InternetProbe::Poll() {
    Probe& p = probe();
    if (!p.probing) return;
    std::optional<Answer> answer;
    {
        std::lock_guard lock(p.shared->mutex);
        // Swapping empties the slot, so one answer is delivered once, and the lock is released
        // before any callback runs.
        answer.swap(p.shared->answer);
    }
    if (!answer) return;
    // The worker is past its last use of the shared state; joining costs its exit only.
    if (p.worker.joinable()) p.worker.join();
    // Cleared before the callbacks run, so a callback may call Request and start a new probe. The
    // state and count are also up to date by then.
    p.probing = false;
    p.state = answer->online ? Connectivity::Online : Connectivity::Offline;
    ++p.answers;
    Debug::Log(answer->line);
    std::vector<Callback> callbacks;
    // Taken out of the shared list first: a callback that calls Request appends to p.callbacks,
    // which would otherwise invalidate this loop.
    callbacks.swap(p.callbacks);
    for (Callback& cb : callbacks) cb(answer->online);
}

Connectivity InternetProbe::State() {
    const Probe& p = probe();
    // The override hides the stored state without changing it, so removing the override brings the
    // last delivered answer back.
    if (p.override) return *p.override ? Connectivity::Online : Connectivity::Offline;
    return p.state;
}

uint64_t InternetProbe::AnswerCount() { return probe().answers; }

void InternetProbe::SetOverride(std::optional<bool> online) { probe().override = online; }

bool InternetProbe::WaitForAnswer(double timeoutSeconds) {
    Probe& p = probe();
    if (!p.probing) return false;
    if (p.launchDue) p.Launch();
    std::unique_lock lock(p.shared->mutex);
    return p.shared->finished.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                       [&] { return p.shared->answer.has_value(); });
}

void InternetProbe::Shutdown() { probe().Stop(); }

void InternetProbe::Reset() {
    Probe& p = probe();
    p.Stop();
    p.held = false;
    p.url = kDefaultUrl;
    p.timeoutSeconds = kDefaultTimeoutSeconds;
    p.state = Connectivity::Unknown;
    p.override.reset();
    p.answers = 0;
}

}  // namespace engine
