// The fields the level format knows, with their types, for the inspector: every object field,
// and each component type's fields as the level format's schema gives them (what the type's
// parser reads; game/levels/ComponentRegistry.h). Fields a parser reads in its own way are
// described here for the built-in types; elsewhere they show as their entries hold them,
// typed by value.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace editor {

enum class FieldType { String, Tag, Template, Int, Bool, Number, Vec3, Vec3OrNumber, Colour, Choice, Path, Paths, Strings, Repeat, Object, Array };

struct FieldInfo {
    std::string key;
    FieldType type;
    std::string defaultText;        // as FORMAT.md gives it
    std::vector<std::string> choices;  // FieldType::Choice
};

const char* FieldTypeName(FieldType type);
// The object's own fields, in the order the format lists them (children and components
// are edited as the tree and the component list).
const std::vector<FieldInfo>& ObjectFields();
// The known fields of a component type (empty for an unknown type).
const std::vector<FieldInfo>& ComponentFields(const std::string& type);
// The type a value looks like, for fields no list describes.
FieldType TypeOfValue(const nlohmann::ordered_json& value);

}  // namespace editor
