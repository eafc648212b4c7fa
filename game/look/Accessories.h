// Hats, glasses, tools and other extras for the figures of HumanoidBuilder. Each call makes a
// group object under `bone` (named `name`) holding its pieces, sized for a head of factor `H`
// (Humanoid::headScale) where it sits on the head. Colours are chosen by the caller.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace game::rigs::Accessories {

using engine::GameObject;
using engine::MaterialRef;
using engine::Transform;

// On the head.
GameObject* PartyHat(Transform* head, float H, const char* name, MaterialRef cone, MaterialRef pompom);
GameObject* CowboyHat(Transform* head, float H, const char* name, MaterialRef felt, MaterialRef band);
GameObject* HardHat(Transform* head, float H, const char* name, MaterialRef shell);
GameObject* ChefHat(Transform* head, float H, const char* name, MaterialRef cloth);
GameObject* Crown(Transform* head, float H, const char* name, MaterialRef gold, MaterialRef jewel);
GameObject* Cap(Transform* head, float H, const char* name, MaterialRef crown, MaterialRef peak, bool backwards);
GameObject* Beanie(Transform* head, float H, const char* name, MaterialRef knit, MaterialRef bobble);
GameObject* TopHat(Transform* head, float H, const char* name, MaterialRef felt, MaterialRef band);
GameObject* Fedora(Transform* head, float H, const char* name, MaterialRef felt, MaterialRef band);
GameObject* VikingHelmet(Transform* head, float H, const char* name, MaterialRef metal, MaterialRef horn);
GameObject* WizardHat(Transform* head, float H, const char* name, MaterialRef cloth, MaterialRef star);
GameObject* SantaHat(Transform* head, float H, const char* name, MaterialRef red, MaterialRef white);
GameObject* Beret(Transform* head, float H, const char* name, MaterialRef cloth);
GameObject* Bandana(Transform* head, float H, const char* name, MaterialRef cloth);
GameObject* Helmet(Transform* head, float H, const char* name, MaterialRef shell, MaterialRef stripe);
GameObject* Headphones(Transform* head, float H, const char* name, MaterialRef band, MaterialRef cups);
GameObject* Sunglasses(Transform* head, float H, const char* name, MaterialRef lens);
GameObject* Glasses(Transform* head, float H, const char* name, MaterialRef frame);
GameObject* EyePatch(Transform* head, float H, const char* name, MaterialRef patch);
GameObject* Mustache(Transform* head, float H, const char* name, MaterialRef hair);
GameObject* Beard(Transform* head, float H, const char* name, MaterialRef hair);
GameObject* Mask(Transform* head, float H, const char* name, MaterialRef cloth);       // a hero's eye mask
GameObject* FaceScarf(Transform* head, float H, const char* name, MaterialRef cloth);  // a bandit's, over the mouth

// On the torso.
GameObject* Tie(Transform* torso, const char* name, MaterialRef cloth);
GameObject* BowTie(Transform* torso, const char* name, MaterialRef cloth);
GameObject* Cape(Transform* torso, const char* name, MaterialRef cloth);
GameObject* Apron(Transform* torso, const char* name, MaterialRef cloth);
GameObject* Scarf(Transform* torso, const char* name, MaterialRef knit);
GameObject* Overalls(Transform* torso, const char* name, MaterialRef denim, MaterialRef button);
GameObject* Armband(Transform* arm, const char* name, MaterialRef cloth);

// In the right hand (the hand's -Y points out of the fist along the forearm).
GameObject* Hammer(Transform* hand, const char* name, MaterialRef head, MaterialRef handle);
GameObject* SwimRing(Transform* hand, const char* name, MaterialRef a);
GameObject* Spatula(Transform* hand, const char* name, MaterialRef blade, MaterialRef handle);
GameObject* Balloon(Transform* hand, const char* name, MaterialRef rubber);
GameObject* Wrench(Transform* hand, const char* name, MaterialRef metal);
// A cartoon pistol. `aimed`: the barrel along the hand's -Y (forward when the arm points
// forward); otherwise along +Z (forward when the arm hangs).
GameObject* Pistol(Transform* hand, const char* name, MaterialRef body, MaterialRef accent, bool aimed);

}  // namespace game::rigs::Accessories
