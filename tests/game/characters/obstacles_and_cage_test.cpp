// Coloured obstacles flipping once per call, and the kids' cage.
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/characters/Cagedoor.h"
#include "game/characters/FatherSkinDresser.h"
#include "game/characters/ObstacleAnimController.h"
#include "game/content/prefabs/CagePrefab.h"
#include "game/content/prefabs/ObstaclePrefabs.h"
#include "game/look/FatherSkins.h"
#include "game/look/RigControllers.h"
#include "game/look/Rigs.h"
#include "game/core/StaticChecks.h"
#include "support/game/GameplayFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Animator;
using engine::GameObject;

// The calls the clock and the keys make, for the cases a test has to arrange by hand.
struct ObstacleCalls {
    // These are called between frames, so a test can stack two calls before an obstacle has had
    // the chance to act on the first.
    static void Red(ObstacleAnimController* o) { o->RedBtnFunc(); }
    static void Green(ObstacleAnimController* o) { o->GreenBtnFunc(); }
};

namespace {

// Runs obstacles, a cage or a father in a bare world with the input system as its one added
// system, so a test decides exactly how many frames pass. Build the objects first, then run at
// least one frame before reading what they do at their start.
class Bench {
public:
    Bench() {
        world_.AddSystem(&input_);
        testing_support::GameplayFixture::ResetGlobals();
        // The three calls are static and outlive a test. Setting them all to true gives the start
        // of an obstacle something to clear, which the first test below checks.
        ObstacleAnimController::callForRed = ObstacleAnimController::callForGreen = ObstacleAnimController::callForBlue = true;
    }
    ~Bench() {
        // input_ is declared after world_, so it is destroyed first. Without this the world would
        // still hold a system that no longer exists when its own destructor runs.
        world_.RemoveSystem(&input_);
        // Input is shared by the whole process, so keys left over here would otherwise reach the
        // next test.
        engine::Input::Reset();
    }
    // The colour is set after the component is added but before a frame has run, so the obstacle's
    // first update already sees it.
    ObstacleAnimController* Obstacle(ColorCode colour) {
        GameObject* o = GameObject::Create("obstacle");
        o->AddComponent<Animator>(game::rigs::Controllers::Obstacle());
        auto* c = o->AddComponent<ObstacleAnimController>();
        c->obstacleColorCode = colour;
        return c;
    }
    // At 60 frames a second, Frames(6) is a tenth of a second; Seconds steps at the same rate.
    void Frames(int n) { world_.Advance(n, 60.0); }
    void Seconds(double s) { world_.AdvanceSeconds(s, 60.0); }
    // As a template copy is made: the tree wakes once it is wired.
    template <class Fn>
    GameObject* Build(Fn&& fn) {
        world_.BeginBuild();
        GameObject* o = fn();
        world_.EndBuild();
        return o;
    }
    // Queues the presses before the releases, so several keys count as down together. The caller
    // must then run a frame for the obstacles to respond.
    void Keys(std::initializer_list<const char*> keys) {
        for (const char* k : keys) engine::Input::Push({.type = engine::InputEventType::KeyDown, .key = k});
        for (const char* k : keys) engine::Input::Push({.type = engine::InputEventType::KeyUp, .key = k});
    }

private:
    engine::World world_;
    engine::InputSystem input_;
};

// Counts the flips of an obstacle's "open" parameter frame by frame.
struct FlipCounter {
    // Must stay declared before last: members are initialised in declaration order, and last is
    // read through a.
    Animator* a;
    bool last;
    int flips = 0;
    explicit FlipCounter(ObstacleAnimController* o) : a(o->_animator.get()), last(a ? a->GetBool("open") : false) {}
    // Compares with the previous look, so two flips between looks would cancel out and go
    // uncounted. A test that counts over time therefore looks after each frame. Unlike the
    // constructor, it needs an animator to be there.
    void Look() {
        const bool now = a->GetBool("open");
        if (now != last) ++flips;
        last = now;
    }
};

}  // namespace

TEST(Obstacles, StartingClearsTheCallsAndRedIsCalledAtOnce) {
    Bench b;
    ObstacleAnimController* red = b.Obstacle(ColorCode::red);
    b.Frames(1);
    EXPECT_TRUE(ObstacleAnimController::callForRed);
    EXPECT_FALSE(ObstacleAnimController::callForGreen);
    EXPECT_FALSE(ObstacleAnimController::callForBlue);
    // Both parameters start false and are flipped separately: both end true.
    EXPECT_TRUE(red->_animator->GetBool("open"));
    EXPECT_TRUE(red->_animator->GetBool("close"));
    // False once the call has been acted on; the test of the replaced green call reads it the same
    // way.
    EXPECT_FALSE(red->onlyOnce);
}

