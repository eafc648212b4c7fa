// Coins: the swing, the flying coin of the counter, the cheering coin groups.
#include "engine/core/Template.h"
#include "engine/core/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/content/prefabs/CoinPrefabs.h"
#include "game/content/prefabs/Prefabs.h"
#include "game/gameplay/GameplayManager.h"
#include "game/progress/CoinMoveToDestination.h"
#include "game/progress/Perfect.h"
#include "game/progress/PerfectCoin.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::GameObject;
using engine::Vec3;
using testing_support::PlayFixture;

namespace {

// Matches the whole name and passes over objects already marked for destruction, since those can
// still be in the world's list. The count is therefore of objects that will outlive the current
// frame.
int CountNamed(const std::string& name) {
    int n = 0;
    for (GameObject* o : engine::World::Current().objects()) {
        if (!o->isDestroyPending() && o->name == name) ++n;
    }
    return n;
}

// Built as a level places it: the tree wakes once it is whole.
template <class Fn>
GameObject* Build(PlayFixture& p, Fn&& fn) {
    p.world().BeginBuild();
    // The callback is offered the level graphics parent but need not use it: the flying coin test
    // ignores it and builds under the canvas instead.
    GameObject* o = fn(p.gm().allLevelGraphicParent->transform());
    p.world().EndBuild();
    return o;
}

}  // namespace

TEST(CoinSwing, ACoinTurnsOnceAboutItsOwnXAxisOverFiveSecondsAndBack) {
    PlayFixture p({.withFather = false});
    GameObject* coin = Build(p, [](engine::Transform* t) { return game::prefabs::BuildCoin(t); });
    // Turned after the build but before the first frame, so the swing has to start from this
    // rotation and not from the one the coin was built with.
    coin->transform()->SetRotation(engine::FromEuler(0.0f, 30.0f, 0.0f));  // facing somewhere of its own
    const Vec3 right = coin->transform()->right();
    p.Frames(1);
    // Half of the five-second turn is 180 degrees, which brings the up vector's y from 1 to -1.
    p.Seconds(2.5);
    // Half-way through the turn: upside down about its own x axis, which has not moved.
    EXPECT_NEAR(coin->transform()->up().y, -1.0f, 0.05f);
    // A turn about any other axis would carry the right vector along with it, so its staying put
    // is what pins the axis down.
    EXPECT_NEAR(engine::Distance(coin->transform()->right(), right), 0.0f, 1e-3f);
    // Five seconds in, the full 360 degrees are done and the coin is upright again.
    p.Seconds(2.5);
    EXPECT_NEAR(coin->transform()->up().y, 1.0f, 0.02f);
    p.Seconds(2.5);
    EXPECT_NEAR(coin->transform()->up().y, -1.0f, 0.05f) << "and back again";
}

