// A level document written as text in the level files' own style: short objects and number
// lists on one line, everything else one member per line, two spaces a level (the style the
// level generator writes, so an unchanged file comes back the same, byte for byte).
//
// The writer also says where each object of the level begins and ends in the text, so a
// problem reported at a line and column can be handed to the object it belongs to.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <vector>
#include <string>

namespace editor {

using Json = nlohmann::ordered_json;

struct TextSpan {
    size_t begin = 0, end = 0;  // byte offsets: the object's '{' and one past its '}'
};

struct LevelText {
    std::string text;
    // Object pointer ("" for the root, "/children/2", "/children/2/children/0") to its span.
    std::map<std::string, TextSpan> objects;
    // The innermost object whose text holds (line, column), 1-based; "" (the root) when none.
    std::string ObjectAt(int line, int column) const;
};

LevelText WriteLevelText(const Json& document);

// `text` as it stands (a file as read, in whatever layout), with the spans of the objects
// `pointers` name found in it; the text must be the JSON the pointers come from.
LevelText LevelTextAsWritten(std::string text, const std::vector<std::string>& pointers);

// The value on one line, with ", " and ": " between its parts.
std::string FlatJson(const Json& value);

}  // namespace editor
