/*
 * Drives the internet probe against loopback servers that answer, stall or talk nonsense, and
 * checks the state, callbacks, log lines and connection counts that follow. A probe goes through
 * three steps: Request starts it and returns, a worker talks to the server, and Poll delivers the
 * answer on the calling thread. WaitForAnswer only waits for the worker, so a Poll must follow
 * before State or a callback shows the result. Overrides and refused addresses skip the wait but
 * are still delivered to callbacks by Poll.
 */
#include "engine/platform/InternetProbe.h"

#include "engine/core/Log.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace engine;
using platformtest::LoopbackServer;

namespace {

// The probe's state is static and shared by the whole process, so it is reset on both sides of
// each test to keep addresses, overrides and answers from leaking into the next.
class InternetProbeTest : public ::testing::Test {
protected:
    void SetUp() override { InternetProbe::Reset(); }
    void TearDown() override { InternetProbe::Reset(); }

    // Waits for the worker (never the game's way) and delivers the answer as a frame would.
    Connectivity ProbeOnce() {
        // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions
        // returning void.
        InternetProbe::Request();
        EXPECT_TRUE(InternetProbe::WaitForAnswer(15.0));
        InternetProbe::Poll();
        EXPECT_FALSE(InternetProbe::IsProbing());
        return InternetProbe::State();
    }
};

// The web client is loaded by the first probe, not at start-up (it brings some thirty
// libraries with it).
bool WebClientLoaded() {
    // Linux lists every file mapped into the process here, shared libraries included. If it cannot
    // be opened, the loop ends at once and the result is false.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libcurl") != std::string::npos) return true;
    }
    return false;
}

TEST_F(InternetProbeTest, TheFirstProbeLoadsTheWebClient) {
    // The check needs a process in which the library is not mapped yet, which holds only if no
    // earlier test has made a real probe.
    if (WebClientLoaded()) GTEST_SKIP() << "an earlier test of this process has probed already";
    InternetProbe::SetOverride(true);
    ProbeOnce();
    EXPECT_FALSE(WebClientLoaded()) << "an overridden probe needs no web client";
    InternetProbe::SetOverride(std::nullopt);
    LoopbackServer server(LoopbackServer::Mode::Answer204);
    InternetProbe::SetUrl(server.url());
    EXPECT_EQ(ProbeOnce(), Connectivity::Online);
    EXPECT_TRUE(WebClientLoaded());
}

TEST_F(InternetProbeTest, StartsUnknownWithTheDefaultAddress) {
    EXPECT_EQ(InternetProbe::State(), Connectivity::Unknown);
    EXPECT_EQ(InternetProbe::Url(), InternetProbe::kDefaultUrl);
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with".
    EXPECT_EQ(std::string(InternetProbe::kDefaultUrl).rfind("https://", 0), 0u);
    EXPECT_FALSE(InternetProbe::IsProbing());
    InternetProbe::Poll();  // nothing to deliver
    EXPECT_EQ(InternetProbe::AnswerCount(), 0u);
}

TEST_F(InternetProbeTest, AnyHttpAnswerMeansOnline) {
    for (auto mode : {LoopbackServer::Mode::Answer204, LoopbackServer::Mode::AnswerBody}) {
        LoopbackServer server(mode);
        InternetProbe::SetUrl(server.url());
        // Marks the current end of the log, so that only lines written by this probe are counted
        // below: exactly one per answer.
        uint64_t mark = Debug::LastLineNumber();
        EXPECT_EQ(ProbeOnce(), Connectivity::Online);
        EXPECT_EQ(server.connections(), 1);
        auto lines = Debug::LinesSince(mark);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("internet probe: online"), std::string::npos) << lines[0];
    }
}

TEST_F(InternetProbeTest, ClosedPortMeansOffline) {
    // Connecting to a port without a listener is refused at once on loopback, so this covers the
    // quick failure; the silent server below covers the slow one.
    InternetProbe::SetUrl("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/");
    uint64_t mark = Debug::LastLineNumber();
    EXPECT_EQ(ProbeOnce(), Connectivity::Offline);
    EXPECT_TRUE(Debug::Contains("internet probe: offline"));
    EXPECT_EQ(Debug::LinesSince(mark).size(), 1u);
}

TEST_F(InternetProbeTest, SomethingThatIsNoWebServerMeansOffline) {
    LoopbackServer server(LoopbackServer::Mode::Garbage);
    InternetProbe::SetUrl(server.url());
    EXPECT_EQ(ProbeOnce(), Connectivity::Offline);
}

TEST_F(InternetProbeTest, SilentServerTimesOut) {
    LoopbackServer server(LoopbackServer::Mode::Hold);
    InternetProbe::SetUrl(server.url());
    // Far shorter than the 20 seconds the server holds a request, so the probe's own limit has to
    // end the wait.
    InternetProbe::SetTimeout(0.3);
    EXPECT_EQ(ProbeOnce(), Connectivity::Offline);
    EXPECT_TRUE(Debug::Contains("timed out")) << "the log says why";
}

