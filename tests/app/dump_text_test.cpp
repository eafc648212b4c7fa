// A dump carries the log, and the log quotes what came from outside: bytes that are not UTF-8
// (a level file's stray byte, a Latin-1 file name) are shown replaced, never stop the run.
#include "game/levels/LevelLibrary.h"
#include "support/ScratchDir.h"
#include "support/game/HostSession.h"

#include <gtest/gtest.h>

#include <fstream>

using testing_support::HostSession;

namespace {

// The log lines of every dump the script printed, joined.
std::string DumpedLog(HostSession& s, const std::string& script, int& rc) {
    rc = s.Run(script);
    std::string all;
    for (const nlohmann::json& d : s.TakeDumps()) {
        for (const nlohmann::json& line : d["log"]) all += line.get<std::string>() + "\n";
    }
    return all;
}

}  // namespace

TEST(DumpText, ALevelFilesBadByteInItsParseErrorIsDumpedReplaced) {
    testsupport::ScratchDir levels;
    std::ofstream(levels.file("low_01.json"), std::ios::binary) << "{\"name\": \"caf\xE9\", \xFF}\n";
    game::content::SetLevelsFolder(levels.path());
    game::content::ReloadLevels();
    testsupport::ScratchDir data;
    std::string log;
    int rc = -1;
    {
        HostSession s(data.path());
        ASSERT_TRUE(s.started());
        log = DumpedLog(s, "wait 2\ndump\n", rc);
        EXPECT_EQ(rc, 0) << s.errors();
    }
    game::content::SetLevelsFolder("");
    game::content::ReloadLevels();
    EXPECT_NE(log.find("low_01.json"), std::string::npos) << log;
    EXPECT_NE(log.find("\xEF\xBF\xBD"), std::string::npos) << "the bad byte is shown as U+FFFD: " << log;
}

TEST(DumpText, AScreenshotWrittenUnderALatin1NameIsDumpedReplaced) {
    testsupport::ScratchDir dir;
    const std::string shot = dir.file("caf\xE9.png");
    std::ofstream(dir.file("shot.txt"), std::ios::binary) << "wait 1\nscreenshot " << shot << "\ndump\n";
    std::string out;
    int rc = -1;
    {
        // As `brimvale --headless --script FILE` runs it: the script's screenshot line opens
        // the (offscreen) window.
        HostSession s(dir.file("save"), [&](app::Options& o) { o.script = dir.file("shot.txt"); });
        ASSERT_TRUE(s.started());
        ::testing::internal::CaptureStdout();
        rc = s.host().Run();
        out = ::testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(std::ifstream(shot).good()) << "the file keeps the name it was given";
    const nlohmann::json dump = nlohmann::json::parse(out.substr(out.find('{')));
    EXPECT_NE(dump["log"].dump().find(dir.file("caf\xEF\xBF\xBD.png")), std::string::npos) << out;
}
