// Where the editor's save goes: through a link to the level it names (the link stays a link),
// and never over something that is not a regular file.
#include "editor/LevelDocument.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using editor::Json;

// Reads in binary, so the bytes are compared as they are on disk. A file that cannot be opened
// reads as an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr const char* kLevel = "{\n  \"format\": 1,\n  \"name\": \"Linked\",\n  \"children\": []\n}\n";

}  // namespace

TEST(LevelSaveTarget, ASaveThroughALinkWritesTheLevelItNamesAndKeepsTheLink) {
    testsupport::ScratchDir dir;
    fs::create_directories(dir.file("levels"));
    fs::create_directories(dir.file("work"));
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the mode is changed.
    std::ofstream(dir.file("levels/low_01.json")) << kLevel;
    // Group may read and others may not, so a save that made a new file with default permissions
    // would show up in the check below.
    ASSERT_EQ(chmod(dir.file("levels/low_01.json").c_str(), 0640), 0);
    // A relative link from another folder, and a link to that link.
    fs::create_symlink("../levels/low_01.json", dir.file("work/mine.json"));
    // This link holds a full path, while the first one's target counts from its own folder, work,
    // and not from the directory the test runs in.
    fs::create_symlink(dir.file("work/mine.json"), dir.file("work/again.json"));
    // Each turn saves its own link's name as the level's name, so finding that text proves that
    // this turn's save arrived.
    for (const char* link : {"work/mine.json", "work/again.json"}) {
        SCOPED_TRACE(link);
        editor::LevelDocument doc;
        ASSERT_EQ(doc.Open(dir.file(link)), "");
        ASSERT_EQ(doc.SetField("", "name", Json(link)), "");
        ASSERT_EQ(doc.Save(dir.file(link)), "");
        EXPECT_TRUE(fs::is_symlink(dir.file(link)));
        EXPECT_NE(Read(dir.file("levels/low_01.json")).find(link), std::string::npos) << "the level itself was saved";
        EXPECT_EQ(fs::status(dir.file("levels/low_01.json")).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    // No temporary file may stay behind, neither beside the link nor beside the level.
    EXPECT_FALSE(fs::exists(dir.file("work/mine.json.saving")));
    EXPECT_FALSE(fs::exists(dir.file("levels/low_01.json.saving")));
}

TEST(LevelSaveTarget, ADeviceAPipeOrAFolderIsNeverSavedOver) {
    testsupport::ScratchDir dir;
    // Opening a pipe for writing waits for a reader, and there is none, so a save that tried it
    // would hang here.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    fs::create_directories(dir.file("folder"));
    editor::LevelDocument doc;
    ASSERT_EQ(doc.OpenText(kLevel, "linked.json"), "");
    for (const std::string& target : {std::string("/dev/null"), dir.file("pipe"), dir.file("folder")}) {
        SCOPED_TRACE(target);
        EXPECT_NE(doc.Save(target).find("not a regular file"), std::string::npos);
    }
    // A refusal alone is not enough: the device and the pipe must still be what they were, not
    // replaced by a file.
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(stat(dir.file("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_NE(doc.Save(dir.file("missing/level.json")).find("does not exist"), std::string::npos);
}
