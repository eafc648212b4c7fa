// The people of the game: the father, the kids, the guards, the melee enemy and the crowd.
#include "engine/animation/Animator.h"
#include "engine/animation/ProceduralClips.h"
#include "game/look/Accessories.h"
#include "game/look/FatherSkins.h"
#include "game/look/HumanoidBuilder.h"
#include "game/look/RigControllers.h"
#include "game/look/RigPalette.h"
#include "game/look/Rigs.h"

#include <string>

namespace game::rigs {

using namespace engine;
using engine::Color;

namespace {

// The father is the tallest figure; kids come up to his chest.
constexpr float kFatherScale = 1.15f;
// About 56 percent of the father's scale (0.64 / 1.15). BuildKid pairs it with a larger head
// factor, 1.28 against his 1.1, for childlike proportions.
constexpr float kKidScale = 0.64f;
constexpr float kGuardScale = 1.0f;
constexpr float kMeleeScale = 1.12f;
constexpr float kCrowdScale = 0.98f;

// The builders call this after BuildHumanoid, when the bones to be animated are already there.
Animator* AddAnimator(GameObject* character, AnimatorControllerRef controller) {
    return character->AddComponent<Animator>(std::move(controller));
}

// Switches the object off but keeps it in place under its bone, so it can be shown later without
// being rebuilt. Null is ignored.
void Hide(GameObject* go) {
    if (go) go->SetActive(false);
}

}  // namespace

// ------------------------------------------------------------------------------- father

GameObject* BuildFather(Transform* parent, MaterialRef bodyMaterial) {
    // A null material falls back to the shared player material. A given one is passed on without a
    // clone, so the caller keeps a handle on what the father wears.
    if (!bodyMaterial) bodyMaterial = PlayerMaterial();
    GameObject* father = GameObject::Create("Father", parent);
    HumanoidLook look;
    look.scale = kFatherScale;
    look.head = 1.1f;
    look.legs = 0.92f;
    look.width = 1.08f;
    look.belly = 1.1f;
    look.top = bodyMaterial;
    look.bottom = Paint("fatherJeans", Color::Hex(0x3E5C9A));
    look.skin = Palette::Skin(1);
    look.hair = Palette::Hair(1);
    look.shoes = Paint("fatherShoes", Color::Hex(0x6B3F2A));
    look.belt = Paint("fatherBelt", Color::Hex(0x3A2A22));
    look.hairStyle = HairStyle::Quiff;
    BuildHumanoid(father, look);
    AddAnimator(father, Controllers::Father());
    // Works on the finished figure, so it has to follow BuildHumanoid. The father starts out in
    // skin 0.
    ApplyFatherSkin(father, 0);
    // The builders leave this until all parts are attached; a part added afterwards would be
    // missed.
    KeepSmallPartsOutOfShadows(father);
    return father;
}

// ------------------------------------------------------------------------------- kids

GameObject* BuildKid(Transform* parent, int lookIndex) {
    // Wraps any index into 0..3, negatives included, since % keeps the sign in C++: 5 gives 1, and
    // -1 gives -1 + 4 = 3.
    const int k = ((lookIndex % 4) + 4) % 4;
    GameObject* kid = GameObject::Create("Kid" + std::to_string(k), parent);
    HumanoidLook look;
    look.scale = kKidScale;
    look.head = 1.28f;
    look.legs = 0.82f;
    look.width = 0.92f;
    look.belly = 1.0f;
    look.eyebrows = false;
    // Declared outside the switch because a case label may not jump past its initialisation. The
    // last look reads it to find the head bone for the glasses.
    Humanoid h;
    switch (k) {
    case 0:  // pigtails, pink top, purple skirt
        look.top = Paint("kid0Top", Color::Hex(0xFF7FB0));
        look.bottom = Paint("kid0Skirt", Color::Hex(0x8E63D9));
        look.skirt = true;
        look.shorts = true;
        look.skin = Palette::Skin(0);
        look.hair = Palette::Hair(2);
        look.hairTies = Paint("kid0Ties", Color::Hex(0xFFD23F));
        look.shoes = Paint("kid0Shoes", Color::Hex(0xFFFFFF));
        look.hairStyle = HairStyle::Pigtails;
        h = BuildHumanoid(kid, look);
        break;
    case 1:  // spiky blond, green tee, blue shorts, backwards cap
        look.top = Paint("kid1Top", Color::Hex(0x5CCB5F));
        look.bottom = Paint("kid1Shorts", Color::Hex(0x3E7FD6));
        look.shorts = true;
        look.skin = Palette::Skin(2);
        look.hair = Palette::Hair(4);
        look.shoes = Paint("kid1Shoes", Color::Hex(0xE8433E));
        look.hairStyle = HairStyle::Spiky;
        h = BuildHumanoid(kid, look);
        break;
    case 2:  // curly hair, sunny dress
        look.top = Paint("kid2Dress", Color::Hex(0xFFC531));
        // The same material above and below makes the two halves read as one dress.
        look.bottom = look.top;
        look.skirt = true;
        look.shorts = true;
        look.skin = Palette::Skin(4);
        look.hair = Palette::Hair(0);
        look.shoes = Paint("kid2Shoes", Color::Hex(0xFF8A3D));
        look.hairStyle = HairStyle::Curly;
        h = BuildHumanoid(kid, look);
        break;
    default:  // ginger with glasses and a cosy hoodie
        look.top = Paint("kid3Hoodie", Color::Hex(0xFF8C42));
        look.longSleeves = true;
        look.bottom = Paint("kid3Trousers", Color::Hex(0x6D5A4A));
        look.skin = Palette::Skin(1);
        look.hair = Palette::Hair(3);
        look.shoes = Paint("kid3Shoes", Color::Hex(0x2F8FB5));
        look.hairStyle = HairStyle::Short;
        h = BuildHumanoid(kid, look);
        Accessories::Glasses(h.bone(Bone::Head), h.headScale, "mesh.glasses", Paint("kid3Frames", Color::Hex(0x2B2B3A)));
        break;
    }
    // Kids run on the father's controller. That works because both bodies come from BuildHumanoid
    // and so share one set of bones.
    AddAnimator(kid, Controllers::Father());
    KeepSmallPartsOutOfShadows(kid);
    return kid;
}

// ------------------------------------------------------------------------------- guards

GameObject* BuildGuard(Transform* parent, bool ragdoll) {
    GameObject* guard = GameObject::Create(ragdoll ? "GuardRagdoll" : "Guard", parent);
    MaterialRef uniform = Paint("guardUniform", Color::Hex(0x2C3142));
    if (ragdoll) {
        // A rag-doll is painted on its own: its uniform is its own copy.
        uniform = uniform->Clone();
        // A name of its own tells the copy apart from the shared uniform.
        uniform->name = "guardRagdollUniform";
    }
    // Shared between guards and rag-dolls alike, unlike the cloned uniform, so recolouring it for
    // one figure would recolour it for the others.
    const MaterialRef red = Paint("guardRed", Color::Hex(0xE23B3B), 0.2f);
    const MaterialRef boots = Paint("guardBoots", Color::Hex(0x17181D));
    HumanoidLook look;
    look.scale = kGuardScale;
    look.head = 0.95f;
    look.width = 1.1f;
    look.belly = 1.05f;
    look.top = uniform;
    look.longSleeves = true;
    look.bottom = Paint("guardTrousers", Color::Hex(0x23273A));
    look.skin = Palette::Skin(2);
    look.hair = Palette::Hair(0);
    look.shoes = boots;
    look.belt = red;
    look.hairStyle = HairStyle::Buzz;
    // The root bone's name differs between the two forms, so code that looks it up by name must
    // know which one it has.
    Humanoid h = BuildHumanoid(guard, look, ragdoll ? "body" : "root");
    if (ragdoll) {
        // The rag-doll's "body" carries the uniform so that painting it paints the guard.
        h.bone(Bone::Root)->gameObject()->AddComponent<MeshRenderer>(nullptr, nullptr)->SetMaterial(uniform);
    }
    const float H = h.headScale;
    Accessories::Armband(h.bone(Bone::ArmL), "mesh.armband", red);
    Accessories::Sunglasses(h.bone(Bone::Head), H, "mesh.shades", Gloss("guardShades", Color::Hex(0x101014)));
    AddPart(h.bone(Bone::Torso), "mesh.badge", Mesh::Icosphere(), Gloss("guardBadge", Color::Hex(0xF2C94C)),
            Vec3(-0.11f, 0.33f, 0.158f), Vec3(0.07f, 0.07f, 0.03f));
    AddPart(h.bone(Bone::Torso), "mesh.collar", Mesh::Cylinder(), red, Vec3(0, 0.45f, 0), Vec3(0.3f, 0.03f, 0.24f));

    // Outfits by index, as the outfit picker expects: 0 cap, 1 helmet, 2 beret, 3 bandana, 4 tie.
    GameObject* outfits = GameObject::Create("outfits", h.bone(Bone::Head));
    // The outfits node adds no offset to the head bone, so hats built under it fit as they would
    // on the bone itself.
    Transform* o = outfits->transform();
    // The order of these calls is the outfit index, so a new outfit belongs at the end. The cap is
    // left visible as the starting outfit and the rest are hidden. It wears the uniform material,
    // so painting a rag-doll colours its cap as well.
    Accessories::Cap(o, H, "cap", uniform, red, false);
    Hide(Accessories::Helmet(o, H, "helmet", Gloss("guardHelmet", Color::Hex(0x262A36)), red));
    Hide(Accessories::Beret(o, H, "beret", red));
    Hide(Accessories::Bandana(o, H, "bandana", red));
    // The tie hangs from the collar; the head bone sits on the neck, so it is placed below it.
    GameObject* tie = Accessories::Tie(o, "tie", red);
    // Tie is laid out for the torso, with its knot at y = 0.41. Lowered by 0.46 it ends up at
    // -0.05, just under the head bone. Being a child of the head, it turns with the head and not
    // with the chest.
    tie->transform()->SetLocalPosition(Vec3(0, -0.46f, 0));
    Hide(tie);

    const MaterialRef gunBody = Palette::Metal();
    // Two copies of one gun share the hand: this one points forward while the arm hangs, the next
    // one while the arm is held out. Showing one and hiding the other swaps the pose without
    // turning anything. The guard starts with the first.
    Accessories::Pistol(h.bone(Bone::HandR), "gunPetrol", gunBody, red, false);
    Hide(Accessories::Pistol(h.bone(Bone::HandR), "gunFire", gunBody, red, true));

    if (ragdoll) {
        // Limp, arms flung up, as it flies off.
        Pose limp;
        // A single moment of the jump clip, applied once. A rag-doll gets no animator, so nothing
        // plays over the pose and it stays as set here.
        Clips::Jump()->Sample(0.15f, limp);
        h.rig->ApplyPose(limp);
    } else {
        AddAnimator(guard, Controllers::Guard());
    }
    KeepSmallPartsOutOfShadows(guard);
    return guard;
}

// ------------------------------------------------------------------------------- melee enemy

GameObject* BuildMeleeEnemy(Transform* parent) {
    GameObject* enemy = GameObject::Create("MeleeEnemy", parent);
    const MaterialRef vest = Paint("banditVest", Color::Hex(0x5B3C88));
    const MaterialRef stripes = Paint("banditShirt", Color::Hex(0xE8E2D4));
    const MaterialRef scarf = Paint("banditScarf", Color::Hex(0xD33B3B));
    HumanoidLook look;
    look.scale = kMeleeScale;
    look.head = 0.9f;
    look.width = 1.3f;
    look.belly = 1.3f;
    look.top = vest;
    // Sleeves in a different material from the top make the top read as a vest over a shirt.
    look.sleeves = stripes;
    look.bottom = Paint("banditTrousers", Color::Hex(0x33323C));
    look.skin = Palette::Skin(3);
    look.hair = Palette::Hair(0);
    look.shoes = Paint("banditBoots", Color::Hex(0x4A3426));
    look.belt = Paint("banditBelt", Color::Hex(0x1D1B22));
    // No hair is built, as the beanie added below covers the head.
    look.hairStyle = HairStyle::None;
    Humanoid h = BuildHumanoid(enemy, look);
    const float H = h.headScale;
    // The bobble takes the scarf's material, so the two match and change colour together.
    Accessories::Beanie(h.bone(Bone::Head), H, "mesh.beanie", Paint("banditBeanie", Color::Hex(0x26242C)), scarf);
    Accessories::FaceScarf(h.bone(Bone::Head), H, "mesh.faceScarf", scarf);
    // Big fists.
    for (Bone hand : {Bone::HandL, Bone::HandR}) h.bone(hand)->SetLocalScale(Vec3(1.45f));
    // The hands were enlarged after BuildHumanoid had finished with the rig, so they are bound
    // again at their new size. The scaling has to stay ahead of these two calls, and both ahead of
    // the animator.
    h.rig->Bind(Bone::HandL, h.bone(Bone::HandL));
    h.rig->Bind(Bone::HandR, h.bone(Bone::HandR));
    AddAnimator(enemy, Controllers::MeleeEnemy());
    KeepSmallPartsOutOfShadows(enemy);
    return enemy;
}

// ------------------------------------------------------------------------------- crowd

GameObject* BuildCrowd(Transform* parent, bool dancing, int lookIndex) {
    // Keeps k within 0..3 for any index, which the four-entry tables below rely on.
    const int k = ((lookIndex % 4) + 4) % 4;
    GameObject* person = GameObject::Create(dancing ? "DancingCharacter" : "CrowdCharacter", parent);
    // Each character has its own outfit colour (the game paints them red, or a random colour),
    // shared by its torso, sleeves and trousers through the "ai_character_mesh" renderer.
    static const unsigned kOutfits[4] = {0x4FB3E8, 0xF29E4C, 0x8BC34A, 0xE57FD8};
    // The clone is recoloured, not the shared white base. Setting the colour on the base would
    // change it for everyone who uses that material.
    MaterialRef outfit = Paint("crowdOutfitBase", Color::White())->Clone();
    outfit->name = "crowdOutfit";
    outfit->SetMainColor(Color::Hex(kOutfits[k]));
    HumanoidLook look;
    look.scale = kCrowdScale;
    look.head = 1.05f;
    look.width = 1.0f;
    look.top = outfit;
    look.bottom = outfit;
    look.sleeves = outfit;
    // Looks 1 and 3 get long sleeves, 0 and 2 short ones.
    look.longSleeves = (k % 2) == 1;
    // These tables are read with the same k as the outfit colours, so one column makes one person:
    // k = 2 gives skin 0, hair 4 and a ponytail. A fifth look needs an entry in all of them and a
    // wider wrap above.
    static const int kSkins[4] = {1, 3, 0, 2};
    static const int kHair[4] = {1, 0, 4, 2};
    static const HairStyle kStyles[4] = {HairStyle::Short, HairStyle::Buzz, HairStyle::Ponytail, HairStyle::Bob};
    look.skin = Palette::Skin(kSkins[k]);
    look.hair = Palette::Hair(kHair[k]);
    look.hairStyle = kStyles[k];
    look.hairTies = Paint("crowdTies", Color::Hex(0xFFFFFF));
    look.shoes = Paint("crowdShoes", Color::Hex(0x3B3B48));
    look.belt = Paint("crowdBelt", Color::Hex(0x2C2C36));
    Humanoid h = BuildHumanoid(person, look, "ai_character_mesh");
    // A renderer with no mesh draws nothing; it sits on the root bone to hold the outfit material.
    // Recolouring the material found there recolours torso, sleeves and trousers, since they were
    // given the same one.
    MeshRenderer* carrier = h.bone(Bone::Root)->gameObject()->AddComponent<MeshRenderer>(nullptr, nullptr);
    carrier->SetMaterial(outfit);

    // The outfit set, all hidden until the level's accessory rule shows some.
    const float H = h.headScale;
    Transform* head = h.bone(Bone::Head);
    Transform* hand = h.bone(Bone::HandR);
    // Hats and tools are told apart by the number in their names, hat0 to hat4 and tool0 to tool3.
    // Renaming or renumbering them changes which one a lookup by name finds.
    Hide(Accessories::PartyHat(head, H, "hat0", Paint("partyHat", Color::Hex(0x3FC1C9)), Paint("partyPom", Color::Hex(0xFFE066))));
    Hide(Accessories::CowboyHat(head, H, "hat1", Paint("cowboyFelt", Color::Hex(0xA8693A)), Paint("cowboyBand", Color::Hex(0x4A2C1A))));
    Hide(Accessories::HardHat(head, H, "hat2", Gloss("hardHat", Color::Hex(0xFFC21A))));
    Hide(Accessories::ChefHat(head, H, "hat3", Paint("chefHat", Color::Hex(0xFAFAFA))));
    Hide(Accessories::Crown(head, H, "hat4", Gloss("crownGold", Color::Hex(0xF5C542)), Gloss("crownJewel", Color::Hex(0xE0344B))));
    Hide(Accessories::Hammer(hand, "tool0", Palette::Metal(), Paint("woodHandle", Color::Hex(0xB07A45))));
    Hide(Accessories::SwimRing(hand, "tool1", Paint("swimRing", Color::Hex(0xFF5A5A))));
    // Same name and colour as the hammer's handle above; keep the two calls alike if the wood
    // changes.
    Hide(Accessories::Spatula(hand, "tool2", Gloss("spatula", Color::Hex(0xC9CED6)), Paint("woodHandle", Color::Hex(0xB07A45))));
    Hide(Accessories::Balloon(hand, "tool3", Gloss("balloon", Color::Hex(0xFF4F8B))));
    // Hung on the torso bone, for which Tie is laid out, so it needs no shift like the guard's.
    Hide(Accessories::Tie(h.bone(Bone::Torso), "tie", Paint("crowdTie", Color::Hex(0xC62828))));

    // The controller and the root motion flag both follow from dancing: a dancer stays on the
    // spot, while a pacing figure is carried along by its clip.
    Animator* a = AddAnimator(person, dancing ? Controllers::CrowdDancing() : Controllers::CrowdPacing());
    // Pacing characters walk between their markers on the strength of their walk.
    a->applyRootMotion = !dancing;
    KeepSmallPartsOutOfShadows(person);
    return person;
}

}  // namespace game::rigs
