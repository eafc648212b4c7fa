// What picking up and losing a ball feels like: the pick-up is heard; a lost ball flashes the
// father, shakes the camera, flies a red "-1" over him and is heard, and the flash gives his
// body parts their own materials back.
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraFollow.h"
#include "game/characters/HumanAnimController.h"
#include "game/gameplay/GameplayManager.h"
#include "game/progress/StackController.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using engine::GameObject;
using engine::Vec3;
using testing_support::PlayFixture;

namespace {

int Count(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

// Every body part's material and emission, by renderer (the eyes stay as they are, readable).
std::map<engine::MeshRenderer*, std::pair<engine::Material*, engine::Color>> Materials(GameObject* model) {
    std::map<engine::MeshRenderer*, std::pair<engine::Material*, engine::Color>> out;
    for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const std::string& n = r->gameObject()->name;
        if (n.rfind("mesh.", 0) != 0 || n.rfind("mesh.eye", 0) == 0 || !r->sharedMaterial()) continue;
        out[r] = {r->sharedMaterial().get(), r->sharedMaterial()->GetColor("_EmissionColor")};
    }
    return out;
}

bool RedFlyText(GameplayManager& gm, const std::string& text) {
    if (!gm.canvasRef) return false;
    for (engine::Text* t : gm.canvasRef->GetComponentsInChildren<engine::Text>()) {
        if (t->text == text && t->color.r > 0.8f && t->color.g < 0.5f) return true;
    }
    return false;
}

TEST(BallFeedback, PickingUpABallIsHeard) {
    PlayFixture p({.startBalls = 2});
    p.f.TakeSounds();
    p.Trigger("ball", "ball", Vec3(0.0f, 0.5f, 0.0f));
    p.Frames(3);
    EXPECT_EQ(Count(p.f.TakeSounds(), "BallPop"), 1);
}

TEST(BallFeedback, ALostBallFlashesShakesFliesAMinusOneAndIsHeard) {
    PlayFixture p({.startBalls = 3});
    // The scene's follow camera does the shaking; the fixture's camera has none of its own.
    if (!p.gm().mainCameraRef->GetComponent<CameraFollow>()) p.gm().mainCameraRef->AddComponent<CameraFollow>();
    p.Frames(2);
    GameObject* model = p.model().gameObject();
    const auto before = Materials(model);
    ASSERT_FALSE(before.empty());
    p.f.TakeSounds();

    p.stack().DeStackOneObjFunc();
    EXPECT_EQ(Count(p.f.TakeSounds(), "BallDie"), 1);
    EXPECT_TRUE(RedFlyText(p.gm(), "-1"));
    auto* follow = p.gm().mainCameraRef->GetComponent<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_GT(follow->shakeDuration, 0.2f);
    p.Frames(1);
    int glowing = 0;
    for (const auto& [r, m] : Materials(model)) {
        EXPECT_NE(r->sharedMaterial().get(), before.at(r).first) << r->gameObject()->name << " did not flash";
        if (r->sharedMaterial()->GetColor("_EmissionColor").r > 0.5f) ++glowing;
    }
    EXPECT_EQ(glowing, int(before.size()));

    p.Seconds(0.4);
    for (const auto& [r, m] : Materials(model)) {
        EXPECT_EQ(m.first, before.at(r).first) << r->gameObject()->name << " kept the flash's material";
    }
    EXPECT_LE(follow->shakeDuration, 0.0f);
}

}  // namespace
