// Start-up's own writes land in one commit once the first frame is on screen; from then on
// every save is on disk when it returns.
#include "app/GameHost.h"
#include "engine/storage/Database.h"
#include "engine/storage/Prefs.h"
#include "engine/sdl/SdlLibrary.h"

#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"
#include "engine/platform/InternetProbe.h"
#include "engine/platform/LoopbackServer.h"

#include <gtest/gtest.h>

namespace {

// A probe address on this machine where nothing listens: the probe start-up makes goes
// nowhere and is answered "offline" at once.
std::string NowhereOnThisMachine() {
    return "http://127.0.0.1:" + std::to_string(platformtest::LoopbackServer::ClosedPort()) + "/";
}

TEST(StartUp, TheStartUpWritesLandTogetherAfterTheFirstFrame) {
    testsupport::ScratchDir data;
    app::Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.prefs = {{"HighestUnlockedLevel", 3}};
    o.probeUrl = NowhereOnThisMachine();
    app::GameHost host(o);
    ASSERT_TRUE(host.Start());
    engine::Database& db = engine::Prefs::SharedDatabase();
    EXPECT_TRUE(db.InTransaction()) << "start-up's writes wait for the first frame";

    host.AdvanceFrames(1);
    EXPECT_FALSE(db.InTransaction());
    engine::Database other;
    ASSERT_EQ(other.Open(engine::Prefs::FilePath()), engine::DbStatus::Ok) << other.ErrorMessage();
    EXPECT_EQ(other.QueryInt("SELECT value FROM prefs WHERE key = 'HighestUnlockedLevel'"), 3);

    // What the player does next is durable at once.
    engine::Prefs::SetInt("totalCoins", 40);
    EXPECT_EQ(other.QueryInt("SELECT value FROM prefs WHERE key = 'totalCoins'"), 40);
}

// SDL and the fifty libraries behind it cost a launch about 10 ms: a headless session that
// draws nothing has no use for them until it opens a window.
TEST(StartUp, AHeadlessSessionRunsWithoutLoadingSdl) {
    if (engine::sdl::Loaded()) GTEST_SKIP() << "an earlier test in this process loaded SDL; run this one alone";
    testsupport::ScratchDir data;
    app::Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.probeUrl = NowhereOnThisMachine();
    app::GameHost host(o);
    ASSERT_TRUE(host.Start());
    host.AdvanceFrames(30);
    EXPECT_FALSE(engine::sdl::Loaded());
}

// The probe goes out once the first frame is done, and quitting does not wait for its answer.
TEST(StartUp, QuittingDoesNotWaitForAProbeThatNeverAnswers) {
    platformtest::LoopbackServer server(platformtest::LoopbackServer::Mode::Hold);
    testsupport::ScratchDir data;
    app::Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.probeUrl = server.url();
    {
        app::GameHost host(o);
        ASSERT_TRUE(host.Start());
        EXPECT_EQ(server.connections(), 0) << "no probe before the first frame";
        host.AdvanceFrames(1);
        ASSERT_TRUE(server.WaitForConnection(10.0));
        host.AdvanceFrames(2);
    }
    EXPECT_FALSE(engine::InternetProbe::IsProbing());
    EXPECT_EQ(server.replies(), 0) << "the game was gone while the server still held the probe";
    engine::InternetProbe::Reset();
}

// The probe's address comes from --probe-url, else from BRIMVALE_PROBE_URL (where the tests
// send every game they start), else it is the probe's own.
TEST(StartUp, TheProbeGoesWhereTheCommandLineOrTheEnvironmentSays) {
    platformtest::LoopbackServer named(platformtest::LoopbackServer::Mode::Answer204);
    platformtest::LoopbackServer fromEnv(platformtest::LoopbackServer::Mode::Answer204);
    testsupport::ScopedEnv env("BRIMVALE_PROBE_URL", fromEnv.url().c_str());
    for (const bool onTheCommandLine : {true, false}) {
        SCOPED_TRACE(onTheCommandLine ? "--probe-url" : "BRIMVALE_PROBE_URL");
        testsupport::ScratchDir data;
        app::Options o;
        o.headless = true;
        o.dataDir = data.path();
        if (onTheCommandLine) o.probeUrl = named.url();
        app::GameHost host(o);
        ASSERT_TRUE(host.Start());
        host.AdvanceFrames(1);
        platformtest::LoopbackServer& asked = onTheCommandLine ? named : fromEnv;
        ASSERT_TRUE(asked.WaitForConnection(10.0));
        EXPECT_EQ(engine::InternetProbe::Url(), asked.url());
    }
    EXPECT_EQ(named.connections(), 1);
    EXPECT_EQ(fromEnv.connections(), 1);
}

}  // namespace
