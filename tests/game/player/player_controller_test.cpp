// The father's controller: taps, the chase, the marker and the path line, every contact of his
// trigger volume, and the death and bullet-hit sequences.
#include "engine/animation/Animator.h"
#include "engine/audio/Sfx.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "game/characters/HumanAnimController.h"
#include "game/characters/KidAnimController.h"
#include "game/characters/SmallEnemyController.h"
#include "game/content/prefabs/KidPrefab.h"
#include "game/content/prefabs/Prefabs.h"
#include "game/look/RigControllers.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"
#include "game/progress/LevelsVariables.h"
#include "game/progress/StackController.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using testing_support::PlayFixture;
using testing_support::PlayOptions;

namespace {

// Tests call TakeSounds once before the act to drop earlier clips, so a count covers only what was
// played since then.
int Count(const std::vector<std::string>& clips, const std::string& name) {
    return int(std::count(clips.begin(), clips.end(), name));
}

// Destruction is deferred, so an object can still be listed after Destroy. Those pending are
// skipped, and the count holds only objects that are staying.
int CountNamed(const std::string& name) {
    int n = 0;
    for (GameObject* o : engine::World::Current().objects()) {
        if (!o->isDestroyPending() && o->name == name) ++n;
    }
    return n;
}

// The tolerance applies to each axis on its own. The default suits values that are set directly;
// callers widen it where a position comes from a tap's ray or from a walking father.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A guard as a level lays one out: the root, the live guard (child 0) tagged "Enemy" with its
// range (a trigger sphere tagged "enemyrange") and the rag-doll (child 1, off).
struct Guard {
    // The world owns these objects and the struct only points at them, so none of the pointers may
    // be used once the root is destroyed and a frame has passed. The range stays null unless a
    // radius was asked for.
    GameObject* root = nullptr;
    GameObject* live = nullptr;
    GameObject* range = nullptr;
    GameObject* ragdoll = nullptr;
    SmallEnemyController* controller = nullptr;
};

// The parts sit at the root's origin, so moving the root carries the live guard and its range
// along. With the default radius of 0 there is no range, and the guard can be touched or tapped
// but never aims at the father through one.
Guard MakeGuard(PlayFixture& p, Vec3 at, float rangeRadius = 0.0f) {
    Guard g;
    g.root = GameObject::Create("Guard", p.gm().allLevelGraphicParent->transform());
    g.root->transform()->SetPosition(at);
    g.live = GameObject::Create("live", g.root->transform());
    g.live->tag = "Enemy";
    auto* box = g.live->AddComponent<engine::BoxCollider>();
    // Centre 1 and height 2 make the box reach from the floor to 2 m, which is why the chase tests
    // aim their taps at height 2.
    box->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    box->SetSize(Vec3(0.8f, 2.0f, 0.8f));
    g.live->AddComponent<engine::Animator>(game::rigs::Controllers::Guard());
    g.controller = g.live->AddComponent<SmallEnemyController>();
    if (rangeRadius > 0.0f) {
        g.range = GameObject::Create("range", g.live->transform());
        g.range->tag = "enemyrange";
        // The range lies on the layer that taps pass through, so a tap inside the sphere reaches
        // the guard or the ground and not the range.
        g.range->layer = game::prefabs::kIgnoreRaycastLayer;
        auto* s = g.range->AddComponent<engine::SphereCollider>();
        s->SetRadius(rangeRadius);
        s->SetIsTrigger(true);
    }
    // It is created after the live guard so that it becomes child 1; swapping the two would swap
    // their roles.
    g.ragdoll = GameObject::Create("ragdoll", g.root->transform());
    g.ragdoll->SetActive(false);
    return g;
}

// The field is named a prefab but holds the one marker object itself, so the same pointer serves
// before the tap, while the marker is shown and after it is hidden again.
GameObject* Marker(PlayFixture& p) { return p.player().clickMarkerPrefab.get(); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Taps

TEST(PlayerTaps, ATapAtAnyHeightWalksToThatSpotAtGroundHeightAndTheMarkerHidesOnArrival) {
    struct Case {
        const char* what;
        Vec3 tap;       // where the tap aims
        Vec3 expected;  // the destination it gives
    };
    // A destination keeps the tap's x and z and gets the fixed height 0.05. The tap on the block
    // at (-5, 2, 6) therefore gives (-5, 0.05, 6), a spot inside the block at floor level.
    const Case cases[] = {
        {"the ground", Vec3(3.0f, 0.0f, 8.0f), Vec3(3.0f, 0.05f, 8.0f)},
        {"the top of a block 2 m high", Vec3(-5.0f, 2.0f, 6.0f), Vec3(-5.0f, 0.05f, 6.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayFixture p;
        GameObject* block = GameObject::Create("block", p.gm().allLevelGraphicParent->transform());
        // A 2 m cube centred at height 1 has its top at 2, where the second case taps. It is only
        // a collider: the ray hits it, but it adds no obstacle to the navigation, so the father
        // can reach the spot below.
        block->transform()->SetPosition(Vec3(-5.0f, 1.0f, 6.0f));
        block->AddComponent<engine::BoxCollider>()->SetSize(Vec3(2.0f));

        p.TapAt(c.tap);
        p.Frames(1);
        GameObject* marker = Marker(p);
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->activeSelf());
        // While shown, the marker hangs under the level so that it stays on its spot as he walks;
        // under the father it would move along with him. On arrival it goes back to him.
        EXPECT_EQ(marker->transform()->parent(), p.gm().allLevelGraphicParent->transform());
        ExpectNear(marker->transform()->position(), c.expected, 0.02f);
        EXPECT_TRUE(HumanAnimController::walk);

        // The longer of the two walks, to (3, 8), is about 8.5 m, and three seconds have to cover
        // it.
        p.Seconds(3.0);
        const Vec3 at = p.FatherPosition();
        EXPECT_NEAR(at.x, c.expected.x, 0.4f);
        EXPECT_NEAR(at.z, c.expected.z, 0.4f);
        EXPECT_FALSE(marker->activeSelf());
        EXPECT_EQ(marker->transform()->parent(), p.father()->transform());
        EXPECT_FALSE(HumanAnimController::walk);
    }
}

TEST(PlayerTaps, ATapIsIgnoredWithoutControlOrWithoutAPlatform) {
    struct Case {
        const char* what;
        bool control;
        bool platform;
    };
    // Each case takes away one condition and keeps the other, so either one alone must be enough
    // to block the tap.
    for (const Case& c : {Case{"control off", false, true}, Case{"no platform flag", true, false}}) {
        SCOPED_TRACE(c.what);
        PlayFixture p({.manualControl = c.control});
        // All three flags are cleared, and only after the fixture is built, so its setup cannot
        // switch one on again.
        if (!c.platform) StaticChecks::platformEditor = StaticChecks::platformIOS = StaticChecks::platformAndroid = false;
        p.TapAt(Vec3(4.0f, 0.0f, 6.0f));
        // Three frames leave room for a late reaction, such as the one-frame delay that a chase
        // has.
        p.Frames(3);
        EXPECT_FALSE(Marker(p)->activeSelf());
        EXPECT_FALSE(HumanAnimController::walk);
        EXPECT_NEAR(p.FatherPosition().z, 0.0f, 1e-3f);
    }
}

TEST(PlayerTaps, ATapWhoseRayHitsNothingDoesNothing) {
    PlayFixture p;
    // Looking at the empty sky.
    p.gm().mainCameraRef->transform()->SetRotation(engine::FromEuler(-60.0f, 0.0f, 0.0f));
    // The tap is given as a screen point because there is no world point to aim at in the sky.
    p.TapScreen(engine::Vec2(360.0f, 640.0f));
    p.Frames(3);
    EXPECT_FALSE(Marker(p)->activeSelf());
    EXPECT_FALSE(HumanAnimController::walk);
    // The path is checked as well as the marker, so a destination set without showing the marker
    // would still be caught.
    EXPECT_FALSE(p.player().agent()->hasPath());
}

TEST(PlayerTaps, BeforeTheFirstTapTheFatherStandsWhereHeWantsToBe) {
    // The level flow sets the walk flag when control is handed over; with nowhere to go he stops.
    PlayFixture p({.fatherAt = Vec3(2.0f, 0.0f, 5.0f)});
    // The flag is static and set by hand here. He stands at (2, 0, 5) rather than at the origin,
    // so a destination that simply started as zero would send him walking and fail the test.
    HumanAnimController::walk = true;
    p.Frames(1);
    EXPECT_FALSE(HumanAnimController::walk);
}

// A chase starts in two steps: the frame of the tap only stores the target, and the next frame
// begins the walk. The frames are run one at a time because two at once would hide the difference.
TEST(PlayerChase, ATapOnAGuardChasesItFromTheNextFrameAndDropsItWhenItIsGone) {
    PlayFixture p;
    Guard g = MakeGuard(p, Vec3(6.0f, 0.0f, 14.0f));
    p.Frames(1);

    p.TapAt(Vec3(6.0f, 2.0f, 14.0f));
    p.Frames(1);
    EXPECT_TRUE(p.player().isAutoTargetSelected);
    // The target is the live guard's transform, which is what the tap hits. Moving the root
    // further down still moves it, since it is a child.
    EXPECT_EQ(p.player().autoTarget.get(), g.live->transform());
    EXPECT_FALSE(Marker(p)->activeSelf()) << "the tap itself does not move him";
    EXPECT_FALSE(HumanAnimController::walk);

    p.Frames(1);
    EXPECT_TRUE(Marker(p)->activeSelf());
    ExpectNear(Marker(p)->transform()->position(), Vec3(6.0f, 0.05f, 14.0f), 0.01f);
    EXPECT_TRUE(HumanAnimController::walk);

    // He heads for where the guard is now, every frame.
    g.root->transform()->SetPosition(Vec3(-4.0f, 0.0f, 16.0f));
    p.Frames(1);
    ExpectNear(Marker(p)->transform()->position(), Vec3(-4.0f, 0.05f, 16.0f), 0.01f);

    // The objects go only at the end of a frame, so the first frame may still find the target. The
    // second must see that it is gone and drop the chase.
    engine::Destroy(g.root);
    p.Frames(2);
    EXPECT_FALSE(p.player().isAutoTargetSelected);
}

TEST(PlayerChase, ANewTapEndsTheChase) {
    PlayFixture p;
    MakeGuard(p, Vec3(6.0f, 0.0f, 14.0f));
    p.Frames(1);
    p.TapAt(Vec3(6.0f, 2.0f, 14.0f));
    p.Frames(3);
    // Without this the last checks could pass with no chase ever begun.
    ASSERT_TRUE(p.player().isAutoTargetSelected);
    // This point is bare ground far from the guard, so the tap gives a plain destination and not a
    // new target.
    p.TapAt(Vec3(-6.0f, 0.0f, 3.0f));
    p.Frames(1);
    EXPECT_FALSE(p.player().isAutoTargetSelected);
    ExpectNear(Marker(p)->transform()->position(), Vec3(-6.0f, 0.05f, 3.0f), 0.02f);
}

// ---------------------------------------------------------------------------------------
// The path line

TEST(PlayerPath, TheLineRunsFromTheFatherAlongThePathCornersAtGroundLevel) {
    PlayFixture p;
    // A wall across the way, so the path has corners.
    GameObject* wall = GameObject::Create("wall", p.gm().allLevelGraphicParent->transform());
    // The wall is 24 m wide around x = -4, so it covers x from -16 to 8 and z from 5.5 to 6.5. It
    // blocks the straight way from the origin to z = 14, and the shorter way round is past x = 8.
    // It has no collider, so the tap is not stopped by it.
    wall->AddComponent<engine::NavMeshSource>(engine::NavMeshSourceKind::Obstacle, Vec3(-4.0f, 1.0f, 6.0f),
                                              Vec3(24.0f, 2.0f, 1.0f));
    // The wall counts for paths only once the navigation has been baked again, so this must come
    // before the tap.
    p.Bake();
    p.TapAt(Vec3(0.0f, 0.0f, 14.0f));
    p.Frames(3);
    engine::LineRenderer* line = p.player().line();
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->startWidth, 0.3f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.3f);
    const std::vector<Vec3>& corners = p.player().agent()->corners();
    // A path with a bend has at least a start, a turn and an end. A straight path would have two
    // corners and would leave the loop below with little to prove.
    ASSERT_GE(corners.size(), 3u);
    ASSERT_EQ(line->positionCount(), int(corners.size()));
    ExpectNear(line->GetPosition(0), p.FatherPosition(), 0.05f);
    // Point 0 is the father's own position and was compared above. From 1 on the points copy the
    // path's corners, with the height flattened to 0.
    for (int i = 1; i < line->positionCount(); ++i) {
        EXPECT_FLOAT_EQ(line->GetPosition(i).y, 0.0f);
        EXPECT_FLOAT_EQ(line->GetPosition(i).x, corners[size_t(i)].x);
        EXPECT_FLOAT_EQ(line->GetPosition(i).z, corners[size_t(i)].z);
    }
    // Arriving leaves the last line drawn.
    p.Seconds(6.0);
    EXPECT_FALSE(HumanAnimController::walk);
    EXPECT_GT(line->positionCount(), 0);
}

TEST(PlayerPath, TheLineStartsEmpty) {
    PlayFixture p;
    // With no points there is no line to draw until the first tap gives him a path.
    EXPECT_EQ(p.player().line()->positionCount(), 0);
}

// ---------------------------------------------------------------------------------------
// Contacts

TEST(PlayerContacts, GatesLeaveTheLastMultiplierAndOtherNamesChangeNothing) {
    PlayFixture p;
    GameplayManager& gm = p.gm();
    EXPECT_EQ(gm.rewardReachedByNumberX, 0);
    // Each gate appears right on the father, gets three frames to be touched, and is removed
    // before the next one, so contacts do not overlap. The tag is "Untagged" because the name
    // alone must do the work.
    auto pass = [&](const std::string& name) {
        GameObject* gate = p.Trigger(name, "Untagged", Vec3(0.0f, 1.0f, 0.0f));
        p.Frames(3);
        engine::Destroy(gate);
        p.Frames(1);
    };
    pass("3x");
    EXPECT_EQ(gm.rewardReachedByNumberX, 3);
    pass("7x");
    EXPECT_EQ(gm.rewardReachedByNumberX, 7);
    // Each name breaks the pattern in its own way: out of range, no digits, a capital X, a leading
    // zero, text after the x, or no x at all. The value must stay 7; a rejected name reads as 0,
    // and that 0 must not be stored over the last gate.
    for (const char* other : {"26x", "1x", "x", "3X", "03x", "7x2", "25", "0x"}) {
        SCOPED_TRACE(other);
        pass(other);
        EXPECT_EQ(gm.rewardReachedByNumberX, 7);
    }
    pass("25x");
    EXPECT_EQ(gm.rewardReachedByNumberX, 25);
    // Going from 25 down to 2 shows that the latest gate counts and not the highest one.
    pass("2x");
    EXPECT_EQ(gm.rewardReachedByNumberX, 2);
}

TEST(PlayerContacts, GateNamesReadAsTheirMultiplier) {
    // The reader is a static function, so no fixture is needed. It accepts 2 to 25, for example
    // "12x" gives 12, and 0 can mean "not a gate" because no valid gate has that value.
    for (int n = 2; n <= 25; ++n) EXPECT_EQ(PlayerController::MultiplierOfGateName(std::to_string(n) + "x"), n);
    // A plain number parser would skip the blank in " 3x", accept the minus sign and stop quietly
    // at the first x of "3xx", so the name has to be matched as a whole.
    for (const char* bad : {"", "x", "1x", "26x", "-3x", "3X", " 3x", "3x ", "3xx", "100x"}) {
        EXPECT_EQ(PlayerController::MultiplierOfGateName(bad), 0) << bad;
    }
}

TEST(PlayerContacts, TheRewardAreaStartShowsTheSpeedLinesAndGoes) {
    PlayFixture p;
    ASSERT_FALSE(p.gm().speedMovingLinesEfx->activeSelf());
    // The contact destroys this object, so it is held through a Ref, which turns false when its
    // object is gone. A raw pointer could not be tested afterwards.
    engine::Ref<GameObject> start(p.Trigger("levelEnd", "levelend", Vec3(0.0f, 1.0f, 0.0f)));
    p.Frames(3);
    EXPECT_TRUE(p.gm().speedMovingLinesEfx->activeSelf());
    EXPECT_FALSE(start);
}

TEST(PlayerContacts, ConfettiFiresOnceAndSwitchesItsTriggerOff) {
    PlayFixture p;
    GameObject* confetti = p.Trigger("confetti", "showconfetti", Vec3(0.0f, 1.0f, 0.0f));
    p.Frames(3);
    // One contact makes two fountains of this name. Another firing would add to them, which is why
    // the number must still be 2 after he has left and come back.
    EXPECT_EQ(CountNamed("confettiFountain0"), 2);
    // Only the collider is switched off and the object stays, unlike the start of the reward area,
    // which is destroyed.
    EXPECT_FALSE(confetti->GetComponent<engine::BoxCollider>()->enabled());
    // Walking through it again fires nothing.
    p.PlaceFather(Vec3(0.0f, 0.0f, 8.0f));
    p.Frames(3);
    p.PlaceFather(Vec3(0.0f, 0.0f, 0.0f));
    p.Frames(3);
    EXPECT_EQ(CountNamed("confettiFountain0"), 2);
}

TEST(PlayerContacts, TheFinishRunsOnceSendsEveryKidToItsPlaceAndStartsTheReward) {
    PlayFixture p;
    engine::Transform* level = p.gm().allLevelGraphicParent->transform();
    GameObject* record = GameObject::Create("levelRecord", level);
    auto* vars = record->AddComponent<LevelsVariables>();
    const Vec3 places[2] = {Vec3(-2.0f, 0.0f, 6.0f), Vec3(2.0f, 0.0f, 6.0f)};
    std::vector<KidAnimController*> kids;
    for (int i = 0; i < 2; ++i) {
        GameObject* kid = game::prefabs::BuildKid(level, i);
        // Kid 0 stands at x = -1 and kid 1 at x = 1, both at z = 12, well away from their places
        // at z = 6, so a destination near a place cannot be mistaken for a kid's own position.
        kid->transform()->SetPosition(Vec3(float(i) * 2.0f - 1.0f, 0.0f, 12.0f));
        GameObject* place = GameObject::Create("place" + std::to_string(i), level);
        place->transform()->SetPosition(places[i]);
        // The two lists are paired by index: kid i goes to place i, so both must be filled in the
        // same order.
        vars->allKids.emplace_back(kid);
        vars->allKidsPosRefs.emplace_back(place);
        kids.push_back(kid->GetComponent<KidAnimController>());
    }
    p.Frames(2);
    p.f.TakeSounds();
    // Both flags are raised first so that the finish has something to clear; if they were already
    // off, the checks below would prove nothing.
    HumanAnimController::walk = HumanAnimController::jump = true;

    p.Trigger("Finish", "Finish", Vec3(0.0f, 1.0f, 0.0f));
    p.Frames(3);
    EXPECT_TRUE(StaticChecks::isLevelFinish);
    EXPECT_FALSE(StaticChecks::canManualControl);
    EXPECT_TRUE(HumanAnimController::dance);
    EXPECT_FALSE(HumanAnimController::walk);
    EXPECT_FALSE(HumanAnimController::jump);
    EXPECT_FALSE(HumanAnimController::die);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(kids[size_t(i)]->walk);
        // After three frames the kids have barely set off, so the agent's destination is compared
        // and not where they stand.
        const Vec3 d = kids[size_t(i)]->agent()->destination();
        EXPECT_NEAR(d.x, places[i].x, 0.05f);
        EXPECT_NEAR(d.z, places[i].z, 0.05f);
    }
    std::vector<std::string> sounds = p.f.TakeSounds();
    EXPECT_EQ(Count(sounds, "LevelComplete"), 1);
    EXPECT_EQ(Count(sounds, "happyKids"), 1);

    // A second finish line does nothing.
    p.Trigger("Finish2", "Finish", Vec3(0.0f, 1.0f, 0.0f));
    p.Frames(3);
    EXPECT_EQ(Count(p.f.TakeSounds(), "LevelComplete"), 0);
}

TEST(PlayerContacts, AKidWithoutAPlaceIsSkippedWithALogLine) {
    PlayFixture p;
    engine::Transform* level = p.gm().allLevelGraphicParent->transform();
    auto* vars = GameObject::Create("levelRecord", level)->AddComponent<LevelsVariables>();
    GameObject* kid = game::prefabs::BuildKid(level, 0);
    // The kid is listed but allKidsPosRefs stays empty, so index 0 has no partner. The finish must
    // still go through, leaving this kid standing and logging the reason.
    vars->allKids.emplace_back(kid);
    p.Frames(1);
    p.Trigger("Finish", "Finish", Vec3(0.0f, 1.0f, 0.0f));
    p.Frames(3);
    EXPECT_TRUE(StaticChecks::isLevelFinish);
    EXPECT_FALSE(kid->GetComponent<KidAnimController>()->walk);
    EXPECT_TRUE(engine::Debug::Contains("has no place at the finish"));
}

// Destruction is deferred, so further contacts can still meet the coin after the first one has
// taken it. The coin, the total and the sound must all agree on one pickup.
TEST(PlayerContacts, ACoinTouchedByTheFatherHisModelAndHisBallsAtOnceCountsOnce) {
    PlayFixture p;
    p.f.TakeSounds();
    // Tall enough to reach his trigger, his model on top of the stack and every ball.
    engine::Ref<GameObject> coin(p.Trigger("coin", "coin", Vec3(0.0f, 2.5f, 0.0f), Vec3(1.0f, 5.0f, 1.0f)));
    p.Frames(3);
    EXPECT_FALSE(coin);
    EXPECT_EQ(p.gm().collectedCoins, 1);
    EXPECT_EQ(Count(p.f.TakeSounds(), "coin_collect_normal"), 1);
}

TEST(PlayerContacts, TwoCoinsInOneFrameAreTwoPickupsAtTheQuietVolume) {
    PlayFixture p;
    // The numbered play log is used here because it records the volume, while TakeSounds gives
    // only clip names. The mark leaves out anything played earlier.
    const uint64_t mark = engine::Sfx::LastPlayNumber();
    // The boxes are 0.5 wide and centred at 0.3 and -0.3, so they leave a gap of 0.1 between them
    // and both lie within his reach at once.
    p.Trigger("coin", "coin", Vec3(0.3f, 0.8f, 0.0f), Vec3(0.5f));
    p.Trigger("coin", "coin", Vec3(-0.3f, 0.8f, 0.0f), Vec3(0.5f));
    p.Frames(3);
    EXPECT_EQ(p.gm().collectedCoins, 2);
    int plays = 0;
    for (const engine::SfxPlay& s : engine::Sfx::PlaysSince(mark)) {
        if (s.clip != "coin_collect_normal") continue;
        ++plays;
        EXPECT_FLOAT_EQ(s.volume, 0.3f);
    }
    EXPECT_EQ(plays, 2);
}

TEST(PlayerContacts, ALooseBallGoesOnTheStackWithStars) {
    PlayFixture p({.startBalls = 2});
    // The starting count is pinned first, so the 3 below means that exactly one ball was added.
    ASSERT_EQ(p.stack().ballCount(), 2);
    engine::Ref<GameObject> ball(p.Trigger("ball", "ball", Vec3(0.0f, 0.5f, 0.0f)));
    p.Frames(3);
    EXPECT_FALSE(ball);
    EXPECT_EQ(p.stack().ballCount(), 3);
    EXPECT_EQ(CountNamed("ringCollectStartsEfx"), 1);
}

TEST(PlayerContacts, TouchingAnActiveGuardWhileWalkingKicksItOnce) {
    PlayFixture p;
    Guard g = MakeGuard(p, Vec3(0.0f, 0.0f, 2.5f));
    p.Frames(1);
    p.f.TakeSounds();
    // The tap aims at the ground behind the guard and not at the guard itself, which would start a
    // chase. He simply walks into it on his way.
    p.TapAt(Vec3(0.0f, 0.0f, 6.0f));
    // Into the guard and a little past it.
    for (int i = 0; i < 40 && !HumanAnimController::kick; ++i) p.Frames(1);
    EXPECT_TRUE(HumanAnimController::kick);
    // The guard stops being active together with the kick, well before it disappears, so staying
    // in contact cannot kick it again.
    EXPECT_FALSE(g.controller->isActive);
    std::vector<std::string> sounds = p.f.TakeSounds();
    EXPECT_EQ(Count(sounds, "humanKick"), 1);

    // The swap from the live guard to the rag-doll and the reward of 50 come with a delay, within
    // 0.55 s of the kick.
    p.Seconds(0.55);
    EXPECT_FALSE(g.live->activeSelf());
    EXPECT_TRUE(g.ragdoll->activeSelf());
    EXPECT_EQ(p.gm().collectedItemAsCoin, 50);
    p.Seconds(0.5);
    EXPECT_FALSE(HumanAnimController::kick);
    // These are the sounds since the kick itself, so they hold the later blow but must hold no
    // second kick.
    sounds = p.f.TakeSounds();
    EXPECT_EQ(Count(sounds, "humanKick"), 0) << "a kicked guard is kicked once";
    EXPECT_EQ(Count(sounds, "humanHit"), 1);
}

TEST(PlayerContacts, TouchingAGuardWhileStandingStillKicksNothing) {
    PlayFixture p;
    // The guard stands on the father's own spot, so they touch from the start. The only thing
    // missing for a kick is that he is not walking.
    Guard g = MakeGuard(p, Vec3(0.0f, 0.0f, 0.0f));
    p.Frames(5);
    EXPECT_FALSE(HumanAnimController::kick);
    EXPECT_TRUE(g.controller->isActive);
    EXPECT_TRUE(g.live->activeSelf());
}

TEST(PlayerContacts, AFiringRangeHitsAboutEveryTenthOfASecondWhileControlIsOn) {
    PlayFixture p;
    // The guard is 2 m away and its range reaches 3 m, so the father is inside without moving.
    Guard g = MakeGuard(p, Vec3(0.0f, 0.0f, 2.0f), 3.0f);
    p.f.TakeSounds();
    p.Seconds(1.0);
    auto* anim = g.live->GetComponent<engine::Animator>();
    EXPECT_TRUE(anim->GetBool("aim"));
    // Each hit is heard, and takes a step of the life bar (0.025).
    const int hits = Count(p.f.TakeSounds(), "BulletFire");
    // One hit per tenth of a second makes about ten in a second. The margin of two either way
    // takes up the rounding to whole frames.
    EXPECT_GE(hits, 8);
    EXPECT_LE(hits, 12);
    // Ten hits, for example, take 0.25 off a full bar and leave 0.75. One step of difference is
    // allowed between the sounds counted and the bar.
    const float lost = 1.0f - p.gm().playerLifeStatusBarFillImage->fillAmount();
    EXPECT_NEAR(lost, hits * 0.025f, 0.025f + 1e-4f);

    // Leaving the range: the slip sound, and the guard walks on.
    g.root->transform()->SetPosition(Vec3(0.0f, 0.0f, 30.0f));
    p.Frames(3);
    EXPECT_FALSE(anim->GetBool("aim"));
    EXPECT_EQ(Count(p.f.TakeSounds(), "funnySlip"), 1);
}

TEST(PlayerContacts, WithControlOffARangeAimsButNeverHitsAndLeavingIsSilent) {
    PlayFixture p({.manualControl = false});
    // The guard and its range are set up as in the test above, so control is the only difference:
    // aiming follows the contact alone, while the hits, the life lost and the slip sound also need
    // control.
    Guard g = MakeGuard(p, Vec3(0.0f, 0.0f, 2.0f), 3.0f);
    p.f.TakeSounds();
    p.Seconds(1.0);
    auto* anim = g.live->GetComponent<engine::Animator>();
    EXPECT_TRUE(anim->GetBool("aim"));
    EXPECT_EQ(Count(p.f.TakeSounds(), "BulletFire"), 0);
    EXPECT_FLOAT_EQ(p.gm().playerLifeStatusBarFillImage->fillAmount(), 1.0f);
    g.root->transform()->SetPosition(Vec3(0.0f, 0.0f, 30.0f));
    p.Frames(3);
    EXPECT_FALSE(anim->GetBool("aim"));
    EXPECT_EQ(Count(p.f.TakeSounds(), "funnySlip"), 0);
}

// ---------------------------------------------------------------------------------------
// Death, bullet hits and the level flow's calls

TEST(PlayerSequences, GameOverCallKillsTheFatherThenCallsTheGameOverAndClearsDie) {
    PlayFixture p;
    p.f.TakeSounds();
    HumanAnimController::walk = HumanAnimController::jump = true;
    // A coroutine runs up to its first wait inside StartCoroutine, so the checks that follow hold
    // before any frame has passed.
    p.player().StartCoroutine(p.player().DelayFunc("gameovercall"));
    EXPECT_FALSE(StaticChecks::canManualControl);
    EXPECT_TRUE(HumanAnimController::die);
    EXPECT_FALSE(HumanAnimController::walk);
    EXPECT_FALSE(HumanAnimController::jump);
    // The model's body starts frozen on all axes, so without lifting the position freeze he could
    // not drop from his stack.
    auto* body = p.model().GetComponent<engine::Rigidbody>();
    // Physics has his fall; the die clip turns him, so the body keeps its turn.
    EXPECT_FALSE(engine::HasAny(body->constraints(), engine::RigidbodyConstraints::FreezePosition));
    EXPECT_EQ(Count(p.f.TakeSounds(), "humanHit"), 1);
    EXPECT_TRUE(StaticChecks::canCheckForGameOver);

    p.Seconds(1.25);
    // The two checks bracket the moment of the game over: still open at 1.25 s, done by 1.35 s.
    // The die flag outlives it and is cleared later, by 3.4 s after the start.
    EXPECT_TRUE(StaticChecks::canCheckForGameOver);
    p.Seconds(0.1);
    EXPECT_FALSE(StaticChecks::canCheckForGameOver);
    EXPECT_TRUE(p.gm().levelPassFailMenuParent->activeSelf());
    EXPECT_TRUE(HumanAnimController::die);
    p.Seconds(2.05);
    EXPECT_FALSE(HumanAnimController::die);
}

TEST(PlayerSequences, GameOverCallDoesNothingOnceTheGameOverIsUnderWay) {
    PlayFixture p;
    // A false flag means that a game over is already being handled. The sequence has to read it
    // before it changes anything, which is why control is still on afterwards.
    StaticChecks::canCheckForGameOver = false;
    p.f.TakeSounds();
    p.player().StartCoroutine(p.player().DelayFunc("gameovercall"));
    p.Frames(2);
    EXPECT_FALSE(HumanAnimController::die);
    EXPECT_TRUE(StaticChecks::canManualControl);
    EXPECT_EQ(Count(p.f.TakeSounds(), "humanHit"), 0);
}

TEST(PlayerSequences, OverlappingBulletHitsAreRefused) {
    PlayFixture p;
    p.f.TakeSounds();
    const float fill = p.gm().playerLifeStatusBarFillImage->fillAmount();
    p.player().StartCoroutine(p.player().DelayFunc("getbullethit"));
    // The first call has already set isEnemyShooting by the time it returns, so the second one is
    // refused. From a full bar the fill goes to 0.975 and not to 0.95.
    p.player().StartCoroutine(p.player().DelayFunc("getbullethit"));
    EXPECT_TRUE(p.player().isEnemyShooting);
    EXPECT_NEAR(p.gm().playerLifeStatusBarFillImage->fillAmount(), fill - 0.025f, 1e-4f);
    // The flag is released after about a tenth of a second, and the next hit then takes its own
    // step, two in all.
    p.Seconds(0.12);
    EXPECT_FALSE(p.player().isEnemyShooting);
    p.player().StartCoroutine(p.player().DelayFunc("getbullethit"));
    EXPECT_NEAR(p.gm().playerLifeStatusBarFillImage->fillAmount(), fill - 0.05f, 1e-4f);
}

TEST(PlayerSequences, TheHitLandsWithinAMetreAboveAndAheadOfTheFather) {
    PlayFixture p({.fatherAt = Vec3(2.0f, 0.0f, 3.0f)});
    p.player().StartCoroutine(p.player().DelayFunc("getbullethit"));
    // The effect is looked up with no frame run, so it has to be made before the sequence's first
    // wait.
    GameObject* blood = p.f.Find("bloodHitEfx");
    ASSERT_NE(blood, nullptr);
    const Vec3 at = blood->transform()->position();
    const Vec3 father = p.FatherPosition();
    // Each axis is offset by 0 to 1, so with the father at (2, 0, 3) the hit lies within x 2 to 3,
    // y 0 to 1 and z 3 to 4. Placing him away from the origin shows that the offset is added to
    // his position.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(at[axis], father[axis] - 1e-4f);
        EXPECT_LE(at[axis], father[axis] + 1.0f + 1e-4f);
    }
}

