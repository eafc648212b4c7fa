// Small enemies: the guard template, aiming at the father in range, the kick, the rag-doll's
// coin burst, and the outfit picker.
#include "enemies_scene.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/SmallEnemyController.h"
#include "game/characters/SmallEnemyRegdoll.h"
#include "game/navigation/AI_Brain.h"
#include "game/navigation/AI_Offmesh.h"
#include "game/navigation/PathBuilder_KW.h"

#include <cmath>

namespace enemytest {
namespace {

using game::enemies::GuardAimColor;
using game::enemies::GuardPatrolColor;

// Shortcuts into one spawned guard. They are raw pointers that do not notice destruction, so a
// test that outlives the coin burst watches the root through an engine::Ref instead.
struct Guard {
    GameObject* root = nullptr;
    GameObject* live = nullptr;
    GameObject* ragdoll = nullptr;
    SmallEnemyController* c = nullptr;
    explicit Guard(GameObject* r) : root(r) {
        // Relies on the template's child order: the live guard first, the rag-doll second.
        live = r->transform()->GetChild(0)->gameObject();
        ragdoll = r->transform()->GetChild(1)->gameObject();
        c = live->GetComponent<SmallEnemyController>();
    }
    // Gives false, not a crash, while the controller has no animator.
    bool aiming() const { return c->_animator && c->_animator->GetBool("aim"); }
    engine::Color rangeColor() const {
        return c->enemyRangeObj->GetComponent<engine::MeshRenderer>()->material()->GetColor("_Color");
    }
};

// Compares with a small tolerance per channel, alpha included, because the colours are floats that
// may have been computed.
bool Same(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
           std::fabs(a.a - b.a) < 1e-4f;
}

class GuardTest : public EnemyScene {
protected:
    // Bakes the navigation mesh before the spawn, so that the guard's agent has ground to stand
    // on. A test that needs a second guard spawns it directly and reuses this bake.
    Guard Place(float x, float z) {
        Bake();
        return Guard(Spawn(game::enemies::kGuardTemplate, At(x, z)));
    }
};

TEST_F(GuardTest, TemplateHoldsTheLiveGuardAndItsSwitchedOffRagdoll) {
    Guard g = Place(0, 0);
    Frames(2);
    ASSERT_NE(g.c, nullptr);
    EXPECT_EQ(g.live->tag, "Enemy");
    EXPECT_TRUE(g.live->GetComponent<engine::Collider>());
    EXPECT_TRUE(g.live->GetComponent<engine::NavMeshAgent>());
    EXPECT_TRUE(g.live->GetComponent<AI_Brain>());
    EXPECT_TRUE(g.live->GetComponent<AI_Offmesh>());
    ASSERT_TRUE(g.c->_animator);
    EXPECT_TRUE(g.c->_animator->HasParameter("aim"));
    EXPECT_TRUE(g.c->isActive);

    // The range is a direct child: the father's controller finds the guard as its parent.
    GameObject* range = nullptr;
    // Looks at direct children only, on purpose: a range nested deeper would have another parent
    // and must not pass.
    for (Transform* t : g.live->transform()->children()) {
        if (t->gameObject()->CompareTag("enemyrange")) range = t->gameObject();
    }
    ASSERT_NE(range, nullptr);
    ASSERT_TRUE(range->GetComponent<engine::Collider>());
    // A trigger, so that the father can walk into the range without being pushed back by it.
    EXPECT_TRUE(range->GetComponent<engine::Collider>()->isTrigger());
    ASSERT_TRUE(g.c->enemyRangeObj);
    EXPECT_TRUE(g.c->enemyRangeObj->GetComponent<engine::MeshRenderer>());
    EXPECT_TRUE(g.c->enemyCausionObj);
    EXPECT_FALSE(g.c->enemyCausionObj->activeSelf());
    EXPECT_TRUE(g.c->gunPetrol->activeSelf());
    EXPECT_FALSE(g.c->gunFire->activeSelf());

    EXPECT_FALSE(g.ragdoll->activeSelf());
    EXPECT_TRUE(g.ragdoll->GetComponent<SmallEnemyRegdoll>());
    EXPECT_TRUE(g.ragdoll->GetComponent<engine::Rigidbody>());
    // The rag-doll needs the root and not its sibling, since its burst has to remove the whole
    // guard.
    EXPECT_EQ(g.ragdoll->GetComponent<SmallEnemyRegdoll>()->mainParentObj.get(), g.root);
}

TEST_F(GuardTest, AimsWhileTheFatherStandsInItsRangeAndPatrolsWhenHeLeaves) {
    Guard g = Place(0, 0);
    GameObject* father = Father(At(0, 2.5f));
    Frames(3);
    EXPECT_TRUE(g.aiming());
    EXPECT_TRUE(Same(g.rangeColor(), GuardAimColor()));
    EXPECT_TRUE(g.c->enemyCausionObj->activeSelf());
    EXPECT_FALSE(g.c->gunPetrol->activeSelf());
    EXPECT_TRUE(g.c->gunFire->activeSelf());
    // Turned toward him (about the vertical).
    const Vec3 toFather = father->transform()->position() - g.live->transform()->position();
    const Vec3 fwd = g.live->transform()->forward();
    // Both vectors are flattened to the ground plane and normalised, so the dot product is the
    // cosine of the angle between them; 0.99 allows about 8 degrees.
    EXPECT_GT(glm::dot(glm::normalize(Vec3(toFather.x, 0, toFather.z)), glm::normalize(Vec3(fwd.x, 0, fwd.z))), 0.99f);
    // Standing in range costs him life-bar steps (his own bullet-hit sequence).
    EXPECT_TRUE(testing_support::On(gm().playerLifeStatusBarParent));

    // Empties the recorded sounds, so that the count below covers only what plays once he has
    // left.
    f.TakeSounds();
    father->transform()->SetPosition(At(0, 12));
    Frames(3);
    EXPECT_FALSE(g.aiming());
    EXPECT_TRUE(Same(g.rangeColor(), GuardPatrolColor()));
    EXPECT_FALSE(g.c->enemyCausionObj->activeSelf());
    EXPECT_TRUE(g.c->gunPetrol->activeSelf());
    EXPECT_FALSE(g.c->gunFire->activeSelf());
    // One sound over three frames shows that leaving is handled once and not repeated in each
    // frame he is away.
    EXPECT_EQ(Count(f.TakeSounds(), "funnySlip"), 1);
}

TEST_F(GuardTest, PatrollingGuardKeepsFacingTheFatherWhileItAims) {
    Guard g = Place(0, 0);
    GameObject* w = Spawn(game::enemies::kWaypointsTemplate, At(0, 0));
    auto* path = w->GetComponent<PathBuilder_KW>();
    // The patrol points have z from 0 to 2 while the father stands at z -1.5, so a guard that
    // faced along its path would not be facing him.
    const Vec3 local[] = {Vec3(-1.5f, 0, 0), Vec3(1.5f, 0, 0), Vec3(0, 0, 2)};
    for (int i = 0; i < 3; ++i) path->pathPoints[size_t(i)]->transform()->SetLocalPosition(local[i]);
    g.live->GetComponent<AI_Brain>()->waypointManager = w;
    GameObject* father = Father(At(0, -1.5f));
    Seconds(0.5);
    ASSERT_TRUE(g.aiming());
    const Vec3 start = g.live->transform()->position();
    for (int i = 0; i < 6; ++i) {
        Seconds(0.25);
        const Vec3 to = father->transform()->position() - g.live->transform()->position();
        const Vec3 fwd = g.live->transform()->forward();
        // Stricter than a single turn toward him: 0.999 allows about 2.6 degrees, checked six
        // times over 1.5 s while the guard moves.
        EXPECT_GT(glm::dot(glm::normalize(Vec3(to.x, 0, to.z)), glm::normalize(Vec3(fwd.x, 0, fwd.z))), 0.999f);
    }
    // Without this, a guard that stood still and stared at him would pass.
    EXPECT_GT(glm::length(g.live->transform()->position() - start), 0.3f) << "it patrols on while it aims";
}

TEST_F(GuardTest, TwoGuardsAimIndependently) {
    Guard a = Place(-3, 0);
    // Spawned directly because Place has already baked. The father at the origin is then 3 m from
    // each guard.
    Guard b(Spawn(game::enemies::kGuardTemplate, At(3, 0)));
    GameObject* father = Father(At(0, 0));
    Frames(3);
    EXPECT_TRUE(a.aiming());
    EXPECT_TRUE(b.aiming());

    // Out of b's range (8 m away), still inside a's (2 m).
    father->transform()->SetPosition(At(-5, 0));
    Frames(3);
    EXPECT_TRUE(a.aiming());
    EXPECT_TRUE(Same(a.rangeColor(), GuardAimColor()));
    EXPECT_FALSE(b.aiming());
    EXPECT_TRUE(Same(b.rangeColor(), GuardPatrolColor()));
    EXPECT_TRUE(a.c->enemyCausionObj->activeSelf());
    EXPECT_FALSE(b.c->enemyCausionObj->activeSelf());
}

TEST_F(GuardTest, AKickedGuardIsKickedOnceThenBurstsIntoFiftyCoins) {
    Guard g = Place(0, 0);
    // Turns false when the object is destroyed, which the raw pointers in g cannot show.
    const engine::Ref<GameObject> root(g.root);
    GameObject* father = Father(At(0, 10));
    auto* player = father->GetComponent<PlayerController>();
    // Set beforehand so that the check further down proves the kick clears it.
    player->isAutoTargetSelected = true;
    const int coins0 = gm().collectedCoins;
    const int items0 = gm().collectedItemAsCoin;
    f.TakeSounds();

    // The walking father touches the guard.
    HumanAnimController::walk = true;
    father->transform()->SetPosition(g.live->transform()->position());
    Frames(2);
    EXPECT_FALSE(g.c->isActive);
    EXPECT_TRUE(HumanAnimController::kick);
    // A second touch before the rag-doll takes over starts no second kick.
    father->transform()->SetPosition(At(0, 10));
    // Stepping away for two frames ends the first contact, so that coming back is a new touch and
    // not the old one continuing.
    Frames(2);
    father->transform()->SetPosition(g.live->transform()->position());
    Frames(2);
    EXPECT_EQ(Count(f.TakeSounds(), "humanKick"), 1);
    EXPECT_TRUE(g.live->activeSelf());

    // The swap to the rag-doll comes half a second after the touch. The frames already run count
    // too, so this ends safely beyond it.
    Seconds(0.5);  // past 0.5 s from the touch
    EXPECT_FALSE(g.live->activeSelf());
    EXPECT_TRUE(g.ragdoll->activeSelf());
    // The parts that steer the guard are removed, not just switched off with it, so these lookups
    // find nothing even on the hidden object.
    EXPECT_FALSE(g.live->GetComponent<AI_Brain>());
    EXPECT_FALSE(g.live->GetComponent<AI_Offmesh>());
    EXPECT_FALSE(g.live->GetComponent<engine::NavMeshAgent>());
    // This counter rises at the swap, while collectedCoins stays put until the burst. The two must
    // not be checked at the same moment.
    EXPECT_EQ(gm().collectedItemAsCoin, items0 + 50) << "the +50 fly text";
    EXPECT_FALSE(player->isAutoTargetSelected);
    std::vector<std::string> sounds = f.TakeSounds();
    // Either of two hit sounds may be chosen, so the sum is what must be one.
    EXPECT_EQ(Count(sounds, "punch2") + Count(sounds, "jab_ai_hit"), 1);
    EXPECT_TRUE(HumanAnimController::kick);

    // The rag-doll is red and flung up.
    Frames(2);
    auto* skin = g.ragdoll->GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(Same(skin->material()->GetColor("_Color"), engine::Color::Red()));
    EXPECT_TRUE(Same(skin->material()->GetColor("_EmissionColor"), engine::Color::Red()));
    EXPECT_GT(g.ragdoll->GetComponent<engine::Rigidbody>()->velocity().y, 1.0f);
    EXPECT_GT(g.ragdoll->GetComponent<engine::Rigidbody>()->velocity().z, 1.0f);

    Seconds(0.5);  // past 1 s
    EXPECT_FALSE(HumanAnimController::kick);
    EXPECT_EQ(Count(f.TakeSounds(), "humanHit"), 1);

    // The rag-doll comes on 0.5 s after the touch and bursts about 2 s later, so the coins are due
    // around 2.5 s, between this wait and the next.
    Seconds(1.3);  // about 2.3 s: not yet
    EXPECT_TRUE(root);
    EXPECT_EQ(gm().collectedCoins, coins0);
    Seconds(0.4);  // about 2.7 s
    EXPECT_FALSE(root) << "the burst takes the whole guard";
    EXPECT_EQ(gm().collectedCoins, coins0 + 50);
    EXPECT_EQ(Count(f.TakeSounds(), "coinBunchCollect"), 1);
}

// A rag-doll switched on from the start (a level placed it so) burst 2 s in and paid 50
// coins for a kick that never happened. Now it waits, switched off, for the real kick.
TEST_F(GuardTest, ARagdollOnBeforeAnyKickPaysNothingUntilTheKick) {
    Bake();
    GameObject* holder = GameObject::Create("holder");
    // Under an inactive parent the guard's components do not start yet, which leaves time to
    // switch the rag-doll on before its first frame.
    holder->SetActive(false);
    GameObject* root = engine::Instantiate(engine::Templates::Get(game::enemies::kGuardTemplate), holder->transform());
    Guard g(root);
    g.ragdoll->SetActive(true);
    // Leaving the holder makes the guard active, so it starts now with its rag-doll already on.
    root->transform()->SetParent(nullptr, false);
    root->transform()->SetPosition(At(0, 0));
    const engine::Ref<GameObject> keep(root);
    const int coins0 = gm().collectedCoins;
    // Longer than the 2 s a rag-doll takes to burst, so one that had begun counting would have
    // paid by now.
    Seconds(3.0);
    EXPECT_TRUE(keep) << "no burst took the guard";
    EXPECT_EQ(gm().collectedCoins, coins0);
    EXPECT_FALSE(g.ragdoll->activeSelf());
    EXPECT_TRUE(g.live->activeSelf());

    // The kick still ends in the burst.
    GameObject* father = Father(At(0, 10));
    HumanAnimController::walk = true;
    father->transform()->SetPosition(g.live->transform()->position());
    Frames(2);
    EXPECT_FALSE(g.c->isActive);
    // Covers the half second up to the swap and the 2 s up to the burst, with time to spare.
    Seconds(3.0);
    EXPECT_FALSE(keep);
    EXPECT_EQ(gm().collectedCoins, coins0 + 50);
}

TEST_F(GuardTest, StandingFatherDoesNotKick) {
    Guard g = Place(0, 0);
    GameObject* father = Father(At(0, 10));
    // The one difference from the kick tests: the contact is the same, so it is walking that turns
    // a touch into a kick.
    HumanAnimController::walk = false;
    father->transform()->SetPosition(g.live->transform()->position());
    Frames(3);
    EXPECT_TRUE(g.c->isActive);
    EXPECT_FALSE(HumanAnimController::kick);
}

TEST_F(GuardTest, OtherDelayPurposesDoNothing) {
    Guard g = Place(0, 0);
    GameObject* father = Father(At(0, 10));
    // The purpose string picks what happens after the delay, and "hit" matches no action. The
    // coroutine is the guard's but runs on the father's controller, as a guard that gets switched
    // off could not be relied on to finish it.
    father->GetComponent<PlayerController>()->StartCoroutine(g.c->DelayFunc("hit"));
    Seconds(1.0);
    EXPECT_TRUE(g.c->isActive);
    EXPECT_TRUE(g.live->activeSelf());
    EXPECT_FALSE(g.ragdoll->activeSelf());
}

// ------------------------------------------------------------------------------ outfits

struct OutfitCase {
    // Place of the outfit among the handler's children. It may lie past the last one, in which
    // case no outfit is shown.
    int selected;
    int tie;
    std::vector<bool> shown;  // children 0..4
};

class OutfitTest : public EnemyScene, public ::testing::WithParamInterface<OutfitCase> {};

TEST_P(OutfitTest, ShowsTheSelectedOutfitAndTheTieWhenAllowed) {
    const OutfitCase& c = GetParam();
    // Both choices are static and shared by every guard, so they must be in place before this
    // one's first frame applies them.
    SmallEnemyOutfitHandler::selectedOutfit = c.selected;
    SmallEnemyOutfitHandler::canshowTie = c.tie;
    Guard g(Spawn(game::enemies::kGuardTemplate, At(0, 0)));
    Frames(1);
    auto* handler = g.live->GetComponentInChildren<SmallEnemyOutfitHandler>(true);
    ASSERT_NE(handler, nullptr);
    const auto& kids = handler->transform()->children();
    // Stops here on a mismatch, since the loop below indexes the expected list by child.
    ASSERT_EQ(kids.size(), c.shown.size());
    for (size_t i = 0; i < kids.size(); ++i) {
        EXPECT_EQ(kids[i]->gameObject()->activeSelf(), c.shown[i]) << "child " << i;
    }
}

// Child 4 is both the tie and a selectable outfit, so it shows when selected is 4 or tie is 1.
// Selecting 1 with the tie shows children 1 and 4; selecting 4 gives the same picture with or
// without it. A selection of 9 fits no child, so what is left is the tie alone, or nothing.
INSTANTIATE_TEST_SUITE_P(Outfits, OutfitTest,
                         ::testing::Values(OutfitCase{0, 0, {true, false, false, false, false}},
                                           OutfitCase{2, 0, {false, false, true, false, false}},
                                           OutfitCase{1, 1, {false, true, false, false, true}},
                                           OutfitCase{4, 0, {false, false, false, false, true}},
                                           OutfitCase{4, 1, {false, false, false, false, true}},
                                           OutfitCase{9, 1, {false, false, false, false, true}},
                                           OutfitCase{9, 0, {false, false, false, false, false}}));

}  // namespace
}  // namespace enemytest
