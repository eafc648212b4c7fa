// The detector wakes the shooters and the boss it reaches; the boss's life bar appears.
#include "game/characters/enemies_scene.h"

#include "engine/physics/BoxCollider.h"
#include "game/characters/ObjectDetector.h"
#include "game/characters/Boss.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"
#include "game/behaviours/hazards/FollowFather.h"

namespace enemytest {
namespace {

class DetectorTest : public EnemyScene {
protected:
    GameObject* Detector(Vec3 at) {
        GameObject* d = Spawn(game::enemies::kDetectorTemplate, at);
        // Placed by hand here: no father to follow.
        d->GetComponent<game::enemies::FollowFather>()->SetEnabled(false);
        return d;
    }
};

TEST_F(DetectorTest, WakesShootersAndTheBossAsItReachesThem) {
    auto* shooter = Spawn(game::enemies::kShooterTemplate, At(0, 10))->GetComponent<Enemy_Ai_Custom_CK>();
    Boss* boss = Spawn(game::enemies::kBossTemplate, At(0, 20))->GetComponentInChildren<Boss>();
    auto* farShooter = Spawn(game::enemies::kShooterTemplate, At(0, 40))->GetComponent<Enemy_Ai_Custom_CK>();
    GameObject* d = Detector(At(0, 0));
    gm().playerLifeStatusBarParent->SetActive(false);
    Frames(3);
    EXPECT_FALSE(shooter->isActive);
    EXPECT_FALSE(boss->isActive);

    d->transform()->SetPosition(At(0, 10));
    Frames(2);
    EXPECT_TRUE(shooter->isActive);
    EXPECT_FALSE(boss->isActive);
    EXPECT_FALSE(testing_support::On(gm().playerLifeStatusBarParent));

    d->transform()->SetPosition(At(0, 20));
    Frames(2);
    EXPECT_TRUE(boss->isActive);
    EXPECT_FALSE(testing_support::On(gm().playerLifeStatusBarParent)) << "the boss wears a bar of his own";
    EXPECT_FALSE(farShooter->isActive);
}

TEST_F(DetectorTest, OtherTagsAreLeftAlone) {
    // A shooter behaviour on an object with another tag is not the detector's business.
    GameObject* impostor = Spawn(game::enemies::kShooterTemplate, At(0, 10));
    impostor->tag = "Enemy";
    auto* shooter = impostor->GetComponent<Enemy_Ai_Custom_CK>();
    Detector(At(0, 10));
    Frames(3);
    EXPECT_FALSE(shooter->isActive);
}

TEST_F(DetectorTest, CarriedAheadOfTheFather) {
    GameObject* d = Spawn(game::enemies::kDetectorTemplate, At(0, 0));
    auto* follow = d->GetComponent<game::enemies::FollowFather>();
    auto* shooter = Spawn(game::enemies::kShooterTemplate, At(0, 30))->GetComponent<Enemy_Ai_Custom_CK>();
    GameObject* father = Father(At(0, 0));
    Frames(2);
    EXPECT_NEAR(glm::length(d->transform()->position() - (father->transform()->position() + follow->offset)), 0.0f,
                1e-4f);
    EXPECT_FALSE(shooter->isActive);
    // The father walks on; the detector reaches the shooter ahead of him.
    father->transform()->SetPosition(At(0, 30) - follow->offset + Vec3(0, 1, 0));
    Frames(3);
    EXPECT_TRUE(shooter->isActive);
}

}  // namespace
}  // namespace enemytest
