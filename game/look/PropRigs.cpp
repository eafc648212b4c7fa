// Animated props: the coloured gate and the kids' cage.
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "game/look/HumanoidBuilder.h"
#include "game/look/RigControllers.h"
#include "game/look/RigPalette.h"
#include "game/look/Rigs.h"

namespace game::rigs {

using namespace engine;
using engine::Color;

namespace {
constexpr float kGateHalfWidth = 1.6f;
constexpr float kCageWidth = 3.2f, kCageDepth = 2.8f, kCageHeight = 2.4f;
}  // namespace

// Posts are fixed parts, while each leaf hangs under its own pivot that the rig can turn. Part
// names matter here: the "gate.colour." prefix is how SetGateColor picks what to repaint, so a
// renamed part would stop following the gate's colour.
GameObject* BuildGate(Transform* parent) {
    GameObject* gate = GameObject::Create("Gate", parent);
    Transform* g = gate->transform();
    // Its own colour: the obstacle's colour code decides red, green or blue.
    MaterialRef colour = Paint("gateColourBase", Color::Hex(0xE53935))->Clone();
    colour->name = "gateColour";
    colour->specular = 0.3f;
    // Cloned like the leaf colour, because Glow hands out the cached material and tinting that one
    // would recolour the lamps of other gates.
    MaterialRef lamp = Glow("gateLampBase", Color::Hex(0xFF5252), 1.2f)->Clone();
    lamp->name = "gateLamp";
    const MaterialRef stone = Paint("gateStone", Color::Hex(0xF4F1EA));
    const MaterialRef white = Paint("gateStripe", Color::Hex(0xFFFFFF));

    for (float side : {-1.0f, 1.0f}) {
        AddPart(g, "gate.post", Mesh::Box(), stone, Vec3(kGateHalfWidth * side, 0.9f, 0), Vec3(0.36f, 1.8f, 0.36f));
        AddPart(g, "gate.postCap", Mesh::Box(), stone, Vec3(kGateHalfWidth * side, 1.83f, 0), Vec3(0.46f, 0.1f, 0.46f));
        AddPart(g, "gate.colour.lamp", Mesh::Sphere(), lamp, Vec3(kGateHalfWidth * side, 2.06f, 0), Vec3(0.34f));
    }
    Rig* rig = gate->AddComponent<Rig>();
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        GameObject* leafBone = GameObject::Create(i == 0 ? "door" : "door2", g);
        // The pivot sits on the post's inner face: the post is 0.36 wide, so 1.6 - 0.18 = 1.42.
        // Turning this bone swings the leaf about its hinge and not about its centre.
        leafBone->transform()->SetLocalPosition(Vec3((kGateHalfWidth - 0.18f) * side, 0, 0));
        Transform* leaf = leafBone->transform();
        const float w = kGateHalfWidth - 0.2f;  // each leaf reaches the middle
        // Offsets point from the pivot back to the middle, hence -side. For the left leaf cx =
        // 0.7, and a box 1.36 wide spans x = -1.40 to -0.04 in the gate's space, leaving a 0.08
        // gap between the closed leaves.
        const float cx = -side * w * 0.5f;
        AddPart(leaf, "gate.colour.leaf", Mesh::Box(), colour, Vec3(cx, 0.72f, 0), Vec3(w - 0.04f, 1.1f, 0.14f));
        // Slightly deeper than the leaf (0.16 against 0.14), so the stripes stand out on both
        // faces instead of lying in the same plane.
        AddPart(leaf, "gate.stripe", Mesh::Box(), white, Vec3(cx, 0.95f, 0), Vec3(w - 0.02f, 0.13f, 0.16f));
        AddPart(leaf, "gate.stripe", Mesh::Box(), white, Vec3(cx, 0.5f, 0), Vec3(w - 0.02f, 0.13f, 0.16f));
        AddPart(leaf, "gate.hinge", Mesh::Cylinder(), stone, Vec3(0, 0.72f, 0), Vec3(0.12f, 0.58f, 0.12f));
        AddPart(leaf, "gate.colour.knob", Mesh::Sphere(), colour, Vec3(-side * (w - 0.08f), 1.33f, 0), Vec3(0.2f));
        // The pivot is bound, not a mesh, so one animated bone carries the leaf, stripes, hinge
        // and knob together.
        rig->Bind(i == 0 ? Bone::Door : Bone::Door2, leaf);
    }
    gate->AddComponent<Animator>(Controllers::Obstacle());
    return gate;
}

// Repaints the lamps, leaves and knobs; posts, stripes and hinges keep their colours. A null gate
// is ignored.
void SetGateColor(GameObject* gate, Color color) {
    if (!gate) return;
    for (MeshRenderer* r : gate->GetComponentsInChildren<MeshRenderer>(true)) {
        const std::string& n = r->gameObject()->name;
        if (n.rfind("gate.colour.", 0) != 0) continue;
        MaterialRef m = r->material();
        m->SetMainColor(color);
        // The lamp shines with its own emission colour, set by Glow when it was built. Without
        // this line it would keep its red glow under the new main colour.
        if (n == "gate.colour.lamp") m->SetColor("_EmissionColor", color);
    }
}