TEST(FlyingCoin, PausesThenClosesOnTheCounterAndIsGoneAfterItsLifetime) {
    PlayFixture p({.withFather = false});
    GameplayManager& gm = p.gm();
    // Layout has to run before the counter's position is read, because the distances below are all
    // measured from that point.
    engine::UISystem::Layout();
    const Vec3 counter = gm.coinCollectEndPosRef2d->transform()->position();
    // From the far corner of the screen.
    GameObject* coin = Build(p, [&](engine::Transform*) {
        return game::prefabs::BuildFlyingCoin(gm.canvasRef->transform());
    });
    coin->transform()->SetPosition(Vec3(720.0f, 0.0f, 0.0f));
    // The reference turns false once the coin is destroyed. The raw pointer does not, so it must
    // not be used after the lifetime ends.
    engine::Ref<GameObject> alive(coin);
    auto* fly = coin->GetComponent<CoinMoveToDestination>();
    ASSERT_NE(fly, nullptr);
    EXPECT_FALSE(fly->canStartFly);
    const float d0 = engine::Distance(coin->transform()->position(), counter);

    // The pause is bracketed: at 0.15 s the coin still rests where it was put, and at 0.25 s it
    // has been released and has its destination.
    p.Seconds(0.15);
    EXPECT_FALSE(fly->canStartFly);
    EXPECT_NEAR(engine::Distance(coin->transform()->position(), counter), d0, 1.0f);
    p.Seconds(0.1);
    EXPECT_TRUE(fly->canStartFly);
    EXPECT_NEAR(engine::Distance(fly->destination, counter), 0.0f, 1.0f);

    // Five times the remaining distance per second: a frame closes 5/60 of the gap.
    const float before = engine::Distance(coin->transform()->position(), counter);
    p.Frames(1);
    const float after = engine::Distance(coin->transform()->position(), counter);
    // With a gap of 600 pixels, one frame covers 600 * 5/60 = 50 and leaves 550. The tolerance is
    // one percent of the gap before the step.
    EXPECT_NEAR(after, before * (1.0f - 5.0f / 60.0f), before * 0.01f);

    p.Seconds(1.15);  // 1.45 s in: still short of the counter, still there
    ASSERT_TRUE(alive);
    // Each frame leaves 11/12 of the gap, so the coin nears the counter without reaching it. After
    // the 69 frames of 1.15 s roughly 0.25 percent remains, well under the 5 percent allowed
    // below.
    EXPECT_GT(engine::Distance(coin->transform()->position(), counter), 0.0f);
    EXPECT_LT(engine::Distance(coin->transform()->position(), counter), d0 * 0.05f);
    // The steps now add up to about 1.52 s, against about 1.42 s at the previous check, so the
    // lifetime has to end between the two.
    p.Seconds(0.1);
    EXPECT_FALSE(alive);
}

TEST(FlyingCoin, TheThreeDimensionalOneHeadsForTheWorldPoint) {
    PlayFixture p({.withFather = false});
    GameplayManager& gm = p.gm();
    gm.coinCollectEndPosRef3d->transform()->SetPosition(Vec3(4.0f, 10.0f, 2.0f));
    GameObject* coin = Build(p, [&](engine::Transform* t) {
        GameObject* o = GameObject::Create("coin3d", t);
        // The flag is set while the build is still open, so the component already has it when it
        // wakes and aims at the 3D reference point instead of the counter on the canvas.
        o->AddComponent<CoinMoveToDestination>()->_3d = true;
        return o;
    });
    p.Seconds(1.0);
    // The target is about 11 units from the world origin. Closing 5/60 of the gap per frame for
    // about 0.8 s leaves some 1.5 percent, or 0.17 units, which is why the tolerance is 0.3 and
    // not near zero.
    EXPECT_NEAR(engine::Distance(coin->transform()->position(), Vec3(4.0f, 10.0f, 2.0f)), 0.0f, 0.3f);
}

TEST(FlyingCoin, OtherPurposesWaitAFrame) {
    PlayFixture p({.withFather = false});
    GameObject* coin = Build(p, [](engine::Transform* t) {
        GameObject* o = GameObject::Create("coin3d", t);
        o->AddComponent<CoinMoveToDestination>();
        return o;
    });
    auto* fly = coin->GetComponent<CoinMoveToDestination>();
    // Long enough for the coin's own pause to end, so canStartFly is already true before the extra
    // coroutine begins.
    p.Seconds(0.3);
    engine::CoroutineHandle h = fly->StartCoroutine(fly->DelayFunc("land"));
    // An unrecognised purpose still suspends once: the handle is running right after the start and
    // finished one frame later.
    EXPECT_TRUE(h.running());
    EXPECT_TRUE(fly->canStartFly);
    p.Frames(1);
    EXPECT_FALSE(h.running());
}

// ---------------------------------------------------------------------------------------
// Perfect groups

