#include "editor/EditorView.h"

#include "editor/EditorSession.h"
#include "editor/FieldSchema.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/ImGuiBackends.h"
#include "game/content/levels/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace editor {

using engine::Vec2;
using engine::Vec3;

namespace {

bool& GuiInputOn() {
    static bool on = false;
    return on;
}

int FeedImGui(void*, SDL_Event* e) {
    if (GuiInputOn() && ImGui::GetCurrentContext()) ImGui_ImplSDL2_ProcessEvent(e);
    return 0;
}

// Screen pixels (origin bottom left) to ImGui's (origin top left).
ImVec2 ToGui(Vec3 screen) { return ImVec2(screen.x, float(engine::Screen::height()) - screen.y); }

bool Project(const engine::Camera& cam, Vec3 world, ImVec2& out) {
    const Vec3 s = cam.WorldToScreenPoint(world);
    if (s.z <= cam.nearClipPlane) return false;
    out = ToGui(s);
    return true;
}

// Where the ray through a screen point meets the horizontal plane at height y.
bool GroundPoint(Vec2 screen, float y, Vec3& out) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Ray r = cam->ScreenPointToRay(Vec3(screen.x, screen.y, 0.0f));
    if (std::abs(r.direction.y) < 1e-5f) return false;
    const float t = (y - r.origin.y) / r.direction.y;
    if (t <= 0.0f) return false;
    out = r.GetPoint(t);
    return true;
}

Json NumberJson(double v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    if (r == std::floor(r) && std::abs(r) < 1e12) return Json(int64_t(r));
    return Json(r);
}

Json Vec3Json(const float* v) { return Json::array({NumberJson(v[0]), NumberJson(v[1]), NumberJson(v[2])}); }

bool ReadVec3(const Json& v, float* out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// Text fields keep what is being typed across frames, and hand it over once editing ends.
std::map<ImGuiID, std::string>& PendingText() {
    static std::map<ImGuiID, std::string> m;
    return m;
}
std::map<ImGuiID, std::array<float, 3>>& PendingFloats() {
    static std::map<ImGuiID, std::array<float, 3>> m;
    return m;
}

bool EditText(const char* label, const std::string& value, std::string& edited) {
    const ImGuiID id = ImGui::GetID(label);
    auto& pending = PendingText();
    char buf[1024];
    const std::string& shown = pending.count(id) ? pending[id] : value;
    std::snprintf(buf, sizeof buf, "%s", shown.c_str());
    if (ImGui::InputText(label, buf, sizeof buf)) pending[id] = buf;
    if (ImGui::IsItemDeactivated()) {
        const bool changed = pending.count(id) && pending[id] != value;
        if (changed) edited = pending[id];
        pending.erase(id);
        return changed;
    }
    return false;
}

bool EditFloats(const char* label, int count, const float* value, float* edited, float speed = 0.05f,
                const char* format = "%.3f") {
    const ImGuiID id = ImGui::GetID(label);
    auto& pending = PendingFloats();
    std::array<float, 3> v{value[0], count > 1 ? value[1] : 0.0f, count > 2 ? value[2] : 0.0f};
    if (pending.count(id)) v = pending[id];
    bool changed = count == 3 ? ImGui::DragFloat3(label, v.data(), speed, 0.0f, 0.0f, format)
                              : ImGui::DragFloat(label, v.data(), speed, 0.0f, 0.0f, format);
    if (changed) pending[id] = v;
    if (ImGui::IsItemDeactivated()) {
        const bool any = pending.count(id) > 0;
        if (any) std::copy(v.begin(), v.begin() + count, edited);
        pending.erase(id);
        return any;
    }
    return false;
}

void Report(EditorSession& s, const std::string& error) {
    if (!error.empty()) s.status = error;
}

std::string Label(const EditorSession& s, const std::string& object) {
    const Json* o = s.document().At(object);
    std::string label = object.empty() ? s.document().NameOf(object) + " (root)" : s.document().NameOf(object);
    if (o) {
        if (auto t = o->find("template"); t != o->end() && t->is_string() && (!o->contains("name") || (*o)["name"] != *t))
            label += "  [" + t->get<std::string>() + "]";
        if (auto r = o->find("repeat"); r != o->end() && r->is_object() && r->contains("count"))
            label += "  x" + (*r)["count"].dump();
    }
    return label;
}

}  // namespace

