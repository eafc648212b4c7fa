/*
 * Turns the JSON values of a level into ImGui widgets and back. FieldEditor picks a widget by
 * field type and hands text and drags to EditText and EditFloats, which hold the value in progress
 * in maps keyed by ImGui ID until the widget is deactivated; checkboxes and combos report at once.
 * Nothing here writes to the document: the caller gets true with the new value and stores it
 * itself.
 */
#include "editor/GuiFields.h"

#include "editor/EditorSession.h"
#include "engine/core/Template.h"
#include "engine/render/ImGuiBackends.h"
#include "game/levels/ComponentRegistry.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace editor::gui {

namespace {

// Text fields keep what is being typed across frames, and hand it over once editing ends.
std::map<ImGuiID, std::string>& PendingText() {
    // Keyed by the widget's ID, which ImGui hashes from the ID stack and the label, so equal
    // labels in different PushID scopes keep separate entries. An entry exists from the first
    // change to the end of the edit.
    static std::map<ImGuiID, std::string> m;
    return m;
}
std::map<ImGuiID, std::array<float, 3>>& PendingFloats() {
    static std::map<ImGuiID, std::array<float, 3>> m;
    return m;
}

}  // namespace

Json NumberJson(double v) {
    // 1.25004 becomes 1.25, and 2.00001 becomes 2, which the next line stores as an integer.
    const double r = std::round(v * 10000.0) / 10000.0;
    // The 1e12 bound keeps the cast well within int64_t; a larger value stays a floating-point
    // number.
    if (r == std::floor(r) && std::abs(r) < 1e12) return Json(int64_t(r));
    return Json(r);
}

Json Vec3Json(const float* v) { return Json::array({NumberJson(v[0]), NumberJson(v[1]), NumberJson(v[2])}); }

