/*
 * Keeps a material's colours as a short list of named values searched in order, with a uid for
 * identity and a version that counts colour edits.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextMaterialUid{1};
}

Material::Material() : uid_(nextMaterialUid.fetch_add(1)) {}

MaterialRef Material::Create(std::string name, Color mainColor) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->colors_ = {{"_Color", mainColor}, {"_EmissionColor", Color::Black()}};
    return m;
}

MaterialRef Material::Clone() const {
    auto m = std::make_shared<Material>();
    // The assignment below overwrites every field, including the uid the constructor just issued,
    // so it is saved first and put back.
    uint64_t uid = m->uid_;
    *m = *this;
    m->uid_ = uid;  // a copy is a different asset to the renderer's batching
    m->version_ = 1;
    m->name = name + " (Instance)";
    return m;
}

void Material::SetColor(std::string_view property, Color c) {
    // Counts every call, even one that sets the same colour again.
    ++version_;
    for (auto& [key, value] : colors_) {
        if (key == property) {
            value = c;
            return;
        }
    }
    colors_.emplace_back(std::string(property), c);
}

Color Material::GetColor(std::string_view property) const {
    for (const auto& [key, value] : colors_) {
        if (key == property) return value;
    }
    // Black may also be a stored value; HasColor tells the two cases apart.
    return Color::Black();
}

bool Material::HasColor(std::string_view property) const {
    for (const auto& [key, value] : colors_) {
        if (key == property) return true;
    }
    return false;
}

}  // namespace engine