TEST_F(InternetProbeTest, TheMainThreadNeverWaits) {
    LoopbackServer server(LoopbackServer::Mode::Hold);
    InternetProbe::SetUrl(server.url());
    int answers = 0;
    bool answer = false;
    InternetProbe::Request([&](bool online) {
        ++answers;
        answer = online;
    });
    // The server holds the request: Request returned anyway, and frames go on without an answer.
    ASSERT_TRUE(server.WaitForConnection(10.0));
    // The connection has been accepted and is being held, so these calls run while a probe is
    // truly in flight and must find nothing to deliver.
    for (int frame = 0; frame < 5; ++frame) InternetProbe::Poll();
    EXPECT_TRUE(InternetProbe::IsProbing());
    EXPECT_EQ(InternetProbe::State(), Connectivity::Unknown);
    EXPECT_EQ(answers, 0);

    server.Release();
    ASSERT_TRUE(InternetProbe::WaitForAnswer(10.0));
    EXPECT_EQ(answers, 0) << "answers are delivered by Poll, on the main thread";
    InternetProbe::Poll();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(answer);
    EXPECT_EQ(InternetProbe::State(), Connectivity::Online);
}

// Hold mode keeps the first probe unanswered while the other requests join it. The two callbacks
// each get the answer, the third request has none to call, and both the server and AnswerCount see
// a single probe.
TEST_F(InternetProbeTest, OneProbeAtATimeAnswersEveryCaller) {
    LoopbackServer server(LoopbackServer::Mode::Hold);
    InternetProbe::SetUrl(server.url());
    std::vector<bool> got;
    InternetProbe::Request([&](bool online) { got.push_back(online); });
    InternetProbe::Request([&](bool online) { got.push_back(online); });
    InternetProbe::Request();
    ASSERT_TRUE(server.WaitForConnection(10.0));
    server.Release();
    ASSERT_TRUE(InternetProbe::WaitForAnswer(10.0));
    InternetProbe::Poll();
    EXPECT_EQ(got, (std::vector<bool>{true, true}));
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(InternetProbe::AnswerCount(), 1u);
}

TEST_F(InternetProbeTest, LastAnswerStandsUntilTheNext) {
    LoopbackServer server(LoopbackServer::Mode::Answer204);
    InternetProbe::SetUrl(server.url());
    EXPECT_EQ(ProbeOnce(), Connectivity::Online);
    InternetProbe::SetUrl("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/");
    // The new address does not touch the state by itself: Online stands through the request and
    // the wait, and turns to Offline only at Poll.
    InternetProbe::Request();
    EXPECT_EQ(InternetProbe::State(), Connectivity::Online) << "still the last known answer while probing";
    ASSERT_TRUE(InternetProbe::WaitForAnswer(15.0));
    InternetProbe::Poll();
    EXPECT_EQ(InternetProbe::State(), Connectivity::Offline);
    EXPECT_EQ(InternetProbe::AnswerCount(), 2u);
}

class InternetProbeAddress : public InternetProbeTest, public ::testing::WithParamInterface<const char*> {};

// No WaitForAnswer here: a refused address has its answer ready for the very next Poll. The two
// flags start at the opposite of what is expected, so an untouched one fails the test.
TEST_P(InternetProbeAddress, OnlyWebAddressesAreProbed) {
    InternetProbe::SetUrl(GetParam());
    bool called = false, answer = true;
    InternetProbe::Request([&](bool online) {
        called = true;
        answer = online;
    });
    InternetProbe::Poll();
    EXPECT_TRUE(called);
    EXPECT_FALSE(answer);
    EXPECT_EQ(InternetProbe::State(), Connectivity::Offline);
    EXPECT_TRUE(Debug::Contains("is not an http or https address"));
}

// Besides foreign schemes these include near misses: a scheme that merely begins with http, a
// single slash, a missing host, a space in the host and an address with no scheme.
INSTANTIATE_TEST_SUITE_P(Refused, InternetProbeAddress,
                         ::testing::Values("ftp://127.0.0.1/", "file:///etc/passwd", "", "javascript:alert(1)",
                                           "httpx://example.com", "http:/example.com", "https://", "gopher://a",
                                           "http://a b/", "127.0.0.1:80"));

TEST_F(InternetProbeTest, UpperCaseSchemeIsAWebAddress) {
    LoopbackServer server(LoopbackServer::Mode::Answer204);
    // Built by hand because the server's url() writes the scheme in lower case.
    InternetProbe::SetUrl("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/");
    EXPECT_EQ(ProbeOnce(), Connectivity::Online);
}

