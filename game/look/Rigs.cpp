/*
 * Registers a builder for each character and prop under its template name, and holds the helpers
 * that work on finished rigs. These helpers find parts by object name, so the names given in the
 * builders are a contract with this code. The player's material lives in one slot that the
 * father's builder reads each time it runs.
 */
#include "game/look/Rigs.h"

#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "game/look/RigPalette.h"

#include <string>

namespace game::rigs {

using namespace engine;

namespace {
MaterialRef& PlayerMaterialSlot() {
    static MaterialRef m;
    return m;
}

// Depth-first search below `t`, which is not tested itself. `out` doubles as the stop flag: once
// set, the callers up the recursion return too.
void FindNamed(Transform* t, std::string_view name, GameObject*& out) {
    for (Transform* c : t->children()) {
        if (out) return;
        if (c->gameObject()->name == name) {
            out = c->gameObject();
            return;
        }
        FindNamed(c, name, out);
    }
}

GameObject* Descendant(GameObject* root, std::string_view name) {
    GameObject* out = nullptr;
    if (root) FindNamed(root->transform(), name, out);
    return out;
}
}  // namespace

void SetPlayerMaterial(MaterialRef material) { PlayerMaterialSlot() = std::move(material); }

// Makes the default blue when the slot is empty, and keeps it there so later calls share it.
MaterialRef PlayerMaterial() {
    MaterialRef& m = PlayerMaterialSlot();
    if (!m) {
        m = Material::Create("playerMat", Color::Hex(0x3D8BFF));
        m->specular = 0.12f;
        m->rimStrength = 0.3f;
    }
    return m;
}

void RegisterRigTemplates() {
    Templates::Register(MakeTemplate(kFather, [](Transform* p) { return BuildFather(p, PlayerMaterial()); }));
    // `i` is captured by value because the builder can outlive the loop.
    for (int i = 0; i < 4; ++i) Templates::Register(MakeTemplate(kKid[i], [i](Transform* p) { return BuildKid(p, i); }));
    Templates::Register(MakeTemplate(kGuard, [](Transform* p) { return BuildGuard(p, false); }));
    Templates::Register(MakeTemplate(kGuardRagdoll, [](Transform* p) { return BuildGuard(p, true); }));
    Templates::Register(MakeTemplate(kMeleeEnemy, [](Transform* p) { return BuildMeleeEnemy(p); }));
    // Crowds look varied: each copy takes the next of the four looks.
    Templates::Register(MakeTemplate(kCrowd, [](Transform* p) {
        // Never wrapped here, so the fifth copy passes 4. The dancing crowd counts separately.
        static int next = 0;
        return BuildCrowd(p, false, next++);
    }));
    Templates::Register(MakeTemplate(kCrowdDancing, [](Transform* p) {
        static int next = 0;
        return BuildCrowd(p, true, next++);
    }));
    Templates::Register(MakeTemplate(kGate, [](Transform* p) { return BuildGate(p); }));
    Templates::Register(MakeTemplate(kCageDoor, [](Transform* p) { return BuildCageDoor(p); }));
}

// Recolours body meshes only, recognised by name; other parts keep their look. A null character is
// ignored.
void TintCharacter(GameObject* character, Color main, Color emission) {
    if (!character) return;
    for (MeshRenderer* r : character->GetComponentsInChildren<MeshRenderer>(true)) {
        const std::string& n = r->gameObject()->name;
        const bool bodyPart = n.rfind("mesh.", 0) == 0 || n == "ai_character_mesh" || n == "body";
        if (!bodyPart) continue;
        if (n == "mesh.eyeL" || n == "mesh.eyeR" || n == "mesh.eyeShine") continue;  // keep the eyes readable
        MaterialRef m = r->material();
        m->SetMainColor(main);
        m->SetColor("_EmissionColor", emission);
    }
}

// Missing parts are skipped, so a position in the list need not equal the number in the name:
// without "hat2", hats[2] is "hat3". A null character gives empty lists and a null tie.
CrowdOutfit FindCrowdOutfit(GameObject* crowdCharacter) {
    CrowdOutfit out;
    for (int i = 0; i < 5; ++i) {
        if (GameObject* h = Descendant(crowdCharacter, "hat" + std::to_string(i))) out.hats.push_back(h);
    }
    for (int i = 0; i < 4; ++i) {
        if (GameObject* t = Descendant(crowdCharacter, "tool" + std::to_string(i))) out.tools.push_back(t);
    }
    out.tie = Descendant(crowdCharacter, "tie");
    return out;
}

}  // namespace game::rigs
