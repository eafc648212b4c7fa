#include "editor/EditorView.h"

#include "editor/EditorSession.h"
#include "editor/GuiFields.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/ImGuiBackends.h"
#include "game/levels/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace editor {

using engine::Vec2;
using engine::Vec3;
using gui::EditText;
using gui::Report;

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
    // Red: a problem of this object; orange: one further down (the node may be closed).
    bool problem = false, below = false;
    for (const auto& p : s.problems()) {
        problem = problem || p.object == object;
        below = below || (p.object.size() > object.size() && p.object.compare(0, object.size() + 1, object + "/") == 0);
    }
    const bool tinted = problem || below;
    if (tinted) ImGui::PushStyleColor(ImGuiCol_Text, problem ? IM_COL32(255, 110, 90, 255) : IM_COL32(255, 180, 90, 255));
    const bool open = ImGui::TreeNodeEx(object.empty() ? "##root" : object.c_str(), flags, "%s", Label(s, object).c_str());
    if (tinted) ImGui::PopStyleColor();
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

// --- problems and status ---

void EditorView::DrawProblems(EditorSession& s) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const float pw = std::min(470.0f, w * 0.34f);
    ImGui::SetNextWindowPos(ImVec2(w - pw - 8, h * 0.66f + 16), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(pw, h * 0.34f - 60), ImGuiCond_Always);
    ImGui::Begin("Problems");
    const NavReport& nav = s.nav();
    if (nav.status == "complete") {
        ImGui::TextColored(ImVec4(0.3f, 0.9f, 0.4f, 1), "path to the finish: %zu corners (N shows it)%s", nav.path.size(),
                           nav.bossWallDown ? ", once the boss's wall is down" : "");
    } else {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.6f, 0.2f, 1));
        ImGui::TextWrapped("no path to the finish: %s", nav.why.c_str());
        ImGui::PopStyleColor();
    }
    if (s.problems().empty()) ImGui::TextColored(ImVec4(0.3f, 0.9f, 0.4f, 1), "the checker finds no problem");
    for (size_t i = 0; i < s.problems().size(); ++i) {
        const EditorProblem& p = s.problems()[i];
        ImGui::PushID(int(i));
        // The button takes you to the object; the message wraps beside it.
        if (ImGui::SmallButton(s.document().NameOf(p.object).c_str())) {
            s.Select(p.object);
            scrollTreeToSelection_ = true;
        }
        ImGui::SameLine();
        ImGui::TextWrapped("%s", p.message.c_str());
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