void SetEditorGuiInput(bool on) {
    static bool watching = false;
    if (on && !watching && SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_AddEventWatch(FeedImGui, nullptr);
        watching = true;
    }
    GuiInputOn() = on;
    if (ImGui::GetCurrentContext()) {
        ImGuiIO& io = ImGui::GetIO();
        // The game's own UI reads engine input; ImGui gets the mouse only while editing.
        if (on) io.ConfigFlags &= ~ImGuiConfigFlags_NoMouse;
        else io.ConfigFlags |= ImGuiConfigFlags_NoMouse;
    }
}

void EditorView::Awake() { SetEditorGuiInput(true); }
void EditorView::OnDestroy() { SetEditorGuiInput(false); }

void EditorView::Update() {
    EditorSession* s = EditorSession::current();
    if (!s) return;
    HandleKeys(*s);
    s->RefreshView();
}

void EditorView::LateUpdate() {
    EditorSession* s = EditorSession::current();
    if (!s) return;
    if (engine::Camera* cam = engine::Camera::main()) s->camera().Apply(*cam);
}

void EditorView::HandleKeys(EditorSession& s) {
    if (ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput) return;
    using engine::Input::GetKey;
    using engine::Input::GetKeyDown;
    const bool ctrl = GetKey("left ctrl") || GetKey("right ctrl");
    const bool shift = GetKey("left shift") || GetKey("right shift");
    if (ctrl && GetKeyDown("z")) {
        if (shift ? s.Redo() : s.Undo()) s.status = s.document().lastChange();
    } else if (ctrl && GetKeyDown("y")) {
        if (s.Redo()) s.status = s.document().lastChange();
    } else if (ctrl && GetKeyDown("s")) {
        s.Save();
    } else if (ctrl && GetKeyDown("d")) {
        Report(s, s.DuplicateSelected());
    } else if (GetKeyDown("delete")) {
        Report(s, s.DeleteSelected());
    } else if (GetKeyDown("n")) {
        s.showNavMesh = !s.showNavMesh;
        s.UpdatePathLine();
    } else if (GetKeyDown("c")) {
        s.camera().FollowView();
    } else if (GetKeyDown("f")) {
        s.FrameSelected();
    } else if (GetKeyDown("home")) {
        s.FrameLevel();
    } else if (GetKeyDown("p")) {
        Report(s, s.Play());
    }
}

void EditorView::HandleMouse(EditorSession& s) {
    ImGuiIO& io = ImGui::GetIO();
    // The pointer's place comes from the window's motion events (engine input): ImGui polls
    // the global pointer, which some X servers stop updating while a button is held.
    const Vec2 mouse(engine::Input::mousePosition());
    const Vec2 d = mouse - lastMouse_;
    lastMouse_ = mouse;
    const float h = float(std::max(engine::Screen::height(), 1));
    const bool overPanels = io.WantCaptureMouse && !dragging_ && !orbiting_;
    // The camera.
    orbiting_ = (ImGui::IsMouseDown(1) || ImGui::IsMouseDown(2)) && (orbiting_ || !overPanels);
    if (orbiting_) {
        const bool pan = ImGui::IsMouseDown(2) || (ImGui::IsMouseDown(1) && io.KeyShift);
        if (pan) s.camera().Pan(d.x / h, d.y / h);
        else s.camera().Orbit(d.x * 0.3f, -d.y * 0.3f);
    }
    if (!overPanels && engine::Input::mouseScrollDelta() != 0.0f) s.camera().Zoom(engine::Input::mouseScrollDelta());
    // Select with a click; drag the selection across the ground.
    if (engine::Input::GetMouseButtonDown(0) && !overPanels) {
        pressAt_ = mouse;
        bool found = false;
        const std::string hit = s.Pick(mouse, &found);
        pressedOnSelection_ = found && s.hasSelection() && hit == s.selected();
        if (found && !pressedOnSelection_) {
            s.Select(hit);
            scrollTreeToSelection_ = true;
        } else if (!found) {
            s.ClearSelection();
        }
        if (found) {
            pressedOnSelection_ = true;
            dragOrigins_.clear();
            for (auto* go : s.BuiltObjectsOf(s.selected())) dragOrigins_.push_back(go->transform()->position());
            const float y = dragOrigins_.empty() ? 0.0f : dragOrigins_.front().y;
            if (!GroundPoint(mouse, y, dragStart_)) pressedOnSelection_ = false;
        }
    }
    if (pressedOnSelection_ && engine::Input::GetMouseButton(0)) {
        if (!dragging_ && glm::length(mouse - pressAt_) > 4.0f) dragging_ = true;
        Vec3 now;
        if (dragging_ && GroundPoint(mouse, dragStart_.y, now)) {
            dragDelta_ = now - dragStart_;
            dragDelta_.y = 0.0f;
            auto built = s.BuiltObjectsOf(s.selected());
            for (size_t i = 0; i < built.size() && i < dragOrigins_.size(); ++i)
                built[i]->transform()->SetPosition(dragOrigins_[i] + dragDelta_);
        }
    }
    if (!engine::Input::GetMouseButton(0) && (dragging_ || pressedOnSelection_)) {
        if (dragging_) {
            // The file holds local positions: the drag is turned into the parent's space.
            Vec3 local = dragDelta_;
            auto built = s.BuiltObjectsOf(s.selected());
            if (!built.empty() && !dragOrigins_.empty()) {
                if (engine::Transform* parent = built.front()->transform()->parent()) {
                    local = parent->InverseTransformPoint(dragOrigins_.front() + dragDelta_) -
                            parent->InverseTransformPoint(dragOrigins_.front());
                }
            }
            Report(s, s.MoveSelected(local));
        }
        dragging_ = false;
        pressedOnSelection_ = false;
    }
}