TEST(Obstacles, RedFlipsOnceASecondAndOtherColoursNeverMoveByThemselves) {
    Bench b;
    ObstacleAnimController* red = b.Obstacle(ColorCode::red);
    ObstacleAnimController* green = b.Obstacle(ColorCode::green);
    ObstacleAnimController* blue = b.Obstacle(ColorCode::blue);
    b.Frames(1);
    // The counters are made after the first frame, so the flip at the start is already in r.last
    // and is not counted.
    FlipCounter r(red), g(green), bl(blue);
    EXPECT_TRUE(r.last);
    // Calls come just after 1, 2, 3 and 4 s.
    for (int i = 0; i < 270; ++i) {
        b.Frames(1);
        r.Look();
        g.Look();
        bl.Look();
    }
    // 270 frames are 4.5 s, which takes in the calls at 1, 2, 3 and 4 s and stops half a second
    // short of the fifth.
    EXPECT_EQ(r.flips, 4);
    EXPECT_EQ(g.flips, 0);
    EXPECT_EQ(bl.flips, 0);
    EXPECT_FALSE(green->_animator->GetBool("open"));
}

TEST(Obstacles, AKeyFlipsItsColourOnceAndTheNextAutomaticCallTakesItBackToRed) {
    Bench b;
    ObstacleAnimController* red = b.Obstacle(ColorCode::red);
    ObstacleAnimController* green = b.Obstacle(ColorCode::green);
    // Puts the key press between the red call at the start and the automatic one just after 1 s,
    // so neither blurs the count.
    b.Seconds(0.3);
    FlipCounter r(red), g(green);
    b.Keys({"g"});
    b.Frames(1);
    r.Look();
    g.Look();
    EXPECT_EQ(g.flips, 1);
    EXPECT_EQ(r.flips, 0);
    EXPECT_TRUE(ObstacleAnimController::callForGreen);
    // About 0.82 s have now passed, still short of the automatic red call.
    b.Seconds(0.5);
    g.Look();
    EXPECT_EQ(g.flips, 1) << "a call is handled once";
    // Brings the clock to about 1.2 s, past the automatic call that gives the turn back to red.
    b.Seconds(0.4);
    EXPECT_TRUE(ObstacleAnimController::callForRed);
    EXPECT_FALSE(ObstacleAnimController::callForGreen);
}

TEST(Obstacles, SeveralKeysInOneFrameEndWithTheLastCall) {
    Bench b;
    ObstacleAnimController* red = b.Obstacle(ColorCode::red);
    ObstacleAnimController* blue = b.Obstacle(ColorCode::blue);
    b.Seconds(0.3);
    FlipCounter r(red), bl(blue);
    b.Keys({"b", "r"});  // R is read before B whatever order they came in
    b.Frames(1);
    r.Look();
    bl.Look();
    EXPECT_EQ(bl.flips, 1);
    // Red's own key was pressed too, but the call for blue replaced it before the red obstacle
    // acted, so it must not move.
    EXPECT_EQ(r.flips, 0);
    EXPECT_TRUE(ObstacleAnimController::callForBlue);
}

TEST(Obstacles, ARedCallBeforeTheFrameReplacesAnUnhandledGreenCall) {
    Bench b;
    ObstacleAnimController* red = b.Obstacle(ColorCode::red);
    ObstacleAnimController* green = b.Obstacle(ColorCode::green);
    b.Seconds(0.3);
    FlipCounter g(green);
    // No frame runs between the two calls, so the green obstacle gets no update in which green is
    // the colour called.
    ObstacleCalls::Green(green);
    ObstacleCalls::Red(red);
    b.Frames(1);
    g.Look();
    EXPECT_EQ(g.flips, 0);
    EXPECT_FALSE(green->onlyOnce) << "the call was handled, as red";
}

