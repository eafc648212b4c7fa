/*
 * Maps bones to their text names and back through one table ordered like the Bone enum, so both
 * directions agree.
 */
#include "engine/animation/Bone.h"

#include <array>

namespace engine {

namespace {
// Entry i names Bone(i), so a new bone needs its name in the same position.
constexpr std::array<std::string_view, kBoneCount> kNames = {
    "root", "hips", "torso", "head", "armL", "forearmL", "handL", "armR", "forearmR", "handR",
    "legL", "shinL", "footL", "legR", "shinR", "footR", "prop0", "prop1", "door", "door2",
};
}  // namespace

std::string_view BoneName(Bone b) {
    int i = int(b);
    return i >= 0 && i < kBoneCount ? kNames[size_t(i)] : std::string_view("?");
}

std::optional<Bone> BoneFromName(std::string_view name) {
    for (int i = 0; i < kBoneCount; ++i) {
        if (kNames[size_t(i)] == name) return Bone(i);
    }
    return std::nullopt;
}

}  // namespace engine