void EditorView::DrawOverlay(EditorSession& s) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    if (s.showNavMesh) {
        const std::vector<Vec3> lines = engine::NavMesh::Outline();
        for (size_t i = 0; i + 1 < lines.size(); i += 2) {
            ImVec2 a, b;
            if (Project(*cam, lines[i] + Vec3(0, 0.05f, 0), a) && Project(*cam, lines[i + 1] + Vec3(0, 0.05f, 0), b))
                dl->AddLine(a, b, IM_COL32(40, 120, 255, 200), 1.5f);
        }
    }
    // The father's start.
    ImVec2 start;
    if (Project(*cam, s.nav().start, start)) {
        dl->AddCircleFilled(start, 7.0f, IM_COL32(255, 255, 255, 230));
        dl->AddCircle(start, 7.0f, IM_COL32(30, 30, 30, 255), 0, 2.0f);
        dl->AddText(ImVec2(start.x + 10, start.y - 8), IM_COL32(20, 20, 20, 255), "start");
    }
    // The selection: a box round what it built.
    Vec3 lo, hi;
    if (s.hasSelection() && s.BoundsOf(s.selected(), lo, hi)) {
        if (dragging_) {
            lo += dragDelta_;
            hi += dragDelta_;
        }
        const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                           {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        const int e[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& edge : e) {
            ImVec2 a, b;
            if (Project(*cam, c[edge[0]], a) && Project(*cam, c[edge[1]], b)) dl->AddLine(a, b, IM_COL32(255, 200, 0, 255), 2.5f);
        }
    }
}

void EditorView::OnGUI() {
    EditorSession* sp = EditorSession::current();
    if (!sp || !ImGui::GetCurrentContext()) return;
    EditorSession& s = *sp;
    HandleMouse(s);
    DrawOverlay(s);
    DrawTree(s);
    DrawPalette(s);
    DrawInspector(s);
    DrawProblems(s);
    DrawStatus(s);
}

// --- the object tree ---

void EditorView::DrawTree(EditorSession& s) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(std::min(360.0f, w * 0.3f), h * 0.58f), ImGuiCond_Always);
    // A new selection (from the view, the problems, a script) opens the tree down to it.
    if (s.hasSelection() && s.selected() != lastSelected_) scrollTreeToSelection_ = true;
    lastSelected_ = s.hasSelection() ? s.selected() : "";
    ImGui::Begin("Level objects");
    ImGui::TextDisabled("%s%s", s.document().file().c_str(), s.document().modified() ? "  (changed)" : "");
    ImGui::Separator();
    DrawTreeNode(s, "");
    scrollTreeToSelection_ = false;
    ImGui::End();
}

void EditorView::DrawTreeNode(EditorSession& s, const std::string& object) {
    const std::vector<std::string> children = s.document().Children(object);
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    const bool selected = s.hasSelection() && s.selected() == object;
    if (selected) flags |= ImGuiTreeNodeFlags_Selected;
    // Open the way down to the selection, and the root's first level.
    if (object.empty() || (s.hasSelection() && s.selected().rfind(object + "/", 0) == 0 && scrollTreeToSelection_))
        ImGui::SetNextItemOpen(true, object.empty() ? ImGuiCond_Once : ImGuiCond_Always);
    bool problem = false;
    for (const auto& p : s.problems()) problem = problem || p.object == object;
    if (problem) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 90, 255));
    const bool open = ImGui::TreeNodeEx(object.empty() ? "##root" : object.c_str(), flags, "%s", Label(s, object).c_str());
    if (problem) ImGui::PopStyleColor();
    if (selected && scrollTreeToSelection_) ImGui::SetScrollHereY();
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) s.Select(object);
    // Drag a node onto another to put it under that one.
    if (!object.empty() && ImGui::BeginDragDropSource()) {
        ImGui::SetDragDropPayload("BV_OBJECT", object.c_str(), object.size() + 1);
        ImGui::Text("move %s under ...", s.document().NameOf(object).c_str());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("BV_OBJECT")) {
            const std::string moving(static_cast<const char*>(p->Data));
            s.Select(moving);
            Report(s, s.ReparentSelected(object));
        }
        ImGui::EndDragDropTarget();
    }
    if (open) {
        for (const std::string& c : s.document().Children(object)) DrawTreeNode(s, c);
        ImGui::TreePop();
    }
}

