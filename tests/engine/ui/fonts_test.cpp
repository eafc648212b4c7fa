// Font loading reports every missing file with its path and falls back in order.
#include "engine/core/Log.h"
#include "engine/ui/Fonts.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

// Calls Fonts::Load with the bold candidates first and the regular ones second, then checks the
// returned report against what the load wrote to the Debug log. The log is shared, so the tests
// that search it clear it before loading.
TEST(Fonts, MissingFontIsReportedWithItsPathAndTheNextCandidateIsUsed) {
    Debug::Clear();
    const std::string missing = "/nonexistent/fonts/Comfortaa-Bold.ttf";
    const std::string present = Fonts::kFallbackBoldPath;
    ASSERT_TRUE(std::filesystem::exists(present)) << "the test machine needs fonts-dejavu-core";
    const Fonts::LoadReport r = Fonts::Load({missing, present}, {missing});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.boldPath, present);
    EXPECT_EQ(r.regularPath, present);  // the regular face falls back to the bold one
    // Missing entries are not merged: the same path fails once in the bold list and once in the
    // regular list, which makes two.
    ASSERT_EQ(r.missing.size(), 2u);
    EXPECT_EQ(r.missing[0], missing);
    EXPECT_TRUE(Debug::Contains("UI font missing: " + missing));
    EXPECT_TRUE(Debug::Contains("fonts-comfortaa"));  // tells what to install
}

TEST(Fonts, NoFontAtAllFallsBackToTheBuiltInFont) {
    Debug::Clear();
    const Fonts::LoadReport r = Fonts::Load({"/nope/a.ttf", "/nope/b.ttf"}, {});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.boldPath.empty());
    EXPECT_TRUE(Debug::Contains("/nope/a.ttf"));
    EXPECT_TRUE(Debug::Contains("/nope/b.ttf"));
    EXPECT_TRUE(Debug::Contains("built-in font"));
    // The built-in font does not count as loaded, so ok and loaded() agree on false.
    EXPECT_FALSE(Fonts::loaded());
}

TEST(Fonts, TheDisplayFontIsInstalled) {
    const Fonts::LoadReport r = Fonts::Load();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.boldPath, Fonts::kDisplayBoldPath) << "install the Debian package fonts-comfortaa";
    EXPECT_EQ(Fonts::lastReport().boldPath, r.boldPath);
}