TEST_F(InternetProbeTest, OverrideAnswersWithoutTheNetwork) {
    LoopbackServer server(LoopbackServer::Mode::Answer204);
    InternetProbe::SetUrl(server.url());
    InternetProbe::SetOverride(false);
    // An override shows in State immediately, without a Request or Poll; only callbacks wait for
    // the next Poll.
    EXPECT_EQ(InternetProbe::State(), Connectivity::Offline);
    std::optional<bool> got;
    InternetProbe::Request([&](bool online) { got = online; });
    EXPECT_FALSE(got.has_value()) << "answers come at the next Poll, as real ones do";
    InternetProbe::Poll();
    EXPECT_EQ(got, false);
    InternetProbe::SetOverride(true);
    EXPECT_EQ(InternetProbe::State(), Connectivity::Online);
    InternetProbe::Request([&](bool online) { got = online; });
    InternetProbe::Poll();
    EXPECT_EQ(got, true);
    EXPECT_EQ(server.connections(), 0);
    // With the override gone, State falls back to the last answer Poll delivered, which was the
    // true one above.
    InternetProbe::SetOverride(std::nullopt);
    EXPECT_EQ(InternetProbe::State(), Connectivity::Online) << "the last delivered answer";
}

TEST_F(InternetProbeTest, ShutdownCancelsARunningProbe) {
    LoopbackServer server(LoopbackServer::Mode::Hold);
    InternetProbe::SetUrl(server.url());
    bool called = false;
    InternetProbe::Request([&](bool) { called = true; });
    ASSERT_TRUE(server.WaitForConnection(10.0));
    // Shutdown drops the waiting callback along with the probe: the Poll after it calls nothing
    // and no answer is counted.
    InternetProbe::Shutdown();
    EXPECT_FALSE(InternetProbe::IsProbing());
    InternetProbe::Poll();
    EXPECT_FALSE(called);
    EXPECT_EQ(InternetProbe::AnswerCount(), 0u);
    // And the probe still works afterwards.
    LoopbackServer other(LoopbackServer::Mode::Answer204);
    // A second server is needed because the first one's only thread is still busy holding the
    // cancelled request.
    InternetProbe::SetUrl(other.url());
    EXPECT_EQ(ProbeOnce(), Connectivity::Online);
}

TEST_F(InternetProbeTest, QuittingDoesNotWaitForAServerThatNeverAnswers) {
    LoopbackServer server(LoopbackServer::Mode::Hold);
    InternetProbe::SetUrl(server.url());
    // Longer than the server's 20 second hold, so a Shutdown that waited for the probe to finish
    // would return only after the reply, and replies() would be 1.
    InternetProbe::SetTimeout(60.0);  // the probe's own time-out is not what ends it
    InternetProbe::Request();
    ASSERT_TRUE(server.WaitForConnection(10.0));
    InternetProbe::Shutdown();
    EXPECT_FALSE(InternetProbe::IsProbing());
    EXPECT_EQ(server.replies(), 0) << "Shutdown came back while the server still held the request";
}

TEST_F(InternetProbeTest, HeldProbesStartWhenReleased) {
    LoopbackServer server(LoopbackServer::Mode::Answer204);
    InternetProbe::SetUrl(server.url());
    // This holds the probe itself before it connects, unlike the server's Hold mode, which accepts
    // and then stalls. A held request already counts as probing.
    InternetProbe::Hold();
    bool answered = false;
    InternetProbe::Request([&](bool online) { answered = online; });
    EXPECT_TRUE(InternetProbe::IsProbing());
    for (int frame = 0; frame < 3; ++frame) InternetProbe::Poll();
    EXPECT_EQ(server.connections(), 0) << "nothing goes out before the release";
    InternetProbe::Release();
    ASSERT_TRUE(InternetProbe::WaitForAnswer(15.0));
    InternetProbe::Poll();
    EXPECT_TRUE(answered);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(InternetProbeTest, ACallbackMayProbeAgain) {
    LoopbackServer server(LoopbackServer::Mode::Answer204);
    InternetProbe::SetUrl(server.url());
    int answers = 0;
    InternetProbe::Request([&](bool) {
        ++answers;
        // Requested from inside Poll, this must start a fresh probe and not join the one being
        // delivered. It is therefore still running after that Poll, needs its own wait and Poll,
        // and brings the server a second connection.
        InternetProbe::Request([&](bool) { ++answers; });
    });
    ASSERT_TRUE(InternetProbe::WaitForAnswer(15.0));
    InternetProbe::Poll();
    EXPECT_TRUE(InternetProbe::IsProbing());
    ASSERT_TRUE(InternetProbe::WaitForAnswer(15.0));
    InternetProbe::Poll();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(server.connections(), 2);
}

}  // namespace
