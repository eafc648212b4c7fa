// Builds the body of a cartoon figure out of primitives on the bones of a humanoid rig:
// a big round head with a face, a chunky torso, rounded limbs, mitten hands and shoes.
// Every figure of the game (father, kids, guards, the melee enemy, the crowd) is one of these
// with its own proportions, colours and extras.
//
// Layout, in the figure's model units (a scale of 1 stands about 1.75 tall): the root bone at
// the feet, facing +Z; body parts hang from the bones as child objects named "mesh.*".
#pragma once

#include "engine/animation/Bone.h"
#include "engine/animation/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <array>

namespace game::rigs {

enum class HairStyle { None, Buzz, Short, Quiff, Spiky, Pigtails, Ponytail, Bob, Curly };

struct HumanoidLook {
    float scale = 1.0f;  // the whole figure
    float head = 1.0f;   // head size against the body
    float legs = 1.0f;   // leg length
    float width = 1.0f;  // hips, torso and shoulders
    float belly = 1.0f;  // torso depth
    engine::MaterialRef top;      // torso, and the sleeves unless `sleeves` is set
    engine::MaterialRef sleeves;  // upper arms
    bool longSleeves = false;     // forearms in the sleeve colour too
    engine::MaterialRef bottom;   // hips and thighs (trousers, shorts or skirt)
    bool shorts = false;          // shins bare
    bool skirt = false;           // a flared skirt over the hips
    engine::MaterialRef skin;
    engine::MaterialRef hair;
    engine::MaterialRef shoes;
    engine::MaterialRef belt;  // null: no belt
    HairStyle hairStyle = HairStyle::Short;
    engine::MaterialRef hairTies;  // pigtail and ponytail bands
    bool eyebrows = true;
    bool blush = true;
};

struct Humanoid {
    engine::GameObject* character = nullptr;  // carries the rig (and the animator)
    engine::Rig* rig = nullptr;
    std::array<engine::Transform*, engine::kBoneCount> bones{};
    float headScale = 1.0f;  // the look's head factor, for placing hats

    engine::Transform* bone(engine::Bone b) const { return bones[size_t(b)]; }
};

// Builds the figure under `character` (adding a Rig to it when it has none) and binds the
// bones. The root bone's object is named `rootName`.
Humanoid BuildHumanoid(engine::GameObject* character, const HumanoidLook& look, const char* rootName = "root");

// One body part or prop piece: a primitive on its own child object.
engine::MeshRenderer* AddPart(engine::Transform* parent, const char* name, const engine::MeshRef& mesh,
                              const engine::MaterialRef& material, engine::Vec3 position, engine::Vec3 scale,
                              engine::Vec3 eulerDegrees = engine::Vec3(0.0f));

// Leaves a finished figure's small parts (eyes, brows, buttons, a badge) out of the sun's
// shadow map: their shadows fall within the head's or the body's, and a figure that moves is
// drawn into the map every frame, part by part.
void KeepSmallPartsOutOfShadows(engine::GameObject* character);

}  // namespace game::rigs
