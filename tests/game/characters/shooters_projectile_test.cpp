// Projectiles: enemy shots against the father and each other, the father's bullet against
// shooters, enemy shots and the boss, and the grenade.
#include "enemies_scene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/Boss.h"
#include "game/characters/BossBullet.h"
#include "game/characters/Grenade.h"
#include "game/content/prefabs/FatherPrefab.h"

namespace enemytest {
namespace {

class ProjectileTest : public EnemyScene {
protected:
    // An enemy shot at `at`, heading along world +x (or `yaw` degrees about the vertical).
    GameObject* Shot(const char* tmpl, Vec3 at, float yaw = 90.0f) {
        // Yaw 0 heads along +z, 90 along +x and 270 along -x.
        return Spawn(tmpl, at, engine::FromEuler(0.0f, yaw, 0.0f));
    }
    GameObject* Wall(Vec3 at) {
        GameObject* w = GameObject::Create("wall");
        w->transform()->SetPosition(at);
        // A collider with no rigid body, thin along x because the shot in the wall test comes that
        // way. Centred at x 1.5, its near face is at 1.25.
        w->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.5f, 3.0f, 3.0f));
        return w;
    }
    GameObject* PlayerBullet(Vec3 at) { return Spawn(game::enemies::kPlayerBulletTemplate, at); }
    // Lifts a ground point to body height, since objects placed with At alone stand on the floor.
    static Vec3 Up(Vec3 p, float y = 1.0f) { return p + Vec3(0, y, 0); }
};

// One row per kind of shot and state of control. lifeCost is what the shot would cost with
// control; without control the test expects no loss whatever it says.
struct HitFatherCase {
    const char* tmpl;
    bool control;
    float lifeCost;  // 0: the shot ends the level; else it costs the father this much of his life
};

class ShotHitsFatherTest : public ProjectileTest, public ::testing::WithParamInterface<HitFatherCase> {};

