// The father as the gameplay scene places him.
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/progress/BallStackLayout.h"
#include "game/characters/FatherSkinDresser.h"
#include "game/characters/HumanAnimController.h"
#include "game/content/prefabs/Prefabs.h"
#include "game/look/FatherSkins.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"
#include "game/progress/StackController.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

using engine::GameObject;
using testing_support::PlayFixture;

// The clone is made by hand in a fixture built without a father, and no frame is run after it, so
// these checks see the template as it is laid out, from the root down to its "Father" and "Stack"
// children.
TEST(FatherTemplate, HoldsTheControllerTheModelOnItsStackAndTheHiddenMarker) {
    PlayFixture p({.withFather = false});
    GameObject* father = engine::Instantiate(engine::Templates::Get(game::prefabs::kFather));
    ASSERT_NE(father, nullptr);
    EXPECT_EQ(father->tag, "Player");
    EXPECT_EQ(father->layer, game::prefabs::kIgnoreRaycastLayer) << "taps go through him";
    EXPECT_NE(father->GetComponent<PlayerController>(), nullptr);
    EXPECT_NE(father->GetComponent<engine::NavMeshAgent>(), nullptr);
    EXPECT_NE(father->GetComponent<engine::LineRenderer>(), nullptr);
    ASSERT_NE(father->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(father->GetComponent<engine::Rigidbody>()->isKinematic());
    ASSERT_NE(father->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(father->GetComponent<engine::BoxCollider>()->isTrigger());

    GameObject* model = father->transform()->Find("Father")->gameObject();
    EXPECT_NE(model->GetComponent<HumanAnimController>(), nullptr);
    EXPECT_NE(model->GetComponent<FatherSkinDresser>(), nullptr);
    // Two volumes stand for one father: the root's box is a trigger that reports contacts, the
    // model's box is solid. The model's body starts frozen on all axes, and the death sequence has
    // to lift the position freeze before he can fall.
    EXPECT_FALSE(model->GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_EQ(model->GetComponent<engine::Rigidbody>()->constraints(), engine::RigidbodyConstraints::FreezeAll);

    auto* stack = father->transform()->Find("Stack")->gameObject()->GetComponent<StackController>();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->ballCount(), 1);
    // The order of the stack's children is part of the layout: spawn point at 0, base at 1, the
    // balls from 2 on. A child inserted earlier would shift the first ball off index 2.
    EXPECT_EQ(stack->transform()->GetChild(0)->gameObject()->name, "ballSpawnPosRef");
    EXPECT_EQ(stack->transform()->GetChild(1)->gameObject()->name, "stackBase");
    EXPECT_EQ(stack->transform()->GetChild(2)->gameObject()->tag, "innerball");
    ASSERT_TRUE(stack->ballPrefab);
    EXPECT_EQ(stack->ballPrefab->name(), game::prefabs::kStackBall);
    // The layout must point at this clone's own model, so instantiating has to carry the reference
    // over to the copy. A pointer left on the template's model would fail here.
    EXPECT_EQ(stack->GetComponent<BallStackLayout>()->model.get(), model);
    EXPECT_GT(model->transform()->localPosition().y, 0.5f) << "he stands on the ball";

    auto* controller = father->GetComponent<PlayerController>();
    ASSERT_TRUE(controller->clickMarkerPrefab);
    EXPECT_FALSE(controller->clickMarkerPrefab->activeSelf());
    EXPECT_EQ(controller->clickMarkerPrefab->transform()->parent(), father->transform());
}

TEST(FatherTemplate, WearsTheLevelsPlayerMaterialAndTheSelectedSkin) {
    PlayFixture p({.beforeFirstFrame = [] { StaticChecks::currentSelectedSkin = 6; }});
    EXPECT_EQ(game::rigs::FatherSkinOf(p.model().gameObject()), 6);
    bool shirt = false;
    // The shirt is found by its material, not by a part's name. One renderer sharing the level's
    // own playerMat is enough.
    for (auto* r : p.model().gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        shirt = shirt || r->sharedMaterial() == p.gm().playerMat;
    }
    EXPECT_TRUE(shirt) << "the level recolours his shirt";
    // Choosing another skin in the menu shows on him at once.
    StaticChecks::currentSelectedSkin = 13;
    // Nothing tells the father about the new choice, so he has to notice the changed static
    // himself within this one frame.
    p.Frames(1);
    EXPECT_EQ(game::rigs::FatherSkinOf(p.model().gameObject()), 13);
}