// --- the palette ---

void EditorView::DrawPalette(EditorSession& s) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    ImGui::SetNextWindowPos(ImVec2(8, h * 0.58f + 16), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(std::min(360.0f, w * 0.3f), h * 0.42f - 60), ImGuiCond_Always);
    ImGui::Begin("Templates");
    std::string filter;
    if (EditText("filter", paletteFilter_, filter)) paletteFilter_ = filter;
    ImGui::TextDisabled("double-click: add at the view's centre");
    ImGui::BeginChild("list");
    for (const std::string& name : engine::Templates::Names()) {
        if (name.rfind("editor.", 0) == 0) continue;
        if (!paletteFilter_.empty() && name.find(paletteFilter_) == std::string::npos) continue;
        ImGui::Selectable(name.c_str(), false, ImGuiSelectableFlags_AllowDoubleClick);
        if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) {
            // Beside the selection (under its parent), else under the root; at the camera's
            // target on the ground.
            const std::string parent = s.hasSelection() && !s.selected().empty() ? LevelDocument::ParentOf(s.selected()) : "";
            Vec3 at = s.camera().target;
            at.y = 0.0f;
            Report(s, s.AddTemplate(name, parent, at));
        }
    }
    ImGui::EndChild();
    ImGui::End();
}

// --- the inspector ---

