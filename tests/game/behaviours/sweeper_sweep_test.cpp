// The sweeping wall: what it deletes by striking and by sensing, and when it catches the father.
#include "game/characters/enemies_scene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/DestroyDragable.h"
#include "game/behaviours/hazards/SweepMotion.h"

namespace enemytest {
namespace {

// Puts a wall at the origin of the scene with its motion switched off, so tests bring props or the
// father to it. Only the guard test sets it moving.
class SweeperTest : public EnemyScene {
protected:
    GameObject* sweeper = nullptr;
    void SetUp() override {
        sweeper = Spawn(game::enemies::kSweeperTemplate, At(0, 0));
        // With the motion off the wall stays where it was spawned, so the fixed positions in the
        // tests keep their distance from it.
        sweeper->GetComponent<game::enemies::SweepMotion>()->SetEnabled(false);
    }
    // A loose solid prop dropped against the wall (collision), or a static one in its volume (trigger).
    GameObject* Prop(const std::string& tag, bool loose, Vec3 at) {
        GameObject* o = GameObject::Create("prop_" + tag);
        o->tag = tag;
        o->transform()->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.4f));
        // Gravity is off so that a loose prop stays at the height it was placed and does not fall
        // away from the wall.
        if (loose) o->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        return o;
    }
};

// One row of the table: a prop's tag, how it meets the wall, and whether it should be gone
// afterwards.
struct SweepCase {
    const char* tag;
    bool loose;  // strikes the wall (a dynamic body) rather than just entering its volume
    bool destroyed;
};

// WithParamInterface adds only the parameter, since SweeperTest already brings the test base. Each
// row runs with a wall of its own.
class SweepTable : public SweeperTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTable, DeletesWhatItsRulesName) {
    const SweepCase& c = GetParam();
    // Touching the wall's side.
    const engine::Ref<GameObject> prop(Prop(c.tag, c.loose, At(0.6f, 0) + Vec3(0, 1, 0)));
    Frames(3);
    // The Ref turns false once its object is destroyed, so `!prop` can be compared with the
    // expected outcome; a raw pointer could not tell.
    EXPECT_EQ(!prop, c.destroyed) << c.tag << (c.loose ? " striking" : " entering");
    EXPECT_FALSE(GameOverCalled());
}

// The way of contact matters: a "playerbullet" is deleted when it strikes but left when it only
// enters, whereas "pushablewhite" goes either way. "coin" survives both.
INSTANTIATE_TEST_SUITE_P(Tags, SweepTable,
                         ::testing::Values(SweepCase{"pushablewhite", true, true}, SweepCase{"pushablecolorful", true, true},
                                           SweepCase{"bgdestroyself", true, true}, SweepCase{"playerbullet", true, true},
                                           SweepCase{"enemybullet", true, true}, SweepCase{"coin", true, false},
                                           SweepCase{"Untagged", true, false}, SweepCase{"pushablewhite", false, true},
                                           SweepCase{"pushablecolorful", false, true}, SweepCase{"ring", false, true},
                                           SweepCase{"Enemy", false, true}, SweepCase{"bgdestroyself", false, true},
                                           SweepCase{"playerbullet", false, false}, SweepCase{"enemybullet", false, false},
                                           SweepCase{"coin", false, false}));

TEST_F(SweeperTest, CatchingTheFatherEndsTheLevelOnlyWhileHeHasControl) {
    GameObject* father = Father(At(0, 10));
    StaticChecks::canManualControl = false;
    father->transform()->SetPosition(At(0.6f, 0));
    Frames(3);
    EXPECT_FALSE(GameOverCalled()) << "after the finish or a death nothing happens";
    const engine::Ref<GameObject> f0(father);
    EXPECT_TRUE(f0) << "the father is never deleted";

    // Takes him off the wall for two frames before control returns, so that the second move is a
    // new contact and not the old one continuing.
    father->transform()->SetPosition(At(0, 10));
    Frames(2);
    StaticChecks::canManualControl = true;
    father->transform()->SetPosition(At(0.6f, 0));
    Frames(3);
    EXPECT_TRUE(GameOverCalled());
    EXPECT_TRUE(f0);
}

TEST_F(SweeperTest, SweepsAGuardAway) {
    Bake();
    GameObject* guard = Spawn(game::enemies::kGuardTemplate, At(5, 0));
    // Watches the first child of the spawned object, not its root, so the test is about that child
    // being deleted.
    const engine::Ref<GameObject> live(guard->transform()->GetChild(0)->gameObject());
    Frames(2);
    // The guard must still be there while the wall stands still; otherwise its loss below would
    // prove nothing about the sweep.
    ASSERT_TRUE(live);
    auto* motion = sweeper->GetComponent<game::enemies::SweepMotion>();
    // Distance and period are set before the motion is enabled. The run of 1.5 s is less than half
    // of the 4 s period.
    motion->distance = 12.0f;
    motion->period = 4.0f;
    motion->SetEnabled(true);
    Seconds(1.5);
    EXPECT_FALSE(live);
}

}  // namespace
}  // namespace enemytest
