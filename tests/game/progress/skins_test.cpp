// The skins list: buying, refusing, selecting, unlocking by progress, and the saved keys.
#include "support/game/GameplayFixture.h"

#include "engine/storage/Database.h"
#include "support/ScratchDir.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/progress/SkinsHandler.h"

#include <gtest/gtest.h>

using testing_support::GameplaySceneOptions;
using testing_support::On;
using testing_support::Scene;
using Strings = std::vector<std::string>;

namespace {

// Goes in through the button's own handler, gives the menu one frame, then throws away the sounds
// recorded so far, so a later TakeSounds holds only what the test itself caused. The instance is
// looked up after the menu has opened.
SkinsHandler& OpenSkins(Scene& s) {
    s.gm().SkinShowBtnFunc();
    s.f.Frames(1);
    s.f.TakeSounds();
    return *SkinsHandler::_instance();
}

// The child numbers are the button's fixed layout: 2 holds the price text and 9 the notice text,
// so reordering a button's children breaks every helper here. The skin must be a real button
// index, as the cast turns a negative one into a huge number.
engine::GameObject* Child(SkinsHandler& h, int skin, int child) {
    return h.playerSkinBtnParents[size_t(skin)]->transform()->GetChild(child)->gameObject();
}

std::string ChildText(SkinsHandler& h, int skin, int child) {
    return Child(h, skin, child)->GetComponent<engine::Text>()->text;
}

// "L" locked (price, lock and price mark), "S" selected, "U" unlocked; "!" marks a notice.
std::string Look(SkinsHandler& h, int skin) {
    // Takes a child number of this skin's button, not a skin number.
    auto on = [&](int c) { return On(Child(h, skin, c)); };
    std::string out;
    // All three locked parts must agree and the selected mark must be off. A button updated only
    // halfway ends as "?", which matches no expected look, instead of passing for one of the real
    // states.
    if (on(2) && on(3) && on(7) && !on(4)) {
        out = "L";
    } else if (!on(2) && !on(3) && !on(7)) {
        out = on(4) ? "S" : "U";
    } else {
        out = "?";
    }
    // A notice counts only when both of its parts show, so half a notice reads as none.
    if (on(8) && on(9)) out += "!";
    return out;
}

}  // namespace

TEST(Skins, TablesComeFromTheStoreWithPricesOfTenThousandEach) {
    Scene s(2, [] {
        engine::Prefs::SetInt("isSkinsUnlocked3", 1);
        engine::Prefs::SetInt("isSkinsUnlocked4", 0);
    });
    SkinsHandler& h = OpenSkins(s);
    ASSERT_EQ(SkinsHandler::isSkinsUnlocked.size(), 15u);
    // The price is the skin's number times 10000: skin 0 is free, skin 14 costs 140000.
    EXPECT_EQ(SkinsHandler::skinsCost[0], 0);
    EXPECT_EQ(SkinsHandler::skinsCost[1], 10000);
    EXPECT_EQ(SkinsHandler::skinsCost[14], 140000);
    EXPECT_TRUE(h.CheckUnlockedSkin(0));
    EXPECT_TRUE(h.CheckUnlockedSkin(3));
    EXPECT_FALSE(h.CheckUnlockedSkin(4));
    // With fifteen skins the valid numbers are 0 to 14. One past the end and one below zero must
    // answer false, not read outside the table.
    EXPECT_FALSE(h.CheckUnlockedSkin(15));
    EXPECT_FALSE(h.CheckUnlockedSkin(-1));
    EXPECT_EQ(Look(h, 0), "S");
    EXPECT_EQ(Look(h, 3), "U");
    EXPECT_EQ(Look(h, 4), "L");
    EXPECT_EQ(ChildText(h, 5, 2), "50000");
}

