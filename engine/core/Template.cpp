/*
 * Builds object trees from templates and keeps a map of templates by name. Both Instantiate forms
 * bracket the builder with BeginBuild and EndBuild, so parenting and placement are finished before
 * the new components wake.
 */
#include "engine/core/Template.h"

#include "engine/core/World.h"

#include <map>

namespace engine {

GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    World& w = World::Current();
    w.BeginBuild();
    GameObject* root = t.Build(parent);
    if (root) {
        // The builder may have ignored its parent argument. Parenting comes before placement
        // because the world pose is converted to local values against the parent.
        if (root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
        root->transform()->SetPositionAndRotation(position, rotation);
    }
    w.EndBuild();
    return root && root->IsAlive() ? root : nullptr;
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    World& w = World::Current();
    w.BeginBuild();
    GameObject* root = t.Build(parent);
    if (root && root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
    w.EndBuild();
    return root && root->IsAlive() ? root : nullptr;
}

namespace {
std::map<std::string, TemplateRef, std::less<>>& registry() {
    static std::map<std::string, TemplateRef, std::less<>> r;
    return r;
}
}  // namespace

void Templates::Register(TemplateRef t) {
    // A later template of the same name replaces the earlier one.
    if (t) registry()[t->name()] = std::move(t);
}

TemplateRef Templates::Get(std::string_view name) {
    auto& r = registry();
    // The transparent comparator lets a string_view be looked up without building a string.
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry()) out.push_back(k);
    return out;
}

void Templates::Clear() { registry().clear(); }

}  // namespace engine
