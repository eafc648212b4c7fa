// The melee enemy, the barrier that removes shooters, and the two marker behaviours.
#include "enemies_scene.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/EnemyController.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"

#include <optional>

namespace enemytest {
namespace {

// Plays short scenes on the shared test floor and reads the results from animator flags,
// positions, sounds, the item counter and the game-over flag. The tests spawn an enemy, bring in a
// father or an axe, and step the clock to just before and just after the moment something is due.
// The parameterised attack cases reuse the same helpers to vary what happens to the enemy around
// the touch. The last test swaps the melee enemy for a barrier, with a shooter and a guard moved
// up to it.
class MeleeTest : public EnemyScene {
protected:
    EnemyController* Melee(Vec3 at) {
        GameObject* o = Spawn(game::enemies::kMeleeEnemyTemplate, at);
        return o->GetComponent<EnemyController>();
    }
    // A falling axe that strikes whatever it is dropped on.
    GameObject* Axe(Vec3 at) {
        GameObject* axe = GameObject::Create("axe");
        axe->tag = "axe";
        axe->transform()->SetPosition(at);
        axe->AddComponent<engine::Rigidbody>();
        // The body is left non-kinematic, unlike the father's, so the axe drops by itself.
        axe->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.3f, 0.6f, 0.3f));
        return axe;
    }
    bool Flag(EnemyController* e, const char* name) { return e->_animator->GetBool(name); }
};

TEST_F(MeleeTest, StandsFacingTheFatherAndStaysPutWhileInactive) {
    EnemyController* e = Melee(At(0, 0));
    // Placed on the diagonal so that an enemy left facing along an axis fails: its dot product
    // would be at most about 0.71, against the 0.99 required below.
    GameObject* father = Father(At(4, 4));
    Frames(2);
    ASSERT_TRUE(e->_animator);
    EXPECT_FALSE(Flag(e, "walk")) << "it does not walk on the spot while it stands";
    EXPECT_FALSE(Flag(e, "gethit"));
    EXPECT_FALSE(Flag(e, "die"));
    EXPECT_FALSE(Flag(e, "attack"));
    EXPECT_FALSE(e->isActive) << "nothing switches the melee enemy on";
    Seconds(1.0);
    EXPECT_NEAR(glm::length(e->transform()->position() - At(0, 0)), 0.0f, 1e-4f);
    const Vec3 to = glm::normalize(father->transform()->position() - e->transform()->position());
    EXPECT_GT(glm::dot(to, e->transform()->forward()), 0.99f);
}

TEST_F(MeleeTest, SwitchedOnItWalksAtTheFatherOnlyWhileHeHasControl) {
    EnemyController* e = Melee(At(0, 0));
    // Far enough off that the two metres walked below do not end in a touch.
    Father(At(0, 20));
    e->isActive = true;
    e->moveSpeed = 2.0f;
    Seconds(1.0);
    // 2 m/s for 1 s gives 2 m; the 0.1 tolerance is about three frames of walking at 60 Hz.
    EXPECT_NEAR(e->transform()->position().z - At(0, 0).z, 2.0f, 0.1f);
    EXPECT_TRUE(Flag(e, "walk"));
    // The enemy stays switched on, so losing the father's control is the only thing that can stop
    // it.
    StaticChecks::canManualControl = false;
    const Vec3 held = e->transform()->position();
    Seconds(1.0);
    EXPECT_NEAR(glm::length(e->transform()->position() - held), 0.0f, 1e-4f);
}

TEST_F(MeleeTest, AnAxeKillsIt) {
    EnemyController* e = Melee(At(0, 0));
    // The reference turns false when the object is destroyed; the raw pointer must not be used
    // after that.
    const engine::Ref<GameObject> obj(e->gameObject());
    Father(At(0, 20));
    const int items0 = gm().collectedItemAsCoin;
    // Empties the sound record, so the counts below cover only what follows the strike.
    f.TakeSounds();
    Axe(At(0, 0) + Vec3(0, 1.0f, 0));
    Frames(3);
    EXPECT_FALSE(e->isActive);
    EXPECT_TRUE(Flag(e, "gethit"));
    EXPECT_TRUE(Flag(e, "die"));
    EXPECT_FALSE(Flag(e, "walk"));
    EXPECT_EQ(gm().collectedItemAsCoin, items0 + 50);
    std::vector<std::string> s = f.TakeSounds();
    EXPECT_EQ(Count(s, "jab_ai_hit"), 1);
    EXPECT_EQ(Count(s, "BallPop"), 1) << "the enemy pop";
    auto* skin = e->gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    EXPECT_EQ(skin->material()->GetColor("_Color").r, engine::Color::Yellow().r);
    // Three frames plus 2.8 s is 2.85 s after the axe appears, and the enemy remains; 0.3 s later,
    // at 3.15 s, it must be gone.
    Seconds(2.8);
    EXPECT_TRUE(obj);
    Seconds(0.3);
    EXPECT_FALSE(obj);
    EXPECT_EQ(Count(f.TakeSounds(), "BallPop"), 1) << "a second pop as it goes";
    EXPECT_FALSE(GameOverCalled());
}

// The attack loses the level 2.2 s after the touch, only if the enemy is still there then (and
// the father still within reach: see BlowTest).
struct AttackCase {
    // Becomes the test name's suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::optional<double> axeAt;      // seconds before the touch the axe strikes (dying enemy)
    std::optional<double> removedAt;  // seconds after the touch the enemy is destroyed
    bool gameOver;
};

