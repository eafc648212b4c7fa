// The inspector: every field of the selected object the format knows, with its type and
// what it comes to when left out, its components, and its "_" comments.
#include "editor/EditorSession.h"
#include "editor/EditorView.h"
#include "editor/FieldSchema.h"
#include "editor/GuiFields.h"
#include "engine/core/Screen.h"
#include "engine/render/ImGuiBackends.h"
#include "game/levels/ComponentRegistry.h"

#include <algorithm>
#include <cstdio>

namespace editor {

using namespace gui;

// Redraws the whole panel each frame from a copy of the selected object. Edits go to the document
// or the session, and a returned error goes to Report; widgets below an edit still show this
// frame's copy, and the next frame reads the document afresh. The early returns have to call
// ImGui::End themselves, because each Begin needs its End.
void EditorView::DrawInspector(EditorSession& s) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    // About a third of the screen, up to 470 pixels: a width of 1280 gives 435, and 1920 gives
    // 470.
    const float pw = std::min(470.0f, w * 0.34f);
    ImGui::SetNextWindowPos(ImVec2(w - pw - 8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(pw, h * 0.66f), ImGuiCond_Always);
    ImGui::Begin("Inspector");
    NotePanel();
    if (!s.hasSelection()) {
        ImGui::TextWrapped("Click an object in the view or in the tree.");
        ImGui::End();
        return;
    }
    // Copied, so the edits below keep naming the same object for this frame, whatever a button
    // does to the selection.
    const std::string object = s.selected();
    LevelDocument& doc = s.document();
    // Null when the pointer names no object in the document as it is now.
    const Json* o = doc.At(object);
    if (!o) {
        ImGui::End();
        return;
    }
    const Json obj = *o;  // a copy: an edit below replaces the document
    ImGui::Text("%s", doc.NameOf(object).c_str());
    ImGui::SameLine();
    ImGui::TextDisabled("%s", object.empty() ? "(the level's root)" : object.c_str());
    if (!object.empty()) {
        if (ImGui::Button("Duplicate")) Report(s, s.DuplicateSelected());
        ImGui::SameLine();
        if (ImGui::Button("Delete")) Report(s, s.DeleteSelected());
        ImGui::SameLine();
        if (ImGui::Button("Up to parent")) {
            // The new parent is the grandparent: /children/2/children/0 leaves /children/2 for the
            // root. A direct child of the root has nowhere higher to go, which the next line
            // tests.
            const std::string grand = LevelDocument::ParentOf(LevelDocument::ParentOf(object));
            if (!LevelDocument::ParentOf(object).empty()) Report(s, s.ReparentSelected(grand));
        }
    }
    ImGui::Separator();
    ImGui::PushItemWidth(pw * 0.5f);
    // What a field left out of the file comes to: the template's own value, as built.
    const std::vector<engine::GameObject*> built = s.BuiltObjectsOf(object);
    auto builtValue = [&](const std::string& key) -> std::string {
        // Only an object that names a template gets a "from the template" hint, and only once
        // something was built for it.
        if (built.empty() || obj.contains("template") == false) return "";
        // When several objects were built from this entry, the first one speaks for all of them.
        const engine::GameObject* go = built.front();
        char buf[96];
        if (key == "tag") return "\"" + go->tag + "\" from the template";
        if (key == "layer") return std::to_string(go->layer) + " from the template";
        engine::Vec3 v;
        if (key == "position") v = go->transform()->localPosition();
        else if (key == "rotation") v = go->transform()->localEulerAngles();
        else if (key == "scale") v = go->transform()->localScale();
        else return "";
        // (+ 0.0 turns a negative zero into a plain one.)
        std::snprintf(buf, sizeof buf, "[%g, %g, %g] from the template", double(v.x) + 0.0, double(v.y) + 0.0,
                      double(v.z) + 0.0);
        return buf;
    };
    for (const FieldInfo& f : ObjectFields()) {
        // The root is placed by the game, and LevelDocument refuses to move or rotate it, so these
        // rows are left out.
        if (object.empty() && (f.key == "position" || f.key == "rotation" || f.key == "template" || f.key == "repeat"))
            continue;
        // On a const Json, operator[] needs the key to exist, hence the test first.
        const Json* v = obj.contains(f.key) ? &obj[f.key] : nullptr;
        // Gives each row its own ID scope; without it the "x" buttons, which share a label, would
        // collide. The Repeat branch leaves the loop early and so has a PopID of its own.
        ImGui::PushID(f.key.c_str());
        if (f.type == FieldType::Repeat) {
            if (v && v->is_object()) {
                ImGui::TextUnformatted("repeat");
                TypeHint(f.type, "");
                // The field is written back as a whole object, so editing starts from a copy:
                // changing the count keeps the step and whatever else is there.
                Json r = *v;
                Json out;
                const Json* count = r.contains("count") ? &r["count"] : nullptr;
                const Json* step = r.contains("step") ? &r["step"] : nullptr;
                if (FieldEditor("count", FieldType::Int, count, {}, out)) {
                    // Typing 0 stores 1, and 5000 stores 1000.
                    r["count"] = std::clamp<int64_t>(out.get<int64_t>(), 1, 1000);
                    Report(s, doc.SetField(object, "repeat", r));
                }
                if (FieldEditor("step", FieldType::Vec3, step, {}, out)) {
                    r["step"] = out;
                    Report(s, doc.SetField(object, "repeat", r));
                }
                if (ImGui::SmallButton("no repeat")) Report(s, doc.RemoveField(object, "repeat"));
            } else if (ImGui::SmallButton("repeat...")) {
                Report(s, doc.SetField(object, "repeat", Json{{"count", 3}, {"step", Json::array({0, 0, 2})}}));
            }
            ImGui::PopID();
            continue;
        }
        // A placement left to the template shows (and is edited from) what the template built.
        Json shown;
        // An edit stores all three numbers at once. Starting from the built values keeps the two
        // axes the user did not touch; starting from a blank would reset them.
        if (!v && !built.empty() && (f.key == "position" || f.key == "rotation" || f.key == "scale")) {
            const engine::Transform* t = built.front()->transform();
            const engine::Vec3 b = f.key == "position" ? t->localPosition()
                                   : f.key == "rotation" ? t->localEulerAngles()
                                                         : t->localScale();
            const float fb[3] = {b.x + 0.0f, b.y + 0.0f, b.z + 0.0f};
            shown = Vec3Json(fb);
        }
        Json out;
        // With neither a stored nor a built value, FieldEditor gets null and shows its own blank
        // for the type.
        if (FieldEditor(f.key, f.type, v ? v : (shown.is_null() ? nullptr : &shown), f.choices, out))
            Report(s, doc.SetField(object, f.key, out));
        const std::string fromTemplate = v ? "" : builtValue(f.key);
        // A field present in the file needs no hint. Otherwise the template's value goes before
        // the format's default.
        TypeHint(f.type, v ? "" : fromTemplate.empty() ? f.defaultText : fromTemplate);
        if (v) {
            ImGui::SameLine();
            // Removing the field hands it back to the template or the default, so the button is
            // there only for fields the object holds itself.
            if (ImGui::SmallButton("x")) Report(s, doc.RemoveField(object, f.key));
        }
        ImGui::PopID();
    }
    // Comments and root fields as they are.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // The loop walks the copy, so SetField can replace the document without disturbing the
        // iterator.
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '_') {
            ImGui::PushID(key.c_str());
            Json out;
            if (FieldEditor(key, FieldType::String, &*it, {}, out)) Report(s, doc.SetField(object, key, out));
            TypeHint(FieldType::String, "comment");
            ImGui::PopID();
        } else if (object.empty() && (key == "format" || key == "description")) {
            ImGui::PushID(key.c_str());
            Json out;
            // These two keys get a row only when the root is selected.
            if (FieldEditor(key, key == "format" ? FieldType::Int : FieldType::String, &*it, {}, out))
                Report(s, doc.SetField(object, key, out));
            ImGui::PopID();
        }
    }
    // Components.
    ImGui::Separator();
    ImGui::TextUnformatted("Components");
    if (auto cs = obj.find("components"); cs != obj.end() && cs->is_array()) {
        for (size_t i = 0; i < cs->size(); ++i) {
            const Json& c = (*cs)[i];
            // An entry that is not an object shows as "?" and can still be removed with the button
            // below.
            const std::string type = c.is_object() ? c.value("type", std::string("?")) : std::string("?");
            // The index is the scope, because two components of one type have the same header
            // label.
            ImGui::PushID(int(i));
            if (ImGui::CollapsingHeader((type + "##c").c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                auto setComponentField = [&](const std::string& key, const Json* value) {
                    // SetField replaces a whole field, so changing one key means writing the full
                    // array again. A null `value` erases the key.
                    Json list = *cs;
                    if (value) list[i][key] = *value;
                    else list[i].erase(key);
                    Report(s, doc.SetField(object, "components", list));
                };
                const auto& known = ComponentFields(type);
                for (const FieldInfo& f : known) {
                    const Json* v = c.contains(f.key) ? &c[f.key] : nullptr;
                    ImGui::PushID(f.key.c_str());
                    const game::content::FieldSpec* spec = ComponentFieldSpec(type, f.key);
                    const std::string help = FieldHelp(spec);
                    // IsItemHovered asks about the last widget drawn, so this runs once after the
                    // editor and again after the type hint.
                    const auto tooltip = [&] {
                        if (!help.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", help.c_str());
                    };
                    Json out;
                    if (FieldEditor(f.key, f.type, v, f.choices, out)) {
                        // Applied before storing, so the document gets the value ClampToRange
                        // returns and not the raw input.
                        out = ClampToRange(spec, std::move(out));
                        setComponentField(f.key, &out);
                    }
                    tooltip();
                    TypeHint(f.type, v ? "" : f.defaultText);
                    tooltip();
                    if (v) {
                        ImGui::SameLine();
                        if (ImGui::SmallButton("x")) setComponentField(f.key, nullptr);
                    }
                    ImGui::PopID();
                }
                // Keys missing from the type's field list still get a row, with an editor chosen
                // from their present value, so they are not hidden from the user. The is_object
                // test ends the loop at once for an entry that is a bare value.
                for (auto it = c.begin(); c.is_object() && it != c.end(); ++it) {
                    if (it.key() == "type") continue;
                    bool listed = false;
                    for (const FieldInfo& f : known) listed = listed || f.key == it.key();
                    if (listed) continue;
                    ImGui::PushID(it.key().c_str());
                    const FieldType t = TypeOfValue(*it);
                    Json out;
                    if (FieldEditor(it.key(), t, &*it, {}, out)) setComponentField(it.key(), &out);
                    TypeHint(t, "");
                    ImGui::SameLine();
                    if (ImGui::SmallButton("x")) setComponentField(it.key(), nullptr);
                    ImGui::PopID();
                }
                if (ImGui::SmallButton("remove component")) {
                    Json list = *cs;
                    list.erase(list.begin() + std::ptrdiff_t(i));
                    // Taking out the last component drops the field itself and leaves no empty
                    // array behind.
                    Report(s, list.empty() ? doc.RemoveField(object, "components") : doc.SetField(object, "components", list));
                }
            }
            ImGui::PopID();
        }
    }
    // The preview is empty because this combo serves as a menu and keeps no selection.
    if (ImGui::BeginCombo("add component", "")) {
        for (const std::string& t : game::content::ComponentTypeNames()) {
            if (ImGui::Selectable(t.c_str())) {
                // A missing "components", or one that is not an array, starts a new list. The
                // entry added holds only its type; its other fields show their defaults until
                // edited.
                Json list = obj.contains("components") && obj["components"].is_array() ? obj["components"] : Json::array();
                list.push_back(Json{{"type", t}});
                Report(s, doc.SetField(object, "components", list));
            }
        }
        ImGui::EndCombo();
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

}  // namespace editor
