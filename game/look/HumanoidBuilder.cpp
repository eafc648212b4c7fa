/*
 * Assembles a figure from primitive meshes hung on a tree of empty bone objects. BuildHumanoid
 * works from the root outwards, since a bone needs its parent's transform, and hangs the meshes on
 * each bone as it goes; AddFace and AddHair fill in the head. Positions are local to the bone, so
 * turning a bone carries its meshes and the bones below it. The finished bones are then bound to
 * the Rig. KeepSmallPartsOutOfShadows is a separate pass for a complete figure, because it
 * compares the boxes of all its parts.
 */
#include "game/look/HumanoidBuilder.h"

#include "game/look/RigPalette.h"

namespace game::rigs {

using namespace engine;

namespace {

// `at` is the joint's place relative to the parent bone. A bone has no mesh of its own; sizes go
// on the mesh children instead, so stretching a part never stretches the bones further down.
Transform* MakeBone(const char* name, Transform* parent, Vec3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    return go->transform();
}

// Places the features in the head bone's space, with +Z to the front. Every position and size is
// multiplied by H, so the face keeps its layout on a head of another size.
void AddFace(Transform* head, const HumanoidLook& look, float H) {
    const MaterialRef& skin = look.skin;
    // -1 is the left side and 1 the right; multiplying x by it mirrors a part, so the eyes land at
    // -0.105 and 0.105.
    for (float side : {-1.0f, 1.0f}) {
        const char* eye = side < 0 ? "mesh.eyeL" : "mesh.eyeR";
        AddPart(head, eye, Mesh::Sphere(), Palette::Eye(), Vec3(0.105f * side, 0.29f, 0.268f) * H,
                Vec3(0.085f, 0.115f, 0.05f) * H);
        // The 0.018 is not mirrored, so both highlights shift the same way, to -0.087 and 0.123,
        // as if lit from one place.
        AddPart(head, "mesh.eyeShine", Mesh::Sphere(), Palette::EyeShine(),
                Vec3(0.105f * side + 0.018f, 0.315f, 0.288f) * H, Vec3(0.03f, 0.035f, 0.015f) * H);
        if (look.blush) {
            AddPart(head, "mesh.cheek", Mesh::Sphere(), Palette::Cheek(), Vec3(0.175f * side, 0.2f, 0.228f) * H,
                    Vec3(0.09f, 0.05f, 0.03f) * H);
        }
        // Brows are painted with the hair material, so a look without one gets none, while
        // HairStyle::None with a material still has brows. The roll flips with the side, 8 degrees
        // on the left and -8 on the right.
        if (look.eyebrows && look.hair) {
            AddPart(head, "mesh.brow", Mesh::Box(), look.hair, Vec3(0.105f * side, 0.375f, 0.25f) * H,
                    Vec3(0.09f, 0.022f, 0.03f) * H, Vec3(-12.0f, 0, -8.0f * side));
        }
        // A bob hangs over the sides of the head where the ears would be.
        if (look.hairStyle != HairStyle::Bob) {
            AddPart(head, "mesh.ear", Mesh::Sphere(), skin, Vec3(0.295f * side, 0.26f, -0.01f) * H,
                    Vec3(0.08f, 0.12f, 0.07f) * H);
        }
    }
    AddPart(head, "mesh.nose", Mesh::Sphere(), skin, Vec3(0.0f, 0.235f, 0.29f) * H, Vec3(0.075f, 0.06f, 0.06f) * H);
    // A little smile: a short capsule lying on its side.
    AddPart(head, "mesh.mouth", Mesh::Capsule(), Palette::Mouth(), Vec3(0.0f, 0.165f, 0.262f) * H,
            Vec3(0.035f, 0.045f, 0.025f) * H, Vec3(0, 0, 90));
}

// Adds nothing for a null material or for HairStyle::None, so a bald figure may leave `hair`
// unset.
void AddHair(Transform* head, const HumanoidLook& look, float H) {
    const MaterialRef& hair = look.hair;
    if (!hair || look.hairStyle == HairStyle::None) return;
    // The base that every style starts from, differing only in the height of the top; the style's
    // own pieces are added over it.
    auto cap = [&](float height) {
        AddPart(head, "mesh.hair", Mesh::Sphere(), hair, Vec3(0.0f, 0.44f, -0.07f) * H,
                Vec3(0.64f, height, 0.64f) * H);
        AddPart(head, "mesh.hairBack", Mesh::Sphere(), hair, Vec3(0.0f, 0.3f, -0.1f) * H, Vec3(0.6f, 0.46f, 0.46f) * H);
    };
    switch (look.hairStyle) {
    case HairStyle::None: break;
    case HairStyle::Buzz: cap(0.34f); break;
    case HairStyle::Short:
        cap(0.38f);
        AddPart(head, "mesh.fringe", Mesh::Sphere(), hair, Vec3(-0.07f, 0.49f, 0.16f) * H,
                Vec3(0.36f, 0.14f, 0.2f) * H, Vec3(-10, 0, 14));
        break;
    case HairStyle::Quiff:
        cap(0.38f);
        // The name matters: ApplyFatherSkin finds this part by it to hide it under a hat.
        AddPart(head, "mesh.quiff", Mesh::Sphere(), hair, Vec3(0.04f, 0.56f, 0.13f) * H, Vec3(0.3f, 0.2f, 0.32f) * H,
                Vec3(-25, 0, -8));
        break;
    case HairStyle::Spiky:
        cap(0.36f);
        for (int i = 0; i < 5; ++i) {
            // Five cones fan out from -50 to 50 degrees in steps of 25. The outer ones sit at x =
            // -0.12 and 0.12, a little further back than the middle one (z about 0.02 against
            // 0.06), and lean outwards by 30 degrees.
            float a = -50.0f + 25.0f * float(i);
            float x = 0.16f * std::sin(a * Mathf::Deg2Rad);
            AddPart(head, "mesh.spike", Mesh::Cone(), hair, Vec3(x, 0.5f, 0.06f - 0.05f * std::fabs(x) * 6.0f) * H,
                    Vec3(0.17f, 0.24f, 0.17f) * H, Vec3(-20, 0, -a * 0.6f));
        }
        break;
    case HairStyle::Pigtails:
        cap(0.38f);
        for (float side : {-1.0f, 1.0f}) {
            AddPart(head, "mesh.pigtail", Mesh::Sphere(), hair, Vec3(0.34f * side, 0.34f, -0.1f) * H,
                    Vec3(0.2f, 0.26f, 0.2f) * H, Vec3(0, 0, 25 * side));
            // Without a tie material the bunches stay and only the bands are left out.
            if (look.hairTies) {
                AddPart(head, "mesh.hairTie", Mesh::Sphere(), look.hairTies, Vec3(0.26f * side, 0.38f, -0.09f) * H,
                        Vec3(0.09f, 0.09f, 0.09f) * H);
            }
        }
        break;
    case HairStyle::Ponytail:
        cap(0.38f);
        AddPart(head, "mesh.ponytail", Mesh::Sphere(), hair, Vec3(0.0f, 0.28f, -0.36f) * H,
                Vec3(0.2f, 0.36f, 0.2f) * H, Vec3(30, 0, 0));
        if (look.hairTies) {
            AddPart(head, "mesh.hairTie", Mesh::Sphere(), look.hairTies, Vec3(0.0f, 0.42f, -0.3f) * H,
                    Vec3(0.1f, 0.1f, 0.1f) * H);
        }
        break;
    case HairStyle::Bob:
        cap(0.4f);
        AddPart(head, "mesh.bob", Mesh::Sphere(), hair, Vec3(0.0f, 0.24f, -0.08f) * H, Vec3(0.7f, 0.5f, 0.58f) * H);
        for (float side : {-1.0f, 1.0f}) {
            AddPart(head, "mesh.bobSide", Mesh::Sphere(), hair, Vec3(0.27f * side, 0.24f, 0.02f) * H,
                    Vec3(0.16f, 0.36f, 0.3f) * H);
        }
        break;
    case HairStyle::Curly:
        cap(0.36f);
        for (int i = 0; i < 9; ++i) {
            float a = float(i) / 9.0f * Mathf::PI * 2.0f;
            // Nine curls stand 40 degrees apart in a ring, the first at the front. The doubled
            // angle lifts the front and back to a height of 0.52 and lets the sides dip towards
            // 0.42.
            Vec3 at(0.27f * std::sin(a), 0.47f + 0.05f * std::cos(a * 2.0f), -0.06f + 0.24f * std::cos(a));
            AddPart(head, "mesh.curl", Mesh::Sphere(), hair, at * H, Vec3(0.2f) * H);
        }
        // A larger curl fills the middle of the ring.
        AddPart(head, "mesh.curl", Mesh::Sphere(), hair, Vec3(0.0f, 0.58f, -0.04f) * H, Vec3(0.26f) * H);
        break;
    }
}

}  // namespace

// Position, rotation and scale are all local to `parent`. The scale sits on the part's own object,
// so anything hung under the part would be stretched with it; hang extras on the bone instead.
MeshRenderer* AddPart(Transform* parent, const char* name, const MeshRef& mesh, const MaterialRef& material,
                      Vec3 position, Vec3 scale, Vec3 eulerDegrees) {
    GameObject* go = GameObject::Create(name, parent);
    Transform* t = go->transform();
    t->SetLocalPosition(position);
    t->SetLocalRotation(FromEuler(eulerDegrees));
    t->SetLocalScale(scale);
    return go->AddComponent<MeshRenderer>(mesh, material);
}

// Tests each part's world box against every other part's and stops at the first that covers it.
// Boxes are read in the pose of the moment, so call this once the figure is complete. The cost
// grows with the square of the number of parts, which suits a single call after building and not
// one per frame.
void KeepSmallPartsOutOfShadows(GameObject* character) {
    if (!character) return;
    const std::vector<MeshRenderer*> parts = character->GetComponentsInChildren<MeshRenderer>(true);
    std::vector<Bounds> boxes;
    boxes.reserve(parts.size());
    for (MeshRenderer* r : parts) boxes.push_back(r->worldBounds());
    // A part inside a bigger part's box (a centimetre of slack) sits on that part's surface.
    constexpr float kSlack = 0.01f;
    auto inside = [](const Bounds& small, const Bounds& big) {
        return glm::all(glm::greaterThanEqual(small.min(), big.min() - Vec3(kSlack))) &&
               glm::all(glm::lessThanEqual(small.max(), big.max() + Vec3(kSlack)));
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        const float volume = boxes[i].size().x * boxes[i].size().y * boxes[i].size().z;
        for (size_t j = 0; j < parts.size(); ++j) {
            // A part already switched off does not count as cover, since its own shadow is no
            // longer drawn.
            if (i == j || !parts[j]->castShadows) continue;
            const Vec3 big = boxes[j].size();
            // The cover must be strictly bigger, so two parts with equal boxes cannot switch each
            // other off and leave no shadow at all.
            if (big.x * big.y * big.z > volume && inside(boxes[i], boxes[j])) {
                parts[i]->castShadows = false;
                break;
            }
        }
    }
}

// `character` must not be null. Nothing already under it is removed, so a second call adds a
// second body beside the first.
Humanoid BuildHumanoid(GameObject* character, const HumanoidLook& look, const char* rootName) {
    Humanoid h;
    h.character = character;
    h.headScale = look.head;
    const float L = look.legs, H = look.head, W = look.width, B = look.belly;
    const float thigh = 0.25f * L, shin = 0.25f * L, ankle = 0.08f;
    // The 0.04 makes up for the legs hanging 0.04 below the hips, so the foot bone stays at ankle
    // height for any leg length. With L = 1 the hips are at 0.62, and 0.62 - 0.04 - 0.25 - 0.25 =
    // 0.08. Change it together with the leg offset below.
    const float hipsY = ankle + thigh + shin + 0.04f;
    const MaterialRef& top = look.top;
    const MaterialRef& sleeves = look.sleeves ? look.sleeves : look.top;
    const MaterialRef& bottom = look.bottom;
    const MaterialRef& skin = look.skin;

    Transform* root = MakeBone(rootName, character->transform(), Vec3(0.0f));
    // The overall scale sits on the root bone, so all the numbers below stay in model units and
    // the character's own scale is left alone.
    root->SetLocalScale(Vec3(look.scale));
    Transform* hips = MakeBone("hips", root, Vec3(0, hipsY, 0));
    AddPart(hips, "mesh.hips", Mesh::Sphere(), bottom, Vec3(0, -0.01f, 0), Vec3(0.44f * W, 0.26f, 0.32f * B));
    // The skirt hangs from the hips, not from a leg, so it keeps its shape while the legs swing.
    if (look.skirt) {
        AddPart(hips, "mesh.skirt", Mesh::Cone(), bottom, Vec3(0, -0.2f, 0), Vec3(0.62f * W, 0.36f, 0.5f * B));
    }

    Transform* legs[2];
    Transform* shins[2];
    Transform* feet[2];
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        legs[i] = MakeBone(i == 0 ? "legL" : "legR", hips, Vec3(0.115f * W * side, -0.04f, 0));
        // The bone lies at the joint and the mesh is centred half a limb below it, so the limb
        // swings from its upper end.
        AddPart(legs[i], "mesh.thigh", Mesh::Capsule(), bottom, Vec3(0, -thigh * 0.5f, 0),
                Vec3(0.19f, thigh * 0.56f + 0.02f, 0.19f));
        shins[i] = MakeBone(i == 0 ? "shinL" : "shinR", legs[i], Vec3(0, -thigh, 0));
        AddPart(shins[i], "mesh.shin", Mesh::Capsule(), look.shorts ? skin : bottom, Vec3(0, -shin * 0.5f, 0),
                Vec3(0.165f, shin * 0.55f + 0.02f, 0.165f));
        feet[i] = MakeBone(i == 0 ? "footL" : "footR", shins[i], Vec3(0, -shin, 0));
        AddPart(feet[i], "mesh.shoe", Mesh::Sphere(), look.shoes, Vec3(0, -0.035f, 0.05f), Vec3(0.18f, 0.13f, 0.3f));
    }

