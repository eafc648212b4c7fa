// Templates (prefabs): named builders of object trees. Instantiate runs the builder inside a
// build, places the root, then wakes the whole tree, so a builder may wire fields freely.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Template {
public:
    // The builder creates the tree under `parent` (may be null) and returns its root.
    using Builder = std::function<GameObject*(Transform* parent)>;

    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    const std::string& name() const { return name_; }
    GameObject* Build(Transform* parent) const { return builder_ ? builder_(parent) : nullptr; }

private:
    std::string name_;
    Builder builder_;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, Template::Builder builder) {
    return std::make_shared<const Template>(std::move(name), std::move(builder));
}

// A copy of `t` at a world position and rotation, as a child of `parent` (or at the top level).
GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
// A copy of `t` at its own local placement under `parent`.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
inline GameObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent = nullptr) {
    return t ? Instantiate(*t, position, rotation, parent) : nullptr;
}
inline GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr) {
    return t ? Instantiate(*t, parent) : nullptr;
}

// A registry of templates by name (level templates, effects, characters).
namespace Templates {
void Register(TemplateRef t);
// A numbered family at once: `numbered[i]` is found as prefix + i ("level.low.0", ...), with
// no work per member until it is asked for. Replaces an earlier family of the same prefix.
void RegisterNumbered(std::string prefix, std::vector<TemplateRef> numbered);
TemplateRef Get(std::string_view name);  // null when unknown
std::vector<std::string> Names();
void Clear();
}  // namespace Templates

}  // namespace engine
