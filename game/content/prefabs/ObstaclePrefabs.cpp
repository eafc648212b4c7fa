/*
 * Builds the barriers of the track and the reward gates out of primitive pieces plus trigger
 * boxes. Looks and hit areas are separate: pieces are only drawn, while obstacles get a child
 * trigger tagged "obstacle" and a reward gate carries its trigger on its root. Colour gates start
 * from a rig, and their triggers hang on the door bones so that they swing with the leaves. Bars
 * and spikes derive their piece counts from the width, so they fill any width evenly.
 */
#include "game/content/prefabs/ObstaclePrefabs.h"

#include "engine/physics/BoxCollider.h"
#include "game/content/prefabs/PrefabLook.h"
#include "game/content/prefabs/PrefabNames.h"
#include "game/look/Rigs.h"

#include <algorithm>
#include <string>

namespace game::prefabs {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// Red leaves the switch and shares the final return, so a value outside the enum also comes out
// red. GateName follows the same pattern, which keeps name and colour in step.
Color GateColour(ColorCode c) {
    switch (c) {
    case ColorCode::green: return Color::Hex(0x2ECC71);
    case ColorCode::blue: return Color::Hex(0x3D8BFF);
    case ColorCode::red: break;
    }
    return Color::Hex(0xE53935);
}

const char* GateName(ColorCode c) {
    switch (c) {
    case ColorCode::green: return "GreenGate";
    case ColorCode::blue: return "BlueGate";
    case ColorCode::red: break;
    }
    return "RedGate";
}

// Depth-first search that tests the starting transform before its children and returns the first
// match. A null start or a missing name gives null, so callers must check.
engine::Transform* FindChild(engine::Transform* t, const char* name) {
    if (!t) return nullptr;
    if (t->gameObject()->name == name) return t;
    for (engine::Transform* c : t->children()) {
        if (engine::Transform* f = FindChild(c, name)) return f;
    }
    return nullptr;
}

// A trigger box tagged "obstacle" on its own child, sized in the owner's local units.
void AddObstacleVolume(engine::Transform* owner, const char* name, Vec3 center, Vec3 size) {
    // The volume lives on a child of its own so that the tag and layer apply to the hit area and
    // not to the owner. As a child it also follows the owner's movement, rotation and scale.
    GameObject* o = GameObject::Create(name, owner);
    o->tag = "obstacle";
    o->layer = kIgnoreRaycastLayer;
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    box->SetIsTrigger(true);
}

}  // namespace

GameObject* BuildColourGate(engine::Transform* parent, ColorCode colour) {
    GameObject* gate = rigs::BuildGate(parent);
    gate->name = GateName(colour);
    rigs::SetGateColor(gate, GateColour(colour));
    // Each leaf reaches from its hinge to the middle: a closed gate spans the way through. The
    // volumes stop below the second ball, so a closed gate costs one ball.
    for (const char* leaf : {"door", "door2"}) {
        engine::Transform* bone = FindChild(gate->transform(), leaf);
        // A rig without this bone simply gets no volume for that leaf.
        if (!bone) continue;
        // "door" extends from its hinge towards +x and "door2" towards -x. With the centre at 0.7
        // and a width of 1.4, the volume runs from 0 at the hinge to 1.4 on that side, and in
        // height from 0.15 to 0.65.
        const float side = std::string(leaf) == "door" ? 1.0f : -1.0f;
        AddObstacleVolume(bone, "gate.leafVolume", Vec3(side * 0.7f, 0.4f, 0.0f), Vec3(1.4f, 0.5f, 0.3f));
    }
    gate->AddComponent<ObstacleAnimController>()->obstacleColorCode = colour;
    return gate;
}

GameObject* BuildObstacleBar(engine::Transform* parent, float width) {
    GameObject* bar = GameObject::Create("ObstacleBar", parent);
    engine::Transform* t = bar->transform();
    const engine::MaterialRef danger = PaletteMaterial("danger", Color::Hex(0xE0262B));
    const engine::MaterialRef white = PaletteMaterial("white", Color::Hex(0xFFFFFF));
    const engine::MaterialRef post = PaletteMaterial("dark", Color::Hex(0x3A3550));
    const float half = width * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        // Posts are 0.3 wide and centred 0.15 beyond the bar's end, so their inner faces touch it
        // and the full width stays free for blocks.
        AddPiece(t, "bar.post", Shape::Box, post, Vec3(side * (half + 0.15f), 0.35f, 0.0f), Vec3(0.3f, 0.7f, 0.3f));
    }
    // Red and white blocks along the bar, so it reads as a barrier from far away.
    const int blocks = std::max(2, int(width / 0.4f));
    // Dividing the width by the whole number of blocks stretches them to leave no gap. A width of
    // 3.2 gives 8 blocks of 0.4; a width of 3 gives 7 blocks of about 0.43.
    const float step = width / float(blocks);
    for (int i = 0; i < blocks; ++i) {
        // The added half step places a block by its centre: at width 3.2 the first is at -1.4 and
        // the last at 1.4.
        const float x = -half + step * (float(i) + 0.5f);
        AddPiece(t, "bar.block", Shape::Box, i % 2 == 0 ? danger : white, Vec3(x, 0.42f, 0.0f), Vec3(step, 0.22f, 0.22f));
    }
    // Covers the blocks from y 0.27 to 0.57 but leaves out the posts, which are scenery.
    AddObstacleVolume(t, "bar.volume", Vec3(0.0f, 0.42f, 0.0f), Vec3(width, 0.3f, 0.4f));
    return bar;
}

