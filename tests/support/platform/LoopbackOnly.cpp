// Every test program that holds the internet probe gets this file: each test starts from the
// probe as the game ships it, and a probe to any address but this machine's own (a loopback
// server a test starts) fails the test that asked for it and goes nowhere, so no test ever
// reaches the real network.
#include "engine/platform/InternetProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The host of an http or https address, without its port or brackets; "" when there is none.
std::string HostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "";
    size_t begin = scheme + 3;
    size_t end = url.find_first_of("/?#", begin);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(begin, end - begin);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        return close == std::string::npos ? "" : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four numbers.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return dots == 3;
}

// Each test starts from the probe the game ships with (its real address, no set answer), so a
// test that would probe the network is caught whatever ran before it.
class FreshProbeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::InternetProbe::Reset(); }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProbeEachTest);
    engine::InternetProbe::SetAddressGuard([](const std::string& url) -> std::string {
        if (IsLoopback(HostOf(url))) return "";
        ADD_FAILURE() << "a test sent the internet probe to " << url
                      << ": give it an answer (InternetProbe::SetOverride, a script's probe line) or a loopback "
                         "server (--probe-url http://127.0.0.1:PORT/)";
        return "tests never leave this machine";
    });
    return true;
}();

}  // namespace