TEST_P(ShotHitsFatherTest, EndsTheLevelOnlyWhileHeHasControl) {
    const HitFatherCase& c = GetParam();
    Father(At(0, 0));
    StaticChecks::canManualControl = c.control;
    f.TakeSounds();
    // Starts half a metre from his middle. In three frames the slower shot moves just 0.05 m, so
    // the contact comes from where it is placed, not from its flight.
    GameObject* shot = Shot(c.tmpl, Up(At(-0.5f, 0)));
    // Turns false when the shot is destroyed. The raw pointer may be used further down only
    // because that branch runs when the shot must still exist.
    const engine::Ref<GameObject> ref(shot);
    Frames(3);
    // With control, an enemy bullet (cost 0) ends the level and leaves the life at 1, while a boss
    // bullet (cost 0.25) leaves 0.75 and the level goes on. Without control neither happens.
    EXPECT_EQ(GameOverCalled(), c.control && c.lifeCost == 0.0f);
    EXPECT_NEAR(gm().playerLifeAmount, c.control ? 1.0f - c.lifeCost : 1.0f, 1e-5f);
    EXPECT_EQ(bool(ref), !c.control);
    EXPECT_EQ(Count(f.TakeSounds(), "BallPop"), c.control ? 1 : 0) << "the bullet pop";
    if (!c.control) {
        // After the finish or a death the shot flies on through him.
        const float x0 = shot->transform()->position().x;
        Seconds(1.0);
        EXPECT_TRUE(ref);
        // The slower shot covers about 1 m in this second, so half a metre is a comfortable sign
        // that it was not stopped.
        EXPECT_GT(shot->transform()->position().x, x0 + 0.5f);
        EXPECT_FALSE(GameOverCalled());
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotHitsFatherTest,
                         ::testing::Values(HitFatherCase{game::enemies::kEnemyBulletTemplate, true, 0.0f},
                                           HitFatherCase{game::enemies::kEnemyBulletTemplate, false, 0.0f},
                                           HitFatherCase{game::enemies::kBossBulletTemplate, true, 0.25f},
                                           HitFatherCase{game::enemies::kBossBulletTemplate, false, 0.25f}));

TEST_F(ProjectileTest, ShotThatHitsAWallPops) {
    GameObject* shot = Shot(game::enemies::kBossBulletTemplate, Up(At(0, 0), 1.5f));
    const engine::Ref<GameObject> ref(shot);
    Wall(Up(At(1.5f, 0), 1.5f));
    f.TakeSounds();
    // A boss shot does 5 units a second, so it needs at most 0.25 s to reach the wall's near face.
    Seconds(0.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Count(f.TakeSounds(), "BallPop"), 1);
    EXPECT_FALSE(GameOverCalled());
}

TEST_F(ProjectileTest, TwoEnemyShotsThatMeetBothVanish) {
    const engine::Ref<GameObject> a(Shot(game::enemies::kEnemyBulletTemplate, Up(At(-0.5f, 0)), 90.0f));
    // Turned to face the first shot from 1 m away. They close at 1 + 5 = 6 units a second and meet
    // in under 0.2 s.
    const engine::Ref<GameObject> b(Shot(game::enemies::kBossBulletTemplate, Up(At(0.5f, 0)), 270.0f));
    f.TakeSounds();
    Seconds(0.5);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // Two pops, because each shot that is destroyed makes its own.
    EXPECT_EQ(Count(f.TakeSounds(), "BallPop"), 2);
}

TEST_F(ProjectileTest, ShotThatMeetsNothingFliesOn) {
    GameObject* shot = Shot(game::enemies::kBossBulletTemplate, Up(At(0, 0), 2.0f), 0.0f);
    const engine::Ref<GameObject> ref(shot);
    Seconds(3.0);
    ASSERT_TRUE(ref);
    // 3 s at 5 units a second; the 0.2 allows for a frame or two of difference at the start.
    EXPECT_NEAR(shot->transform()->position().z - At(0, 0).z, 15.0f, 0.2f);
}

TEST_F(ProjectileTest, FatherBulletKillsAShooter) {
    GameObject* s = Spawn(game::enemies::kShooterTemplate, At(0, 0));
    const engine::Ref<GameObject> shooter(s);
    const engine::Ref<GameObject> bullet(PlayerBullet(Up(At(0, -0.5f))));
    // The gain is measured from the count before the hit, so the test does not depend on what the
    // counter starts at.
    const int items0 = gm().collectedItemAsCoin;
    f.TakeSounds();
    Frames(3);
    EXPECT_FALSE(shooter);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(gm().collectedItemAsCoin, items0 + 10);
    // One pop for the pair: the shooter is heard and the father's bullet goes without a pop of its
    // own.
    EXPECT_EQ(Count(f.TakeSounds(), "BallPop"), 1) << "the enemy pop";
}

TEST_F(ProjectileTest, FatherBulletCancelsAnEnemyShot) {
    const engine::Ref<GameObject> shot(Shot(game::enemies::kEnemyBulletTemplate, Up(At(0, 0))));
    // Placed 0.3 m from the enemy shot so that they touch at once, with no flight to wait for.
    const engine::Ref<GameObject> bullet(PlayerBullet(Up(At(0.3f, 0))));
    const int items0 = gm().collectedItemAsCoin;
    Frames(3);
    EXPECT_FALSE(shot) << "the enemy shot removes itself";
    EXPECT_FALSE(bullet);
    EXPECT_EQ(gm().collectedItemAsCoin, items0 + 10);
    EXPECT_FALSE(GameOverCalled());
}

TEST_F(ProjectileTest, BossDiesAtZeroHealthNotAtOne) {
    GameObject* arena = Spawn(game::enemies::kBossTemplate, At(0, 10));
    Boss* boss = arena->GetComponentInChildren<Boss>();
    // The boss is destroyed before the test ends, so his object is followed through a reference
    // and not through the raw pointer.
    const engine::Ref<GameObject> bossObj(boss->gameObject());
    // Fetched while the boss is alive, because his component cannot be asked for it after his
    // death. The wall itself is switched off, not destroyed, so this pointer stays usable.
    GameObject* wall = boss->pathBlockerWall.get();
    ASSERT_NE(wall, nullptr);
    Frames(1);
    // The bar has to be showing first, or finding it hidden after his death would prove nothing.
    boss->EnableBossLifeBarFunc();
    // Must come after the first frame: a starting boss sets the shared health back to 250 and
    // would overwrite this.
    Boss::bossHealth = 1.0f;
    const Vec3 inside = boss->transform()->position() + Vec3(0, 2, 0);

    const engine::Ref<GameObject> first(PlayerBullet(inside));
    Frames(2);
    // The hit takes 1 to 0 and he lives. Death comes with the next hit, the one that finds the
    // health already at 0.
    EXPECT_EQ(Boss::bossHealth, 0.0f);
    EXPECT_FALSE(first) << "a hit that leaves health costs the bullet";
    EXPECT_TRUE(bossObj);
    EXPECT_TRUE(wall->activeSelf());

    f.TakeSounds();
    const engine::Ref<GameObject> second(PlayerBullet(inside));
    Frames(2);
    EXPECT_FALSE(bossObj);
    EXPECT_TRUE(second) << "the killing bullet is not used up";
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_FALSE(testing_support::On(gm().playerLifeStatusBarParent));
    EXPECT_EQ(Count(f.TakeSounds(), "bomb_explosion_big"), 1);
}

TEST_F(ProjectileTest, TwoBossesCountDownOneSharedHealth) {
    Boss* a = Spawn(game::enemies::kBossTemplate, At(-10, 10))->GetComponentInChildren<Boss>();
    Boss* b = Spawn(game::enemies::kBossTemplate, At(10, 10))->GetComponentInChildren<Boss>();
    // Both bosses must have started before the first hit, since a later start would put the health
    // back to 250 and lose the count.
    Frames(1);
    ASSERT_EQ(Boss::bossHealth, 250.0f);
    PlayerBullet(a->transform()->position() + Vec3(0, 2, 0));
    PlayerBullet(b->transform()->position() + Vec3(0, 2, 0));
    Frames(2);
    // One hit on each boss, 250 - 1 - 1. Separate counters would have shown 249.
    EXPECT_EQ(Boss::bossHealth, 248.0f);
}

// ------------------------------------------------------------------------------ grenade

class GrenadeTest : public ProjectileTest {
protected:
    engine::Rigidbody* Loose(const std::string& name, Vec3 at, const std::string& tag = "Untagged") {
        GameObject* o = GameObject::Create(name);
        o->tag = tag;
        o->transform()->SetPosition(at);
        auto* body = o->AddComponent<engine::Rigidbody>();
        // Without gravity the body rests where it is put, so a speed measured later comes from the
        // blast.
        body->SetUseGravity(false);
        o->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        return body;
    }
};

TEST_F(GrenadeTest, FatherSetsItOffNextFrame) {
    Spawn(game::enemies::kGrenadeTemplate, At(0, 0));
    const engine::Ref<GameObject> nearShooter(Spawn(game::enemies::kShooterTemplate, At(3, 0)));
    // At 12 m it stands outside the blast that kills the shooter at 3 m.
    const engine::Ref<GameObject> farShooter(Spawn(game::enemies::kShooterTemplate, At(12, 0)));
    engine::Rigidbody* crate = Loose("crate", Up(At(-2, 0)));
    // Named and tagged like a part of the father and placed within reach of the blast, to show
    // that the tag keeps a body from being pushed.
    engine::Rigidbody* fakeFather = Loose("playerBody", Up(At(0, 2)), "Player");
    // He starts 8 m off, so that moving him onto the grenade is a fresh touch at a known frame.
    GameObject* father = Father(At(0, 8));
    const int items0 = gm().collectedItemAsCoin;
    f.TakeSounds();

    father->transform()->SetPosition(At(0, 0));
    Frames(1);
    EXPECT_TRUE(nearShooter) << "the blast waits a frame";
    Frames(2);
    EXPECT_FALSE(nearShooter);
    EXPECT_TRUE(farShooter);
    EXPECT_EQ(gm().collectedItemAsCoin, items0 + 10);
    EXPECT_EQ(Count(f.TakeSounds(), "bomb_explotion_small"), 1);
    EXPECT_LT(crate->velocity().x, -0.1f) << "pushed away from the grenade";
    EXPECT_NEAR(glm::length(fakeFather->velocity()), 0.0f, 1e-4f) << "\"Player\" is never pushed";
    EXPECT_FALSE(GameOverCalled());

    // It stays: the next touch sets it off again.
    father->transform()->SetPosition(At(0, 8));
    // He stays away for two frames so that the contact ends; his return then counts as a new touch
    // and not as the old one going on.
    Frames(2);
    father->transform()->SetPosition(At(0, 0));
    Frames(3);
    // The first blast's sound was already taken above, so this one belongs to the second touch.
    EXPECT_EQ(Count(f.TakeSounds(), "bomb_explotion_small"), 1);
    EXPECT_EQ(Alive("Grenade"), 1);
}

TEST_F(GrenadeTest, WithNoShooterItOnlyBlastsAndPushes) {
    Spawn(game::enemies::kGrenadeTemplate, At(0, 0));
    engine::Rigidbody* ball = Loose("ball", Up(At(0, 2.5f)));
    GameObject* father = Father(At(0, 8));
    const int items0 = gm().collectedItemAsCoin;
    father->transform()->SetPosition(At(0, 0));
    Frames(3);
    EXPECT_GT(ball->velocity().z, 0.1f);
    // Items are paid for shooters killed, not for the blast, so the count stays where it was.
    EXPECT_EQ(gm().collectedItemAsCoin, items0);
}

}  // namespace
}  // namespace enemytest

