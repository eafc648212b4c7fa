#include "editor/FieldSchema.h"

#include "game/levels/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace editor {

const char* FieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::String: return "string";
        case FieldType::Tag: return "tag";
        case FieldType::Template: return "template";
        case FieldType::Int: return "int";
        case FieldType::Bool: return "bool";
        case FieldType::Number: return "number";
        case FieldType::Vec3: return "[x, y, z]";
        case FieldType::Vec3OrNumber: return "[x, y, z] or number";
        case FieldType::Colour: return "colour";
        case FieldType::Choice: return "choice";
        case FieldType::Path: return "object path";
        case FieldType::Paths: return "[object paths]";
        case FieldType::Strings: return "[strings]";
        case FieldType::Repeat: return "{count, step}";
        case FieldType::Object: return "object";
        case FieldType::Array: return "array";
    }
    return "value";
}

const std::vector<FieldInfo>& ObjectFields() {
    static const std::vector<FieldInfo> fields = {
        {"name", FieldType::String, "template's name, else \"GameObject\"", {}},
        {"tag", FieldType::Tag, "\"Untagged\"", {}},
        {"layer", FieldType::Int, "0", {}},
        {"active", FieldType::Bool, "true", {}},
        {"position", FieldType::Vec3, "template's own, else [0, 0, 0]", {}},
        {"rotation", FieldType::Vec3, "none", {}},
        {"scale", FieldType::Vec3OrNumber, "1", {}},
        {"template", FieldType::Template, "none", {}},
        {"repeat", FieldType::Repeat, "none", {}},
    };
    return fields;
}

namespace {

// Where the inspector offers more than the schema says: the meshes a renderer takes (its
// parser reads the name as a string, to name the meshes in its own message).
const std::vector<FieldInfo>& BuiltinFields(const std::string& type) {
    static const std::map<std::string, std::vector<FieldInfo>> known = {
        {"MeshRenderer",
         {{"mesh", FieldType::Choice, "required",
           {"box", "sphere", "capsule", "cylinder", "disc", "plane", "quad", "cone", "torus", "icosphere"}}}},
    };
    static const std::vector<FieldInfo> none;
    auto it = known.find(type);
    return it == known.end() ? none : it->second;
}

FieldType FromSchema(const std::string& t) {
    static const std::map<std::string, FieldType> types = {
        {"number", FieldType::Number},  {"int", FieldType::Int},          {"bool", FieldType::Bool},
        {"string", FieldType::String},  {"[x, y, z]", FieldType::Vec3},   {"colour", FieldType::Colour},
        {"choice", FieldType::Choice},  {"object path", FieldType::Path}, {"[object paths]", FieldType::Paths},
        {"[strings]", FieldType::Strings},
        // What the parsers that read a field in their own way say it holds.
        {"template name", FieldType::Template}, {"material name or colour", FieldType::String},
        {"object path or [x, y, z]", FieldType::Path}, {"[[x, y, z], ...]", FieldType::Array},
        {"[[time, height], ...]", FieldType::Array},
    };
    auto it = types.find(t);
    return it == types.end() ? FieldType::Object : it->second;
}

}  // namespace

const std::vector<FieldInfo>& ComponentFields(const std::string& type) {
    // From the level format's schema (what the type's parser reads), once per type.
    static std::map<std::string, std::vector<FieldInfo>> cache;
    auto [it, fresh] = cache.try_emplace(type);
    if (!fresh) return it->second;
    const std::vector<FieldInfo>& builtin = BuiltinFields(type);
    for (const game::content::FieldSpec& f : game::content::ComponentSchema(type)) {
        auto described = std::find_if(builtin.begin(), builtin.end(), [&](const FieldInfo& b) { return b.key == f.name; });
        if (described != builtin.end()) {
            it->second.push_back(*described);
        } else {
            it->second.push_back({f.name, FromSchema(f.type), f.required ? "required" : f.defaultText, f.choices});
        }
    }
    return it->second;
}

const game::content::FieldSpec* ComponentFieldSpec(const std::string& type, const std::string& key) {
    static std::map<std::string, std::vector<game::content::FieldSpec>> cache;
    auto [it, fresh] = cache.try_emplace(type);
    if (fresh) it->second = game::content::ComponentSchema(type);
    for (const game::content::FieldSpec& f : it->second) {
        if (f.name == key) return &f;
    }
    return nullptr;
}

std::string FieldHelp(const game::content::FieldSpec* spec) {
    if (!spec) return "";
    const std::string range = spec->RangeText();
    return spec->help + (range.empty() ? "" : (spec->help.empty() ? "" : "\n") + ("values: " + range));
}

nlohmann::ordered_json ClampToRange(const game::content::FieldSpec* spec, nlohmann::ordered_json value) {
    if (!spec || !(spec->min || spec->max)) return value;
    const auto clamp = [&](nlohmann::ordered_json& v) {
        if (!v.is_number()) return;
        double d = v.get<double>();
        // Past an open bound the smallest value the inspector writes above it.
        const bool whole = spec->type == "int";
        if (spec->min && spec->aboveMin && d <= *spec->min) d = *spec->min + (whole ? 1.0 : 0.01);
        if (spec->min && d < *spec->min) d = *spec->min;
        if (spec->max && d > *spec->max) d = *spec->max;
        if (d == v.get<double>()) return;
        if (whole || d == std::floor(d)) v = int64_t(d);  // as the files write whole numbers
        else v = d;
    };
    if (value.is_array()) {
        for (auto& e : value) clamp(e);
    } else {
        clamp(value);
    }
    return value;
}

FieldType TypeOfValue(const nlohmann::ordered_json& v) {
    if (v.is_boolean()) return FieldType::Bool;
    if (v.is_number_integer()) return FieldType::Int;
    if (v.is_number()) return FieldType::Number;
    if (v.is_string()) return FieldType::String;
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) return FieldType::Vec3;
    if (v.is_array()) return FieldType::Array;
    return FieldType::Object;
}

}  // namespace editor