TEST(Skins, BuyingSelectsAndARefusalSaysHowMuchIsMissing) {
    Scene s(2, [] { StaticChecks::totalCoins = 25000; });
    SkinsHandler& h = OpenSkins(s);

    h.SkinSelectBtnFunc(2);
    // Taking the sounds also empties the record, so the check after the refusal sees that press
    // alone.
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    // Skin 2 costs 20000: 25000 - 20000 = 5000. The static and the saved value must both move.
    EXPECT_EQ(StaticChecks::totalCoins, 5000);
    EXPECT_EQ(engine::Prefs::GetInt("totalCoins", 0), 5000);
    EXPECT_EQ(engine::Prefs::GetInt("isSkinsUnlocked2", 0), 1);
    EXPECT_EQ(StaticChecks::currentSelectedSkin, 2);
    EXPECT_EQ(engine::Prefs::GetInt("currentSelectedSkin", 0), 2);
    EXPECT_EQ(Look(h, 2), "S");
    EXPECT_EQ(Look(h, 0), "U");

    h.SkinSelectBtnFunc(3);
    EXPECT_EQ(s.f.TakeSounds(), Strings{"NotEnoughCoins"});
    // Skin 3 costs 30000 and 5000 is left, so 25000 is missing. Skin 4 below costs 40000, so its
    // notice says 35000.
    EXPECT_EQ(ChildText(h, 3, 9), "Need 25000");
    EXPECT_EQ(Look(h, 3), "L!");
    EXPECT_EQ(StaticChecks::totalCoins, 5000);
    EXPECT_EQ(StaticChecks::currentSelectedSkin, 2);

    // A refusal on another button takes the first notice away.
    h.SkinSelectBtnFunc(4);
    EXPECT_EQ(Look(h, 3), "L");
    EXPECT_EQ(Look(h, 4), "L!");
    EXPECT_EQ(ChildText(h, 4, 9), "Need 35000");
}

