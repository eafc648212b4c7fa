// The characters' and animated props' rigs, as templates. Each character template makes one
// object that carries an Animator (with the controller of RigControllers.h) and a Rig, with the
// figure's bones and body parts below it; put colliders, agents and behaviours on that object
// (or on a parent) as the level needs.
//
//   "rig.father"           the father: tallest, his shirt and sleeves in the shared player
//                          material (the level recolours "playerMat"); skins: FatherSkins.h
//   "rig.kid.0".."rig.kid.3"  the kids, four looks
//   "rig.guard"            a small enemy: dark uniform with red accents; children "gunPetrol"
//                          (shown) and "gunFire" (hidden) in its right hand; an "outfits"
//                          object whose children are the outfits by index (4 is the tie)
//   "rig.guard.ragdoll"    the same guard without an animator, limp, for the rag-doll; its
//                          direct child "body" carries the uniform's material
//   "rig.meleeEnemy"       the melee enemy: a burly bandit with big fists
//   "rig.crowd"            a pacing crowd character (root motion on); "rig.crowd.dancing" one
//                          that dances. Both: a direct child "ai_character_mesh" whose renderer
//                          carries the outfit material (recolour it to recolour the outfit), and
//                          an outfit set: "hat0".."hat4" on the head, "tool0".."tool3" in the
//                          right hand, "tie" on the chest, all hidden to start with
//   "rig.gate"             a coloured two-leaf gate (bones "door" and "door2")
//   "rig.cageDoor"         the kids' cage; its "door" child swings open
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <vector>

namespace game::rigs {

inline constexpr const char* kFather = "rig.father";
inline constexpr const char* kKid[4] = {"rig.kid.0", "rig.kid.1", "rig.kid.2", "rig.kid.3"};
inline constexpr const char* kGuard = "rig.guard";
inline constexpr const char* kGuardRagdoll = "rig.guard.ragdoll";
inline constexpr const char* kMeleeEnemy = "rig.meleeEnemy";
inline constexpr const char* kCrowd = "rig.crowd";
inline constexpr const char* kCrowdDancing = "rig.crowd.dancing";
inline constexpr const char* kGate = "rig.gate";
inline constexpr const char* kCageDoor = "rig.cageDoor";

// Registers every rig template (engine::Templates). Safe to call again.
void RegisterRigTemplates();

// The shared material of the father's shirt and sleeves ("playerMat"). The "rig.father"
// template uses the one set here (a default blue one until the level sets its own).
void SetPlayerMaterial(engine::MaterialRef material);
engine::MaterialRef PlayerMaterial();

// The builders behind the templates, for code that wants to pass its own choices.
engine::GameObject* BuildFather(engine::Transform* parent, engine::MaterialRef bodyMaterial);
engine::GameObject* BuildKid(engine::Transform* parent, int look);  // look 0..3
engine::GameObject* BuildGuard(engine::Transform* parent, bool ragdoll = false);
engine::GameObject* BuildMeleeEnemy(engine::Transform* parent);
engine::GameObject* BuildCrowd(engine::Transform* parent, bool dancing, int look = 0);
engine::GameObject* BuildGate(engine::Transform* parent);
engine::GameObject* BuildCageDoor(engine::Transform* parent);

// Repaints every body part of a character (its "mesh.*" objects and the outfit) with its own
// material instance: "_Color" := main, "_EmissionColor" := emission. For hit flashes and the
// rag-doll's red.
void TintCharacter(engine::GameObject* character, engine::Color main, engine::Color emission);
// The gate's leaves and lamps in `color` (obstacles are red, green or blue).
void SetGateColor(engine::GameObject* gate, engine::Color color);

struct CrowdOutfit {
    std::vector<engine::GameObject*> hats;   // hat0..hat4
    std::vector<engine::GameObject*> tools;  // tool0..tool3
    engine::GameObject* tie = nullptr;
};
CrowdOutfit FindCrowdOutfit(engine::GameObject* crowdCharacter);

}  // namespace game::rigs
