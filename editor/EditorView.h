// The editor's window over the level: the free camera (right button orbits, middle button or
// Shift + right pans, the wheel zooms), the left button (the handles on the selection first,
// then a click selects, Shift/Ctrl-click adds or takes away, a drag on the selection moves it
// across the ground, a drag from anywhere else draws a selection box), the keys, and the
// panels (the object tree, the template palette, the inspector, the problems, the file menu).
//
// The left button and the keys are read from engine input, so the driver's taps, drags and
// key presses in a headless script go through the same code as a person's mouse.
//
// Keys (taken from the key events, with the modifiers each carried): Ctrl+Z undo, Ctrl+Y (or
// Ctrl+Shift+Z) redo, Ctrl+S save, Ctrl+D duplicate, Ctrl+C copy, Ctrl+V paste, Ctrl+G group,
// Delete delete, G snapping on or off, N the navigation mesh and the
// path to the finish, C the follow camera's view, F frame the selection, Home frame the
// level, P play the level, Escape close the editor (asking first when there are unsaved
// changes).
#pragma once

#include "editor/Handles.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace editor {

class EditorSession;

class EditorView final : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;

    // The handles as they stand on the selection this frame (for scripts' dumps).
    const HandleLayout& handles() const { return handles_; }
    static EditorView* current();

private:
    void HandleKeys(EditorSession& s);
    void HandleCamera(EditorSession& s);
    void HandlePointer(EditorSession& s);
    void PreviewDrag(EditorSession& s);
    void CommitDrag(EditorSession& s);
    void DrawHandles(EditorSession& s);
    void DrawFileMenu(EditorSession& s);
    void DrawCloseQuestion(EditorSession& s);
    struct PanelRect {
        float x0, y0, x1, y1;  // ImGui pixels, origin top left
    };
    void NotePanel();  // the window just begun covers the view there
    static bool Inside(const PanelRect& r, engine::Vec2 screen);
    bool OverPanel(engine::Vec2 screen) const;
    void DrawOverlay(EditorSession& s);
    void DrawTree(EditorSession& s);
    void DrawTreeNode(EditorSession& s, const std::string& object);
    void DrawPalette(EditorSession& s);
    void DrawInspector(EditorSession& s);
    void DrawProblems(EditorSession& s);
    void DrawStatus(EditorSession& s);

    // What a press of the left button started.
    enum class Press { None, Handle, Selection, Box };
    Press press_ = Press::None;
    HandlePart part_ = HandlePart::None;
    bool dragging_ = false;  // moved far enough from the press to be a drag
    bool orbiting_ = false;  // a right or middle drag that began over the view
    engine::Vec2 lastMouse_{0.0f};
    engine::Vec2 pressAt_{0.0f}, pointer_{0.0f};
    HandleDrag drag_;
    // The selection's built objects as they stood when the drag began.
    struct Origin {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 position, scale;
        engine::Quat rotation;
    };
    std::vector<Origin> origins_;
    uint64_t dragRevision_ = 0;  // the document's revision the drag began on
    engine::Vec3 anchor_{0.0f};
    float anchorYaw_ = 0.0f;
    HandleLayout handles_, pressHandles_;  // now, and as they stood when the drag began
    std::string paletteFilter_;
    std::vector<PanelRect> panels_;
    std::vector<std::pair<PanelRect, std::string>> paletteRows_;
    std::string paletteDrag_;  // a template pressed in the palette, dropped where it is let go
    bool scrollTreeToSelection_ = false;
    bool selectedInTree_ = false;  // the tree made the selection: it stays where it is
    std::string lastSelected_;
    std::string fileName_;  // typed into the file menu
    // What the file menu was asked to do once the unsaved-changes question is answered.
    std::function<std::string()> afterQuestion_;
    std::string question_;
    float fps_ = 0.0f;
};

// Feeds the window's events to Dear ImGui while the editor shows (the game itself reads
// engine input and keeps ImGui off the mouse).
void SetEditorGuiInput(bool on);

// Runs the play watch across scene loads (the editor's scene goes while the game plays).
class EditorPlayWatch final : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace editor
