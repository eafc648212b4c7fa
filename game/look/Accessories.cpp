/*
 * Builds wearables and hand props out of primitive meshes. The public functions follow one path:
 * Group makes an empty object under the given bone, Piece hangs meshes on it through AddPart, and
 * the group comes back so that the caller can hide, move or turn the prop as a whole. Head items
 * are written in head units and grow with H; torso, arm and hand items pass 1.0 and are measured
 * in the bone's own units. Up is +Y and the face looks along +Z, so a larger z sits further
 * forward. Nothing is kept between calls.
 */
#include "game/look/Accessories.h"

#include "engine/render/Mesh.h"
#include "game/look/HumanoidBuilder.h"
#include "game/look/RigPalette.h"

namespace game::rigs::Accessories {

using namespace engine;

namespace {

// The group adds no offset of its own, so piece coordinates can be read as bone coordinates.
// Callers depend on this one object: hiding it hides the whole prop, and Pistol turns it to re-aim
// every piece at once.
GameObject* Group(Transform* parent, const char* name) { return GameObject::Create(name, parent); }

// A piece of a group, in head units (multiplied by H).
void Piece(GameObject* g, const char* name, const MeshRef& mesh, const MaterialRef& m, Vec3 at, Vec3 size, float H,
           Vec3 euler = Vec3(0.0f)) {
    // Offset and size are scaled by the same H, so pieces stay joined on a head of another size;
    // angles need no scaling. With H = 1.1 an offset of 0.53 becomes 0.583. Piece names may repeat
    // within a group, so a name does not pick out a single piece.
    AddPart(g->transform(), name, mesh, m, at * H, size * H, euler);
}

}  // namespace

// ------------------------------------------------------------------------------- head

GameObject* PartyHat(Transform* head, float H, const char* name, MaterialRef cone, MaterialRef pompom) {
    GameObject* g = Group(head, name);
    // The cone is placed by its base and leans 12 degrees toward +X. Its tip lands at x = 0.03 +
    // 0.44 * sin 12 = 0.12 and y = 0.53 + 0.44 * cos 12 = 0.96, which is where the pompom sits.
    // Change the tilt or the height and the pompom must move too.
    Piece(g, "cone", Mesh::Cone(), cone, {0.03f, 0.53f, 0.0f}, {0.32f, 0.44f, 0.32f}, H, {0, 0, -12});
    Piece(g, "band", Mesh::Cylinder(), pompom, {0.045f, 0.62f, 0.0f}, {0.25f, 0.02f, 0.25f}, H, {0, 0, -12});
    Piece(g, "pompom", Mesh::Sphere(), pompom, {0.12f, 0.96f, 0.0f}, {0.12f, 0.12f, 0.12f}, H);
    return g;
}

GameObject* CowboyHat(Transform* head, float H, const char* name, MaterialRef felt, MaterialRef band) {
    GameObject* g = Group(head, name);
    Piece(g, "brim", Mesh::Cylinder(), felt, {0, 0.54f, 0}, {0.92f, 0.02f, 0.82f}, H, {-6, 0, 0});
    // Side is -1 then 1 and flips both the offset and the angle, which makes the two pieces mirror
    // images. Flipping the offset alone would tilt both the same way.
    for (float side : {-1.0f, 1.0f})
        Piece(g, "brimCurl", Mesh::Sphere(), felt, {0.41f * side, 0.58f, 0}, {0.16f, 0.05f, 0.5f}, H, {0, 0, -28 * side});
    Piece(g, "crown", Mesh::Cylinder(), felt, {0, 0.66f, 0}, {0.42f, 0.12f, 0.4f}, H);
    Piece(g, "top", Mesh::Sphere(), felt, {0, 0.77f, 0}, {0.42f, 0.12f, 0.4f}, H);
    // A hair wider than the crown, 0.43 against 0.42, so that the band shows outside it instead of
    // being buried. The bands of TopHat and Fedora keep the same 0.01 margin.
    Piece(g, "band", Mesh::Cylinder(), band, {0, 0.58f, 0}, {0.43f, 0.035f, 0.41f}, H);
    return g;
}

GameObject* HardHat(Transform* head, float H, const char* name, MaterialRef shell) {
    GameObject* g = Group(head, name);
    Piece(g, "dome", Mesh::Sphere(), shell, {0, 0.5f, -0.02f}, {0.66f, 0.5f, 0.66f}, H);
    Piece(g, "brim", Mesh::Cylinder(), shell, {0, 0.44f, 0.04f}, {0.74f, 0.018f, 0.78f}, H);
    // The dome tops out at 0.5 + 0.25 = 0.75, and the ridge reaches 0.77, so it stands just proud
    // of the shell.
    Piece(g, "ridge", Mesh::Box(), shell, {0, 0.74f, -0.02f}, {0.07f, 0.06f, 0.52f}, H);
    return g;
}

GameObject* ChefHat(Transform* head, float H, const char* name, MaterialRef cloth) {
    GameObject* g = Group(head, name);
    Piece(g, "band", Mesh::Cylinder(), cloth, {0, 0.58f, -0.02f}, {0.58f, 0.1f, 0.58f}, H);
    Piece(g, "puff", Mesh::Sphere(), cloth, {0, 0.84f, -0.02f}, {0.72f, 0.48f, 0.72f}, H);
    // Three bumps at x = -0.18, 0 and 0.18. Their tops reach 1.02 + 0.14 = 1.16, above the puff's
    // 1.08, which breaks up its smooth outline.
    for (int i = 0; i < 3; ++i) {
        float x = -0.18f + 0.18f * float(i);
        Piece(g, "bump", Mesh::Sphere(), cloth, {x, 1.02f, -0.02f}, {0.32f, 0.28f, 0.32f}, H);
    }
    return g;
}

GameObject* Crown(Transform* head, float H, const char* name, MaterialRef gold, MaterialRef jewel) {
    GameObject* g = Group(head, name);
    Piece(g, "ring", Mesh::Cylinder(), gold, {0, 0.64f, 0}, {0.5f, 0.08f, 0.5f}, H);
    for (int i = 0; i < 6; ++i) {
        // Six points at 60 degree steps, the first at the front since sin 0 = 0 and cos 0 = 1 give
        // z = 0.22. The next one lands at x = 0.19, z = 0.11.
        float a = float(i) / 6.0f * Mathf::PI * 2.0f;
        Piece(g, "point", Mesh::Cone(), gold, {0.22f * std::sin(a), 0.7f, 0.22f * std::cos(a)}, {0.12f, 0.18f, 0.12f}, H);
        // Uses the same angle and radius as its point, and sits at the tip: the cone stands on 0.7
        // and is 0.18 tall, so it ends at 0.88.
        Piece(g, "pearl", Mesh::Sphere(), jewel, {0.22f * std::sin(a), 0.89f, 0.22f * std::cos(a)}, {0.06f, 0.06f, 0.06f},
              H);
    }
    // Half sunk into the front of the ring, whose radius is 0.25, so the jewel looks set into the
    // gold rather than floating before it.
    Piece(g, "jewel", Mesh::Sphere(), jewel, {0, 0.64f, 0.255f}, {0.1f, 0.1f, 0.05f}, H);
    return g;
}

GameObject* Cap(Transform* head, float H, const char* name, MaterialRef crown, MaterialRef peak, bool backwards) {
    GameObject* g = Group(head, name);
    // One sign moves the peak to the front or the back and flips its tilt with it, so the outer
    // edge tips upward either way. Crown and button are the same for both.
    const float z = backwards ? -1.0f : 1.0f;
    // The crown a little wider than the hair's top, so no hair pokes through it.
    Piece(g, "crown", Mesh::Sphere(), crown, {0, 0.46f, -0.02f}, {0.69f, 0.44f, 0.69f}, H);
    Piece(g, "peak", Mesh::Cylinder(), peak, {0, 0.44f, 0.3f * z}, {0.46f, 0.016f, 0.38f}, H, {-8 * z, 0, 0});
    Piece(g, "button", Mesh::Sphere(), peak, {0, 0.67f, -0.02f}, {0.07f, 0.05f, 0.07f}, H);
    return g;
}

GameObject* Beanie(Transform* head, float H, const char* name, MaterialRef knit, MaterialRef bobble) {
    GameObject* g = Group(head, name);
    Piece(g, "knit", Mesh::Sphere(), knit, {0, 0.48f, -0.03f}, {0.66f, 0.46f, 0.66f}, H);
    // Slightly wider than the knit, 0.67 against 0.66, so the cuff reads as a fold around it.
    Piece(g, "cuff", Mesh::Cylinder(), knit, {0, 0.42f, -0.03f}, {0.67f, 0.06f, 0.67f}, H);
    Piece(g, "bobble", Mesh::Sphere(), bobble, {0, 0.73f, -0.04f}, {0.17f, 0.17f, 0.17f}, H);
    return g;
}

GameObject* TopHat(Transform* head, float H, const char* name, MaterialRef felt, MaterialRef band) {
    GameObject* g = Group(head, name);
    Piece(g, "brim", Mesh::Cylinder(), felt, {0, 0.57f, 0}, {0.76f, 0.02f, 0.74f}, H);
    // A cylinder's Y size is measured from its middle to either end. The tube therefore runs from
    // 0.83 - 0.26 = 0.57, the height of the brim, up to 1.09.
    Piece(g, "tube", Mesh::Cylinder(), felt, {0, 0.83f, 0}, {0.46f, 0.26f, 0.45f}, H);
    Piece(g, "band", Mesh::Cylinder(), band, {0, 0.62f, 0}, {0.47f, 0.045f, 0.46f}, H);
    return g;
}

GameObject* Fedora(Transform* head, float H, const char* name, MaterialRef felt, MaterialRef band) {
    GameObject* g = Group(head, name);
    Piece(g, "brim", Mesh::Cylinder(), felt, {0, 0.55f, 0}, {0.84f, 0.02f, 0.8f}, H, {-6, 0, 0});
    Piece(g, "crown", Mesh::Cylinder(), felt, {0, 0.67f, 0}, {0.46f, 0.13f, 0.44f}, H);
    Piece(g, "top", Mesh::Sphere(), felt, {0, 0.78f, 0}, {0.46f, 0.1f, 0.44f}, H);
    Piece(g, "band", Mesh::Cylinder(), band, {0, 0.58f, 0}, {0.47f, 0.035f, 0.45f}, H);
    return g;
}

GameObject* VikingHelmet(Transform* head, float H, const char* name, MaterialRef metal, MaterialRef horn) {
    GameObject* g = Group(head, name);
    Piece(g, "dome", Mesh::Sphere(), metal, {0, 0.47f, -0.02f}, {0.68f, 0.52f, 0.68f}, H);
    Piece(g, "rim", Mesh::Cylinder(), metal, {0, 0.42f, -0.02f}, {0.7f, 0.045f, 0.7f}, H);
    Piece(g, "nose", Mesh::Box(), metal, {0, 0.34f, 0.32f}, {0.06f, 0.16f, 0.04f}, H);
    // The angle leans the horns outward and up, base against the dome. The right one ends near x =
    // 0.3 + 0.34 * sin 58 = 0.59, y = 0.76.
    for (float side : {-1.0f, 1.0f})
        Piece(g, "horn", Mesh::Cone(), horn, {0.3f * side, 0.58f, 0}, {0.15f, 0.34f, 0.15f}, H, {0, 0, -58 * side});
    return g;
}

GameObject* WizardHat(Transform* head, float H, const char* name, MaterialRef cloth, MaterialRef star) {
    GameObject* g = Group(head, name);
    Piece(g, "brim", Mesh::Cylinder(), cloth, {0, 0.56f, 0}, {0.84f, 0.02f, 0.84f}, H);
    // Leans back by 12 degrees from its base on the brim, so the stars, placed by hand on the
    // front, have to be moved if the lean or the width changes.
    Piece(g, "cone", Mesh::Cone(), cloth, {0, 0.56f, 0}, {0.52f, 0.78f, 0.52f}, H, {-12, 0, 0});
    Piece(g, "star", Mesh::Icosphere(), star, {0.12f, 0.78f, 0.18f}, {0.09f, 0.09f, 0.04f}, H);
    Piece(g, "star", Mesh::Icosphere(), star, {-0.1f, 0.98f, 0.04f}, {0.07f, 0.07f, 0.03f}, H);
    Piece(g, "star", Mesh::Icosphere(), star, {0.0f, 0.66f, 0.26f}, {0.07f, 0.07f, 0.03f}, H);
    return g;
}

GameObject* SantaHat(Transform* head, float H, const char* name, MaterialRef red, MaterialRef white) {
    GameObject* g = Group(head, name);
    // Tipped back 38 degrees, which puts the tip at y = 0.5 + 0.56 * cos 38 = 0.94 and z = -0.02 -
    // 0.56 * sin 38 = -0.36. The pompom below uses those numbers. The fur stays level and is wider
    // than the cone, covering its tilted base.
    Piece(g, "cone", Mesh::Cone(), red, {0, 0.5f, -0.02f}, {0.62f, 0.56f, 0.62f}, H, {-38, 0, 0});
    Piece(g, "fur", Mesh::Cylinder(), white, {0, 0.5f, -0.02f}, {0.68f, 0.08f, 0.68f}, H);
    Piece(g, "pompom", Mesh::Sphere(), white, {0, 0.94f, -0.36f}, {0.17f, 0.17f, 0.17f}, H);
    return g;
}

GameObject* Beret(Transform* head, float H, const char* name, MaterialRef cloth) {
    GameObject* g = Group(head, name);
    // Shifted toward +X and tilted down on that same side, which gives the beret its slouch.
    Piece(g, "beret", Mesh::Sphere(), cloth, {0.05f, 0.6f, -0.03f}, {0.72f, 0.2f, 0.7f}, H, {0, 0, -12});
    Piece(g, "stalk", Mesh::Cylinder(), cloth, {0.06f, 0.7f, -0.03f}, {0.04f, 0.03f, 0.04f}, H);
    return g;
}

GameObject* Bandana(Transform* head, float H, const char* name, MaterialRef cloth) {
    GameObject* g = Group(head, name);
    Piece(g, "wrap", Mesh::Sphere(), cloth, {0, 0.47f, -0.03f}, {0.65f, 0.38f, 0.65f}, H);
    Piece(g, "knot", Mesh::Sphere(), cloth, {0, 0.42f, -0.32f}, {0.12f, 0.1f, 0.1f}, H);
    Piece(g, "tail", Mesh::Box(), cloth, {0.05f, 0.3f, -0.35f}, {0.08f, 0.18f, 0.02f}, H, {20, 0, -15});
    Piece(g, "tail", Mesh::Box(), cloth, {-0.05f, 0.3f, -0.35f}, {0.08f, 0.16f, 0.02f}, H, {20, 0, 15});
    return g;
}

GameObject* Helmet(Transform* head, float H, const char* name, MaterialRef shell, MaterialRef stripe) {
    GameObject* g = Group(head, name);
    Piece(g, "dome", Mesh::Sphere(), shell, {0, 0.48f, -0.03f}, {0.69f, 0.52f, 0.69f}, H);
    // The dome's top is at 0.74 and the stripe's at 0.745, so there is very little room to lower
    // it before it vanishes into the shell.
    Piece(g, "stripe", Mesh::Box(), stripe, {0, 0.72f, -0.03f}, {0.08f, 0.05f, 0.66f}, H);
    Piece(g, "visor", Mesh::Cylinder(), shell, {0, 0.43f, 0.14f}, {0.6f, 0.02f, 0.5f}, H, {-10, 0, 0});
    return g;
}

GameObject* Headphones(Transform* head, float H, const char* name, MaterialRef band, MaterialRef cups) {
    GameObject* g = Group(head, name);
    Piece(g, "band", Mesh::Box(), band, {0, 0.67f, -0.02f}, {0.5f, 0.05f, 0.1f}, H);
    for (float side : {-1.0f, 1.0f}) {
        // The tops lean inward to meet the headband: the right one ends near x = 0.31 - 0.15 * sin
        // 18 = 0.26, y = 0.64, beside the band's end at x = 0.25.
        Piece(g, "side", Mesh::Box(), band, {0.31f * side, 0.5f, -0.02f}, {0.05f, 0.3f, 0.1f}, H, {0, 0, 18 * side});
        // Turned a quarter about Z so that the round faces look sideways, flat against the ears.
        Piece(g, "cup", Mesh::Cylinder(), cups, {0.33f * side, 0.28f, -0.01f}, {0.2f, 0.05f, 0.2f}, H, {0, 0, 90});
    }
    return g;
}

GameObject* Sunglasses(Transform* head, float H, const char* name, MaterialRef lens) {
    GameObject* g = Group(head, name);
    for (float side : {-1.0f, 1.0f}) {
        Piece(g, "lens", Mesh::Sphere(), lens, {0.11f * side, 0.3f, 0.285f}, {0.17f, 0.12f, 0.05f}, H);
        Piece(g, "arm", Mesh::Box(), lens, {0.225f * side, 0.31f, 0.2f}, {0.02f, 0.025f, 0.14f}, H, {0, 35 * side, 0});
    }
    // The lenses stop at 0.11 - 0.085 = 0.025 from the middle, and the bridge reaches 0.04 either
    // way, so it overlaps both.
    Piece(g, "bridge", Mesh::Box(), lens, {0, 0.315f, 0.295f}, {0.08f, 0.02f, 0.02f}, H);
    return g;
}

GameObject* Glasses(Transform* head, float H, const char* name, MaterialRef frame) {
    GameObject* g = Group(head, name);
    for (float side : {-1.0f, 1.0f}) {
        // The torus lies flat by default, as the neck scarf uses it. The quarter turn about X
        // stands it up to frame an eye.
        Piece(g, "rim", Mesh::Torus(), frame, {0.105f * side, 0.29f, 0.285f}, {0.2f, 0.22f, 0.2f}, H, {90, 0, 0});
        Piece(g, "arm", Mesh::Box(), frame, {0.225f * side, 0.3f, 0.2f}, {0.02f, 0.02f, 0.14f}, H, {0, 35 * side, 0});
    }
    Piece(g, "bridge", Mesh::Box(), frame, {0, 0.3f, 0.3f}, {0.04f, 0.02f, 0.02f}, H);
    return g;
}

GameObject* EyePatch(Transform* head, float H, const char* name, MaterialRef patch) {
    GameObject* g = Group(head, name);
    Piece(g, "patch", Mesh::Sphere(), patch, {0.105f, 0.29f, 0.283f}, {0.15f, 0.15f, 0.05f}, H);
    // A solid disc, not a ring: it passes through the head and reads as a strap because just its
    // rim comes out. It has to stay slightly wider than the head.
    Piece(g, "strap", Mesh::Cylinder(), patch, {0, 0.36f, 0.0f}, {0.63f, 0.012f, 0.61f}, H, {0, 0, 18});
    return g;
}

GameObject* Mustache(Transform* head, float H, const char* name, MaterialRef hair) {
    GameObject* g = Group(head, name);
    // The halves overlap a little at the middle, and the mirrored angle makes their outer ends
    // droop.
    for (float side : {-1.0f, 1.0f})
        Piece(g, "half", Mesh::Sphere(), hair, {0.065f * side, 0.2f, 0.285f}, {0.15f, 0.065f, 0.06f}, H, {0, 0, -16 * side});
    return g;
}

GameObject* Beard(Transform* head, float H, const char* name, MaterialRef hair) {
    GameObject* g = Group(head, name);
    Piece(g, "beard", Mesh::Sphere(), hair, {0, 0.12f, 0.13f}, {0.5f, 0.38f, 0.4f}, H);
    for (float side : {-1.0f, 1.0f})
        Piece(g, "side", Mesh::Sphere(), hair, {0.22f * side, 0.2f, 0.06f}, {0.14f, 0.26f, 0.22f}, H);
    // Parented to the beard's group, so the two hide together. It can take the same H because the
    // group is neither moved nor scaled here.
    Mustache(g->transform(), H, "mustache", hair);
    return g;
}

GameObject* Mask(Transform* head, float H, const char* name, MaterialRef cloth) {
    GameObject* g = Group(head, name);
    // Despite the name, these are patches of cloth laid over the eye area, in the same material as
    // the band.
    for (float side : {-1.0f, 1.0f})
        Piece(g, "eyeHole", Mesh::Sphere(), cloth, {0.1f * side, 0.3f, 0.255f}, {0.21f, 0.16f, 0.06f}, H);
    Piece(g, "band", Mesh::Cylinder(), cloth, {0, 0.31f, 0.0f}, {0.6f, 0.05f, 0.57f}, H);
    Piece(g, "tail", Mesh::Box(), cloth, {0.04f, 0.24f, -0.3f}, {0.06f, 0.16f, 0.02f}, H, {15, 0, -12});
    return g;
}

GameObject* FaceScarf(Transform* head, float H, const char* name, MaterialRef cloth) {
    GameObject* g = Group(head, name);
    Piece(g, "scarf", Mesh::Sphere(), cloth, {0, 0.14f, 0.03f}, {0.6f, 0.27f, 0.58f}, H);
    Piece(g, "knot", Mesh::Sphere(), cloth, {0, 0.2f, -0.29f}, {0.12f, 0.1f, 0.1f}, H);
    // Turned upside down so that the point hangs below the chin, from 0.06 down to 0.06 - 0.16 =
    // -0.10.
    Piece(g, "tip", Mesh::Cone(), cloth, {0, 0.06f, 0.22f}, {0.22f, 0.16f, 0.06f}, H, {180, 0, 0});
    return g;
}

// ------------------------------------------------------------------------------- torso

GameObject* Tie(Transform* torso, const char* name, MaterialRef cloth) {
    GameObject* g = Group(torso, name);
    Piece(g, "knot", Mesh::Box(), cloth, {0, 0.41f, 0.14f}, {0.07f, 0.055f, 0.035f}, 1.0f, {-30, 0, 0});
    Piece(g, "blade", Mesh::Box(), cloth, {0, 0.25f, 0.178f}, {0.085f, 0.25f, 0.02f}, 1.0f, {-4, 0, 0});
    // A square turned 45 degrees to make the pointed end. A side of 0.06 gives 0.085 from corner
    // to corner, the blade's width, and its centre lies on the blade's lower edge at 0.25 - 0.125.
    // Width and length of the two must change together.
    Piece(g, "tip", Mesh::Box(), cloth, {0, 0.125f, 0.178f}, {0.06f, 0.06f, 0.02f}, 1.0f, {0, 0, 45});
    return g;
}

GameObject* BowTie(Transform* torso, const char* name, MaterialRef cloth) {
    GameObject* g = Group(torso, name);
    // The cones point inward, so their wide ends face out and their tips disappear in the knot.
    for (float side : {-1.0f, 1.0f})
        Piece(g, "wing", Mesh::Cone(), cloth, {0.06f * side, 0.42f, 0.13f}, {0.1f, 0.09f, 0.05f}, 1.0f, {0, 0, 90 * side});
    Piece(g, "knot", Mesh::Sphere(), cloth, {0, 0.42f, 0.14f}, {0.05f, 0.05f, 0.04f}, 1.0f);
    return g;
}

GameObject* Cape(Transform* torso, const char* name, MaterialRef cloth) {
    GameObject* g = Group(torso, name);
    Piece(g, "collar", Mesh::Cylinder(), cloth, {0, 0.42f, -0.02f}, {0.44f, 0.04f, 0.34f}, 1.0f);
    // Tilted so the top meets the collar and the bottom swings away from the legs. The lower edge
    // falls at y = 0.08 - 0.35 * cos 10 = -0.26, z = -0.21 - 0.35 * sin 10 = -0.27, which is where
    // the hem is placed.
    Piece(g, "drape", Mesh::Box(), cloth, {0, 0.08f, -0.21f}, {0.52f, 0.7f, 0.03f}, 1.0f, {10, 0, 0});
    Piece(g, "hem", Mesh::Cylinder(), cloth, {0, -0.26f, -0.27f}, {0.54f, 0.02f, 0.08f}, 1.0f, {10, 0, 0});
    return g;
}

GameObject* Apron(Transform* torso, const char* name, MaterialRef cloth) {
    GameObject* g = Group(torso, name);
    Piece(g, "bib", Mesh::Box(), cloth, {0, 0.25f, 0.175f}, {0.28f, 0.22f, 0.02f}, 1.0f, {-6, 0, 0});
    // Tilted the other way from the bib, its lower edge drawn back toward the legs. It hangs from
    // the torso, so it does not follow a stride.
    Piece(g, "skirt", Mesh::Box(), cloth, {0, -0.04f, 0.2f}, {0.4f, 0.3f, 0.02f}, 1.0f, {8, 0, 0});
    Piece(g, "tie", Mesh::Cylinder(), cloth, {0, 0.1f, 0}, {0.49f, 0.02f, 0.37f}, 1.0f);
    return g;
}

GameObject* Scarf(Transform* torso, const char* name, MaterialRef knit) {
    GameObject* g = Group(torso, name);
    // The large Y size fattens the roll without widening the ring around the neck.
    Piece(g, "wrap", Mesh::Torus(), knit, {0, 0.44f, 0}, {0.58f, 0.9f, 0.5f}, 1.0f);
    Piece(g, "end", Mesh::Box(), knit, {0.09f, 0.3f, 0.16f}, {0.09f, 0.22f, 0.03f}, 1.0f, {-8, 0, 6});
    return g;
}

GameObject* Overalls(Transform* torso, const char* name, MaterialRef denim, MaterialRef button) {
    GameObject* g = Group(torso, name);
    Piece(g, "bib", Mesh::Box(), denim, {0, 0.2f, 0.172f}, {0.3f, 0.24f, 0.02f}, 1.0f);
    for (float side : {-1.0f, 1.0f}) {
        // Leans back over the shoulder. Its lower end comes to y = 0.38 - 0.08 * cos 40 = 0.32, z
        // = 0.17, the top edge of the bib, where the buttons cover the join.
        Piece(g, "strap", Mesh::Box(), denim, {0.12f * side, 0.38f, 0.12f}, {0.06f, 0.16f, 0.02f}, 1.0f, {-40, 0, 0});
        Piece(g, "button", Mesh::Sphere(), button, {0.11f * side, 0.3f, 0.185f}, {0.04f, 0.04f, 0.02f}, 1.0f);
    }
    return g;
}

GameObject* Armband(Transform* arm, const char* name, MaterialRef cloth) {
    GameObject* g = Group(arm, name);
    // The arm hangs along its own -Y, so a negative offset slides the band down from the shoulder.
    Piece(g, "band", Mesh::Cylinder(), cloth, {0, -0.1f, 0}, {0.165f, 0.03f, 0.165f}, 1.0f);
    return g;
}

// ------------------------------------------------------------------------------- hand

GameObject* Hammer(Transform* hand, const char* name, MaterialRef head, MaterialRef handle) {
    GameObject* g = Group(hand, name);
    // The quarter turn lays the handle along +Z, from -0.03 to 0.27. The head begins at 0.28 -
    // 0.05 = 0.23, so the handle ends inside it with no gap.
    Piece(g, "handle", Mesh::Cylinder(), handle, {0, -0.04f, 0.12f}, {0.05f, 0.15f, 0.05f}, 1.0f, {90, 0, 0});
    Piece(g, "head", Mesh::Box(), head, {0, -0.04f, 0.28f}, {0.1f, 0.24f, 0.1f}, 1.0f);
    return g;
}

GameObject* SwimRing(Transform* hand, const char* name, MaterialRef a) {
    GameObject* g = Group(hand, name);
    // Stood on edge with the hole facing sideways and its centre 0.34 below the hand, as if
    // carried by the upper rim.
    Piece(g, "ring", Mesh::Torus(), a, {0, -0.34f, 0.06f}, {0.8f, 1.3f, 0.8f}, 1.0f, {0, 0, 90});
    return g;
}

GameObject* Spatula(Transform* hand, const char* name, MaterialRef blade, MaterialRef handle) {
    GameObject* g = Group(hand, name);
    Piece(g, "handle", Mesh::Cylinder(), handle, {0, -0.04f, 0.12f}, {0.04f, 0.14f, 0.04f}, 1.0f, {90, 0, 0});
    // Starts at 0.33 - 0.075 = 0.255, just short of the handle's end at 0.26, so the two stay
    // joined.
    Piece(g, "blade", Mesh::Box(), blade, {0, -0.04f, 0.33f}, {0.14f, 0.02f, 0.15f}, 1.0f);
    return g;
}

GameObject* Balloon(Transform* hand, const char* name, MaterialRef rubber) {
    GameObject* g = Group(hand, name);
    // The string takes its material from the palette; the caller colours the balloon and the knot.
    Piece(g, "string", Mesh::Cylinder(), Palette::EyeShine(), {0, 0.0f, 0.2f}, {0.008f, 0.35f, 0.008f}, 1.0f, {-30, 0, 0});
    Piece(g, "balloon", Mesh::Sphere(), rubber, {0, 0.48f, 0.56f}, {0.36f, 0.42f, 0.36f}, 1.0f);
    Piece(g, "knot", Mesh::Cone(), rubber, {0, 0.24f, 0.45f}, {0.06f, 0.06f, 0.06f}, 1.0f, {180, 0, 0});
    return g;
}

GameObject* Wrench(Transform* hand, const char* name, MaterialRef metal) {
    GameObject* g = Group(hand, name);
    Piece(g, "shaft", Mesh::Box(), metal, {0, -0.04f, 0.15f}, {0.05f, 0.03f, 0.3f}, 1.0f);
    // Left lying flat, in the plane of the shaft, and centred just past the shaft's end at 0.3 so
    // that the two overlap.
    Piece(g, "jaw", Mesh::Torus(), metal, {0, -0.04f, 0.34f}, {0.24f, 0.3f, 0.24f}, 1.0f);
    return g;
}

GameObject* Pistol(Transform* hand, const char* name, MaterialRef body, MaterialRef accent, bool aimed) {
    GameObject* g = Group(hand, name);
    // Built with the barrel along +Z and the grip down; chunky so it reads from above.
    Piece(g, "slide", Mesh::Box(), body, {0, 0.03f, 0.13f}, {0.09f, 0.1f, 0.3f}, 1.0f);
    // Wider than the slide, 0.095 against 0.09, and a little higher, so the accent shows from
    // above and from both sides.
    Piece(g, "stripe", Mesh::Box(), accent, {0, 0.085f, 0.12f}, {0.095f, 0.025f, 0.24f}, 1.0f);
    Piece(g, "grip", Mesh::Box(), body, {0, -0.06f, 0.0f}, {0.075f, 0.17f, 0.09f}, 1.0f, {14, 0, 0});
    Piece(g, "muzzle", Mesh::Cylinder(), accent, {0, 0.03f, 0.3f}, {0.06f, 0.03f, 0.06f}, 1.0f, {90, 0, 0});
    Piece(g, "sight", Mesh::Box(), accent, {0, 0.09f, 0.26f}, {0.02f, 0.03f, 0.03f}, 1.0f);
    // A 90 degree turn about X carries +Z onto -Y, barrel and all. Turning the group leaves the
    // piece coordinates the same for both poses.
    if (aimed) g->transform()->SetLocalRotation(FromEuler(90, 0, 0));
    return g;
}

}  // namespace game::rigs::Accessories
