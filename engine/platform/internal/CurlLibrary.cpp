#include "engine/platform/internal/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdint>
#include <mutex>

namespace engine::internal {

namespace {

struct Loaded {
    CurlApi api;
    bool ok = false;
    std::string why;
};

template <class F>
bool Resolve(void* lib, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    if (!out) why = std::string("libcurl has no ") + name;
    return out != nullptr;
}

Loaded LoadOnce() {
    Loaded l;
    // The library's soname: the same ABI the headers describe.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        l.why = std::string("libcurl.so.4 could not be loaded (") + (e ? e : "no reason given") +
                "); install libcurl4 to let the game see the internet";
        return l;
    }
    CURLcode (*global_init)(long) = nullptr;
    CurlApi& a = l.api;
    if (!Resolve(lib, "curl_global_init", global_init, l.why) || !Resolve(lib, "curl_easy_init", a.easy_init, l.why) ||
        !Resolve(lib, "curl_easy_setopt", a.easy_setopt, l.why) ||
        !Resolve(lib, "curl_easy_perform", a.easy_perform, l.why) ||
        !Resolve(lib, "curl_easy_getinfo", a.easy_getinfo, l.why) ||
        !Resolve(lib, "curl_easy_cleanup", a.easy_cleanup, l.why) ||
        !Resolve(lib, "curl_easy_strerror", a.easy_strerror, l.why) ||
        !Resolve(lib, "curl_multi_init", a.multi_init, l.why) ||
        !Resolve(lib, "curl_multi_add_handle", a.multi_add_handle, l.why) ||
        !Resolve(lib, "curl_multi_remove_handle", a.multi_remove_handle, l.why) ||
        !Resolve(lib, "curl_multi_perform", a.multi_perform, l.why) ||
        !Resolve(lib, "curl_multi_poll", a.multi_poll, l.why) ||
        !Resolve(lib, "curl_multi_wakeup", a.multi_wakeup, l.why) ||
        !Resolve(lib, "curl_multi_info_read", a.multi_info_read, l.why) ||
        !Resolve(lib, "curl_multi_cleanup", a.multi_cleanup, l.why)) {
        return l;  // the library stays loaded: unloading TLS libraries is not worth the risk
    }
    // OpenSSL would clean itself up from an exit handler, which can run while the probe's
    // thread is still setting the library up (a process that quits right after asking): the
    // process is ending anyway, so it is asked not to. Other TLS libraries offer no such call.
    using InitCrypto = int (*)(uint64_t, const void*);
    constexpr uint64_t kNoAtExit = 0x00080000;  // OPENSSL_INIT_NO_ATEXIT
    if (auto initCrypto = reinterpret_cast<InitCrypto>(dlsym(lib, "OPENSSL_init_crypto"))) initCrypto(kNoAtExit, nullptr);
    // Once, before any transfer; no other thread of the game touches libcurl or its TLS
    // library, so running it here on the probe's thread is safe.
    if (CURLcode rc = global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        l.why = "libcurl could not set itself up (code " + std::to_string(int(rc)) + ")";
        return l;
    }
    l.ok = true;
    return l;
}

}  // namespace

const CurlApi* LoadCurl(std::string& why) {
    static std::once_flag once;
    // Never destroyed: a probe cut loose at exit may still be finishing with it.
    static Loaded* loaded = nullptr;
    std::call_once(once, [] { loaded = new Loaded(LoadOnce()); });
    if (!loaded->ok) {
        why = loaded->why;
        return nullptr;
    }
    return &loaded->api;
}

}  // namespace engine::internal