// Builds the whole cage, not just its door: a fixed shell centred on the parent's x and z, plus
// one hinged door at the front.
GameObject* BuildCageDoor(Transform* parent) {
    GameObject* cage = GameObject::Create("Cage", parent);
    Transform* c = cage->transform();
    const MaterialRef wood = Paint("cageWood", Color::Hex(0xB9783F));
    const MaterialRef darkWood = Paint("cageWoodDark", Color::Hex(0x8D5A2B));
    const MaterialRef bars = Gloss("cageBars", Color::Hex(0x26A69A));
    const MaterialRef gold = Gloss("cageLock", Color::Hex(0xF5C542));
    const MaterialRef roof = Paint("cageRoof", Color::Hex(0xEF5350));
    const float hw = kCageWidth * 0.5f, hd = kCageDepth * 0.5f;

    AddPart(c, "cage.base", Mesh::Box(), wood, Vec3(0, 0.1f, 0), Vec3(kCageWidth, 0.2f, kCageDepth));
    AddPart(c, "cage.roof", Mesh::Box(), roof, Vec3(0, kCageHeight + 0.08f, 0), Vec3(kCageWidth + 0.3f, 0.16f, kCageDepth + 0.3f));
    AddPart(c, "cage.roofTop", Mesh::Box(), roof, Vec3(0, kCageHeight + 0.24f, 0), Vec3(kCageWidth - 0.4f, 0.16f, kCageDepth - 0.4f));
    AddPart(c, "cage.heart", Mesh::Sphere(), Paint("cageHeart", Color::Hex(0xFF80AB)), Vec3(0, kCageHeight + 0.5f, 0),
            Vec3(0.4f));
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            // Posts run from y = 0.1 to 2.5, so both ends are sunk into the base and the roof.
            AddPart(c, "cage.post", Mesh::Box(), darkWood, Vec3(hw * sx, kCageHeight * 0.5f + 0.1f, hd * sz),
                    Vec3(0.2f, kCageHeight, 0.2f));
        }
    }
    // Bars fill the space from the base's top at 0.2 to the roof's underside at 2.4.
    const float barH = kCageHeight - 0.2f;
    auto bar = [&](Vec3 at) { AddPart(c, "cage.bar", Mesh::Cylinder(), bars, at, Vec3(0.09f, barH * 0.5f, 0.09f)); };
    for (float x = -hw + 0.35f; x < hw - 0.1f; x += 0.35f) bar(Vec3(x, 0.2f + barH * 0.5f, hd));  // back
    for (float z = -hd + 0.35f; z < hd - 0.1f; z += 0.35f) {
        bar(Vec3(-hw, 0.2f + barH * 0.5f, z));
        bar(Vec3(hw, 0.2f + barH * 0.5f, z));
    }
    // The front, facing -z: a bar either side of the door opening.
    const float doorHalf = 0.8f;
    // The opening from x = -0.8 to 0.8 is left free for the door. With hw = 1.6 the bars here
    // stand at -1.25 and -0.9, and the next loop's at 0.85 and 1.2.
    for (float x = -hw + 0.35f; x < -doorHalf; x += 0.35f) bar(Vec3(x, 0.2f + barH * 0.5f, -hd));
    for (float x = doorHalf + 0.05f; x < hw - 0.1f; x += 0.35f) bar(Vec3(x, 0.2f + barH * 0.5f, -hd));
    AddPart(c, "cage.lintel", Mesh::Box(), darkWood, Vec3(0, kCageHeight - 0.05f, -hd), Vec3(kCageWidth, 0.16f, 0.16f));

    // The door hangs on its right edge and swings out toward -z.
    GameObject* door = GameObject::Create("door", c);
    // The pivot stands on the base, 0.05 in front of the bars. The door's parts extend toward
    // negative x from it, so the closed door reaches from 0.8 to -0.8.
    door->transform()->SetLocalPosition(Vec3(doorHalf, 0.2f, -hd - 0.05f));
    Transform* d = door->transform();
    const float dw = doorHalf * 2.0f, dh = kCageHeight - 0.45f;
    AddPart(d, "cage.doorFrame", Mesh::Box(), darkWood, Vec3(-dw * 0.5f, dh, 0), Vec3(dw, 0.12f, 0.12f));
    AddPart(d, "cage.doorFrame", Mesh::Box(), darkWood, Vec3(-dw * 0.5f, 0.06f, 0), Vec3(dw, 0.12f, 0.12f));
    AddPart(d, "cage.doorFrame", Mesh::Box(), darkWood, Vec3(-0.05f, dh * 0.5f, 0), Vec3(0.12f, dh, 0.12f));
    AddPart(d, "cage.doorFrame", Mesh::Box(), darkWood, Vec3(-dw + 0.05f, dh * 0.5f, 0), Vec3(0.12f, dh, 0.12f));
    // Dividing the width by five keeps the bars off both frame edges: x = -0.32, -0.64, -0.96 and
    // -1.28.
    for (int i = 1; i <= 4; ++i) {
        AddPart(d, "cage.doorBar", Mesh::Cylinder(), bars, Vec3(-dw * float(i) / 5.0f, dh * 0.5f, 0),
                Vec3(0.08f, dh * 0.5f, 0.08f));
    }
    // On the free edge, opposite the hinge, and on the outer side. As a child of the door it
    // swings with it.
    AddPart(d, "cage.lock", Mesh::Box(), gold, Vec3(-dw + 0.16f, dh * 0.5f, -0.09f), Vec3(0.18f, 0.22f, 0.08f));
    AddPart(d, "cage.lockRing", Mesh::Torus(), gold, Vec3(-dw + 0.16f, dh * 0.5f + 0.14f, -0.09f), Vec3(0.2f, 0.3f, 0.2f),
            Vec3(90, 0, 0));

    Rig* rig = cage->AddComponent<Rig>();
    rig->Bind(Bone::Door, d);
    cage->AddComponent<Animator>(Controllers::Cage());
    return cage;
}

}  // namespace game::rigs