TEST(PerfectGroup, TheWholeGroupCollectedCheersOnceAtTheLastPerfectCoin) {
    for (const bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "Perfect" : "PerfectCoin");
        PlayFixture p({.withFather = false});
        GameObject* group = Build(p, [&](engine::Transform* t) {
            GameObject* g = GameObject::Create("coinGroup", t);
            // The perfect coins are at indices 1 and 3, so at z = 2 and z = 6. The recorded
            // position must be the second one, although a plain coin follows it at z = 8.
            const char* names[] = {"coin", "perfectcoin", "coin", "perfectcoin", "coin"};
            for (int i = 0; i < 5; ++i) {
                GameObject* c = GameObject::Create(names[i], g->transform());
                c->transform()->SetPosition(Vec3(1.0f, 1.0f, 2.0f * float(i)));
            }
            if (twin) {
                g->AddComponent<Perfect>();
            } else {
                g->AddComponent<PerfectCoin>();
            }
            return g;
        });
        engine::Ref<GameObject> alive(group);
        // Looking up PerfectCoin has to find a Perfect as well, so both passes read the same
        // fields through one type.
        auto* watch = group->GetComponent<PerfectCoin>();
        p.Frames(1);
        EXPECT_TRUE(watch->perfectCoinFound);
        EXPECT_NEAR(engine::Distance(watch->lastCoinPos, Vec3(1.0f, 1.0f, 6.0f)), 0.0f, 1e-4f) << "the last one wins";

        std::vector<engine::Transform*> coins = group->transform()->children();
        // Destroys all but the last coin. Writing i + 1 < size keeps the unsigned arithmetic from
        // wrapping on an empty list. Both perfect coins go here, yet no cheer may come while a
        // plain coin is left.
        for (size_t i = 0; i + 1 < coins.size(); ++i) engine::Destroy(coins[i]->gameObject());
        p.Frames(3);
        EXPECT_TRUE(alive);
        EXPECT_EQ(CountNamed("cheerupFlyText"), 0);
        engine::Destroy(coins.back()->gameObject());
        // The frames let the destruction take effect and the group notice that it is empty. It
        // then cheers once and removes itself.
        p.Frames(3);
        EXPECT_FALSE(alive);
        EXPECT_EQ(CountNamed("cheerupFlyText"), 1);
    }
}

TEST(PerfectGroup, AGroupWithoutAPerfectCoinCheersAtTheWorldOrigin) {
    PlayFixture p({.withFather = false});
    GameObject* group = Build(p, [](engine::Transform* t) {
        return game::prefabs::BuildCoinLayout(t, "plainGroup", game::prefabs::CoinLine(3, 1.0f), false);
    });
    // Moved off the origin so that a cheer at the group's own position would land on a different
    // screen point from the one expected.
    group->transform()->SetPosition(Vec3(5.0f, 0.0f, 5.0f));
    auto* watch = group->AddComponent<PerfectCoin>();
    p.Frames(1);
    EXPECT_FALSE(watch->perfectCoinFound);
    for (engine::Transform* c : group->transform()->children()) engine::Destroy(c->gameObject());
    p.Frames(3);
    GameObject* text = p.f.Find("cheerupFlyText");
    ASSERT_NE(text, nullptr);
    // The text is placed in screen pixels, so the world origin is projected through the camera
    // before the two are compared.
    const Vec3 origin = engine::Camera::main()->WorldToScreenPoint(Vec3(0.0f));
    EXPECT_NEAR(text->transform()->position().x, origin.x, 1.0f);
    EXPECT_NEAR(text->transform()->position().y, origin.y, 1.0f);
}

TEST(PerfectGroup, TheFatherWalkingTheGroupTemplateCollectsEveryCoinAndGetsTheCheer) {
    PlayFixture p;
    // The templates must be registered before the group is fetched by its key.
    game::prefabs::RegisterPrefabTemplates();
    GameObject* group = Build(p, [](engine::Transform* t) {
        return engine::Instantiate(engine::Templates::Get(game::prefabs::kCoinGroup), t);
    });
    group->transform()->SetPosition(Vec3(0.0f, 0.0f, 3.0f));
    ASSERT_EQ(group->transform()->childCount(), 6);
    EXPECT_EQ(group->transform()->GetChild(5)->gameObject()->name, "perfectcoin");
    p.Frames(1);
    // The tap lies beyond the group, which starts at z = 3, so the walk leads through the coins.
    // Three seconds then have to cover the walk, the six pickups and the cheer.
    p.TapAt(Vec3(0.0f, 0.0f, 14.0f));
    p.Seconds(3.0);
    EXPECT_EQ(p.gm().collectedCoins, 6);
    EXPECT_EQ(CountNamed("cheerupFlyText"), 1);
}