namespace {

// One field of an object or a component: its editor by type. Returns true and the new value
// when it was edited.
bool FieldEditor(const std::string& key, FieldType type, const Json* value, const std::vector<std::string>& choices,
                 Json& out) {
    const std::string id = key + "##" + key;
    switch (type) {
        case FieldType::Bool: {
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
                    if (n.rfind("editor.", 0) == 0) continue;
                    if (ImGui::Selectable(n.c_str(), n == current)) {
                        out = n;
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
    ImGui::TextDisabled("%s%s", FieldTypeName(type), def.empty() ? "" : ("  (" + def + ")").c_str());
}

}  // namespace

void EditorView::DrawInspector(EditorSession& s) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const float pw = std::min(470.0f, w * 0.34f);
    ImGui::SetNextWindowPos(ImVec2(w - pw - 8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(pw, h * 0.66f), ImGuiCond_Always);
    ImGui::Begin("Inspector");
    if (!s.hasSelection()) {
        ImGui::TextWrapped("Click an object in the view or in the tree.");
        ImGui::End();
        return;
    }
    const std::string object = s.selected();
    LevelDocument& doc = s.document();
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
            const std::string grand = LevelDocument::ParentOf(LevelDocument::ParentOf(object));
            if (!LevelDocument::ParentOf(object).empty()) Report(s, s.ReparentSelected(grand));
        }
    }
    ImGui::Separator();
    ImGui::PushItemWidth(pw * 0.5f);
    // What a field left out of the file comes to: the template's own value, as built.
    const std::vector<engine::GameObject*> built = s.BuiltObjectsOf(object);
    auto builtValue = [&](const std::string& key) -> std::string {
        if (built.empty() || obj.contains("template") == false) return "";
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
        if (object.empty() && (f.key == "position" || f.key == "rotation" || f.key == "template" || f.key == "repeat"))
            continue;
        const Json* v = obj.contains(f.key) ? &obj[f.key] : nullptr;
        ImGui::PushID(f.key.c_str());
        if (f.type == FieldType::Repeat) {
            if (v && v->is_object()) {
                ImGui::TextUnformatted("repeat");
                TypeHint(f.type, "");
                Json r = *v;
                Json out;
                const Json* count = r.contains("count") ? &r["count"] : nullptr;
                const Json* step = r.contains("step") ? &r["step"] : nullptr;
                if (FieldEditor("count", FieldType::Int, count, {}, out)) {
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
        if (!v && !built.empty() && (f.key == "position" || f.key == "rotation" || f.key == "scale")) {
            const engine::Transform* t = built.front()->transform();
            const engine::Vec3 b = f.key == "position" ? t->localPosition()
                                   : f.key == "rotation" ? t->localEulerAngles()
                                                         : t->localScale();
            const float fb[3] = {b.x + 0.0f, b.y + 0.0f, b.z + 0.0f};
            shown = Vec3Json(fb);
        }
        Json out;
        if (FieldEditor(f.key, f.type, v ? v : (shown.is_null() ? nullptr : &shown), f.choices, out))
            Report(s, doc.SetField(object, f.key, out));
        const std::string fromTemplate = v ? "" : builtValue(f.key);
        TypeHint(f.type, v ? "" : fromTemplate.empty() ? f.defaultText : fromTemplate);
        if (v) {
            ImGui::SameLine();
            if (ImGui::SmallButton("x")) Report(s, doc.RemoveField(object, f.key));
        }
        ImGui::PopID();
    }
    // Comments and root fields as they are.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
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
            const std::string type = c.is_object() ? c.value("type", std::string("?")) : std::string("?");
            ImGui::PushID(int(i));
            if (ImGui::CollapsingHeader((type + "##c").c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                auto setComponentField = [&](const std::string& key, const Json* value) {
                    Json list = *cs;
                    if (value) list[i][key] = *value;
                    else list[i].erase(key);
                    Report(s, doc.SetField(object, "components", list));
                };
                const auto& known = ComponentFields(type);
                for (const FieldInfo& f : known) {
                    const Json* v = c.contains(f.key) ? &c[f.key] : nullptr;
                    ImGui::PushID(f.key.c_str());
                    Json out;
                    if (FieldEditor(f.key, f.type, v, f.choices, out)) setComponentField(f.key, &out);
                    TypeHint(f.type, v ? "" : f.defaultText);
                    if (v) {
                        ImGui::SameLine();
                        if (ImGui::SmallButton("x")) setComponentField(f.key, nullptr);
                    }
                    ImGui::PopID();
                }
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
                    Report(s, list.empty() ? doc.RemoveField(object, "components") : doc.SetField(object, "components", list));
                }
            }
            ImGui::PopID();
        }
    }
    if (ImGui::BeginCombo("add component", "")) {
        for (const std::string& t : game::content::ComponentTypeNames()) {
            if (ImGui::Selectable(t.c_str())) {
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

// --- problems and status ---

void EditorView::DrawProblems(EditorSession& s) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const float pw = std::min(470.0f, w * 0.34f);
    ImGui::SetNextWindowPos(ImVec2(w - pw - 8, h * 0.66f + 16), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(pw, h * 0.34f - 60), ImGuiCond_Always);
    ImGui::Begin("Problems");
    const NavReport& nav = s.nav();
    if (nav.status == "complete") {
        ImGui::TextColored(ImVec4(0.3f, 0.9f, 0.4f, 1), "path to the finish: %zu corners (N shows it)", nav.path.size());
    } else {
        ImGui::TextColored(ImVec4(1, 0.6f, 0.2f, 1), "no path to the finish: %s", nav.why.c_str());
    }
    if (s.problems().empty()) ImGui::TextColored(ImVec4(0.3f, 0.9f, 0.4f, 1), "the checker finds no problem");
    for (size_t i = 0; i < s.problems().size(); ++i) {
        const EditorProblem& p = s.problems()[i];
        ImGui::PushID(int(i));
        ImGui::PushTextWrapPos(0.0f);
        if (ImGui::Selectable((s.document().NameOf(p.object) + ": " + p.message).c_str(), s.hasSelection() && s.selected() == p.object)) {
            s.Select(p.object);
            scrollTreeToSelection_ = true;
        }
        ImGui::PopTextWrapPos();
        ImGui::PopID();
    }
    ImGui::End();
}

void EditorView::DrawStatus(EditorSession& s) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    ImGui::SetNextWindowPos(ImVec2(8, h - 40), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(w - 16, 32), ImGuiCond_Always);
    ImGui::Begin("##status", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoInputs);
    ImGui::Text("%s   |   right drag: orbit   middle / shift+right: pan   wheel: zoom   C: follow view   N: nav mesh   "
                "P: play   Ctrl+Z/Y/S/D, Del",
                s.status.c_str());
    ImGui::End();
}

// --- playing ---

void EditorPlayWatch::Update() {
    EditorSession* s = EditorSession::current();
    if (!s || !s->playing()) return;
    if (engine::Input::GetKeyDown("escape")) {
        s->StopPlaying();
        return;
    }
    s->WatchPlay();
}

}  // namespace editor
