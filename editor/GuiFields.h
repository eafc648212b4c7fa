// Dear ImGui editors for the level format's values, shared by the editor's panels. Text and
// number fields keep what is being typed or dragged across frames and hand the value over
// once, when editing ends, so one edit is one undo step.
#pragma once

#include "editor/FieldSchema.h"
#include "editor/LevelText.h"

#include <string>
#include <vector>

namespace editor {
class EditorSession;
}

namespace editor::gui {

// A number as the files write it: whole numbers without a point, others to 1/10000.
Json NumberJson(double v);
Json Vec3Json(const float* v);
bool ReadVec3(const Json& v, float* out);

// True (with the new text or numbers) once an edit of the field has ended.
bool EditText(const char* label, const std::string& value, std::string& edited);
bool EditFloats(const char* label, int count, const float* value, float* edited, float speed = 0.05f,
                const char* format = "%.3f");

// The editor of one field by its type; true with the new value once it was edited. Types
// without an editor of their own are edited as their JSON text.
bool FieldEditor(const std::string& key, FieldType type, const Json* value, const std::vector<std::string>& choices,
                 Json& out);
// The field's type (and its default, when given) beside it.
void TypeHint(FieldType type, const std::string& def);

// Puts a refused change's reason on the status line.
void Report(EditorSession& s, const std::string& error);

}  // namespace editor::gui
