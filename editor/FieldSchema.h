// The fields the level format knows, with their types, for the inspector: every object field,
// and each component type's fields as the level format's schema gives them (what the type's
// parser reads, with its help and range; game/levels/ComponentRegistry.h).
#pragma once

#include "game/levels/ComponentRegistry.h"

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
// What the schema says of a component type's field (its help and range), or nullptr.
const game::content::FieldSpec* ComponentFieldSpec(const std::string& type, const std::string& key);
// The field's help and range as a tooltip ("" when the schema says nothing).
std::string FieldHelp(const game::content::FieldSpec* spec);
// `value` (a number, or each number of an array) brought into the field's range.
nlohmann::ordered_json ClampToRange(const game::content::FieldSpec* spec, nlohmann::ordered_json value);
// The type a value looks like, for fields no list describes.
FieldType TypeOfValue(const nlohmann::ordered_json& value);

}  // namespace editor
