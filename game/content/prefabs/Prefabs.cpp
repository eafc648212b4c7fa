/*
 * Connects template names to the builders that make the objects. Each builder is wrapped in a
 * small lambda that takes only a parent and fixes the remaining arguments, such as the look,
 * number of kids or coin layout. Registration only stores these recipes; the builders run when a
 * template is used. Component types are registered after the templates by the combined entry
 * point.
 */
#include "game/content/prefabs/Prefabs.h"

#include "engine/core/Template.h"
#include "game/content/prefabs/CagePrefab.h"
#include "game/content/prefabs/CameraPrefabs.h"
#include "game/content/prefabs/CoinPrefabs.h"
#include "game/content/prefabs/FatherPrefab.h"
#include "game/content/prefabs/FinishAreaPrefab.h"
#include "game/content/prefabs/KidPrefab.h"
#include "game/content/prefabs/MarkerPrefab.h"
#include "game/content/prefabs/ObstaclePrefabs.h"
#include "game/content/prefabs/StackPrefab.h"
#include "game/look/Rigs.h"

#include <string>

namespace game::prefabs {

using engine::MakeTemplate;
using engine::Transform;
using engine::Templates::Register;

void RegisterPrefabTemplates() {
    rigs::RegisterRigTemplates();
    Register(MakeTemplate(kFather, [](Transform* p) { return BuildFather(p, 1); }));
    Register(MakeTemplate(kStack, [](Transform* p) { return BuildStack(p, 1, nullptr); }));
    // Registered without a wrapper because this function already hands back a finished template.
    Register(StackBallTemplate());
    Register(MakeTemplate(kBall, [](Transform* p) { return BuildLooseBall(p); }));
    Register(MakeTemplate(kCoin, [](Transform* p) { return BuildCoin(p); }));
    Register(MakeTemplate(kCoinRow, [](Transform* p) { return BuildCoinLayout(p, "coinRow", CoinLine(5, 1.6f), false); }));
    Register(MakeTemplate(kCoinArc, [](Transform* p) { return BuildCoinLayout(p, "coinArc", CoinArc(7, 3.0f, 9.0f), false); }));
    Register(MakeTemplate(kCoinGroup, [](Transform* p) { return BuildCoinLayout(p, "coinGroup", CoinLine(6, 1.4f), true); }));
    Register(MakeTemplate(kCoinFly2d, [](Transform* p) { return BuildFlyingCoin(p); }));
    for (int c = 0; c < 3; ++c) {
        // The cast relies on ColorCode counting red, green, blue from 0, the order of the names in
        // kGate. Reordering either one would register a gate under the wrong colour.
        Register(MakeTemplate(kGate[c], [c](Transform* p) { return BuildColourGate(p, ColorCode(c)); }));
    }
    Register(MakeTemplate(kObstacleBar, [](Transform* p) { return BuildObstacleBar(p); }));
    Register(MakeTemplate(kObstacleSpikes, [](Transform* p) { return BuildObstacleSpikes(p); }));
    // Covers 2x to 25x, the same span over which BuildMultiplierGate scales height and colour. The
    // number is captured by value, so each template keeps its own.
    for (int n = 2; n <= 25; ++n) {
        Register(MakeTemplate("multiplierGate." + std::to_string(n), [n](Transform* p) { return BuildMultiplierGate(p, n); }));
    }
    Register(MakeTemplate(kCage, [](Transform* p) { return BuildCage(p, 3); }));
    Register(MakeTemplate(kFinishArea, [](Transform* p) { return BuildFinishArea(p, 3); }));
    // Adds numbered variants beside the plain names: "cage.2" holds two kids, while plain "cage"
    // builds the same as "cage.3". The finish area follows the same scheme, so the two can be
    // matched by number.
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        Register(MakeTemplate(std::string(kCage) + "." + n, [k](Transform* p) { return BuildCage(p, k); }));
        Register(MakeTemplate(std::string(kFinishArea) + "." + n, [k](Transform* p) { return BuildFinishArea(p, k); }));
    }
    // The index serves as both name and look, so "kid.2" is built with look 2; the bound of 4 must
    // match the length of kKid.
    for (int i = 0; i < 4; ++i) Register(MakeTemplate(kKid[i], [i](Transform* p) { return BuildKid(p, i); }));
    Register(MakeTemplate(kMarker, [](Transform* p) { return BuildMarker(p); }));
    Register(MakeTemplate(kFollowCamera, [](Transform* p) { return BuildFollowCamera(p, engine::Vec3(0.0f)); }));
    Register(MakeTemplate(kOrbitCamera, [](Transform* p) { return BuildOrbitCamera(p, engine::Vec3(0.0f)); }));
}

void RegisterPrefabs() {
    RegisterPrefabTemplates();
    RegisterPrefabComponentTypes();
}

}  // namespace game::prefabs
