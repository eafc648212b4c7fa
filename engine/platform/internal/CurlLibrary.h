// libcurl, loaded when the first probe runs rather than when the game starts: the library and
// the thirty-odd libraries it needs (TLS, Kerberos, LDAP, SSH, ...) cost a start-up that
// mostly never probes before the first menu is on screen. Only the probe uses it.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine::internal {

// The functions of libcurl the probe calls. Valid once Load has returned true.
struct CurlApi {
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    // The multi interface: a wait that another thread can cut short (curl_multi_wakeup).
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
};

// Loads libcurl and runs its global set-up, once per process (any thread; later calls wait for
// the first). Null when it cannot be loaded, with the reason in `why`.
const CurlApi* LoadCurl(std::string& why);

}  // namespace engine::internal
