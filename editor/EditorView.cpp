/*
 * Draws the level editor's panels, overlay and drag handles with ImGui, and turns mouse and
 * keyboard input into calls on the current EditorSession, which holds the document. Update takes
 * the keys, then the pointer, then has the session rebuild the level, and last lays out the
 * handles that the next press is tested against. OnGUI moves the camera and draws the panels,
 * which record their rectangles so that later pointer handling can tell a click on a panel from
 * one in the view. A drag changes just the built objects until the button is let go, and only then
 * is it written to the document. Opening or starting a level with unsaved changes is put off until
 * the close question is answered. A small separate component watches for the end of a play
 * session.
 */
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
#include "engine/render/Window.h"
#include "game/levels/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

namespace editor {

using engine::Vec2;
using engine::Vec3;
using gui::EditText;
using gui::Report;

namespace {

// The switch shared by the event watch and SetEditorGuiInput. The watch stays registered once
// added, so this flag is what stops events from reaching ImGui.
bool& GuiInputOn() {
    static bool on = false;
    return on;
}

// Called by SDL for each event as it is queued. The context is checked as well as the flag,
// because the watch can outlive the ImGui context. SDL ignores the result of an event watch, so
// returning 0 drops nothing.
int FeedImGui(void*, SDL_Event* e) {
    if (GuiInputOn() && ImGui::GetCurrentContext()) ImGui_ImplSDL2_ProcessEvent(e);
    return 0;
}

// Screen pixels (origin bottom left) to ImGui's (origin top left).
ImVec2 ToGui(Vec3 screen) { return ImVec2(screen.x, float(engine::Screen::height()) - screen.y); }

// Gives false, and leaves `out` alone, for a point at or before the near plane, where a projected
// position would be meaningless. Callers that draw lines skip the whole edge when either end
// fails; nothing is clipped.
bool Project(const engine::Camera& cam, Vec3 world, ImVec2& out) {
    const Vec3 s = cam.WorldToScreenPoint(world);
    if (s.z <= cam.nearClipPlane) return false;
    out = ToGui(s);
    return true;
}

// The tree's text for an object: its name, the template when the name does not already say it, and
// the repeat count. An object named "row" from template "coin" with a repeat count of 5 reads "row
// [coin]  x5"; one named "coin" from template "coin" is just "coin". The count is printed as JSON
// text, so a value that is not a number still shows.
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

// Turns ImGui's input on or off. The watch is added at most once, and only when SDL's events are
// up; if they are not yet, a later call with `on` tries again. Turning input off leaves the watch
// in place and relies on the flag.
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

namespace {
// Holds the view that current() returns: set in Awake, and cleared in OnDestroy only if it still
// points at the view being destroyed, so a newer view is not forgotten.
EditorView*& CurrentView() {
    static EditorView* v = nullptr;
    return v;
}

// The selection's yaw as the file has it (its "rotation"'s y), for snapping turns.
float FileYaw(const EditorSession& s) {
    // Reads the last picked object only. A missing object, a missing rotation, an array that is
    // not three long or a y that is not a number all count as a yaw of 0.
    const Json* o = s.document().At(s.selected());
    if (!o) return 0.0f;
    auto r = o->find("rotation");
    if (r == o->end() || !r->is_array() || r->size() != 3 || !(*r)[1].is_number()) return 0.0f;
    return (*r)[1].get<float>();
}

// The middle of what the selection built, in the world.
bool SelectionCentre(const EditorSession& s, Vec3& centre) {
    // Joins the bounds of the selected objects, skipping the root (empty pointer) and objects
    // without bounds; false when nothing is left. The height is the bottom of the box, not its
    // middle: bounds from (0, 1, 2) to (4, 3, 6) give (2, 1, 4).
    Vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    for (const std::string& o : s.selection()) {
        Vec3 a, b;
        if (o.empty() || !s.BoundsOf(o, a, b)) continue;
        lo = any ? glm::min(lo, a) : a;
        hi = any ? glm::max(hi, b) : b;
        any = true;
    }
    if (!any) return false;
    centre = Vec3((lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f);
    return true;
}
}  // namespace

EditorView* EditorView::current() { return CurrentView(); }

// Panels are told apart from the view by where they were laid out this frame, in the same
// pointer the view uses (ImGui's own may lag behind under some X servers).
void EditorView::NotePanel() {
    // ImGui reports the window currently being built, so this must be called between a panel's
    // Begin and End. The rectangle is kept in ImGui's coordinates, with y running down from the
    // top.
    const ImVec2 p = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    panels_.push_back({p.x, p.y, p.x + size.x, p.y + size.y});
}

bool EditorView::Inside(const PanelRect& r, Vec2 screen) {
    // The point counts y from the bottom and the rectangle from the top, so y is flipped first:
    // with a height of 1000, a pointer at y 900 is compared as 100. The edges belong to the panel.
    const float y = float(engine::Screen::height()) - screen.y;
    return screen.x >= r.x0 && screen.x <= r.x1 && y >= r.y0 && y <= r.y1;
}

bool EditorView::OverPanel(Vec2 screen) const {
    for (const PanelRect& r : panels_) {
        if (Inside(r, screen)) return true;
    }
    return false;
}

void EditorView::Awake() {
    CurrentView() = this;
    SetEditorGuiInput(true);
}
void EditorView::OnDestroy() {
    if (CurrentView() == this) CurrentView() = nullptr;
    SetEditorGuiInput(false);
}

void EditorView::Update() {
    EditorSession* s = EditorSession::current();
    if (!s) return;
    const float dt = engine::World::Current().unscaledDeltaTime();
    // A running average that takes a tenth of each new reading: from 60, a frame of 1/30 s gives
    // 60 + (30 - 60) * 0.1 = 57. The first reading is taken whole, and a frame with no time is
    // skipped to avoid dividing by zero.
    if (dt > 0.0f) fps_ = fps_ <= 0.0f ? 1.0f / dt : fps_ + (1.0f / dt - fps_) * 0.1f;
    // The order matters: keys and pointer may edit the document, and RefreshView then rebuilds the
    // level, so the handles below are laid out on the result. HandlePointer itself still tests
    // against the handles of the previous Update.
    HandleKeys(*s);
    HandlePointer(*s);
    s->RefreshView();
    // The handles stand on the selection as rebuilt.
    handles_ = HandleLayout{};
    Vec3 centre;
    engine::Camera* cam = engine::Camera::main();
    if (cam && SelectionCentre(*s, centre)) {
        // The camera is brought up to date before the handles are projected through it; otherwise
        // they would be laid out for an older viewpoint.
        s->camera().Apply(*cam);
        // (What a drag moves is moved in the built level already, so the handles follow it.)
        handles_ = LayOutHandles(*cam, centre);
    }
}

void EditorView::LateUpdate() {
    EditorSession* s = EditorSession::current();
    if (!s) return;
    // Update applies the camera only when the selection has a centre. This call covers an empty
    // selection too, so orbiting works with nothing selected.
    if (engine::Camera* cam = engine::Camera::main()) s->camera().Apply(*cam);
}

void EditorView::HandleKeys(EditorSession& s) {
    // While a text field has the keyboard, letters belong to it: typing "n" in the palette's
    // filter must not switch the navigation mesh.
    if (ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput) return;
    if (s.closeAsked) return;  // the question is answered with its buttons
    // Each key press as it came, with the modifiers it carried: a quick Ctrl+S pressed and let
    // go between two frames still saves.
    for (const engine::Input::KeyPress& k : engine::Input::KeyPresses()) {
        const std::string& key = k.key;
        if (k.ctrl) {
            // Ctrl+Shift+Z redoes, as Ctrl+Y does. The status line changes only when there was a
            // step to undo or redo.
            if (key == "z") {
                if (k.shift ? s.Redo() : s.Undo()) s.status = s.document().lastChange();
            } else if (key == "y") {
                if (s.Redo()) s.status = s.document().lastChange();
            } else if (key == "s") {
                s.Save();
            } else if (key == "d") {
                Report(s, s.DuplicateSelected());
            } else if (key == "c") {
                Report(s, s.Copy());
                // The copy also goes to the system clipboard, because the paste below prefers the
                // text found there and would otherwise pick up something older.
                if (ImGui::GetCurrentContext() && !s.clipboard().empty()) ImGui::SetClipboardText(s.clipboard().c_str());
            } else if (key == "v") {
                if (ImGui::GetCurrentContext()) {
                    // Text on the system clipboard replaces the session's own, which lets objects
                    // arrive from another program. When it is empty, the session's last copy is
                    // pasted.
                    if (const char* text = ImGui::GetClipboardText(); text && *text) s.SetClipboard(text);
                }
                Report(s, s.Paste());
            } else if (key == "g") {
                Report(s, s.GroupSelected());
            }
            // A key with Ctrl never falls through to the plain shortcuts; without this, Ctrl+C
            // would also switch the camera to the follow view and Ctrl+G would also toggle
            // snapping.
            continue;
        }
        if (key == "delete") {
            Report(s, s.DeleteSelected());
        } else if (key == "g") {
            s.snap.on = !s.snap.on;
            s.status = s.snap.Describe();
        } else if (key == "n") {
            s.showNavMesh = !s.showNavMesh;
            // Changing the flag alone does not touch the path line in the scene, so it has to be
            // updated after each switch.
            s.UpdatePathLine();
        } else if (key == "c") {
            s.camera().FollowView();
        } else if (key == "f") {
            s.FrameSelected();
        } else if (key == "home") {
            s.FrameLevel();
        } else if (key == "p") {
            Report(s, s.Play());
        } else if (key == "escape") {
            // Leaving the editor: straight away when everything is saved, else asked.
            if (s.CanClose()) engine::Window::RequestClose();
            else s.AskToClose();
        }
    }
}

// Runs from OnGUI and must come before the panel list is cleared there, since it asks OverPanel
// about the panels drawn last. The right button orbits; the middle button, or the right with
// Shift, pans.
void EditorView::HandleCamera(EditorSession& s) {
    ImGuiIO& io = ImGui::GetIO();
    const Vec2 mouse(engine::Input::mousePosition());
    const Vec2 d = mouse - lastMouse_;
    // Stored on every call, orbiting or not, so the first movement of a new orbit is measured from
    // the last frame and the view does not jump.
    lastMouse_ = mouse;
    // Pan distances are given as a share of the window's height, so a drag of 108 pixels in a
    // window 1080 high pans by 0.1. The lower limit of 1 avoids dividing by zero.
    const float h = float(std::max(engine::Screen::height(), 1));
    // Panels do not count while a press or an orbit is under way. An orbit must therefore begin in
    // the view, but then goes on across panels until both buttons are up.
    const bool overPanels = OverPanel(mouse) && press_ == Press::None && !orbiting_;
    orbiting_ = (ImGui::IsMouseDown(1) || ImGui::IsMouseDown(2)) && (orbiting_ || !overPanels);
    if (orbiting_) {
        const bool pan = ImGui::IsMouseDown(2) || (ImGui::IsMouseDown(1) && io.KeyShift);
        if (pan) s.camera().Pan(d.x / h, d.y / h);
        else s.camera().Orbit(d.x * 0.3f, -d.y * 0.3f);
    }
    if (!overPanels && engine::Input::mouseScrollDelta() != 0.0f) s.camera().Zoom(engine::Input::mouseScrollDelta());
}

// Follows the left button from press to release. A press decides what the drag is (handle,
// selection or box), movement past a few pixels makes it a drag, and the release either commits it
// or treats it as a click. Nothing is handled while playing or while the close question is up.
void EditorView::HandlePointer(EditorSession& s) {
    if (s.playing() || s.closeAsked) return;
    // The pointer's place comes from the window's motion events (engine input): ImGui polls
    // the global pointer, which some X servers stop updating while a button is held.
    const Vec2 mouse(engine::Input::mousePosition());
    pointer_ = mouse;
    // Once a press has begun in the view, panels are ignored, so a drag that passes over one
    // continues.
    const bool overPanels = OverPanel(mouse) && press_ == Press::None;
    const bool adding = engine::Input::GetKey("left shift") || engine::Input::GetKey("right shift") ||
                        engine::Input::GetKey("left ctrl") || engine::Input::GetKey("right ctrl");
    // A template pressed in the palette and let go over the view lands under the pointer.
    if (engine::Input::GetMouseButtonDown(0) && overPanels) {
        // Any press on a panel forgets the earlier template, and only one on a palette row, as
        // DrawPalette last recorded them, sets a new one.
        paletteDrag_.clear();
        for (const auto& [rect, name] : paletteRows_) {
            if (Inside(rect, mouse)) paletteDrag_ = name;
        }
    }
    if (!paletteDrag_.empty() && !engine::Input::GetMouseButton(0)) {
        // Letting go over a panel adds nothing, which is also how a plain click on a palette row
        // ends.
        if (!OverPanel(mouse)) Report(s, s.AddFromPalette(paletteDrag_, mouse));
        paletteDrag_.clear();
    }
    if (engine::Input::GetMouseButtonDown(0) && !overPanels) {
        pressAt_ = mouse;
        dragging_ = false;
        drag_ = HandleDrag{};
        // With Shift or Ctrl held the handles are passed over, so the click reaches the object
        // behind them and can add it or take it out.
        part_ = adding ? HandlePart::None : PickHandle(handles_, mouse);
        // The drag is measured against the handles as they stood at the press. `handles_` follows
        // the moving objects each frame, and measuring against it would feed the movement back
        // into itself.
        pressHandles_ = handles_;
        if (part_ != HandlePart::None) {
            press_ = Press::Handle;
        } else {
            bool found = false;
            const std::string hit = s.Pick(mouse, &found);
            if (found && adding) {
                s.ToggleSelected(hit);
                scrollTreeToSelection_ = true;
                // The toggle is complete at the press, so no press is left for the release to act
                // on, which would select again.
                press_ = Press::None;
            } else if (found && s.IsSelected(hit) && !hit.empty()) {
                // A drag of what is selected moves it across the ground.
                press_ = Press::Selection;
                part_ = HandlePart::Ground;
            } else {
                // A click selects what is under it (or nothing); a drag draws a box.
                press_ = Press::Box;
            }
        }
        // Records where each built object stood at the press. One object of the document may have
        // built several copies, and all of them have to follow the drag. The preview always starts
        // from these values, so nothing adds up from frame to frame.
        origins_.clear();
        if (press_ == Press::Handle || press_ == Press::Selection) {
            for (const std::string& o : s.selection()) {
                for (auto* go : s.BuiltObjectsOf(o)) {
                    engine::Transform* t = go->transform();
                    origins_.push_back({engine::Ref<engine::GameObject>(go), t->position(), t->localScale(), t->rotation()});
                }
            }
            anchor_ = origins_.empty() ? Vec3(0.0f) : origins_.front().position;
            // Remembered so that a change to the document during the drag can be noticed. A box
            // drag needs none of this: it moves nothing.
            dragRevision_ = s.document().revision();
            anchorYaw_ = FileYaw(s);
        }
    }
    // The level changed under the drag (an undo, a script): the drag ends, nothing is written.
    if (press_ != Press::None && press_ != Press::Box && s.document().revision() != dragRevision_) {
        press_ = Press::None;
        dragging_ = false;
        drag_ = HandleDrag{};
        origins_.clear();
    }
    if (press_ != Press::None && engine::Input::GetMouseButton(0)) {
        // A click may wander up to 4 pixels: an offset of (3, 2) is 3.6 and still a click, (3, 3)
        // is 4.2 and a drag. Once passed, the limit is not tested again, so moving back to the
        // start remains a drag.
        if (!dragging_ && glm::length(mouse - pressAt_) > 4.0f) dragging_ = true;
        if (dragging_) PreviewDrag(s);
    }
    if (press_ != Press::None && !engine::Input::GetMouseButton(0)) {
        if (dragging_) {
            // Here a press becomes an edit, a box selection or a click. A box press that was not
            // dragged picks what is under the pointer, unless Shift or Ctrl is held; then a click
            // on empty ground keeps the selection.
            CommitDrag(s);
        } else if (press_ == Press::Box && !adding) {
            // A click on empty ground or the sky.
            bool found = false;
            const std::string hit = s.Pick(mouse, &found);
            if (found) s.Select(hit);
            else s.ClearSelection();
        }
        press_ = Press::None;
        dragging_ = false;
        drag_ = HandleDrag{};
        origins_.clear();
    }
}

// Works out the whole drag from the press to the present pointer and shows it on the built
// objects; the document is not touched. A box drag has nothing to move and is drawn by the
// overlay.
void EditorView::PreviewDrag(EditorSession& s) {
    if (press_ == Press::Box) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    drag_ = DragHandle(*cam, pressHandles_, part_, pressAt_, pointer_, s.snap, anchor_, anchorYaw_);
    // The built objects follow the drag until the release writes it into the file.
    const engine::Quat turn = glm::angleAxis(drag_.degrees * 3.14159265f / 180.0f, Vec3(0.0f, 1.0f, 0.0f));
    // Several objects turn about the middle of their places, as the file will have them.
    Vec3 middle(0.0f);
    if (s.selection().size() > 1) {
        for (const Origin& o : origins_) middle += o.position / float(origins_.size());
    }
    for (const Origin& o : origins_) {
        // The object may have gone since the press, in which case its reference is empty.
        if (!o.object) continue;
        engine::Transform* t = o.object->transform();
        // With several objects selected, each swings about the shared middle: from a middle of (2,
        // 0, 0), an object at (4, 0, 0) turned by 90 degrees comes to (2, 0, -2), before the move
        // is added. A single selection turns where it stands.
        const Vec3 at = s.selection().size() > 1 ? middle + turn * (o.position - middle) : o.position;
        t->SetPosition(at + drag_.move);
        t->SetRotation(turn * o.rotation);
        t->SetLocalScale(o.scale * drag_.factor);
    }
}

// Called once, on the release of a real drag. It hands the result to the session as one edit for
// the whole selection, so a single undo takes it back.
void EditorView::CommitDrag(EditorSession& s) {
    if (press_ == Press::Box) {
        s.BoxSelect(pressAt_, pointer_, engine::Input::GetKey("left shift") || engine::Input::GetKey("right shift"));
        scrollTreeToSelection_ = true;
        return;
    }
    // The button is already up in this frame, so HandlePointer did not preview it. Working the
    // drag out again makes the written values match the final pointer position.
    PreviewDrag(s);
    if (part_ == HandlePart::Turn) {
        // A turn of 0, like a scale of 1 or a zero move below, is not written, so a drag that ends
        // where it began leaves no undo step.
        if (drag_.degrees != 0.0f) Report(s, s.RotateSelected(drag_.degrees));
    } else if (part_ == HandlePart::Scale) {
        if (drag_.factor != 1.0f) Report(s, s.ScaleSelected(drag_.factor));
    } else if (drag_.move != Vec3(0.0f)) {
        // The file holds local positions: the drag is turned into the parent's space.
        Vec3 local = drag_.move;
        if (!origins_.empty() && origins_.front().object) {
            if (engine::Transform* parent = origins_.front().object->transform()->parent()) {
                // Subtracting two converted points cancels the parent's position and keeps its
                // turn and scale. Under a parent at x 10 with scale 2, moving from x 14 to 15
                // gives 2.5 - 2 = 0.5 in the file. Without a parent the world move is used as it
                // is.
                local = parent->InverseTransformPoint(origins_.front().position + drag_.move) -
                        parent->InverseTransformPoint(origins_.front().position);
            }
        }
        Report(s, s.MoveSelected(local));
    }
}

void EditorView::DrawOverlay(EditorSession& s) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    if (s.camera().followFrame) {
        // The phone's portrait frame (720 x 1280) at the game's field of view: outside it is
        // what the player never sees.
        const float fw = h * 720.0f / 1280.0f, x0 = (w - fw) * 0.5f;
        // The frame takes the full height and is centred: in a window of 1920 x 1080 it is 607.5
        // wide and begins at x 656.25, with the shading on both sides of it.
        dl->AddRectFilled(ImVec2(0, 0), ImVec2(x0, h), IM_COL32(10, 10, 20, 170));
        dl->AddRectFilled(ImVec2(x0 + fw, 0), ImVec2(w, h), IM_COL32(10, 10, 20, 170));
        dl->AddRect(ImVec2(x0, 0), ImVec2(x0 + fw, h), IM_COL32(255, 255, 255, 220), 0.0f, 0, 2.0f);
        dl->AddText(ImVec2(x0 + 8, h - 64), IM_COL32(255, 255, 255, 230), "the player's view (720 x 1280)");
    }
    if (s.showNavMesh) {
        const std::vector<Vec3> lines = engine::NavMesh::Outline();
        // The outline is read as pairs of end points, so the index goes up by two, and a last
        // point without a partner is ignored.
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
    // The selection: a box round what each selected object built, dark under bright so it
    // reads on light ground and dark.
    for (const std::string& object : s.selection()) {
        Vec3 lo, hi;
        if (!s.BoundsOf(object, lo, hi)) continue;
        // Corners 0 to 3 go round the bottom and 4 to 7 round the top, each directly above the one
        // numbered four less. The edge table below depends on this order: bottom loop, top loop,
        // then the four uprights.
        const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                           {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        const int e[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        // The last object picked gets the stronger yellow; it is the one that selected() returns.
        const bool primary = object == s.selected();
        for (const auto& edge : e) {
            ImVec2 a, b;
            if (!Project(*cam, c[edge[0]], a) || !Project(*cam, c[edge[1]], b)) continue;
            dl->AddLine(a, b, IM_COL32(20, 20, 20, 200), 4.5f);
            dl->AddLine(a, b, primary ? IM_COL32(255, 200, 0, 255) : IM_COL32(255, 240, 150, 255), 2.0f);
        }
    }
    if (!paletteDrag_.empty() && !OverPanel(pointer_)) {
        const ImVec2 p = ToGui(Vec3(pointer_, 0.0f));
        const std::string text = "add " + paletteDrag_ + " here";
        dl->AddCircleFilled(p, 5.0f, IM_COL32(255, 220, 60, 255));
        // Drawn first in black, one pixel lower and to the right, so the white text stays readable
        // on a bright scene.
        dl->AddText(ImVec2(p.x + 13, p.y + 9), IM_COL32(0, 0, 0, 255), text.c_str());
        dl->AddText(ImVec2(p.x + 12, p.y + 8), IM_COL32(255, 255, 255, 255), text.c_str());
    }
    if (press_ == Press::Box && dragging_) {
        const ImVec2 a = ToGui(Vec3(pressAt_, 0.0f)), b = ToGui(Vec3(pointer_, 0.0f));
        dl->AddRectFilled(a, b, IM_COL32(80, 160, 255, 50));
        dl->AddRect(a, b, IM_COL32(80, 160, 255, 230), 0.0f, 0, 1.5f);
    }
    DrawHandles(s);
}

void EditorView::DrawHandles(EditorSession& s) {
    if (!handles_.visible || s.playing() || s.closeAsked) return;
    // Over the scene, under the panels.
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // During a handle drag the held part stays lit even when the pointer leaves it; otherwise the
    // part under the pointer is lit.
    const HandlePart hover = press_ == Press::Handle ? part_ : PickHandle(handles_, pointer_);
    auto gui = [](Vec2 p) { return ToGui(Vec3(p, 0.0f)); };
    auto tint = [&](HandlePart part, ImU32 colour) { return hover == part ? IM_COL32(255, 255, 255, 255) : colour; };
    // The scale knob's place is the common centre that the arrows and the ground square are drawn
    // from.
    const ImVec2 c = gui(handles_.grab[int(HandlePart::Scale)]);
    // The turn ring.
    std::vector<ImVec2> ring;
    for (Vec2 p : handles_.ring) ring.push_back(gui(p));
    if (!ring.empty()) {
        dl->AddPolyline(ring.data(), int(ring.size()), IM_COL32(0, 0, 0, 140), ImDrawFlags_Closed, 5.0f);
        dl->AddPolyline(ring.data(), int(ring.size()), tint(HandlePart::Turn, IM_COL32(60, 220, 230, 255)), ImDrawFlags_Closed,
                        2.5f);
    }
    // The ground square between the X and Z arrows.
    const ImVec2 ex = ImVec2(gui(handles_.tip[0]).x - c.x, gui(handles_.tip[0]).y - c.y);
    const ImVec2 ez = ImVec2(gui(handles_.tip[2]).x - c.x, gui(handles_.tip[2]).y - c.y);
    // Maps shares of the X and Z arrows to a screen point. With the centre at (100, 100) and tips
    // at (180, 100) and (100, 160), at(0.5, 0.2) is (140, 112). The square therefore leans with
    // the arrows as the camera turns.
    auto at = [&](float u, float v) { return ImVec2(c.x + ex.x * u + ez.x * v, c.y + ex.y * u + ez.y * v); };
    dl->AddQuadFilled(at(0.2f, 0.2f), at(0.5f, 0.2f), at(0.5f, 0.5f), at(0.2f, 0.5f),
                      hover == HandlePart::Ground ? IM_COL32(255, 255, 255, 200) : IM_COL32(255, 220, 60, 150));
    // The arrows.
    const ImU32 colours[3] = {IM_COL32(235, 60, 60, 255), IM_COL32(80, 210, 80, 255), IM_COL32(70, 120, 255, 255)};
    const char* names[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        const ImVec2 tip = gui(handles_.tip[i]);
        // Relies on the three axis parts being consecutive in HandlePart, in the same X, Y, Z
        // order as the tips, colours and names.
        const ImU32 col = tint(HandlePart(int(HandlePart::AxisX) + i), colours[i]);
        dl->AddLine(c, tip, IM_COL32(0, 0, 0, 150), 6.0f);
        dl->AddLine(c, tip, col, 3.0f);
        dl->AddCircleFilled(tip, 6.0f, col);
        dl->AddText(ImVec2(tip.x + 7, tip.y - 7), col, names[i]);
    }
    // The scale knob.
    dl->AddRectFilled(ImVec2(c.x - 7, c.y - 7), ImVec2(c.x + 7, c.y + 7), tint(HandlePart::Scale, IM_COL32(240, 240, 240, 255)));
    dl->AddRect(ImVec2(c.x - 7, c.y - 7), ImVec2(c.x + 7, c.y + 7), IM_COL32(0, 0, 0, 200), 0.0f, 0, 2.0f);
    // What the drag does, beside the pointer.
    if (press_ == Press::Handle && dragging_) {
        char text[96];
        if (part_ == HandlePart::Turn) std::snprintf(text, sizeof text, "turn %.1f degrees", double(drag_.degrees));
        else if (part_ == HandlePart::Scale) std::snprintf(text, sizeof text, "scale x%.2f", double(drag_.factor));
        else std::snprintf(text, sizeof text, "move %.2f, %.2f, %.2f m", double(drag_.move.x), double(drag_.move.y), double(drag_.move.z));
        const ImVec2 p = gui(pointer_);
        dl->AddText(ImVec2(p.x + 16, p.y + 12), IM_COL32(0, 0, 0, 255), text);
        dl->AddText(ImVec2(p.x + 15, p.y + 11), IM_COL32(255, 255, 255, 255), text);
    }
}

void EditorView::OnGUI() {
    EditorSession* sp = EditorSession::current();
    if (!sp || !ImGui::GetCurrentContext()) return;
    EditorSession& s = *sp;
    // Before the lists are cleared, because the camera needs the rectangles of the last drawing to
    // know whether the pointer is over a panel.
    HandleCamera(s);
    // Both lists are filled again as the panels draw themselves. A new panel has to call
    // NotePanel, or clicks on it will also act on the view behind it.
    panels_.clear();
    paletteRows_.clear();
    DrawOverlay(s);
    DrawTree(s);
    DrawPalette(s);
    DrawInspector(s);
    DrawProblems(s);
    DrawFileMenu(s);
    DrawStatus(s);
    // Last, so a question raised by the file menu in this frame is already put up in the same
    // frame.
    DrawCloseQuestion(s);
}

// --- the object tree ---

void EditorView::DrawTree(EditorSession& s) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(std::min(360.0f, w * 0.3f), h * 0.58f), ImGuiCond_Always);
    // A new selection from elsewhere (the view, the problems, a script) opens the tree down to
    // it; one made in the tree leaves the rows where they are, so the next click lands where
    // the designer aims.
    if (s.hasSelection() && s.selected() != lastSelected_ && !selectedInTree_) scrollTreeToSelection_ = true;
    // Set by a click in DrawTreeNode during the previous drawing and used up by the test above, so
    // it holds back the scrolling for that one change only.
    selectedInTree_ = false;
    lastSelected_ = s.hasSelection() ? s.selected() : "";
    ImGui::Begin("Level objects");
    NotePanel();
    ImGui::TextDisabled("%s, level %d%s", s.document().file().c_str(), s.PlayLevel(),
                        s.document().modified() ? "  (changed)" : "");
    ImGui::Separator();
    DrawTreeNode(s, "");
    // Cleared only after the whole tree is drawn, since each node on the way down reads it to
    // decide whether to open or scroll.
    scrollTreeToSelection_ = false;
    ImGui::End();
}

// Draws one object and, when it is open, its children by recursion. The empty pointer stands for
// the root.
void EditorView::DrawTreeNode(EditorSession& s, const std::string& object) {
    const std::vector<std::string> children = s.document().Children(object);
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    const bool selected = s.IsSelected(object);
    if (selected) flags |= ImGuiTreeNodeFlags_Selected;
    // Open the way down to the selection, and the root's first level.
    if (object.empty() || (s.hasSelection() && s.selected().rfind(object + "/", 0) == 0 && scrollTreeToSelection_))
        ImGui::SetNextItemOpen(true, object.empty() ? ImGuiCond_Once : ImGuiCond_Always);
    // Red: a problem of this object; orange: one further down (the node may be closed).
    bool problem = false, below = false;
    for (const auto& p : s.problems()) {
        problem = problem || p.object == object;
        // The same test with the slash. For the root it becomes "/", so a problem on anything
        // below the root tints it.
        below = below || (p.object.size() > object.size() && p.object.compare(0, object.size() + 1, object + "/") == 0);
    }
    const bool tinted = problem || below;
    if (tinted) ImGui::PushStyleColor(ImGuiCol_Text, problem ? IM_COL32(255, 110, 90, 255) : IM_COL32(255, 180, 90, 255));
    // The pointer is the ImGui id, because two objects may have the same label; the root's is
    // empty and needs a made-up one. The label goes through "%s" so that a percent sign in a name
    // is not read as a format.
    const bool open = ImGui::TreeNodeEx(object.empty() ? "##root" : object.c_str(), flags, "%s", Label(s, object).c_str());
    // Taken off before the children are drawn, or they would inherit the colour.
    if (tinted) ImGui::PopStyleColor();
    if (selected && scrollTreeToSelection_) ImGui::SetScrollHereY();
    // A click on the arrow only opens or closes the node and does not select it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        const ImGuiIO& io = ImGui::GetIO();
        if (io.KeyShift || io.KeyCtrl) s.ToggleSelected(object);
        else s.Select(object);
        selectedInTree_ = true;
    }
    // Drag a node onto another to put it under that one.
    if (!object.empty() && ImGui::BeginDragDropSource()) {
        // ImGui copies the payload. The extra byte is the closing zero, which lets the drop below
        // read it back as a string.
        ImGui::SetDragDropPayload("BV_OBJECT", object.c_str(), object.size() + 1);
        ImGui::Text("move %s under ...", s.document().NameOf(object).c_str());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("BV_OBJECT")) {
            const std::string moving(static_cast<const char*>(p->Data));
            // Reparenting acts on the selection, so the dragged node is first made the whole of
            // it; other selected objects stay where they are.
            s.Select(moving);
            Report(s, s.ReparentSelected(object));
        }
        ImGui::EndDragDropTarget();
    }
    if (open) {
        // The children are asked for again because a drop just above may have changed the document
        // since the first list was made.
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
    NotePanel();
    std::string filter;
    if (EditText("filter", paletteFilter_, filter)) paletteFilter_ = filter;
    // Where new objects go: the level's top, or a group the designer picked.
    if (!s.document().IsObject(s.paletteGroup)) s.paletteGroup.clear();
    ImGui::Text("into: %s", s.paletteGroup.empty() ? "the level's top" : s.document().NameOf(s.paletteGroup).c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton("the selection's group") && s.hasSelection()) {
        const std::string& sel = s.selected();
        // A selected object with children becomes the group itself; one without gives its parent,
        // so new objects land beside it.
        s.paletteGroup = s.document().Children(sel).empty() ? LevelDocument::ParentOf(sel) : sel;
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("top")) s.paletteGroup.clear();
    ImGui::TextDisabled("double-click: add in the view's middle; or drag into the view");
    ImGui::BeginChild("list");
    for (const std::string& name : engine::Templates::Names()) {
        if (name.rfind("editor.", 0) == 0) continue;
        // A plain match anywhere in the name that minds capitals: "coin" finds "coinRow" but not
        // "bigCoin".
        if (!paletteFilter_.empty() && name.find(paletteFilter_) == std::string::npos) continue;
        ImGui::Selectable(name.c_str(), false, ImGuiSelectableFlags_AllowDoubleClick);
        // Rows scrolled out of the list still have rectangles, lying over whatever is beyond it.
        // Recording them would let a press there pick up a template that cannot be seen.
        if (ImGui::IsItemVisible()) {
            const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
            paletteRows_.push_back({{lo.x, lo.y, hi.x, hi.y}, name});
        }
        if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) {
            // On the surface under the middle of the view (between the panels), at the height
            // the template stands at in the shipped levels.
            Report(s, s.AddFromPalette(name, engine::Vec2(w * 0.5f, h * 0.5f)));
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
    NotePanel();
    const NavReport& nav = s.nav();
    // Any other status, "partial" included, is shown as no path, with the reason.
    if (nav.status == "complete") {
        ImGui::TextColored(ImVec4(0.3f, 0.9f, 0.4f, 1), "path to the finish: %zu corners (N shows it)%s", nav.path.size(),
                           nav.bossWallDown ? ", once the boss's wall is down" : "");
    } else {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.6f, 0.2f, 1));
        ImGui::TextWrapped("no path to the finish: %s", nav.why.c_str());
        ImGui::PopStyleColor();
    }
    if (s.problems().empty()) ImGui::TextColored(ImVec4(0.3f, 0.9f, 0.4f, 1), "level_checker finds no problem");
    else ImGui::TextColored(ImVec4(1, 0.45f, 0.35f, 1), "level_checker finds %zu problem%s", s.problems().size(),
                            s.problems().size() == 1 ? "" : "s");
    for (size_t i = 0; i < s.problems().size(); ++i) {
        const EditorProblem& p = s.problems()[i];
        // Several problems can belong to the same object and so have the same button text; the
        // index keeps their ids apart.
        ImGui::PushID(int(i));
        // The button takes you to the object; the message wraps beside it.
        if (ImGui::SmallButton(s.document().NameOf(p.object).c_str())) {
            s.Select(p.object);
            // Asked for outright, because the tree scrolls by itself only when the selection
            // changes, and this object may already be selected.
            scrollTreeToSelection_ = true;
        }
        ImGui::SameLine();
        ImGui::TextWrapped("%s", p.text.c_str());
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
    // The bar takes no ImGui input but still counts as a panel, so a click on it does not select
    // what lies behind.
    NotePanel();
    ImGui::Text("%s   |   %s (G)   |   %.0f fps   |   right drag: orbit   middle / shift+right: pan   wheel: zoom   "
                "C: follow view   N: nav mesh   P: play   Ctrl+Z/Y/S/D/C/V/G, Del",
                s.status.c_str(), s.snap.Describe().c_str(), double(fps_));
    ImGui::End();
}

// --- files: new, open, save as ---

namespace {
// Lists the .json files in the folder of `path`, which may be half typed. A bare file name has no
// folder and means the current one. A folder that cannot be opened gives an empty list through the
// error code instead of throwing. Sorted, since directory order is not defined.
std::vector<std::string> LevelFilesBeside(const std::string& path) {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.is_regular_file(ec) && e.path().extension() == ".json") out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

void EditorView::DrawFileMenu(EditorSession& s) {
    const float w = float(engine::Screen::width());
    const float tw = std::min(360.0f, w * 0.3f), pw = std::min(470.0f, w * 0.34f);
    ImGui::SetNextWindowPos(ImVec2(tw + 16, 8), ImGuiCond_Always);
    // Fills the gap between the side panels: a window 1600 wide leaves 1600 - 360 - 470 - 32 =
    // 738. The height of 0 lets the panel fit its contents.
    ImGui::SetNextWindowSize(ImVec2(std::max(200.0f, w - tw - pw - 32), 0), ImGuiCond_Always);
    ImGui::Begin("File", nullptr, ImGuiWindowFlags_NoResize);
    NotePanel();
    if (fileName_.empty()) fileName_ = s.document().path();
    std::string typed;
    if (EditText("file", fileName_, typed)) fileName_ = typed;
    // Open and New leave the level: with unsaved changes they ask first, as closing does.
    auto leaveFor = [&](const char* what, std::function<std::string()> action) {
        if (s.CanClose()) {
            Report(s, action());
            return;
        }
        // The action is kept until the question is answered, usually some frames later. It must
        // therefore own what it needs, which is why the file name is captured by value.
        afterQuestion_ = std::move(action);
        question_ = what;
        s.AskToClose();
    };
    // Copied because `fileName_` can still change, by typing or a click in the list, after Open or
    // New has been pressed.
    const std::string file = fileName_;
    if (ImGui::Button("Save as")) Report(s, s.SaveAs(fileName_));
    ImGui::SameLine();
    if (ImGui::Button("Open")) leaveFor("opening another level", [&s, file] { return s.Open(file); });
    ImGui::SameLine();
    if (ImGui::Button("New")) leaveFor("starting a new level", [&s, file] { return s.New(file); });
    if (ImGui::CollapsingHeader("level files here")) {
        ImGui::BeginChild("files", ImVec2(0, 140));
        for (const std::string& f : LevelFilesBeside(fileName_.empty() ? s.document().path() : fileName_)) {
            const std::string name = std::filesystem::path(f).filename().string();
            if (ImGui::Selectable(name.c_str(), f == fileName_)) fileName_ = f;
        }
        ImGui::EndChild();
    }
    ImGui::End();
}

void EditorView::DrawCloseQuestion(EditorSession& s) {
    if (!s.closeAsked) return;
    // Opened only when not already up, as this runs every frame while the question stands.
    if (!ImGui::IsPopupOpen("Unsaved changes")) ImGui::OpenPopup("Unsaved changes");
    ImGui::SetNextWindowPos(ImVec2(float(engine::Screen::width()) * 0.5f, float(engine::Screen::height()) * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal("Unsaved changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("%s has changes that are not saved.", s.document().file().c_str());
        ImGui::Text("Save them before %s?", afterQuestion_ ? question_.c_str() : "closing");
        ImGui::Separator();
        // The answer: closing the editor, or what the file menu was asked to do.
        auto then = [&](bool save) {
            if (!afterQuestion_) {
                if (save) Report(s, s.CloseSaving());
                else s.CloseDiscarding();
                return;
            }
            const std::string e = save ? s.Save() : "";
            if (e.empty()) {
                // Takes the question down without closing the editor, as the designer is only
                // moving to another level.
                s.CancelClose();
                Report(s, afterQuestion_());
            }
            Report(s, e);
            afterQuestion_ = {};
        };
        if (ImGui::Button("Save")) {
            then(true);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Discard")) {
            then(false);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel") || ImGui::IsKeyPressed(ImGuiKey_Escape)) {
            // The kept action is dropped as well; otherwise a later question about closing the
            // editor would be taken as the answer to the old one.
            afterQuestion_ = {};
            s.CancelClose();
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    // Checked after the buttons, so an answer that confirms closing takes effect in the same
    // frame.
    if (s.closeConfirmed()) engine::Window::RequestClose();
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
