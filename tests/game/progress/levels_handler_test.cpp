// The level-select grid: unlocks derived from the highest level reached, and the buttons.
#include "support/game/GameplayFixture.h"

#include "engine/ui/Text.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/progress/LevelsHandler.h"
#include "game/progress/LevelsVariables.h"

#include <gtest/gtest.h>

#include <climits>

using testing_support::On;
using testing_support::Scene;

namespace {

// Opens the levels menu and lets the grid set itself up; returns "1 2 3 # # ..." (# locked).
std::string OpenGrid(Scene& s) {
    s.gm().LevelsShowBtnFunc();
    s.f.Frames(1);
    LevelsHandler* grid = LevelsHandler::_instance();
    std::string out;
    for (const auto& b : grid->levelBtnParents) {
        engine::Transform* t = b->transform();
        // An open button needs all four face parts on, children 0 to 3, with the lock in child 4
        // off. One missing part is enough to fail the match.
        const bool unlockedFace = On(t->GetChild(0)->gameObject()) && On(t->GetChild(1)->gameObject()) &&
                                  On(t->GetChild(2)->gameObject()) && On(t->GetChild(3)->gameObject());
        const bool lock = On(t->GetChild(4)->gameObject());
        if (unlockedFace && !lock) {
            // The number is read from the button's own text and not from its place in the list, so
            // a misnumbered button changes the result.
            out += t->GetChild(2)->gameObject()->GetComponent<engine::Text>()->text + " ";
        } else if (lock && !On(t->GetChild(0)->gameObject()) && !On(t->GetChild(2)->gameObject())) {
            out += "# ";
        } else {
            // A mix of face and lock gives a mark that none of the expected grids contains.
            out += "? ";
        }
    }
    return out;
}

}  // namespace

TEST(LevelsHandler, TheGridShowsTheReachedLevelsAndLocksTheRest) {
    struct Case {
        int highest;
        const char* grid;
    };
    // Values above ten open the same ten buttons, and a negative one opens none, not even level 1.
    // The strings end in a space because OpenGrid adds one after every button.
    const Case cases[] = {
        {1, "1 # # # # # # # # # "},
        {3, "1 2 3 # # # # # # # "},
        {10, "1 2 3 4 5 6 7 8 9 10 "},
        {250, "1 2 3 4 5 6 7 8 9 10 "},
        {INT_MAX, "1 2 3 4 5 6 7 8 9 10 "},
        {-5, "# # # # # # # # # # "},  // only reachable by a bad save; nothing breaks
    };
    for (const Case& c : cases) {
        Scene s(1, 1, [&] { StaticChecks::HighestUnlockedLevel = c.highest; });
        EXPECT_EQ(OpenGrid(s), c.grid) << "highest " << c.highest;
        // The flag table is static and outlives the scene, so a setup that appended without
        // clearing would show 20 entries in the second case.
        EXPECT_EQ(LevelsHandler::isLevelUnlocked.size(), 10u);
    }
}

TEST(LevelsHandler, AnUnlockedLevelButtonOpensThatLevel) {
    Scene s(2, 5);
    OpenGrid(s);
    LevelsHandler* grid = LevelsHandler::_instance();
    EXPECT_TRUE(grid->CheckUnlockedLevel(5));
    EXPECT_FALSE(grid->CheckUnlockedLevel(6));
    // Level numbers start at 1, so 0 and 11 lie just outside the grid. INT_MIN would overflow if 1
    // were subtracted before the range check.
    for (int n : {0, -1, 11, INT_MIN, INT_MAX}) EXPECT_FALSE(grid->CheckUnlockedLevel(n)) << n;

    s.f.TakeSounds();
    const int loads = s.f.gameplayLoads();
    grid->LevelSelectBtnFunc(6);  // locked: nothing at all
    // A load shows up in the count after a frame, so the frames must run before an unchanged count
    // proves anything.
    s.f.Frames(2);
    EXPECT_EQ(StaticChecks::currentLevel, 2);
    EXPECT_EQ(s.f.gameplayLoads(), loads);
    EXPECT_TRUE(s.f.TakeSounds().empty());

    grid->LevelSelectBtnFunc(5);
    // The level number changes inside the call itself, before any frame has run.
    EXPECT_EQ(StaticChecks::currentLevel, 5);
    s.f.Frames(1);
    EXPECT_EQ(s.f.gameplayLoads(), loads + 1);
    EXPECT_EQ(s.f.gm().currentLevelTxt->text, "Level 5");
}

TEST(LevelsHandler, ALevelButtonWorksThroughATap) {
    Scene s(2, 5);
    s.f.Seconds(1.1);
    OpenGrid(s);
    const int loads = s.f.gameplayLoads();
    ASSERT_TRUE(s.f.Press("LevelSelectBtnFunc", "3"));
    s.f.Frames(1);
    EXPECT_EQ(s.f.gameplayLoads(), loads + 1);
    EXPECT_EQ(StaticChecks::currentLevel, 3);
}

TEST(LevelsVariables, IsFoundInTheScene) {
    Scene s(2);
    EXPECT_EQ(LevelsVariables::_instance(), nullptr);  // this fixture's level has no kids
    engine::GameObject* o = engine::GameObject::Create("levelKids");
    auto* vars = o->AddComponent<LevelsVariables>();
    vars->allKids.push_back(engine::GameObject::Create("kid0"));
    vars->allKidsPosRefs.push_back(engine::GameObject::Create("spot0"));
    EXPECT_EQ(LevelsVariables::_instance(), vars);
    engine::Destroy(o);
    // The lookup is checked a frame after Destroy, so the test does not depend on the object
    // vanishing at once.
    s.f.Frames(1);
    EXPECT_EQ(LevelsVariables::_instance(), nullptr);
}