TEST(PlayerSequences, TheLevelFlowsCallsTurnControlOff) {
    PlayFixture p;
    p.player().GameOverAtPlayerSideFunc();
    EXPECT_FALSE(StaticChecks::canManualControl);

    // The first call switched control off, so it is turned on again; otherwise the next check
    // would pass whatever the second call did.
    StaticChecks::canManualControl = true;
    p.f.TakeSounds();
    // The multiplier is handed in directly, with no gate passed, and must be stored as given.
    p.player().LevelFinishCallFunc(9);
    EXPECT_FALSE(StaticChecks::canManualControl);
    EXPECT_EQ(p.gm().rewardReachedByNumberX, 9);
    EXPECT_EQ(Count(p.f.TakeSounds(), "LevelComplete"), 1);
}

// A bullet, a guard or the wall ends the attempt straight through the level flow: the father
// still stops where he is and plays his death, once.
TEST(PlayerSequences, TheGameOverFromTheLevelFlowStopsTheFatherAndPlaysHisDeathOnce) {
    PlayFixture p;
    // The target is far enough that he is still on his way after half a second, which the ASSERT
    // confirms before the game over is called.
    p.TapAt(Vec3(0.0f, 0.0f, 20.0f));
    p.Seconds(0.5);
    ASSERT_TRUE(HumanAnimController::walk);
    p.f.TakeSounds();
    p.gm().GameoverCallFunc();
    EXPECT_TRUE(p.player().isDying());
    EXPECT_TRUE(HumanAnimController::die);
    EXPECT_FALSE(HumanAnimController::walk);
    // The path has to be dropped as well as the walk flag, or the agent would go on carrying his
    // root towards the tap.
    EXPECT_FALSE(p.player().agent()->hasPath());
    const Vec3 at = p.FatherPosition();
    p.Seconds(1.0);
    // Height is left out of the distance because he drops from his stack as he dies; only sliding
    // along the floor counts.
    EXPECT_LT(engine::Distance(Vec3(p.FatherPosition().x, 0, p.FatherPosition().z), Vec3(at.x, 0, at.z)), 0.5f);
    p.player().GameOverAtPlayerSideFunc();  // a second call: already dying
    // The sounds were last emptied before the game over, so this one count covers both calls.
    EXPECT_EQ(Count(p.f.TakeSounds(), "humanHit"), 1);
}

TEST(PlayerSequences, AnUnknownPurposeWaitsAFrameAndEnds) {
    PlayFixture p;
    // An unknown purpose is no error: the coroutine is still running after the call because it has
    // reached its one wait, and the next frame ends it.
    engine::CoroutineHandle h = p.player().StartCoroutine(p.player().DelayFunc("nothing"));
    EXPECT_TRUE(h.running());
    p.Frames(1);
    EXPECT_FALSE(h.running());
}