namespace enemytest {
namespace {

// The father as the game builds him: a "Player" volume on his root and his figure's own solid
// body inside it, on the ball stack.
class RealFatherTest : public ProjectileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RealFatherTest, ShotMeetingHisFigureCountsAsMeetingHim) {
    const bool control = GetParam();
    Bake();
    engine::Instantiate(engine::MakeTemplate("father.test", [](Transform* p) { return game::prefabs::BuildFather(p, 1); }),
                        At(0, 0), engine::QuatIdentity());
    Frames(2);
    StaticChecks::canManualControl = control;
    GameObject* figure = nullptr;
    for (GameObject* o : f.world().objects()) {
        // His figure is recognised by its animation component, not by a name, so renaming parts of
        // the prefab does not break the search.
        if (o->GetComponent<HumanAnimController>()) figure = o;
    }
    ASSERT_NE(figure, nullptr);
    // Level with the middle of his figure, coming from the side.
    const Vec3 mid = figure->transform()->position() + Vec3(0, 1.0f, 0);
    // From 2.5 m away at 5 units a second the shot reaches his middle in half a second. The full
    // second below leaves time for both of his volumes to be met.
    GameObject* shot = Shot(game::enemies::kBossBulletTemplate, mid + Vec3(-2.5f, 0, 0));
    const engine::Ref<GameObject> ref(shot);
    Seconds(1.0);
    // A boss shot costs him a quarter of his life (once, though it meets both his body and his
    // volume) rather than the level.
    EXPECT_FALSE(GameOverCalled());
    EXPECT_NEAR(gm().playerLifeAmount, control ? 0.75f : 1.0f, 1e-5f);
    EXPECT_EQ(bool(ref), !control) << "without control the shot flies on through him";
    if (!control) {
        // An unhindered shot flies 5 m from 2.5 m before his middle and so ends about 2.5 m beyond
        // it; 2 m leaves some slack.
        EXPECT_GT(shot->transform()->position().x, mid.x + 2.0f);
    }
}

// Runs the test twice, without control and with it.
INSTANTIATE_TEST_SUITE_P(Control, RealFatherTest, ::testing::Bool());

}  // namespace
}  // namespace enemytest
