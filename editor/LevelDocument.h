// The level being edited: the file's JSON document, kept as the source of truth (key order,
// values and "_" comment fields as the file has them), every change made to it as a whole
// step that can be undone and redone. Views are rebuilt from it after each change.
//
// Objects are named by their JSON pointer: "" is the level's root, "/children/3" its fourth
// child, "/children/3/children/0" that one's first child.
#pragma once

#include "editor/LevelText.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace editor {

class LevelDocument {
public:
    // Reads a level file; "" on success, else what went wrong (the document is left as it was).
    std::string Open(const std::string& path);
    // Takes a text as the file's content (for tests and new levels).
    std::string OpenText(const std::string& text, const std::string& file);
    // Takes a document as it is (a scratch copy to change), with no history.
    void OpenJson(Json document) {
        doc_ = std::move(document);
        undo_.clear();
        redo_.clear();
    }
    // A new level is saved to `path` but has never been: it stays modified until then.
    void SetPathForSave(const std::string& path) {
        path_ = path;
        savedState_ = 0;
    }
    // Writes the document in the level files' style; "" on success.
    std::string Save(const std::string& path);

    const Json& root() const { return doc_; }
    const std::string& file() const { return file_; }  // the file's name, for messages
    const std::string& path() const { return path_; }
    LevelText Text() const { return WriteLevelText(doc_); }
    // The file's text as it was last read or written ("" for a level never saved), and whether
    // the document still is what that text says (then the text is what the file holds, in the
    // file's own layout).
    const std::string& savedText() const { return savedText_; }
    bool isSavedText() const { return !savedText_.empty() && state_ == textState_; }
    // Counts changes (undo and redo included), so views know when to rebuild.
    uint64_t revision() const { return revision_; }
    // Unsaved changes: undoing back to what was saved is unmodified again.
    bool modified() const { return savedState_ != state_; }
    // The document now stands for `path` (a new level's first save, Save as).
    void MarkSaved(const std::string& path);

    // --- reading objects ---
    const Json* At(const std::string& object) const;  // null when no object is there
    bool IsObject(const std::string& object) const { return At(object) != nullptr; }
    std::vector<std::string> Children(const std::string& object) const;
    static std::string ParentOf(const std::string& object);  // "" for a root child
    // The name the loader gives it: its "name", else its template's name, else "GameObject"
    // ("{i}" left in, as written).
    std::string NameOf(const std::string& object) const;
    // The object at a path of names from the root ("Coins/coinRow"; "." the root), as
    // written in the file; "" when there is none, else its pointer.
    std::string Find(const std::string& namePath, bool* found = nullptr) const;
    // Every object, depth first, root first.
    std::vector<std::string> AllObjects() const;

    // --- changes: each is one undo step; "" on success, else why nothing changed ---
    std::string SetField(const std::string& object, const std::string& key, const Json& value);
    std::string RemoveField(const std::string& object, const std::string& key);
    // Adds `value` (an object of the level) as child `index` of `parent` (-1: last, or just
    // before the end area "Level_End_Mini_Game_Parent" when that is the last child, which the
    // game wants to stay last). `added` gets the new object's pointer.
    std::string Add(const std::string& parent, const Json& value, int index = -1, std::string* added = nullptr);
    std::string Delete(const std::string& object);
    std::string Duplicate(const std::string& object, std::string* copy = nullptr);
    // Moves the object under `parent` (as its last child), its placement unchanged in the file.
    std::string Reparent(const std::string& object, const std::string& parent, std::string* moved = nullptr);
    // Adds `delta` to the object's position (its template's own position counts as the origin).
    std::string Move(const std::string& object, engine::Vec3 delta);
    // The same for several objects at once, as one step (and rotations about the vertical,
    // several objects of one parent turning about the middle of their places; scale factors,
    // deletion, duplication, grouping under a new object of their parent).
    // Values are rounded (centimetres, tenths of a degree) and held to the loader's limits.
    std::string MoveAll(const std::vector<std::string>& objects, engine::Vec3 delta);
    std::string Rotate(const std::vector<std::string>& objects, float degrees);
    std::string Scale(const std::vector<std::string>& objects, float factor);
    std::string DeleteAll(const std::vector<std::string>& objects);
    std::string DuplicateAll(const std::vector<std::string>& objects, std::vector<std::string>* copies = nullptr);
    std::string Group(const std::vector<std::string>& objects, const std::string& name, std::string* group = nullptr);
    // A change of several fields at once, as one step.
    std::string Change(const std::string& what, const std::function<std::string(Json& document)>& change);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();
    // What the last change was ("move /children/2"), for the status line.
    const std::string& lastChange() const { return lastChange_; }

private:
    struct Step {
        Json document;
        std::string what;
        uint64_t state = 0;  // which state of the document it is (equal states: equal documents)
    };
    Json doc_;
    std::string file_, path_;
    std::vector<Step> undo_, redo_;
    uint64_t revision_ = 0;
    uint64_t state_ = 0, savedState_ = 0, lastState_ = 0, textState_ = 0;
    std::string lastChange_;
    std::string savedText_;
};

// Reads a JSON pointer's parts: "/children/3" -> {"children", "3"}.
bool IsLevelObjectPointer(const std::string& pointer);

}  // namespace editor
