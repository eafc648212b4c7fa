// Shooters and the boss: waking, the fire loop, the boss's swing and its shared health.
#include "enemies_scene.h"

#include "game/characters/Boss.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"

#include <cmath>

namespace enemytest {
namespace {

// Shots are counted as living bullets, so a test that counts them has to keep the father far
// enough away, or out of the line of fire, for the bullets to survive until the count.
class ShooterTest : public EnemyScene {
protected:
    // Shots fired so far: bullets that exist (they fly on until they hit something).
    int Shots(const char* name = "EnemyBullet") { return Alive(name); }
};

TEST_F(ShooterTest, DormantShooterFacesTheFatherButNeverFires) {
    GameObject* s = Spawn(game::enemies::kShooterTemplate, At(0, 0));
    GameObject* father = Father(At(5, -8));
    // Taking the sounds also empties the list, so the next call returns just what was heard since
    // this one.
    f.TakeSounds();
    // Long enough for a woken shooter to have fired twice, at about 1 s and 6 s.
    Seconds(7.0);
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(Count(f.TakeSounds(), "BulletFire"), 0) << "no shot, no report";
    const Vec3 to = glm::normalize(father->transform()->position() - s->transform()->position());
    // Both vectors have length one, so a dot product above 0.999 means he faces the father to
    // within about 2.6 degrees.
    EXPECT_GT(glm::dot(to, s->transform()->forward()), 0.999f);
}

TEST_F(ShooterTest, WokenShooterFiresAfterOneSecondThenEveryFive) {
    GameObject* s = Spawn(game::enemies::kShooterTemplate, At(0, 0));
    s->GetComponent<Enemy_Ai_Custom_CK>()->isActive = true;
    // At one unit a second the first bullet covers about 10 m during this test, so none reaches
    // the father at 30 m and the count of living bullets equals the shots fired.
    Father(At(0, -30));
    f.TakeSounds();
    // Times from the shooter's start (one frame before the father's). Each shot is heard
    // once, in the frame it is fired.
    Seconds(0.95);
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(Count(f.TakeSounds(), "BulletFire"), 0);
    Seconds(0.1);
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(Count(f.TakeSounds(), "BulletFire"), 1);
    // The running total goes 0.95, 1.05, 5.85, 6.15 s: a narrow window round the first shot at 1 s
    // and another round the second at 6 s.
    Seconds(4.8);
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(Count(f.TakeSounds(), "BulletFire"), 0);
    Seconds(0.3);
    EXPECT_EQ(Shots(), 2);
    EXPECT_EQ(Count(f.TakeSounds(), "BulletFire"), 1);
    // Each shot leaves from the muzzle, heading where the shooter faces.
    GameObject* muzzle = s->GetComponent<Enemy_Ai_Custom_CK>()->bulletStartPosRef.get();
    ASSERT_NE(muzzle, nullptr);
    Seconds(5.0);
    for (GameObject* o : f.world().objects()) {
        // Objects already marked for destruction may still be in the list and are passed over.
        if (o->name != "EnemyBullet" || o->isDestroyPending()) continue;
        EXPECT_EQ(o->transform()->parent(), nullptr) << "at the top of the scene";
        EXPECT_GT(glm::dot(o->transform()->forward(), muzzle->transform()->forward()), 0.99f);
    }
}

TEST_F(ShooterTest, AGunmanTheFatherHasWalkedPastHoldsHisFireUntilHeIsInFrontAgain) {
    GameObject* s = Spawn(game::enemies::kShooterTemplate, At(0, 0));
    s->GetComponent<Enemy_Ai_Custom_CK>()->isActive = true;
    GameObject* father = Father(At(2, 1.0f));  // just past him, down the level
    // Would have covered the shots due at 1 s and 6 s had the father been in front, which is
    // toward lower z.
    Seconds(11.0);
    EXPECT_EQ(Shots(), 0) << "no shot from behind, off the screen";
    father->transform()->SetPosition(At(2, -12));
    Seconds(0.2);
    EXPECT_EQ(Shots(), 1) << "back in front of him, the overdue shot comes at once";
}

TEST_F(ShooterTest, NoShotWithoutControlAndAnOverdueShotComesAtOnceWhenItReturns) {
    GameObject* s = Spawn(game::enemies::kShooterTemplate, At(0, 0));
    s->GetComponent<Enemy_Ai_Custom_CK>()->isActive = true;
    Father(At(0, -30));
    Seconds(1.1);
    ASSERT_EQ(Shots(), 1);
    StaticChecks::canManualControl = false;
    // The second shot falls due at about 6 s, inside this stretch without control. It is held
    // back, not dropped, so a single frame with control is enough to release it.
    Seconds(8.0);
    EXPECT_EQ(Shots(), 1);
    StaticChecks::canManualControl = true;
    Frames(1);
    EXPECT_EQ(Shots(), 2);
}

TEST_F(ShooterTest, EnemyBulletFliesAtOneUnitPerSecond) {
    GameObject* b = Spawn(game::enemies::kEnemyBulletTemplate, At(0, 0) + Vec3(0, 1, 0),
                          engine::FromEuler(0.0f, 90.0f, 0.0f));
    const Vec3 p0 = b->transform()->position();
    Seconds(2.0);
    const Vec3 d = b->transform()->position() - p0;
    // A yaw of 90 degrees turns forward from +z to +x, so two seconds of flight show up as 2 units
    // of x and nothing on the other axes.
    EXPECT_NEAR(d.x, 2.0f, 0.05f);
    EXPECT_NEAR(d.y, 0.0f, 1e-3f);
    EXPECT_NEAR(d.z, 0.0f, 1e-3f);
}

// ------------------------------------------------------------------------------ boss

class BossTest : public ShooterTest {
protected:
    // The template's root is the arena; the Boss component is looked up in its tree, so callers
    // get the boss himself and not the root.
    Boss* PlaceBoss(Vec3 at) {
        GameObject* arena = Spawn(game::enemies::kBossTemplate, at);
        return arena->GetComponentInChildren<Boss>();
    }
};

TEST_F(BossTest, StartingBossResetsTheSharedHealth) {
    // A leftover from an earlier fight: the health is static, so without the reset a new boss
    // would start with it.
    Boss::bossHealth = 3.0f;
    PlaceBoss(At(0, 10));
    Frames(1);
    EXPECT_EQ(Boss::bossHealth, 250.0f);
}

TEST_F(BossTest, SwingsBetweenItsTwoPosesAlsoWhileDormant) {
    Boss* b = PlaceBoss(At(0, 10));
    b->myAngles = {Vec3(0, 100, 0), Vec3(0, 260, 0)};
    // At 60 frames a second this is a step of 0.05, so a swing passes 0.9 after 45 frames and 600
    // frames hold about 13 flips, well above the 4 asked for.
    b->lerpTime = 3.0f;
    Father(At(0, -10));
    float minYaw = 360.0f, maxYaw = 0.0f;
    int flips = 0;
    int lastIndex = b->angleIndex;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        const float yaw = b->transform()->eulerAngles().y;
        minYaw = std::min(minYaw, yaw);
        maxYaw = std::max(maxYaw, yaw);
        if (b->angleIndex != lastIndex) ++flips;
        lastIndex = b->angleIndex;
        // The frame that carries t past 0.9 also resets it, so a larger value is not seen from
        // outside.
        EXPECT_LE(b->t, 0.9f);
    }
    EXPECT_GE(flips, 4);
    EXPECT_LT(minYaw, 150.0f);
    EXPECT_GT(maxYaw, 210.0f);
    EXPECT_EQ(Shots("BossBullet"), 0) << "dormant";
}

TEST_F(BossTest, PoseFlipsOnProgressAlone) {
    // With k = lerpTime x dt, t grows as 1 - (1 - k)^n; the flip comes on the first frame past 0.9.
    Boss* b = PlaceBoss(At(0, 10));
    b->lerpTime = 6.0f;  // k = 0.1 at 60 frames per second
    Father(At(0, -10));
    // Progress and pose are put back to zero so that the first frame counted below is n = 1.
    b->t = 0.0f;
    b->angleIndex = 0;
    int frames = 0;
    // The limit of 100 ends the loop with a failed check, not a hang, if the pose does not flip.
    while (b->angleIndex == 0 && frames < 100) {
        Frames(1);
        ++frames;
    }
    // 1 - 0.9^n > 0.9 first at n = 22.
    EXPECT_EQ(frames, 22);
    EXPECT_EQ(b->t, 0.0f);
}

TEST_F(BossTest, WokenBossFiresEveryOnePointOneSeconds) {
    Boss* b = PlaceBoss(At(0, 10));
    b->isActive = true;
    Father(At(0, -30));
    f.TakeSounds();
    Seconds(1.05);
    EXPECT_EQ(Shots("BossBullet"), 1);
    // The total is now 2.05 s, just before the second shot due at about 2.1 s; the 0.15 s below
    // steps past it.
    Seconds(1.0);
    EXPECT_EQ(Shots("BossBullet"), 1) << "slow enough to see each shot come";
    Seconds(0.15);
    EXPECT_EQ(Shots("BossBullet"), 2);
    EXPECT_EQ(Count(f.TakeSounds(), "BulletFire"), 2) << "one report a shot";
}

}  // namespace
}  // namespace enemytest
