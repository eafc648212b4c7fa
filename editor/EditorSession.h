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
#include "game/levels/LevelWinRules.h"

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

// Snapping for drags in the view: a grid step for moves, an angle step for turns.
struct SnapSettings {
    bool on = true;
    float step = 0.5f;      // metres
    float degrees = 15.0f;  // about the vertical
    // "snap 0.5 m, 15 degrees" or "snap off", for the status bar.
    std::string Describe() const;
};

class EditorSession {
public:
    EditorSession();
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;
    static EditorSession* current();

    // Opens the level file; "" on success, else what went wrong (the open document stays).
    std::string Open(const std::string& path);
    // Starts a new level from the starting template (start pad, a strip of ground, the finish
    // with its kids and cage, one ball), to be saved to `path`.
    std::string New(const std::string& path);
    LevelDocument& document() { return doc_; }
    const LevelDocument& document() const { return doc_; }

    // --- selection (by object pointer): one or several objects, the last one picked first ---
    const std::string& selected() const { return selection_.empty() ? noSelection_ : selection_.back(); }
    const std::vector<std::string>& selection() const { return selection_; }
    bool hasSelection() const { return !selection_.empty(); }
    bool IsSelected(const std::string& object) const;
    std::string Select(const std::string& object);  // "" on success
    std::string SelectAll(const std::vector<std::string>& objects);
    // Shift/Ctrl-click: adds the object, or takes it out when it was selected.
    void ToggleSelected(const std::string& object);
    void ClearSelection();
    // A box drag in the view (screen pixels, origin bottom left): selects every object of the
    // file with the middle of one of its built parts inside (placed objects, not the groups
    // that hold them); `add` keeps what was selected. Returns how many it selected.
    int BoxSelect(engine::Vec2 a, engine::Vec2 b, bool add = false);
    // An object by pointer or by path of names ("Coins/coinRow", "." the root).
    std::string Resolve(const std::string& pointerOrPath, std::string& error) const;

    // --- edits through the session keep the selection on the object edited ---
    std::string AddTemplate(const std::string& templateName, const std::string& parent, engine::Vec3 at,
                            std::string* added = nullptr);
    // Where the palette puts a template: on the surface under the screen point, at the height
    // the template stands at in the shipped levels, under `paletteGroup` (the level's top when
    // empty or gone).
    std::string AddFromPalette(const std::string& templateName, engine::Vec2 screen, std::string* added = nullptr);
    std::string paletteGroup;
    // Each is one undo step for the whole selection.
    std::string DeleteSelected();
    std::string DuplicateSelected();
    std::string GroupSelected(const std::string& name = "Group");
    std::string ReparentSelected(const std::string& parent);
    std::string MoveSelected(engine::Vec3 delta);
    std::string RotateSelected(float degrees);
    std::string ScaleSelected(float factor);
    // The selection as JSON (an array of objects) on the clipboard; paste adds them beside the
    // selection (or at the level's top). The clipboard outlives the level, so objects go from
    // one level to another opened after it.
    std::string Copy();
    std::string Paste();
    const std::string& clipboard() const { return clipboard_; }
    // Takes a text (from the system clipboard) as what Paste adds.
    void SetClipboard(std::string json) { clipboard_ = std::move(json); }
    bool Undo();
    bool Redo();
    std::string Save(const std::string& path = "");
    // Saves to `path` and goes on editing that file.
    std::string SaveAs(const std::string& path);

    SnapSettings snap;

    // --- leaving ---
    // True when nothing unsaved would be lost, or the designer said to discard it.
    bool CanClose() const { return !doc_.modified() || discardConfirmed_; }
    // The question "save, discard or cancel" is up (the window's close, Escape, quit).
    bool closeAsked = false;
    void AskToClose() { closeAsked = true; }
    // The answers: each "" on success; after Save or Discard the editor may close.
    std::string CloseSaving();
    void CloseDiscarding();
    void CancelClose() { closeAsked = false; }
    bool closeConfirmed() const { return closeConfirmed_; }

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
    // The object under a screen point (pixels, origin bottom left): the nearest triangle the
    // ray through it meets (bounds say where to look; a wide box no longer hides what stands
    // inside it). `hitPoint` gets where the ray met it.
    std::string Pick(engine::Vec2 screen, bool* found = nullptr, engine::Vec3* hitPoint = nullptr) const;
    // Where the ray through a screen point first meets the level's surfaces; false when it
    // meets none (then the ground plane y = 0 is used by callers).
    bool SurfaceAt(engine::Vec2 screen, engine::Vec3& at) const;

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
    // The level number the file plays as: low_NN plays as level NN, medium_NN after the low
    // levels; another name plays as level 1.
    int PlayLevel() const;

    // A status line for the window ("saved", the last change, an error).
    std::string status;

    // The editor's state for the driver's dump.
    nlohmann::json Dump() const;

private:
    void CheckDocument(const LevelText& text, const game::content::LevelLoadResult& loaded,
                       const game::content::BuiltLevel& built);
    void BakeAndMeasure(game::content::BuiltLevel& built);

    void DropMissingFromSelection();
    std::string OpenDocument(LevelDocument&& next, const std::string& what);

    LevelDocument doc_;
    std::vector<std::string> selection_;
    const std::string noSelection_;
    std::string clipboard_;
    bool discardConfirmed_ = false, closeConfirmed_ = false;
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
