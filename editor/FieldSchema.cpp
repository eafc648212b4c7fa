/*
 * Builds the field lists the inspector works from: each field's key, its type, its default as text
 * and, for a choice, the options. For a component, the level format's schema decides which fields
 * appear and in what order, and a local table supplies a richer description where it has the same
 * key. Lists are made on first request and kept in function statics, so the returned references
 * stay valid while the program runs. TypeOfValue stands apart from the lists and judges a JSON
 * value by its shape alone.
 */
#include "editor/FieldSchema.h"

#include "game/levels/ComponentRegistry.h"

#include <algorithm>
#include <map>

namespace editor {

const char* FieldTypeName(FieldType t) {
    // There is no default case, so a compiler can warn when a new FieldType has no name here; the
    // return after the switch covers a value outside the enumerators.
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
    // The third entry is wording, not a value to parse or assign: "template's own, else [0, 0, 0]"
    // is not JSON.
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

// What the inspector offers for the fields a parser reads in its own way ("value" in the
// level format's schema): the built-in types' richer descriptions.
const std::vector<FieldInfo>& BuiltinFields(const std::string& type) {
    // An entry is used only when ComponentSchema lists the same key for that type, so adding one
    // here does not by itself add a field. When the key matches, the whole entry replaces the
    // schema's, so its type, default and choices have to agree with what the parser accepts.
    static const std::map<std::string, std::vector<FieldInfo>> known = {
        {"BoxCollider",
         {{"center", FieldType::Vec3, "[0, 0, 0]", {}}, {"size", FieldType::Vec3, "[1, 1, 1]", {}},
          {"isTrigger", FieldType::Bool, "false", {}}}},
        {"SphereCollider",
         {{"center", FieldType::Vec3, "[0, 0, 0]", {}}, {"radius", FieldType::Number, "0.5", {}},
          {"isTrigger", FieldType::Bool, "false", {}}}},
        {"CapsuleCollider",
         {{"center", FieldType::Vec3, "[0, 0, 0]", {}}, {"radius", FieldType::Number, "0.5", {}},
          {"height", FieldType::Number, "2", {}}, {"direction", FieldType::Choice, "\"y\"", {"x", "y", "z"}},
          {"isTrigger", FieldType::Bool, "false", {}}}},
        {"Rigidbody",
         {{"mass", FieldType::Number, "1", {}}, {"isKinematic", FieldType::Bool, "false", {}},
          {"useGravity", FieldType::Bool, "true", {}}, {"drag", FieldType::Number, "0", {}},
          {"angularDrag", FieldType::Number, "0.05", {}}, {"constraints", FieldType::Strings, "[]", {}}}},
        {"MeshRenderer",
         {{"mesh", FieldType::Choice, "required",
           {"box", "sphere", "capsule", "cylinder", "disc", "plane", "quad", "cone", "torus", "icosphere"}},
          {"material", FieldType::String, "material name or colour", {}},
          {"emission", FieldType::Colour, "none", {}},
          {"castShadows", FieldType::Bool, "true", {}},
          {"receiveShadows", FieldType::Bool, "true", {}}}},
        {"NavMeshSource",
         {{"kind", FieldType::Choice, "\"walkable\"", {"walkable", "obstacle"}},
          {"center", FieldType::Vec3, "[0, 0, 0]", {}}, {"size", FieldType::Vec3, "[1, 1, 1]", {}}}},
        {"OffMeshLink",
         {{"start", FieldType::Path, "required (path or [x, y, z])", {}},
          {"end", FieldType::Path, "required (path or [x, y, z])", {}},
          {"biDirectional", FieldType::Bool, "true", {}}, {"cost", FieldType::Number, "1", {}}}},
        {"LevelsVariables", {{"allKids", FieldType::Paths, "[]", {}}, {"allKidsPosRefs", FieldType::Paths, "[]", {}}}},
        {"LevelProgress", {{"currentProgress", FieldType::Number, "required, 0..100", {}}}},
        {"LevelProgressTriggers", {{"triggers", FieldType::Paths, "[]", {}}, {"mark100", FieldType::Path, "none", {}}}},
        {"Spin",
         {{"axis", FieldType::Vec3, "[0, 1, 0]", {}}, {"degreesPerSecond", FieldType::Number, "120", {}},
          {"bobHeight", FieldType::Number, "0", {}}}},
    };
    // Static, so that a type without descriptions also gets a reference that outlives the call.
    static const std::vector<FieldInfo> none;
    auto it = known.find(type);
    return it == known.end() ? none : it->second;
}

// Matches the schema's spelling exactly, and any other text becomes Object. These are not all the
// names FieldTypeName gives: "template", for one, is missing here and would come back as Object.
FieldType FromSchema(const std::string& t) {
    static const std::map<std::string, FieldType> types = {
        {"number", FieldType::Number},  {"int", FieldType::Int},          {"bool", FieldType::Bool},
        {"string", FieldType::String},  {"[x, y, z]", FieldType::Vec3},   {"colour", FieldType::Colour},
        {"choice", FieldType::Choice},  {"object path", FieldType::Path}, {"[object paths]", FieldType::Paths},
        {"[strings]", FieldType::Strings},
    };
    auto it = types.find(t);
    return it == types.end() ? FieldType::Object : it->second;
}

}  // namespace

const std::vector<FieldInfo>& ComponentFields(const std::string& type) {
    // From the level format's schema (what the type's parser reads), once per type.
    static std::map<std::string, std::vector<FieldInfo>> cache;
    // One step looks the type up and, on the first request, inserts an empty list to be filled
    // below. Map nodes stay put when others are added, so references handed out earlier remain
    // good. A type that yields no fields is cached as empty too. Nothing locks the cache, so calls
    // must not overlap across threads.
    auto [it, fresh] = cache.try_emplace(type);
    if (!fresh) return it->second;
    const std::vector<FieldInfo>& builtin = BuiltinFields(type);
    for (const game::content::FieldSpec& f : game::content::ComponentSchema(type)) {
        auto described = std::find_if(builtin.begin(), builtin.end(), [&](const FieldInfo& b) { return b.key == f.name; });
        if (described != builtin.end()) {
            it->second.push_back(*described);
        } else if (f.type != "value") {
            // A "value" field with no description above is left out of the list. For the rest, a
            // required field shows "required" in place of its default text; an optional "number"
            // with default text "2" becomes a Number showing "2".
            it->second.push_back({f.name, FromSchema(f.type), f.required ? "required" : f.defaultText, f.choices});
        }
    }
    return it->second;
}

FieldType TypeOfValue(const nlohmann::ordered_json& v) {
    if (v.is_boolean()) return FieldType::Bool;
    // Integers must be tested first, since is_number is true for them as well: 2 gives Int, 2.0
    // gives Number.
    if (v.is_number_integer()) return FieldType::Int;
    if (v.is_number()) return FieldType::Number;
    if (v.is_string()) return FieldType::String;
    // This comes before the general array test, and the size check guards the indexing. [1, 2, 3]
    // gives Vec3, while [1, 2] and [1, 2, "a"] give Array. Null falls through to Object.
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) return FieldType::Vec3;
    if (v.is_array()) return FieldType::Array;
    return FieldType::Object;
}

}  // namespace editor
