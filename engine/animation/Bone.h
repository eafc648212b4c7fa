// The bones a procedural clip can pose. A humanoid rig stands on its root (at the feet),
// faces +Z with its left on -X, and hangs its limbs straight down at rest; props (gates,
// doors) use the door bones. Clips turn bones relative to their rest pose.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Bone : uint8_t {
    Root,   // the whole figure; its offset is in the character's own space
    Hips,   // pelvis: parent of the torso and the legs
    Torso,  // waist up: parent of the head and the arms
    Head,
    ArmL, ForearmL, HandL,  // shoulder, elbow, wrist
    ArmR, ForearmR, HandR,
    LegL, ShinL, FootL,  // hip joint, knee, ankle
    LegR, ShinR, FootR,
    Prop0, Prop1,  // extras: a tail, a held tool, a hat that bobs
    Door, Door2,   // a gate's leaves, a cage's door
    Count,
};

inline constexpr int kBoneCount = int(Bone::Count);

// "root", "hips", "torso", "head", "armL", "forearmL", "handL", "armR", "forearmR", "handR",
// "legL", "shinL", "footL", "legR", "shinR", "footR", "prop0", "prop1", "door", "door2".
std::string_view BoneName(Bone b);
std::optional<Bone> BoneFromName(std::string_view name);

}  // namespace engine