    // Head and arms hang from the torso and the legs from the hips, so leaning the torso moves the
    // upper body and leaves the legs standing.
    Transform* torso = MakeBone("torso", hips, Vec3(0, 0.06f, 0));
    AddPart(torso, "mesh.torso", Mesh::Capsule(), top, Vec3(0, 0.22f, 0), Vec3(0.46f * W, 0.24f, 0.34f * B));
    if (look.belt) {
        AddPart(torso, "mesh.belt", Mesh::Cylinder(), look.belt, Vec3(0, 0.02f, 0), Vec3(0.475f * W, 0.03f, 0.355f * B));
    }

    Transform* head = MakeBone("head", torso, Vec3(0, 0.46f, 0));
    // The head factor sizes the parts, not the bone, which keeps a scale of 1. Anything hung on
    // the head later must apply the factor itself.
    AddPart(head, "mesh.head", Mesh::Sphere(), skin, Vec3(0, 0.27f, 0.01f) * H, Vec3(0.6f, 0.58f, 0.58f) * H);
    AddFace(head, look, H);
    AddHair(head, look, H);

    Transform* arms[2];
    Transform* forearms[2];
    Transform* hands[2];
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // The shoulders move out with the body's width, while arm lengths are fixed.
        arms[i] = MakeBone(i == 0 ? "armL" : "armR", torso, Vec3(0.29f * W * side, 0.38f, 0));
        AddPart(arms[i], "mesh.shoulder", Mesh::Sphere(), sleeves, Vec3(0, -0.01f, 0), Vec3(0.2f));
        AddPart(arms[i], "mesh.upperArm", Mesh::Capsule(), sleeves, Vec3(0, -0.11f, 0), Vec3(0.15f, 0.12f, 0.15f));
        forearms[i] = MakeBone(i == 0 ? "forearmL" : "forearmR", arms[i], Vec3(0, -0.22f, 0));
        AddPart(forearms[i], "mesh.forearm", Mesh::Capsule(), look.longSleeves ? sleeves : skin, Vec3(0, -0.09f, 0),
                Vec3(0.13f, 0.11f, 0.13f));
        hands[i] = MakeBone(i == 0 ? "handL" : "handR", forearms[i], Vec3(0, -0.2f, 0));
        AddPart(hands[i], "mesh.hand", Mesh::Sphere(), skin, Vec3(0, -0.035f, 0), Vec3(0.14f, 0.15f, 0.13f));
    }

    // A rig already on the character is reused, so code that holds a pointer to it keeps working.
    h.rig = character->GetComponent<Rig>();
    if (!h.rig) h.rig = character->AddComponent<Rig>();
    // Fills the returned array and the rig together, so both name the same transform for a bone.
    // In the arrays above, index 0 is the left side and 1 the right.
    auto bind = [&](Bone b, Transform* t) {
        h.bones[size_t(b)] = t;
        h.rig->Bind(b, t);
    };
    bind(Bone::Root, root);
    bind(Bone::Hips, hips);
    bind(Bone::Torso, torso);
    bind(Bone::Head, head);
    bind(Bone::ArmL, arms[0]);
    bind(Bone::ForearmL, forearms[0]);
    bind(Bone::HandL, hands[0]);
    bind(Bone::ArmR, arms[1]);
    bind(Bone::ForearmR, forearms[1]);
    bind(Bone::HandR, hands[1]);
    bind(Bone::LegL, legs[0]);
    bind(Bone::ShinL, shins[0]);
    bind(Bone::FootL, feet[0]);
    bind(Bone::LegR, legs[1]);
    bind(Bone::ShinR, shins[1]);
    bind(Bone::FootR, feet[1]);
    return h;
}

}  // namespace game::rigs