// A wrong length leaves `out` as it was, but a bad entry is found only on its turn: [1, "a", 3]
// has already set out[0] when this returns false.
bool ReadVec3(const Json& v, float* out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

bool EditText(const char* label, const std::string& value, std::string& edited) {
    const ImGuiID id = ImGui::GetID(label);
    auto& pending = PendingText();
    char buf[1024];
    // `buf` lives for one frame only, so text typed in earlier frames is read back from the
    // pending entry.
    const std::string& shown = pending.count(id) ? pending[id] : value;
    std::snprintf(buf, sizeof buf, "%s", shown.c_str());
    if (ImGui::InputText(label, buf, sizeof buf)) pending[id] = buf;
    if (ImGui::IsItemDeactivated()) {
        // Typing something and then restoring the old text counts as no change, so it makes no
        // undo step.
        const bool changed = pending.count(id) && pending[id] != value;
        if (changed) edited = pending[id];
        pending.erase(id);
        return changed;
    }
    return false;
}

bool EditFloats(const char* label, int count, const float* value, float* edited, float speed, const char* format) {
    const ImGuiID id = ImGui::GetID(label);
    auto& pending = PendingFloats();
    // DragFloat3 needs three floats, so `v` has three; `value` is read, and `edited` written, only
    // up to `count`.
    std::array<float, 3> v{value[0], count > 1 ? value[1] : 0.0f, count > 2 ? value[2] : 0.0f};
    if (pending.count(id)) v = pending[id];
    bool changed = count == 3 ? ImGui::DragFloat3(label, v.data(), speed, 0.0f, 0.0f, format)
                              : ImGui::DragFloat(label, v.data(), speed, 0.0f, 0.0f, format);
    if (changed) pending[id] = v;
    if (ImGui::IsItemDeactivated()) {
        // An entry means the drag changed the value at some point. Clicking into the field and out
        // again leaves none, and returns false.
        const bool any = pending.count(id) > 0;
        if (any) std::copy(v.begin(), v.begin() + count, edited);
        pending.erase(id);
        return any;
    }
    return false;
}

void Report(EditorSession& s, const std::string& error) {
    // An empty error means success and leaves the earlier status text standing.
    if (!error.empty()) s.status = error;
}


// One field of an object or a component: its editor by type. Returns true and the new value
// when it was edited.
bool FieldEditor(const std::string& key, FieldType type, const Json* value, const std::vector<std::string>& choices,
                 Json& out) {
    const std::string id = key + "##" + key;
    switch (type) {
        case FieldType::Bool: {
            // A missing or wrongly typed value shows as unticked, and is replaced only once the
            // box is clicked.
            bool b = value && value->is_boolean() ? value->get<bool>() : false;
            if (ImGui::Checkbox(id.c_str(), &b)) {
                out = b;
                return true;
            }
            return false;
        }
        case FieldType::Int: {
            float f = value && value->is_number() ? value->get<float>() : 0.0f;
            float e = f;
            if (EditFloats(id.c_str(), 1, &f, &e, 0.2f, "%.0f")) {
                // The drag works in floats, so 2.6 is stored as 3.
                out = int64_t(std::lround(e));
                return true;
            }
            return false;
        }
        case FieldType::Number: {
            float f = value && value->is_number() ? value->get<float>() : 0.0f;
            float e = f;
            if (EditFloats(id.c_str(), 1, &f, &e)) {
                out = NumberJson(e);
                return true;
            }
            return false;
        }
        case FieldType::Vec3: {
            float v[3] = {0, 0, 0};
            if (value) ReadVec3(*value, v);
            float e[3];
            if (EditFloats(id.c_str(), 3, v, e)) {
                out = Vec3Json(e);
                return true;
            }
            return false;
        }
        case FieldType::Vec3OrNumber: {
            float v[3] = {1, 1, 1};
            if (value && value->is_number()) v[0] = v[1] = v[2] = value->get<float>();
            else if (value) ReadVec3(*value, v);
            float e[3];
            if (EditFloats(id.c_str(), 3, v, e)) {
                // A value written as one number stays one while the three entries agree: 2 edited
                // to 3, 3, 3 gives 3, but 3, 2, 2 gives an array. A value that began as an array
                // stays an array.
                out = (e[0] == e[1] && e[1] == e[2] && value && value->is_number()) ? NumberJson(e[0]) : Vec3Json(e);
                return true;
            }
            return false;
        }
        case FieldType::Tag:
        case FieldType::Template:
        case FieldType::Choice: {
            const std::string current = value && value->is_string() ? value->get<std::string>() : "";
            std::vector<std::string> names = type == FieldType::Tag        ? game::content::KnownTags()
                                             : type == FieldType::Template ? engine::Templates::Names()
                                                                           : choices;
            bool changed = false;
            if (ImGui::BeginCombo(id.c_str(), current.c_str())) {
                for (const std::string& n : names) {
                    // rfind from position 0 tests the prefix only, so names beginning with
                    // "editor." are not offered.
                    if (n.rfind("editor.", 0) == 0) continue;
                    if (ImGui::Selectable(n.c_str(), n == current)) {
                        out = n;
                        // Picking the current entry again is reported as no edit.
                        changed = n != current;
                    }
                }
                ImGui::EndCombo();
            }
            return changed;
        }
        case FieldType::String:
        case FieldType::Path:
        case FieldType::Colour: {
            if (value && !value->is_string()) break;  // a colour as [r, g, b]: edited as JSON below
            std::string edited;
            if (EditText(id.c_str(), value ? value->get<std::string>() : "", edited)) {
                out = edited;
                return true;
            }
            return false;
        }
        default:
            break;
    }
    // Everything else is edited as its JSON text.
    std::string edited;
    // The text has to be valid JSON: a word typed without quotes fails to parse, and the edit is
    // dropped with the old value kept.
    if (EditText(id.c_str(), value ? FlatJson(*value) : "", edited)) {
        try {
            out = Json::parse(edited);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

void TypeHint(FieldType type, const std::string& def) {
    ImGui::SameLine();
    // The joined temporary string lives until the end of this statement, so its c_str() is valid
    // during the call.
    ImGui::TextDisabled("%s%s", FieldTypeName(type), def.empty() ? "" : ("  (" + def + ")").c_str());
}

}  // namespace editor::gui
