/*
 * Builds object trees from templates and keeps the lookup tables that find templates by name. Both
 * Instantiate forms bracket the builder with BeginBuild and EndBuild, so parent and pose are
 * settled before anything wakes. Lookup tries exact names first, then numbered families, whose
 * member names are worked out on demand.
 */
#include "engine/core/Template.h"

#include "engine/core/World.h"

#include <algorithm>
#include <map>

namespace engine {

GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    World& w = World::Current();
    w.BeginBuild();
    GameObject* root = t.Build(parent);
    if (root) {
        // Parenting comes before the pose, which is given in world terms and could be disturbed by
        // a later change of parent.
        if (root->transform()->parent() != parent) root->transform()->SetParent(parent, false);
        root->transform()->SetPositionAndRotation(position, rotation);
    }
    w.EndBuild();
    // Code woken by EndBuild may destroy the root, in which case the caller gets null.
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

struct Numbered {
    std::string prefix;
    std::vector<TemplateRef> members;
};
std::vector<Numbered>& families() {
    static std::vector<Numbered> f;
    return f;
}

// The member `name` stands for: prefix followed by a plain decimal index.
TemplateRef FindNumbered(std::string_view name) {
    // Families are tried in order of registration, and a failed match moves on: with prefixes "lv"
    // and "lv1", "lv12" means member 12 of the first, or member 2 of the second if the first is
    // too short.
    for (const Numbered& f : families()) {
        if (name.size() <= f.prefix.size() || name.substr(0, f.prefix.size()) != f.prefix) continue;
        const std::string_view digits = name.substr(f.prefix.size());
        // Refusing leading zeros gives each member one spelling, and nine digits cannot overflow
        // index.
        if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) continue;
        size_t index = 0;
        bool number = true;
        for (char c : digits) {
            number = number && c >= '0' && c <= '9';
            index = index * 10 + size_t(c - '0');
        }
        if (number && index < f.members.size()) return f.members[index];
    }
    return nullptr;
}
}  // namespace

void Templates::Register(TemplateRef t) {
    // A later template of the same name replaces the earlier one.
    if (t) registry()[t->name()] = std::move(t);
}

void Templates::RegisterNumbered(std::string prefix, std::vector<TemplateRef> numbered) {
    auto& f = families();
    for (Numbered& n : f) {
        if (n.prefix == prefix) {
            n.members = std::move(numbered);
            return;
        }
    }
    f.push_back({std::move(prefix), std::move(numbered)});
}

TemplateRef Templates::Get(std::string_view name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? FindNumbered(name) : it->second;
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry()) out.push_back(k);
    for (const Numbered& f : families()) {
        for (size_t i = 0; i < f.members.size(); ++i) {
            std::string name = f.prefix + std::to_string(i);
            // A name also registered exactly is already listed, and Get would return that
            // template.
            if (!registry().count(name)) out.push_back(std::move(name));
        }
    }
    // Sorted as text, so "lv10" comes before "lv2".
    std::sort(out.begin(), out.end());
    return out;
}

void Templates::Clear() {
    registry().clear();
    families().clear();
}

}  // namespace engine
