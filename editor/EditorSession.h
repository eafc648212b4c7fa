// One level open in the editor: the document, the selection, the level built from the
// document as the game builds it, the checker's problems (each linked to its object), the
// navigation mesh's path from the start to the finish, and playing the level as it stands.
//
// The document is the source of truth. After every change the view is built again from it
// (RefreshView), so what is on screen is always what the file would give.
#pragma once

#include "editor/FreeCamera.h"
#include "editor/LevelDocument.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/levels/LevelLoader.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace editor {

inline constexpr int kEditorScene = 50;

struct EditorProblem {
    std::string text;    // "low_01.json:12:7: what is wrong" (the place in the text as saved)
    std::string message; // what is wrong
    std::string object;  // the object it belongs to (its pointer; "" for the root)
};

struct NavReport {
    bool hasMesh = false;
    int polygons = 0;
    bool hasFinish = false;
    engine::Vec3 start{0.0f}, finish{0.0f};
    std::vector<engine::Vec3> path;  // corners, start to finish
    std::string status;              // "complete", "partial", "none"
    std::string why;                 // in words, when the finish cannot be reached
    bool bossWallDown = false;       // judged with a boss's wall taken away, as it is once he falls
};

class EditorSession {
public:
    EditorSession();
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;
    static EditorSession* current();

    // Opens the level file; "" on success, else what went wrong.
    std::string Open(const std::string& path);
    LevelDocument& document() { return doc_; }
    const LevelDocument& document() const { return doc_; }

    // --- selection (by object pointer) ---
    const std::string& selected() const { return selected_; }
    bool hasSelection() const { return selectedValid_; }
    std::string Select(const std::string& object);  // "" on success
    void ClearSelection();
    // An object by pointer or by path of names ("Coins/coinRow", "." the root).
    std::string Resolve(const std::string& pointerOrPath, std::string& error) const;

    // --- edits through the session keep the selection on the object edited ---
    std::string AddTemplate(const std::string& templateName, const std::string& parent, engine::Vec3 at,
                            std::string* added = nullptr);
    std::string DeleteSelected();
    std::string DuplicateSelected();
    std::string ReparentSelected(const std::string& parent);
    std::string MoveSelected(engine::Vec3 delta);
    bool Undo();
    bool Redo();
    std::string Save(const std::string& path = "");

    // --- the view ---
    // Builds the editor's scene: camera, light, the level (called by the scene's builder).
    void BuildScene();
    // Rebuilds the level when the document changed since the last build. `betweenFrames`:
    // called outside any frame (the driver's commands), so the old level can go at once.
    void RefreshView(bool betweenFrames = false);
    uint64_t builtRevision() const { return builtRevision_; }
    engine::GameObject* levelRoot() const { return level_.get(); }
    // The object of the document a built object came from (walking up to the nearest one the
    // file describes); "" with found false when none.
    std::string ObjectOf(const engine::GameObject* built, bool* found = nullptr) const;
    std::vector<engine::GameObject*> BuiltObjectsOf(const std::string& object) const;
    // World bounds of what an object of the document built (all its copies).
    bool BoundsOf(const std::string& object, engine::Vec3& lo, engine::Vec3& hi) const;
    // The object under a screen point (pixels, origin bottom left), by its meshes' bounds.
    std::string Pick(engine::Vec2 screen, bool* found = nullptr) const;

    const std::vector<EditorProblem>& problems() const { return problems_; }
    const NavReport& nav() const { return nav_; }
    bool showNavMesh = false;
    // Shows (or hides) the path to the finish after showNavMesh changed.
    void UpdatePathLine();

    FreeCamera& camera() { return camera_; }
    // The free camera frames the whole level.
    void FrameLevel();
    void FrameSelected();

    // --- playing the level as it stands ---
    // Loads the real game on this level (a fresh attempt); "" when it started, else why not.
    std::string Play();
    bool playing() const { return playing_; }
    // Called once a frame while playing: back to the editor once the result screen shows.
    void WatchPlay();
    // Leaves the game and returns to the editor.
    void StopPlaying();
    // The level number the file plays as (its place among the level files; 1 otherwise).
    int PlayLevel() const;

    // A status line for the window ("saved", the last change, an error).
    std::string status;

    // The editor's state for the driver's dump.
    nlohmann::json Dump() const;

private:
    void CheckDocument(const LevelText& text, const game::content::LevelLoadResult& loaded);
    void BakeAndMeasure();

    LevelDocument doc_;
    std::string selected_;
    bool selectedValid_ = false;
    engine::Ref<engine::GameObject> level_;
    engine::Ref<engine::GameObject> levelWorld_;
    engine::Ref<engine::GameObject> pathLine_;
    std::vector<std::pair<engine::Ref<engine::GameObject>, std::string>> trace_;
    uint64_t builtRevision_ = 0;
    std::vector<EditorProblem> problems_;
    NavReport nav_;
    FreeCamera camera_;
    bool playing_ = false;
    double resultSeenAt_ = -1.0;
};

}  // namespace editor
