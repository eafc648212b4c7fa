// The log's file: every line goes to it (echoed to the terminal or not), from a fresh file
// each time, and a folder that cannot take it says why without stopping the log.
#include "engine/core/Log.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogFile, EveryLineGoesToTheFile) {
    testsupport::ScratchDir dir;
    const std::string path = dir.path() + "/brimvale.log";
    std::string why;
    ASSERT_TRUE(engine::Debug::SetLogFile(path, &why)) << why;
    EXPECT_EQ(engine::Debug::logFile(), path);
    engine::Debug::Log("vibrate 60 ms");
    engine::Debug::Log("analytics #1");
    EXPECT_EQ(Read(path), "vibrate 60 ms\nanalytics #1\n");

    // A new file starts empty; stopping leaves what was written.
    ASSERT_TRUE(engine::Debug::SetLogFile(path));
    engine::Debug::Log("second run");
    ASSERT_TRUE(engine::Debug::SetLogFile(""));
    engine::Debug::Log("not in the file");
    EXPECT_EQ(Read(path), "second run\n");
    EXPECT_TRUE(engine::Debug::logFile().empty());
}

TEST(LogFile, AFolderThatCannotTakeItSaysWhy) {
    std::string why;
    EXPECT_FALSE(engine::Debug::SetLogFile("/nonexistent-folder/brimvale.log", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(engine::Debug::logFile().empty());
    engine::Debug::Log("the log goes on");
    EXPECT_TRUE(engine::Debug::Contains("the log goes on"));
}

}  // namespace