GameObject* BuildObstacleSpikes(engine::Transform* parent, float width) {
    GameObject* spikes = GameObject::Create("ObstacleSpikes", parent);
    engine::Transform* t = spikes->transform();
    const engine::MaterialRef danger = PaletteMaterial("danger", Color::Hex(0xE0262B));
    const engine::MaterialRef base = PaletteMaterial("dark", Color::Hex(0x3A3550));
    AddPiece(t, "spikes.base", Shape::Box, base, Vec3(0.0f, 0.05f, 0.0f), Vec3(width, 0.1f, 1.0f));
    const int across = std::max(2, int(width / 0.45f));
    const float step = width / float(across);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < across; ++i) {
            // The rows are shifted by half a step against each other so that the cones interleave.
            // At width 3.2 there are 7 per row, about 0.457 apart, starting near -1.46 in the
            // front row and -1.23 in the back.
            const float x = -width * 0.5f + step * (float(i) + (row == 0 ? 0.3f : 0.8f));
            AddPiece(t, "spikes.cone", Shape::Cone, danger, Vec3(x, 0.1f, row == 0 ? -0.22f : 0.22f), Vec3(0.3f, 0.55f, 0.3f));
        }
    }
    // As wide and deep as the base plate, and from y 0.05 to 0.55 in height.
    AddObstacleVolume(t, "spikes.volume", Vec3(0.0f, 0.3f, 0.0f), Vec3(width, 0.5f, 1.0f));
    return spikes;
}

GameObject* BuildMultiplierGate(engine::Transform* parent, int multiplier, float width) {
    GameObject* gate = GameObject::Create(std::to_string(multiplier) + "x", parent);
    gate->layer = kIgnoreRaycastLayer;
    engine::Transform* t = gate->transform();
    // Warmer and taller the more it is worth.
    const float worth = std::clamp(float(multiplier - 2) / 23.0f, 0.0f, 1.0f);
    // The worth runs from 0 at 2x to 1 at 25x, and the clamp holds values outside that range at
    // the ends. At 20x it is 18/23, about 0.78, which makes the gate about 3.54 high.
    const Color glow = engine::Lerp(Color::Hex(0x5BE37D), Color::Hex(0xFFC93A), worth);
    const engine::MaterialRef frame = PaletteMaterial("gateFrame", Color::Hex(0xFFFFFF));
    const engine::MaterialRef panel = Colour(glow.WithAlpha(1.0f), Color(glow.r * 0.45f, glow.g * 0.45f, glow.b * 0.45f));
    const float height = 2.6f + worth * 1.2f;
    const float half = width * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        AddPiece(t, "gate.post", Shape::Box, frame, Vec3(side * half, height * 0.5f, 0.0f), Vec3(0.3f, height, 0.3f));
        AddPiece(t, "gate.lamp", Shape::Sphere, panel, Vec3(side * half, height + 0.2f, 0.0f), Vec3(0.45f));
    }
    AddPiece(t, "gate.beam", Shape::Box, panel, Vec3(0.0f, height, 0.0f), Vec3(width, 0.35f, 0.3f));
    // One pip per step of worth on the beam: 2x shows one, 20x shows many.
    const int pips = std::clamp(multiplier / 2, 1, 12);
    for (int i = 0; i < pips; ++i) {
        // Centres the row on the beam: three pips land at -0.42, 0 and 0.42. The cap of 12 keeps
        // the outermost at 2.31, inside the default half width of 3.
        const float x = (float(i) - float(pips - 1) * 0.5f) * 0.42f;
        AddPiece(t, "gate.pip", Shape::Sphere, frame, Vec3(x, height + 0.33f, 0.0f), Vec3(0.26f));
    }
    // The trigger keeps its height of 3 whatever the multiplier, so only the look grows with the
    // worth.
    auto* trigger = gate->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetCenter(Vec3(0.0f, 1.5f, 0.0f));
    trigger->SetSize(Vec3(width, 3.0f, 0.6f));
    return gate;
}

}  // namespace game::prefabs