// The fixture already derives from the gtest Test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AttackTest : public MeleeTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackTest, GameOverFollowsOnlyWhileTheEnemyExists) {
    const AttackCase& c = GetParam();
    EnemyController* e = Melee(At(0, 0));
    const engine::Ref<GameObject> obj(e->gameObject());
    GameObject* father = Father(At(0, 10));
    if (c.axeAt) {
        Axe(At(0, 0) + Vec3(0, 1.0f, 0));
        Frames(2);
        Seconds(*c.axeAt);
    }
    // Moving the father from 10 m away straight onto the enemy fixes the moment of the touch, from
    // which the times below are counted.
    father->transform()->SetPosition(At(0, 0.5f));
    Frames(2);
    EXPECT_FALSE(e->isActive);
    EXPECT_TRUE(Flag(e, "attack"));
    EXPECT_FALSE(Flag(e, "walk"));
    // In the dying cases the axe had set this flag, so the touch must also clear it.
    EXPECT_FALSE(Flag(e, "die"));
    // Time since the father was moved: the two frames just run, at 60 Hz.
    double t = 2.0 / 60.0;
    if (c.removedAt) {
        Seconds(*c.removedAt - t);
        t = *c.removedAt;
        if (obj) engine::Destroy(obj.get());
    }
    // Stops at 2.1 s whatever has run before: from 0.033 s it runs 2.067 s, from a removal at 1.0
    // s it runs 1.1 s. The next 0.3 s carries it past the blow at 2.2 s.
    Seconds(2.1 - t);
    EXPECT_FALSE(GameOverCalled());
    Seconds(0.3);
    EXPECT_EQ(GameOverCalled(), c.gameOver);
}

// An axed enemy lasts about 3 s. Struck 0.3 s before the touch, it is still there at 2.2 s and the
// level is lost; struck 1.8 s before, it goes about 1.2 s after the touch and the blow never
// lands.
INSTANTIATE_TEST_SUITE_P(Melee, AttackTest,
                         ::testing::Values(AttackCase{"walking", std::nullopt, std::nullopt, true},
                                           AttackCase{"removed", std::nullopt, 1.0, false},
                                           AttackCase{"dyingButStillThere", 0.3, std::nullopt, true},
                                           AttackCase{"dyingGoneFirst", 1.8, std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The blow lands 2.2 s after the touch only on a father still within reach then; one who has
// walked on is missed, and the enemy takes up where he was.
struct BlowCase {
    const char* name;
    float fatherZ;  // where the father stands (metres from the enemy) while the blow comes
    bool gameOver;
};

class BlowTest : public MeleeTest, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(BlowTest, TheBlowLandsOnlyWithinReach) {
    const BlowCase& c = GetParam();
    EnemyController* e = Melee(At(0, 0));
    const bool wasActive = e->isActive;
    GameObject* father = Father(At(0, 10));
    father->transform()->SetPosition(At(0, 0.5f));
    Frames(2);
    ASSERT_TRUE(Flag(e, "attack"));
    Seconds(1.0);
    father->transform()->SetPosition(At(0, c.fatherZ));
    Seconds(1.4);
    EXPECT_EQ(GameOverCalled(), c.gameOver);
    if (!c.gameOver) {
        EXPECT_FALSE(Flag(e, "attack")) << "the missed blow is over";
        EXPECT_EQ(e->isActive, wasActive);
    }
}

INSTANTIATE_TEST_SUITE_P(Melee, BlowTest,
                         ::testing::Values(BlowCase{"stillBesideHim", 1.0f, true}, BlowCase{"steppedAside", -1.5f, true},
                                           BlowCase{"walkedOn", 3.0f, false}, BlowCase{"farPast", 6.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A father who reaches the finish during the attack's wait has won: the blow comes too late.
TEST_F(MeleeTest, TheAttacksGameOverIsVoidOnceTheLevelIsFinished) {
    Melee(At(0, 0));
    GameObject* father = Father(At(0, 10));
    father->transform()->SetPosition(At(0, 0.5f));
    Frames(2);
    Seconds(1.0);
    StaticChecks::isLevelFinish = true;
    // Ends about 2.5 s after the touch, past the 2.2 s at which the level would have been lost.
    Seconds(1.5);
    EXPECT_FALSE(GameOverCalled());
    EXPECT_TRUE(StaticChecks::canCheckForGameOver);
}

// ------------------------------------------------------------------------------ barrier

TEST_F(MeleeTest, TheBarrierRemovesShootersThatReachIt) {
    Spawn(game::enemies::kBarrierTemplate, At(0, 5));
    GameObject* shooter = Spawn(game::enemies::kShooterTemplate, At(0, 0));
    // A shooter carried along (as on a scripted path) has a kinematic body.
    shooter->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    GameObject* guard = Spawn(game::enemies::kGuardTemplate, At(6, 0));
    const engine::Ref<GameObject> s(shooter);
    const int items0 = gm().collectedItemAsCoin;
    // Shows that the shooter survives away from the barrier, so its later removal comes from
    // reaching it.
    Frames(2);
    EXPECT_TRUE(s);
    shooter->transform()->SetPosition(At(0, 5));
    // Moves the child that carries the guard's controller, not the root, and the last check looks
    // at that same child.
    guard->transform()->GetChild(0)->SetPosition(At(2, 5));
    Frames(3);
    EXPECT_FALSE(s);
    EXPECT_EQ(gm().collectedItemAsCoin, items0 + 10);
    EXPECT_TRUE(guard->transform()->GetChild(0)->gameObject()->activeSelf()) << "only \"enemyai\" is stopped";
}

}  // namespace
}  // namespace enemytest