// The save refuses the skin's unlock, the second of the purchase's two writes: the file keeps
// the coins the player had, not a payment for a skin he does not own. This run still wears it.
TEST(Skins, APurchaseThatCannotBeSavedWholeLeavesTheSaveAsItWas) {
    // Declared before the scene, so the directory is removed only after the scene is gone.
    testsupport::ScratchDir dir;
    Scene s(2, [] { StaticChecks::totalCoins = 25000; });
    ASSERT_EQ(engine::Prefs::Open(dir.path()), engine::PrefsStatus::Opened);
    // The store is opened after the scene's setup ran, so the file needs its own 25000. Without it
    // the check after reopening would have no earlier balance to find.
    engine::Prefs::SetInt("totalCoins", 25000);
    // The trigger stops only the insert of this one key, so the coins' write succeeds by itself
    // and must be undone with the failed one. Being TEMP, it belongs to this connection and is
    // gone after the close below.
    ASSERT_TRUE(engine::Prefs::SharedDatabase().Execute(
        "CREATE TEMP TRIGGER refuse_unlock BEFORE INSERT ON prefs WHEN NEW.key = 'isSkinsUnlocked2' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    SkinsHandler& h = OpenSkins(s);

    h.SkinSelectBtnFunc(2);
    EXPECT_EQ(StaticChecks::totalCoins, 5000);
    EXPECT_EQ(Look(h, 2), "S");
    EXPECT_TRUE(engine::Debug::Contains("could not save \"totalCoins\", \"isSkinsUnlocked2\" together"));

    // Closing and reopening makes the next reads come from the file, not from what this run still
    // holds: 5000 coins in memory, 25000 saved.
    engine::Prefs::Close();
    ASSERT_EQ(engine::Prefs::Open(dir.path()), engine::PrefsStatus::Opened);
    EXPECT_EQ(engine::Prefs::GetInt("totalCoins", 0), 25000);
    EXPECT_EQ(engine::Prefs::GetInt("isSkinsUnlocked2", 0), 0);
    engine::Prefs::Close();
}

// The boundary case: 10000 coins against a price of 10000 must count as enough and leave 0.
TEST(Skins, ExactlyTheCostBuysTheSkin) {
    Scene s(2, [] { StaticChecks::totalCoins = 10000; });
    SkinsHandler& h = OpenSkins(s);
    h.SkinSelectBtnFunc(1);
    EXPECT_EQ(StaticChecks::totalCoins, 0);
    EXPECT_EQ(Look(h, 1), "S");
}

TEST(Skins, ANegativeBankStillGetsASaneNotice) {
    // The lowest 32-bit int, written as a subtraction because 2147483648 itself does not fit an
    // int.
    Scene s(2, [] { StaticChecks::totalCoins = -2147483647 - 1; });
    SkinsHandler& h = OpenSkins(s);
    h.SkinSelectBtnFunc(14);
    // 140000 + 2147483648 = 2147623648, which is above the int maximum of 2147483647. The missing
    // amount has to be worked out in a wider type or it would wrap.
    EXPECT_EQ(ChildText(h, 14, 9), "Need 2147623648");
}

TEST(Skins, SelectingAnUnlockedSkinMovesTheMark) {
    Scene s(2, [] { engine::Prefs::SetInt("isSkinsUnlocked6", 1); });
    SkinsHandler& h = OpenSkins(s);
    h.SkinSelectBtnFunc(6);
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_EQ(Look(h, 6), "S");
    h.SkinSelectBtnFunc(0);
    EXPECT_EQ(Look(h, 6), "U");
    EXPECT_EQ(Look(h, 0), "S");
    // The default of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("currentSelectedSkin", -1), 0);
}

TEST(Skins, ButtonsBeyondTheSkinsOnOfferAreComingSoon) {
    GameplaySceneOptions options;
    options.skinTemplates = 10;
    // A million coins would pay for any skin, the dearest being 140000, so a refusal here cannot
    // be about money.
    Scene s(2, 2, [] { StaticChecks::totalCoins = 1000000; }, options);
    SkinsHandler& h = OpenSkins(s);
    // With ten templates, skins 0 to 9 are on offer. 10 and 14 have a price but no template, 15 is
    // past the table and -1 is before it.
    for (int n : {10, 14, 15, -1}) {
        // Closed before each press, so a pop-up left over from the previous round cannot satisfy
        // the check.
        s.gm().PopUpMsgParentDisableFunc();
        h.SkinSelectBtnFunc(n);
        EXPECT_TRUE(On(s.gm().popUpMsgParent)) << n;
        EXPECT_EQ(s.gm().popUpMsgTxt->text, "More Player Skins Are Coming Soon");
    }
    EXPECT_EQ(StaticChecks::totalCoins, 1000000);
    EXPECT_TRUE(s.f.TakeSounds().empty());
}

TEST(Skins, ProgressUnlocksASkinEverySevenLevels) {
    struct Step {
        int level;
        int unlocked;  // the skin unlocked by this call, -1 for none
    };
    // The skin is level / 7 rounded down, so the order of the steps matters: 8 and 13 name skin 1
    // and 98 names skin 14, all owned by then. Level 6 is below the start. 101 comes before 100
    // while skin 14 is still locked, so it shows that levels above 100 give nothing, not that the
    // skin was already owned.
    const Step steps[] = {{7, 1}, {8, -1}, {14, 2}, {6, -1}, {101, -1}, {100, 14}, {98, -1}, {13, -1}};
    Scene s(2);
    SkinsHandler& h = OpenSkins(s);
    for (const Step& st : steps) {
        SCOPED_TRACE("level " + std::to_string(st.level));
        h.AutoSkinUnlockedPopUpParent->SetActive(false);
        StaticChecks::currentLevel = st.level;
        // A copy, so the whole table can be compared after the call and an unlock of some other
        // skin would show too.
        const std::vector<int> before = SkinsHandler::isSkinsUnlocked;
        h.AutoSkinUnlockFunc();
        EXPECT_EQ(h.skinUnlockAfterEveryX, 7);
        EXPECT_EQ(h.skinAutoUnlockStartAfterX, 7);
        if (st.unlocked < 0) {
            EXPECT_EQ(SkinsHandler::isSkinsUnlocked, before);
            EXPECT_FALSE(On(h.AutoSkinUnlockedPopUpParent));
            EXPECT_TRUE(s.f.TakeSounds().empty());
        } else {
            EXPECT_EQ(h.currentAutoUnlockSkinNumer, st.unlocked);
            EXPECT_TRUE(h.CheckUnlockedSkin(st.unlocked));
            EXPECT_EQ(engine::Prefs::GetInt("isSkinsUnlocked" + std::to_string(st.unlocked), 0), 1);
            EXPECT_TRUE(On(h.AutoSkinUnlockedPopUpParent));
            EXPECT_EQ(s.f.TakeSounds(), Strings{"SkinUnlock"});
        }
    }
}

TEST(Skins, ThePopUpsSelectButtonWearsTheNewSkin) {
    Scene s(2);
    SkinsHandler& h = OpenSkins(s);
    // 21 / 7 = 3, the skin the pop-up's button must then select.
    StaticChecks::currentLevel = 21;
    h.AutoSkinUnlockFunc();
    s.f.TakeSounds();
    h.SelectAutoUnlockedSkinBtnFunc();
    EXPECT_EQ(StaticChecks::currentSelectedSkin, 3);
    EXPECT_FALSE(On(h.AutoSkinUnlockedPopUpParent));
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
}

TEST(Skins, CompletingALevelHandsOutItsSkinEvenWithTheMenuClosed) {
    // Level 7 names skin 1. The menu is never opened here, yet the handler must already exist and
    // do the unlocking.
    Scene s(7);
    s.gm().LevelCompletedFunc();
    EXPECT_EQ(engine::Prefs::GetInt("isSkinsUnlocked1", 0), 1);
    SkinsHandler* h = SkinsHandler::_instance();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(On(h->AutoSkinUnlockedPopUpParent));
    // The next level's completion names the same skin: nothing more.
    s.gm().NextLevelBtnFunc();
    s.f.Frames(1);
    s.f.gm().LevelCompletedFunc();
    // The instance is fetched anew instead of using h from before the level change. Level 8 still
    // gives 8 / 7 = 1, already owned.
    EXPECT_FALSE(On(SkinsHandler::_instance()->AutoSkinUnlockedPopUpParent));
}

TEST(Skins, UnlockingTheLastSkinSavesAllUnlocked) {
    Scene s(2, [] {
        for (int i = 1; i < 15; ++i) {
            // Skin 0 needs no flag. Skin 9 is the only one left locked, and the 90000 coins are
            // exactly its price.
            if (i != 9) engine::Prefs::SetInt("isSkinsUnlocked" + std::to_string(i), 1);
        }
        StaticChecks::totalCoins = 90000;
    });
    SkinsHandler& h = OpenSkins(s);
    EXPECT_EQ(StaticChecks::isAllSkinsUnlocked, 0);
    // Opening the menu with one skin still locked must not write the key, not even as 0.
    EXPECT_FALSE(engine::Prefs::HasKey("isAllSkinsUnlocked"));
    h.SkinSelectBtnFunc(9);
    EXPECT_EQ(StaticChecks::isAllSkinsUnlocked, 1);
    EXPECT_EQ(engine::Prefs::GetInt("isAllSkinsUnlocked", 0), 1);
}

TEST(Skins, AllUnlockedIsRecordedWhenTheMenuFindsIt) {
    Scene s(2, [] {
        for (int i = 1; i < 15; ++i) engine::Prefs::SetInt("isSkinsUnlocked" + std::to_string(i), 1);
    });
    // No press follows: reading fourteen set flags on opening is enough to record the total.
    OpenSkins(s);
    EXPECT_EQ(engine::Prefs::GetInt("isAllSkinsUnlocked", 0), 1);
}

TEST(Skins, ASavedSelectionTheListCannotShowFallsBackToTheFreeSkin) {
    for (int saved : {40, 5}) {  // beyond the list; a locked skin
        Scene s(2, [&] { StaticChecks::currentSelectedSkin = saved; });
        // Cleared after the scene is built, so the message must come from opening the menu.
        engine::Debug::Clear();
        SkinsHandler& h = OpenSkins(s);
        EXPECT_EQ(StaticChecks::currentSelectedSkin, 0) << saved;
        EXPECT_EQ(Look(h, 0), "S");
        EXPECT_TRUE(engine::Debug::Contains("names no unlocked skin"));
        // The fallback changes only the running selection. Opening the menu writes nothing to the
        // saved one.
        EXPECT_FALSE(engine::Prefs::HasKey("currentSelectedSkin"));
    }
}

// A flag written as something other than 0 or 1 (an old build, a restored backup) is a skin
// that was paid for: it is owned, never sold again, and said once.
TEST(Skins, AnyNonZeroSavedFlagIsAnOwnedSkin) {
    Scene s(2, [] {
        StaticChecks::totalCoins = 25000;
        // Two odd values, one above 1 and one below 0, so a test for "equals 1" or "greater than
        // 0" would fail on at least one.
        engine::Prefs::SetInt("isSkinsUnlocked2", 2);
        engine::Prefs::SetInt("isSkinsUnlocked5", -1);
    });
    engine::Debug::Clear();
    SkinsHandler& h = OpenSkins(s);
    EXPECT_TRUE(h.CheckUnlockedSkin(2));
    EXPECT_TRUE(h.CheckUnlockedSkin(5));
    EXPECT_EQ(Look(h, 2), "U");
    h.SkinSelectBtnFunc(2);
    EXPECT_EQ(StaticChecks::totalCoins, 25000);  // not paid again
    EXPECT_EQ(StaticChecks::currentSelectedSkin, 2);
    EXPECT_EQ(Look(h, 2), "S");
    EXPECT_EQ(engine::Prefs::GetInt("isSkinsUnlocked2", 0), 2);  // the save keeps what it had
    // Reopening the menu reads the flags again, and says nothing more.
    s.gm().SkinHideBtnFunc();
    OpenSkins(s);
    int lines = 0;
    // Adds 1 for each line that names the flag. The log was last cleared before the first opening,
    // so both openings are counted and a repeated message would give 2.
    for (const std::string& l : engine::Debug::LinesSince(0)) lines += l.find("isSkinsUnlocked2=2") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(engine::Debug::Contains("isSkinsUnlocked5=-1 is not 0 or 1; the skin counts as unlocked"));
}
