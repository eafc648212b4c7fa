// The level-file side of the terrain pieces: their templates and the component types that
// size them, each field declared once here.
#include "engine/core/Template.h"
#include "game/content/terrain/FinishDressing.h"
#include "game/content/terrain/ForkLayout.h"
#include "game/content/terrain/TerrainShapes.h"
#include "game/levels/ComponentRegistry.h"

#include <mutex>

namespace game::terrain {

using content::BuildContext;
using content::ComponentApplier;
using content::ComponentArgs;
using content::Help;
using engine::GameObject;
using engine::Transform;

namespace {

// The builder is a plain function pointer, so the lambdas passed in below cannot capture anything.
void RegisterTemplate(const char* name, GameObject* (*build)(Transform*)) {
    engine::Templates::Register(engine::MakeTemplate(name, build));
}

// A fork's parts, and what it tells the bot of its ways.
void BuildFork(GameObject* o, const ForkShape& s) {
    ShapeFork(o, s);
    // ShapeFork replaces only the "shape" child, so a layout from an earlier build is still on the
    // root; it is reused and given the new shape, not joined by a second one.
    auto* layout = o->GetComponent<ForkLayout>();
    if (!layout) layout = o->AddComponent<ForkLayout>();
    layout->shape = s;
}

// Like the other parsers here, it reads and checks the arguments once and returns an applier. The
// applier holds its own copy of the shape, so it stays valid after the parser's locals are gone.
ComponentApplier ParseRamp(ComponentArgs& a) {
    RampShape s;
    s.width = a.Float("width", s.width, Help("metres across").Above(0));
    s.length = a.Float("length", s.length, Help("metres along the ground from its foot to its top").Above(0));
    s.rise = a.Float("rise", s.rise, Help("how much higher its top is than its foot (metres; keep it under the length)").AtLeast(0));
    // Keeps the slope under 45 degrees: length 3 with rise 2.9 passes at about 44, while rise 3 is
    // an error.
    if (s.rise >= s.length) a.Error("rise", "\"rise\" must be less than \"length\": a slope that steep cannot be walked");
    return [=](GameObject* o, const BuildContext&) { ShapeRamp(o, s); };
}

ComponentApplier ParseTerrace(ComponentArgs& a) {
    TerraceShape s;
    s.width = a.Float("width", s.width, Help("metres across").Above(0));
    s.length = a.Float("length", s.length, Help("metres along the track").Above(0));
    s.height = a.Float("height", s.height, Help("how high its top stands above its origin (metres)").Above(0));
    return [=](GameObject* o, const BuildContext&) { ShapeTerrace(o, s); };
}

ComponentApplier ParseFork(ComponentArgs& a) {
    ForkShape s;
    s.length = a.Float("length", s.length, Help("metres from where the way splits to where it joins again").AtLeast(10));
    s.width = a.Float("width", s.width, Help("the track's width before and after it (metres)").AtLeast(6));
    s.detour = a.Float("detour", s.detour, Help("how far the long way swings out past the track's edge (metres)").AtLeast(2));
    s.branchWidth = a.Float("branchWidth", s.branchWidth, Help("the long way's width (metres)").AtLeast(2));
    // ShapeFork works in left-side coordinates and flips the sign of x when this is false.
    s.longWayLeft = a.Choice("longWay", true, {{"left", true}, {"right", false}},
                             Help("the side the long way swings out to; the short way keeps the other"));
    s.island = a.Choice("island", ForkIsland::Water,
                        {{"water", ForkIsland::Water}, {"wall", ForkIsland::Wall}, {"pit", ForkIsland::Pit}},
                        Help("what stands between the two ways: a pond, a wall or a pit"));
    // The island's long-way edge lies width / 2 + detour - branchWidth from the middle and must be
    // more than 1 m out. With width 8 and detour 4 the limit is 7: a branchWidth of 6.5 leaves
    // that edge at 1.5.
    if (s.branchWidth >= s.detour + s.width * 0.5f - 1.0f) {
        a.Error("branchWidth", "\"branchWidth\" leaves no island between the ways: make it smaller or the detour larger");
    }
    // Each crossing is branchWidth deep, and more than 2 m must remain between them: length 12
    // with branchWidth 4.5 leaves 3; with 5 it leaves 2, an error.
    if (2.0f * s.branchWidth >= s.length - 2.0f) {
        a.Error("length", "\"length\" is too short for two crossings of \"branchWidth\" and an island between them");
    }
    return [=](GameObject* o, const BuildContext&) { BuildFork(o, s); };
}

ComponentApplier ParseFinishDressing(ComponentArgs& a) {
    const FinishStyle style = a.Choice("style", FinishStyle::Theme,
                                       {{"theme", FinishStyle::Theme},
                                        {"lanes", FinishStyle::Lanes},
                                        {"podium", FinishStyle::Podium},
                                        {"arch", FinishStyle::Arch},
                                        {"plaza", FinishStyle::Plaza},
                                        {"pier", FinishStyle::Pier}},
                                       Help("how the finish is dressed: \"theme\" picks by the level's theme; \"lanes\" is "
                                            "the plain floor"));
    // Only the choice is stored here; the theme is looked up in Start, when the area must already
    // sit under its level.
    return [=](GameObject* o, const BuildContext&) { DressFinish(o, style); };
}

}  // namespace

void RegisterTerrainContent() {
    // Each template is built with its default shape, so it stands complete without a component;
    // one applied later replaces that "shape" child.
    RegisterTemplate(kRampTemplate, [](Transform* p) {
        GameObject* o = GameObject::Create(kRampTemplate, p);
        ShapeRamp(o, {});
        return o;
    });
    RegisterTemplate(kTerraceTemplate, [](Transform* p) {
        GameObject* o = GameObject::Create(kTerraceTemplate, p);
        ShapeTerrace(o, {});
        return o;
    });
    RegisterTemplate(kForkTemplate, [](Transform* p) {
        GameObject* o = GameObject::Create(kForkTemplate, p);
        BuildFork(o, {});
        return o;
    });
    // The templates above are registered on each call, the component types once per process. If a
    // registration throws, the flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        content::RegisterComponentType("Ramp", ParseRamp);
        content::RegisterComponentType("Terrace", ParseTerrace);
        content::RegisterComponentType("Fork", ParseFork);
        content::RegisterComponentType("FinishDressing", ParseFinishDressing);
    });
}

}  // namespace game::terrain