TEST(Obstacles, TheGateTemplateFlipsItsLeaves) {
    Bench b;
    GameObject* gate = b.Build([] { return game::prefabs::BuildColourGate(nullptr, ColorCode::red); });
    auto* c = gate->GetComponent<ObstacleAnimController>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->obstacleColorCode, ColorCode::red);
    b.Frames(1);
    EXPECT_TRUE(c->_animator->GetBool("open"));
    // Its two leaves knock balls off.
    int volumes = 0;
    // Walks the whole tree under the gate, the gate included, with a stack instead of recursion,
    // and counts the objects by tag wherever they hang.
    for (engine::Transform* t : {gate->transform()}) {
        std::vector<engine::Transform*> stack{t};
        while (!stack.empty()) {
            engine::Transform* x = stack.back();
            stack.pop_back();
            if (x->gameObject()->CompareTag("obstacle")) ++volumes;
            for (engine::Transform* ch : x->children()) stack.push_back(ch);
        }
    }
    EXPECT_EQ(volumes, 2);
}

// ---------------------------------------------------------------------------------------
// The cage

TEST(Cage, TheDoorAndTheKidsAppearAfterFiveSecondsAndTheDoorOpensAtTheFinish) {
    Bench b;
    GameObject* cage = b.Build([] { return game::prefabs::BuildCage(nullptr, 3); });
    auto* door = cage->GetComponent<Cagedoor>();
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(door->childDoorObj);
    ASSERT_TRUE(door->allKidsParentObj);
    EXPECT_EQ(game::prefabs::CageKids(cage).size(), 3u);
    // Checked before a frame has run: the door and the kids must be hidden from the moment the
    // cage is built, not from its first update.
    EXPECT_FALSE(door->childDoorObj->activeSelf());
    EXPECT_FALSE(door->allKidsParentObj->activeSelf());
    // 4.9 s and then 0.2 s more step over the five-second mark, so both an early and a late
    // appearance would fail.
    b.Seconds(4.9);
    EXPECT_FALSE(door->childDoorObj->activeSelf());
    EXPECT_FALSE(door->allKidsParentObj->activeSelf());
    b.Seconds(0.2);
    EXPECT_TRUE(door->childDoorObj->activeSelf());
    EXPECT_TRUE(door->allKidsParentObj->activeSelf());

    EXPECT_FALSE(door->_animator->GetBool("open"));
    // There is no level here to finish, so the flag is set by hand; the door has to notice it
    // within one frame.
    StaticChecks::isLevelFinish = true;
    b.Frames(1);
    EXPECT_TRUE(door->_animator->GetBool("open"));
}

TEST(Cage, OnlyEnableDoorDoesAnything) {
    Bench b;
    GameObject* cage = b.Build([] { return game::prefabs::BuildCage(nullptr, 1); });
    auto* door = cage->GetComponent<Cagedoor>();
    b.Frames(1);
    door->StartCoroutine(door->DelayFunc("opendoor"));
    b.Seconds(6.0);
    EXPECT_TRUE(door->childDoorObj->activeSelf()) << "the cage's own sequence";
    // After the first run the door is showing anyway, which says nothing about "opendoor". Hiding
    // it by hand once the cage's own sequence is over and running the coroutine again settles it:
    // a door that is still hidden 6 s later was not touched.
    door->childDoorObj->SetActive(false);
    door->StartCoroutine(door->DelayFunc("opendoor"));
    b.Seconds(6.0);
    EXPECT_FALSE(door->childDoorObj->activeSelf());
}

TEST(Cage, AskingForTooManyKidsGivesFour) {
    Bench b;
    GameObject* cage = b.Build([] { return game::prefabs::BuildCage(nullptr, 9); });
    // The count is capped, not refused: 9 gives 4, while the 3 asked for in the first cage test
    // gives 3.
    EXPECT_EQ(game::prefabs::CageKids(cage).size(), 4u);
}

// ---------------------------------------------------------------------------------------
// The father's skin

TEST(FatherSkin, TheSelectedSkinShowsOnHimAndChangesWithTheSelection) {
    Bench b;
    StaticChecks::currentSelectedSkin = 4;
    GameObject* father = game::rigs::BuildFather(nullptr, game::rigs::PlayerMaterial());
    father->AddComponent<FatherSkinDresser>();
    b.Frames(1);
    EXPECT_EQ(game::rigs::FatherSkinOf(father), 4);
    // Changed while he is already dressed, so a dresser that read the selection just once, at its
    // start, would fail here.
    StaticChecks::currentSelectedSkin = 11;
    b.Frames(1);
    EXPECT_EQ(game::rigs::FatherSkinOf(father), 11);
}
