// The editor's window over the level: the free camera (right button orbits, middle button or
// Shift + right pans, the wheel zooms), picking and dragging with the left button, the keys,
// and the panels (the object tree, the template palette, the inspector, the problems).
//
// Keys: Ctrl+Z undo, Ctrl+Y (or Ctrl+Shift+Z) redo, Ctrl+S save, Ctrl+D duplicate, Delete
// delete, N the navigation mesh and the path to the finish, C the follow camera's view,
// F frame the selection, Home frame the level, P play the level.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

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

private:
    void HandleKeys(EditorSession& s);
    void HandleMouse(EditorSession& s);
    void DrawOverlay(EditorSession& s);
    void DrawTree(EditorSession& s);
    void DrawTreeNode(EditorSession& s, const std::string& object);
    void DrawPalette(EditorSession& s);
    void DrawInspector(EditorSession& s);
    void DrawProblems(EditorSession& s);
    void DrawStatus(EditorSession& s);

    // A drag of the selection across the ground.
    bool dragging_ = false;
    bool orbiting_ = false;  // a right or middle drag that began over the view
    engine::Vec2 lastMouse_{0.0f};
    bool pressedOnSelection_ = false;
    engine::Vec2 pressAt_{0.0f};
    engine::Vec3 dragStart_{0.0f}, dragDelta_{0.0f};
    std::vector<engine::Vec3> dragOrigins_;
    std::string paletteFilter_;
    bool scrollTreeToSelection_ = false;
    std::string lastSelected_;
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
