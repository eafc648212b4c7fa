/*
 * Checks where ShareSheet sends a shared text: to a presenter if one is set, otherwise to the SDL
 * clipboard if video is running, and in each case into the LastShared record. The record is
 * process-wide, so the fixture resets it around each test.
 */
#include "engine/platform/ShareSheet.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override { ShareSheet::Reset(); }
    void TearDown() override { ShareSheet::Reset(); }
};

TEST_F(ShareSheetTest, WithoutAWindowTheTextIsOnlyRecorded) {
    // The test holds only while SDL video is off, so other tests in this process must shut down
    // what they start.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_FALSE(ShareSheet::LastShared().has_value());
    // False means that the text reached neither a sheet nor the clipboard; it is recorded all the
    // same.
    EXPECT_FALSE(ShareSheet::Share("\"BRIMVALE\"", "Hey, check it out\n \nAndroid : https://a"));
    auto last = ShareSheet::LastShared();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->subject, "\"BRIMVALE\"");
    EXPECT_EQ(last->text, "Hey, check it out\n \nAndroid : https://a");
    EXPECT_FALSE(last->copiedToClipboard);
    EXPECT_TRUE(Debug::Contains("no window, so no clipboard"));
}

TEST_F(ShareSheetTest, WithAWindowTheTextGoesToTheClipboard) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    const std::string text = "Hey, check it out an Awesome game \"BRIMVALE\"\n \nIOS : https://b";
    EXPECT_TRUE(ShareSheet::Share("\"BRIMVALE\"", text));
    EXPECT_TRUE(ShareSheet::LastShared()->copiedToClipboard);
    char* clip = SDL_GetClipboardText();
    EXPECT_EQ(std::string(clip ? clip : ""), text);
    // SDL allocates the returned text, and the caller has to release it with SDL_free.
    SDL_free(clip);
    // Balances the init above, which also keeps the precondition of the windowless test true.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(ShareSheetTest, EachShareIsNumberedAndTheLastOneKept) {
    ShareSheet::Share("a", "one");
    uint64_t first = ShareSheet::LastShared()->sequence;
    ShareSheet::Share("b", "two");
    // Compared with the first number, so the test does not care where counting starts.
    EXPECT_EQ(ShareSheet::LastShared()->sequence, first + 1);
    EXPECT_EQ(ShareSheet::LastShared()->text, "two");
}

TEST_F(ShareSheetTest, APhoneSheetTakesOver) {
    std::vector<std::string> shown;
    ShareSheet::SetPresenter([&](const SharedText& t) {
        shown.push_back(t.subject + "|" + t.text);
        // Returning true says that the sheet was shown, and the clipboard is then left alone.
        return true;
    });
    EXPECT_TRUE(ShareSheet::Share("s", "t"));
    EXPECT_EQ(shown, (std::vector<std::string>{"s|t"}));
    EXPECT_TRUE(ShareSheet::LastShared()->shownInSheet);
    EXPECT_FALSE(ShareSheet::LastShared()->copiedToClipboard);
}

}  // namespace
