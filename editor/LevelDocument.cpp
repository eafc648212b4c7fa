/*
 * Holds one level as a JSON tree and edits it by object pointers such as /children/2/children/0,
 * with "" for the root. Each edit runs through Change, which works on a copy and swaps it in only
 * on success, while the old tree goes to the undo stack. Edits return an empty string on success
 * and the reason otherwise. state_ names a content and comes back with Undo, while revision_ goes
 * up on each change. Pointers are positional, so adding, deleting or moving objects can alter what
 * a kept pointer names.
 */
#include "editor/LevelDocument.h"

#include "engine/core/SafeFile.h"

#include "game/levels/JsonSource.h"
#include "game/levels/LevelLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

namespace editor {

namespace {

// Each step holds a whole document, so this bounds memory as well as how far back Undo reaches.
constexpr size_t kUndoSteps = 300;

// Pointer parts of an object pointer: pairs of "children" and an index.
bool Indices(const std::string& pointer, std::vector<size_t>& out) {
    // /children/2/children/0 gives {2, 0}, and "" gives an empty list, which means the root. `out`
    // may hold part of a list when this returns false.
    out.clear();
    size_t at = 0;
    while (at < pointer.size()) {
        const std::string head = "/children/";
        if (pointer.compare(at, head.size(), head) != 0) return false;
        at += head.size();
        size_t end = pointer.find('/', at);
        if (end == std::string::npos) end = pointer.size();
        const std::string digits = pointer.substr(at, end - at);
        // Six digits at most, so std::stoul cannot overflow. Signs and spaces, which stoul would
        // accept, are refused here.
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out.push_back(size_t(std::stoul(digits)));
        at = end;
    }
    return true;
}

// Gives null unless each step on the way exists and is an object, so the result can be used as an
// object without more tests. It stops being valid once an array on its path is inserted into or
// erased from, so edits that do this walk again.
Json* Walk(Json& doc, const std::string& pointer) {
    std::vector<size_t> idx;
    if (!Indices(pointer, idx) || !doc.is_object()) return nullptr;
    Json* at = &doc;
    for (size_t i : idx) {
        auto c = at->find("children");
        if (c == at->end() || !c->is_array() || i >= c->size() || !(*c)[i].is_object()) return nullptr;
        at = &(*c)[i];
    }
    return at;
}

// Needs a pointer already known to be valid: the root's "" has no digits, and std::stoul would
// throw.
size_t LastIndex(const std::string& pointer) {
    return size_t(std::stoul(pointer.substr(pointer.rfind('/') + 1)));
}
size_t LastIndexOf(const std::string& pointer) { return LastIndex(pointer); }

// A placement field's [x, y, z] (or `otherwise` when the object has none).
std::string ReadTriple(const Json& o, const char* key, engine::Vec3& out, engine::Vec3 otherwise = engine::Vec3(0.0f)) {
    out = otherwise;
    auto it = o.find(key);
    // A missing field is no error: `out` already holds `otherwise`.
    if (it == o.end()) return "";
    if (!it->is_array() || it->size() != 3) return std::string("its \"") + key + "\" is not [x, y, z]; fix it in the inspector";
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[size_t(i)].is_number()) return std::string("its \"") + key + "\" is not [x, y, z] numbers";
        const double v = (*it)[size_t(i)].get<double>();
        // Written as a negated <= so that a NaN fails too. A larger double would not fit the cast
        // to float below.
        if (!(std::abs(v) <= double(std::numeric_limits<float>::max())))
            return std::string("its \"") + key + "\" holds a number no level can mean; fix it in the inspector";
        out[i] = float(v);
    }
    return "";
}

// Writes [x, y, z] rounded to 1/`steps` (a file stays readable, and a drag does not leave
// 1.258 behind), refusing what the loader would: non-finite values and values past `limit`.
std::string WriteTriple(Json& o, const char* key, engine::Vec3 v, double steps, double limit, const char* unit) {
    // Built apart and stored only at the end, so a refused value leaves the field as it was.
    Json out = Json::array();
    for (int i = 0; i < 3; ++i) {
        // With `steps` at 100, 1.2583 becomes 1.26.
        const double r = std::round(double(v[i]) * steps) / steps;
        if (!std::isfinite(r) || std::abs(r) > limit) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "the %s would be %g%s%s, past the %g%s%s a level allows", key, double(v[i]),
                          *unit ? " " : "", unit, limit, *unit ? " " : "", unit);
            return buf;
        }
        // Whole values are stored as integers, so the file reads 2 and not 2.0.
        if (r == std::floor(r)) out.push_back(int64_t(r));
        else out.push_back(r);
    }
    o[key] = out;
    return "";
}

// The objects that are not inside another of the list (a group and its member move once).
std::vector<std::string> TopmostOf(const std::vector<std::string>& objects) {
    std::vector<std::string> out;
    for (const std::string& o : objects) {
        bool inside = false;
        // The added "/" keeps /children/1 from claiming /children/10 as its member.
        for (const std::string& other : objects) inside = inside || (o != other && o.rfind(other + "/", 0) == 0);
        // Repeats are dropped as well: deleting twice at one index would take the next sibling
        // too.
        if (!inside && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    }
    return out;
}

// How deep objects and arrays nest (a bare value is 0).
int Depth(const Json& v) {
    int deepest = 0;
    if (v.is_object() || v.is_array()) {
        // {"children": [{}]} is 3 deep: the inner object counts 1, the array 2 and the outer
        // object 3.
        for (const Json& c : v) deepest = std::max(deepest, Depth(c));
        return deepest + 1;
    }
    return 0;
}

// "a" comes after "b" in document order, deepest and last siblings first.
bool PointerAfter(const std::string& a, const std::string& b) {
    std::vector<size_t> ia, ib;
    Indices(a, ia);
    Indices(b, ib);
    // Compares numbers and not text, so 10 comes after 9. A longer list with the same beginning is
    // the greater one, so members sort ahead of their parent: /children/10,
    // /children/9/children/0, /children/9.
    return ib < ia;
}

// `pointer` as it reads after an object was inserted at `inserted` (later siblings move on).
std::string ShiftedByInsert(const std::string& pointer, const std::string& inserted) {
    // 10 is the length of "/children/", so `parent` ends with the slash before the index.
    const std::string parent = inserted.substr(0, inserted.rfind("/children/") + 10);
    // Only pointers that pass through the same children array can shift.
    if (pointer.compare(0, parent.size(), parent) != 0) return pointer;
    size_t end = pointer.find('/', parent.size());
    if (end == std::string::npos) end = pointer.size();
    const size_t i = std::stoul(pointer.substr(parent.size(), end - parent.size()));
    if (i < LastIndexOf(inserted)) return pointer;
    // After an insert at /children/2, /children/3/children/1 reads /children/4/children/1; the
    // part behind the index stays.
    return parent + std::to_string(i + 1) + pointer.substr(end);
}

// Add uses this to keep such an object last among the root's children when it appends.
bool IsEndArea(const Json& o) {
    auto n = o.find("name");
    return n != o.end() && n->is_string() && *n == "Level_End_Mini_Game_Parent";
}

}  // namespace

// Tests the form only: /children/99 passes even when the level has no such object.
bool IsLevelObjectPointer(const std::string& pointer) {
    std::vector<size_t> idx;
    return Indices(pointer, idx);
}

std::string LevelDocument::OpenText(const std::string& text, const std::string& file) {
    // The text is parsed twice: JsonSource gives the line and column of an error, and Json builds
    // the tree that is edited.
    const game::content::JsonSource src = game::content::JsonSource::Parse(text);
    if (!src.ok()) {
        return file + ":" + std::to_string(src.errorPos().line) + ":" + std::to_string(src.errorPos().column) + ": " +
               src.errorMessage() + " (fix the file by hand, then open it again)";
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        return file + ": " + e.what();
    }
    if (!doc.is_object()) return file + ": a level file holds one JSON object (the level's root)";
    // All the checks lie above this line, so a refused text leaves the open document, its path and
    // its undo steps as they were.
    doc_ = std::move(doc);
    file_ = file;
    // The text belongs to no file yet; Open fills in path_ and savedText_ after this returns.
    path_.clear();
    savedText_.clear();
    undo_.clear();
    redo_.clear();
    ++revision_;
    // A fresh number, also taken as the saved one, so a newly opened document starts out as saved.
    state_ = ++lastState_;
    savedState_ = state_;
    lastChange_.clear();
    return "";
}

std::string LevelDocument::Open(const std::string& path) {
    // The loader's limits: a regular file, read no further than a level may be long.
    std::string text;
    if (std::string e = game::content::ReadLevelFileText(path, text); !e.empty()) return e;
    std::string e = OpenText(text, std::filesystem::path(path).filename().string());
    // Has to come after OpenText, which clears path_ and savedText_.
    if (e.empty()) {
        path_ = path;
        savedText_ = std::move(text);
        textState_ = state_;
    }
    return e;
}

// Makes `path` the document's file whatever it was before, where Save keeps a path_ that is
// already set. It writes nothing itself, so the text has to be on disk by the time it is called.
void LevelDocument::MarkSaved(const std::string& path) {
    path_ = path;
    file_ = std::filesystem::path(path).filename().string();
    savedState_ = state_;
    savedText_ = Text().text;  // as Save has just written it
    textState_ = state_;
}

std::string LevelDocument::Save(const std::string& path) {
    const std::string text = Text().text;
    // Checked before writing, so a level too long for the format does not replace the file that is
    // there.
    if (text.size() > game::content::JsonSource::kMaxBytes) {
        return "the level's text would be " + std::to_string(text.size()) + " bytes, more than a level file may have (" +
               std::to_string(game::content::JsonSource::kMaxBytes) + "); " + path + " is unchanged";
    }
    // Through a link to the level it names, all or nothing, never over a device or a pipe.
    if (std::string e = engine::ReplaceFileContents(path, text); !e.empty()) return e;
    // The first save of a document without a path gives it one; saving under another path later
    // does not change it.
    if (path_.empty()) path_ = path;
    savedState_ = state_;
    // savedText_ stands for what the file at path_ holds, so writing a copy elsewhere leaves it
    // alone.
    if (path == path_) {
        savedText_ = text;
        textState_ = state_;
    }
    return "";
}

// Walk only reads, and the result goes out as const, so the const_cast changes nothing. Don't keep
// the pointer past the next edit, undo, redo or open, which replace the tree.
const Json* LevelDocument::At(const std::string& object) const { return Walk(const_cast<Json&>(doc_), object); }

std::vector<std::string> LevelDocument::Children(const std::string& object) const {
    std::vector<std::string> out;
    const Json* o = At(object);
    if (!o) return out;
    auto c = o->find("children");
    if (c == o->end() || !c->is_array()) return out;
    for (size_t i = 0; i < c->size(); ++i) {
        // Entries that are not objects are skipped but still counted: [{}, 5, {}] gives indices 0
        // and 2, which match the array.
        if ((*c)[i].is_object()) out.push_back(object + "/children/" + std::to_string(i));
    }
    return out;
}

std::string LevelDocument::ParentOf(const std::string& object) {
    const size_t at = object.rfind("/children/");
    // /children/2/children/0 gives /children/2. A child of the root and the root itself both give
    // "", so the edits rule out the root first.
    return at == std::string::npos ? "" : object.substr(0, at);
}

std::string LevelDocument::NameOf(const std::string& object) const {
    const Json* o = At(object);
    if (!o) return "";
    auto n = o->find("name");
    // An empty name counts as a missing one, and the template's name is tried next.
    if (n != o->end() && n->is_string() && !n->get<std::string>().empty()) return *n;
    auto t = o->find("template");
    if (t != o->end() && t->is_string() && !t->get<std::string>().empty()) return *t;
    return "GameObject";
}

std::string LevelDocument::Find(const std::string& namePath, bool* found) const {
    std::string at;
    size_t start = 0;
    bool ok = true;
    while (ok && start <= namePath.size()) {
        const size_t slash = namePath.find('/', start);
        const std::string part = namePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts and "." are skipped, so "a//b", "./a/b" and "a/b/" all mean "a/b", and an
        // empty path finds the root.
        if (!part.empty() && part != ".") {
            ok = false;
            for (const std::string& c : Children(at)) {
                // The first sibling of that name wins, and the search does not come back to try
                // another, so a path through a repeated name looks only under the first.
                if (NameOf(c) == part) {
                    at = c;
                    ok = true;
                    break;
                }
            }
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // The root's pointer is "" too, so only `found` tells it from a failed search.
    if (found) *found = ok;
    return ok ? at : "";
}

std::vector<std::string> LevelDocument::AllObjects() const {
    std::vector<std::string> out;
    std::function<void(const std::string&)> visit = [&](const std::string& p) {
        // Parents come before their children and siblings in file order, beginning with the root's
        // "".
        out.push_back(p);
        for (const std::string& c : Children(p)) visit(c);
    };
    if (doc_.is_object()) visit("");
    return out;
}

// `change` may fail halfway through a list of objects: it touches only the copy, and an error
// throws that copy away. This makes edits of several objects all or nothing.
std::string LevelDocument::Change(const std::string& what, const std::function<std::string(Json& document)>& change) {
    Json next = doc_;
    if (std::string e = change(next); !e.empty()) return e;
    // An edit that leaves the document equal makes no undo step and keeps the redo steps.
    if (next == doc_) return "";
    // Tested here for all edits together, since adding, grouping, reparenting and setting a field
    // can each deepen the tree.
    if (Depth(next) > game::content::JsonSource::kMaxDepth) {
        return "the level would nest objects and arrays more than " + std::to_string(game::content::JsonSource::kMaxDepth) +
               " deep, which no level file may";
    }
    // The old state_ is stored with the tree it belongs to, before a new number is given out
    // below.
    undo_.push_back({std::move(doc_), what, state_});
    // A level's document is some hundred kilobytes in memory: a long session keeps its last
    // few hundred steps.
    if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
    // Redo steps are whole documents without this edit, so applying one would lose it.
    redo_.clear();
    doc_ = std::move(next);
    ++revision_;
    // Counted on from lastState_ and not from state_, so an edit made after an undo does not get
    // the number of the step it replaces.
    state_ = ++lastState_;
    lastChange_ = what;
    return "";
}

std::string LevelDocument::SetField(const std::string& object, const std::string& key, const Json& value) {
    if (key.empty()) return "a field needs a name";
    // The label is made before the change runs, so renaming an object is recorded under its old
    // name.
    return Change("set " + key + " of " + NameOf(object), [&](Json& d) -> std::string {
        Json* o = Walk(d, object);
        if (!o) return "no object at " + object;
        if (key == "children") return "children are edited as objects (add, delete, reparent), not as a field";
        (*o)[key] = value;
        return "";
    });
}

std::string LevelDocument::RemoveField(const std::string& object, const std::string& key) {
    return Change("remove " + key + " of " + NameOf(object), [&](Json& d) -> std::string {
        Json* o = Walk(d, object);
        if (!o) return "no object at " + object;
        // Without this test, removing a missing field would pass as a successful edit that changed
        // nothing.
        if (!o->contains(key)) return "the object has no field \"" + key + "\"";
        o->erase(key);
        return "";
    });
}

std::string LevelDocument::Add(const std::string& parent, const Json& value, int index, std::string* added) {
    if (!value.is_object()) return "an object of the level is a JSON object";
    std::string where;
    std::string e = Change("add " + (value.contains("name") ? value["name"].dump() : value.value("template", std::string("object"))),
                           [&](Json& d) -> std::string {
                               Json* p = Walk(d, parent);
                               if (!p) return "no object at " + parent;
                               // operator[] adds a null when there is no "children" yet, and the
                               // next line turns it into an array.
                               Json& list = (*p)["children"];
                               if (list.is_null()) list = Json::array();
                               if (!list.is_array()) return "the parent's \"children\" is not an array";
                               size_t at = list.size();
                               if (index >= 0) {
                                   // An index past the end appends.
                                   at = std::min(size_t(index), list.size());
                               } else if (parent.empty() && !list.empty() && list.back().is_object() &&
                                          IsEndArea(list.back())) {
                                   // Without an index, a new child of the root goes in front of an
                                   // end area that stands last: with five children and the end
                                   // area at 4, the new object takes 4 and the end area moves to
                                   // 5.
                                   at = list.size() - 1;
                               }
                               list.insert(list.begin() + std::ptrdiff_t(at), value);
                               where = parent + "/children/" + std::to_string(at);
                               return "";
                           });
    // Change can still refuse the result for its depth after the lambda has set `where`, so the
    // pointer is handed over only on success.
    if (e.empty() && added) *added = where;
    return e;
}

std::string LevelDocument::Delete(const std::string& object) {
    if (object.empty()) return "the level's root cannot be deleted";
    return Change("delete " + NameOf(object), [&](Json& d) -> std::string {
        // Once the object is known to exist, so do its parent and its place in the array, and the
        // lines below need no tests.
        if (!Walk(d, object)) return "no object at " + object;
        Json* p = Walk(d, ParentOf(object));
        Json& list = (*p)["children"];
        list.erase(list.begin() + std::ptrdiff_t(LastIndex(object)));
        return "";
    });
}

std::string LevelDocument::Duplicate(const std::string& object, std::string* copy) {
    if (object.empty()) return "the level's root cannot be duplicated";
    const Json* o = At(object);
    if (!o) return "no object at " + object;
    const std::string parent = ParentOf(object);
    // `o` points into doc_, which Change leaves alone until the lambda has run on the copy. The
    // duplicate lands right behind its original.
    return Add(parent, *o, int(LastIndex(object)) + 1, copy);
}

std::string LevelDocument::Reparent(const std::string& object, const std::string& parent, std::string* moved) {
    if (object.empty()) return "the level's root has no parent";
    // The "/" makes this a test for members, so /children/10 is not taken for a part of
    // /children/1.
    if (parent == object || parent.rfind(object + "/", 0) == 0) return "an object cannot go under itself";
    if (!At(object)) return "no object at " + object;
    if (!At(parent)) return "no object at " + parent;
    if (ParentOf(object) == parent) return "";
    std::string where;
    std::string e = Change("reparent " + NameOf(object) + " under " + (parent.empty() ? "the root" : NameOf(parent)),
                           [&](Json& d) -> std::string {
                               // A copy, as the entry itself is erased below. Its fields are
                               // carried over unchanged, so its position now counts from the new
                               // parent.
                               Json value = *Walk(d, object);
                               // Insert first (pointers of the new parent stay valid while the
                               // old entry is still there), then remove the old entry.
                               Json* p = Walk(d, parent);
                               Json& list = (*p)["children"];
                               if (list.is_null()) list = Json::array();
                               if (!list.is_array()) return "the new parent's \"children\" is not an array";
                               list.push_back(value);
                               std::string newPointer = parent + "/children/" + std::to_string(list.size() - 1);
                               // Walked only now, because push_back may have moved the array's
                               // entries in memory, and with them whatever an earlier pointer
                               // named.
                               Json* oldParent = Walk(d, ParentOf(object));
                               Json& old = (*oldParent)["children"];
                               const size_t oldIndex = LastIndex(object);
                               old.erase(old.begin() + std::ptrdiff_t(oldIndex));
                               // The removal shifts later siblings of the old entry, which may
                               // be on the new pointer's way.
                               const std::string oldParentPath = ParentOf(object) + "/children/";
                               // Moving /children/1 under /children/3 first gives
                               // /children/3/children/0. With entry 1 gone the new parent is entry
                               // 2, so the pointer becomes /children/2/children/0.
                               if (newPointer.rfind(oldParentPath, 0) == 0) {
                                   const size_t at = oldParentPath.size();
                                   size_t end = newPointer.find('/', at);
                                   if (end == std::string::npos) end = newPointer.size();
                                   const size_t i = std::stoul(newPointer.substr(at, end - at));
                                   if (i > oldIndex)
                                       newPointer = oldParentPath + std::to_string(i - 1) + newPointer.substr(end);
                               }
                               where = newPointer;
                               return "";
                           });
    if (e.empty() && moved) *moved = where;
    return e;
}

std::string LevelDocument::Move(const std::string& object, engine::Vec3 delta) {
    return MoveAll({object}, delta);
}

std::string LevelDocument::MoveAll(const std::vector<std::string>& objects, engine::Vec3 delta) {
    if (objects.empty()) return "nothing to move";
    for (const std::string& object : objects) {
        if (object.empty()) return "the level's root is placed by the game; move its children";
    }
    const std::string what = objects.size() == 1 ? NameOf(objects[0]) : std::to_string(objects.size()) + " objects";
    return Change("move " + what, [&](Json& d) -> std::string {
        for (const std::string& object : objects) {
            Json* o = Walk(d, object);
            if (!o) return "no object at " + object;
            // An object without a position is moved from [0, 0, 0].
            engine::Vec3 p(0.0f);
            if (std::string e = ReadTriple(*o, "position", p); !e.empty()) return e;
            // Rounded to 1/100: 1.25 moved by 0.333 is stored as 1.58. An error here also drops
            // the moves already made to earlier objects of the list.
            if (std::string e = WriteTriple(*o, "position", p + delta, 100.0, game::content::kMaxCoordinate, "m"); !e.empty())
                return e;
        }
        return "";
    });
}

std::string LevelDocument::Rotate(const std::vector<std::string>& objects, float degrees) {
    if (objects.empty()) return "nothing to rotate";
    for (const std::string& object : objects) {
        if (object.empty()) return "the level's root is placed by the game; rotate its children";
    }
    const std::string what = objects.size() == 1 ? NameOf(objects[0]) : std::to_string(objects.size()) + " objects";
    // Several objects of one parent turn together, about the middle of their places.
    bool together = objects.size() > 1;
    // Positions under different parents are in different spaces and share no middle, so each
    // object then only turns in place.
    for (const std::string& object : objects) together = together && ParentOf(object) == ParentOf(objects.front());
    return Change("rotate " + what, [&](Json& d) -> std::string {
        engine::Vec3 middle(0.0f);
        if (together) {
            // The middle is worked out before a position is written; taken inside the loop below,
            // it would drift as objects move. Read errors are passed over here because the second
            // loop reports them.
            for (const std::string& object : objects) {
                engine::Vec3 p(0.0f);
                if (const Json* o = Walk(d, object)) ReadTriple(*o, "position", p);
                middle += p / float(objects.size());
            }
        }
        const float a = degrees * 3.14159265f / 180.0f;
        for (const std::string& object : objects) {
            Json* o = Walk(d, object);
            if (!o) return "no object at " + object;
            engine::Vec3 r(0.0f);
            if (std::string e = ReadTriple(*o, "rotation", r); !e.empty()) return e;
            // fmod keeps the yaw within one turn and keeps its sign: 350 + 20 gives 10, and -350 -
            // 20 gives -10.
            r.y = std::fmod(r.y + degrees, 360.0f);
            if (std::string e = WriteTriple(*o, "rotation", r, 10.0, game::content::kMaxDegrees, "degrees"); !e.empty())
                return e;
            if (!together) continue;
            engine::Vec3 p(0.0f);
            if (std::string e = ReadTriple(*o, "position", p); !e.empty()) return e;
            // A positive turn takes +Z towards +X, as the rotation's yaw does.
            const engine::Vec3 off = p - middle;
            // An object 1 m along +Z from the middle, turned by 90 degrees, ends 1 m along +X. Its
            // height stays.
            p = middle + engine::Vec3(off.x * std::cos(a) + off.z * std::sin(a), off.y, -off.x * std::sin(a) + off.z * std::cos(a));
            if (std::string e = WriteTriple(*o, "position", p, 100.0, game::content::kMaxCoordinate, "m"); !e.empty()) return e;
        }
        return "";
    });
}

std::string LevelDocument::Scale(const std::vector<std::string>& objects, float factor) {
    if (objects.empty()) return "nothing to scale";
    // The negated comparison refuses NaN along with 0 and negative factors.
    if (!(factor > 0.0f) || !std::isfinite(factor)) return "a scale factor is above 0";
    for (const std::string& object : objects) {
        if (object.empty()) return "the level's root is placed by the game; scale its children";
    }
    const std::string what = objects.size() == 1 ? NameOf(objects[0]) : std::to_string(objects.size()) + " objects";
    return Change("scale " + what, [&](Json& d) -> std::string {
        for (const std::string& object : objects) {
            Json* o = Walk(d, object);
            if (!o) return "no object at " + object;
            engine::Vec3 sc(1.0f);
            // A scale may be one number for all axes. It is written back as three, so 2 scaled by
            // 1.5 becomes [3, 3, 3].
            if (auto it = o->find("scale"); it != o->end() && it->is_number()) {
                const double v = it->get<double>();
                if (!(std::abs(v) <= game::content::kMaxScale))
                    return "its \"scale\" is past the 1000 a level allows; fix it in the inspector";
                sc = engine::Vec3(float(v));
            } else if (std::string e = ReadTriple(*o, "scale", sc, engine::Vec3(1.0f)); !e.empty()) {
                return e;
            }
            sc *= factor;
            // WriteTriple rounds to 1/100, so a smaller scale could end up as 0. Negative scales
            // are refused here too.
            if (sc.x < 0.01f || sc.y < 0.01f || sc.z < 0.01f) return "the scale would drop below 0.01";
            if (std::string e = WriteTriple(*o, "scale", sc, 100.0, game::content::kMaxScale, ""); !e.empty()) return e;
        }
        return "";
    });
}

std::string LevelDocument::DeleteAll(const std::vector<std::string>& objects) {
    if (objects.empty()) return "nothing to delete";
    for (const std::string& object : objects) {
        if (object.empty()) return "the level's root cannot be deleted";
    }
    // An object inside another of the list goes with it and needs no delete of its own.
    std::vector<std::string> order = TopmostOf(objects);
    // Later siblings first, so each pointer still names its object when its turn comes.
    std::sort(order.begin(), order.end(), PointerAfter);
    const std::string what = order.size() == 1 ? NameOf(order[0]) : std::to_string(order.size()) + " objects";
    return Change("delete " + what, [&](Json& d) -> std::string {
        for (const std::string& object : order) {
            if (!Walk(d, object)) return "no object at " + object;
            Json& list = (*Walk(d, ParentOf(object)))["children"];
            list.erase(list.begin() + std::ptrdiff_t(LastIndex(object)));
        }
        return "";
    });
}

std::string LevelDocument::DuplicateAll(const std::vector<std::string>& objects, std::vector<std::string>* copies) {
    if (objects.empty()) return "nothing to duplicate";
    for (const std::string& object : objects) {
        if (object.empty()) return "the level's root cannot be duplicated";
        if (!At(object)) return "no object at " + object;
    }
    std::vector<std::string> order = TopmostOf(objects);
    std::sort(order.begin(), order.end(), PointerAfter);
    const std::string what = order.size() == 1 ? NameOf(order[0]) : std::to_string(order.size()) + " objects";
    std::vector<std::string> made;
    std::string e = Change("duplicate " + what, [&](Json& d) -> std::string {
        made.clear();
        for (const std::string& object : order) {
            // A copy, because the insert below may move the entry it was read from.
            Json copy = *Walk(d, object);
            Json& list = (*Walk(d, ParentOf(object)))["children"];
            // The duplicate goes right behind its original. Working from the back, this shifts
            // only siblings that have had their turn.
            const size_t at = LastIndex(object) + 1;
            list.insert(list.begin() + std::ptrdiff_t(at), copy);
            made.push_back(ParentOf(object) + "/children/" + std::to_string(at));
        }
        return "";
    });
    if (!e.empty()) return e;
    // The copies were made from the end backwards: each later one shifted none made before it,
    // but each earlier insertion shifts the copies of later siblings of the same parent.
    std::vector<std::string> fixed;
    // Duplicating siblings 1 and 3 starts with 3, whose copy is made at 4; the copy of 1 at 2 then
    // pushes it to 5. `copies` therefore lists the copy of the last object first.
    for (size_t i = 0; i < made.size(); ++i) {
        std::string p = made[i];
        for (size_t j = i + 1; j < made.size(); ++j) p = ShiftedByInsert(p, made[j]);
        fixed.push_back(p);
    }
    if (copies) *copies = fixed;
    return "";
}

std::string LevelDocument::Group(const std::vector<std::string>& objects, const std::string& name, std::string* group) {
    if (objects.empty()) return "nothing to group";
    const std::vector<std::string> top = TopmostOf(objects);
    const std::string parent = ParentOf(top.front());
    for (const std::string& object : top) {
        if (object.empty()) return "the level's root cannot be grouped";
        if (!At(object)) return "no object at " + object;
        if (ParentOf(object) != parent) return "objects are grouped with their siblings: pick objects of one parent";
    }
    std::vector<std::string> order = top;
    std::sort(order.begin(), order.end(), PointerAfter);
    std::string where;
    // The group puts an object and an array around its members, so Change can refuse it for its
    // depth.
    std::string e = Change("group " + std::to_string(order.size()) + " objects as " + name, [&](Json& d) -> std::string {
        Json& list = (*Walk(d, parent))["children"];
        Json members = Json::array();
        size_t first = list.size();
        for (const std::string& object : order) {
            const size_t i = LastIndex(object);
            // Members are taken from the back and put in at the front, which restores their file
            // order.
            members.insert(members.begin(), list[i]);
            list.erase(list.begin() + std::ptrdiff_t(i));
            // The removed entries all lie at or behind the smallest index, so it still fits once
            // they are gone: grouping siblings 1 and 3 puts the group at 1, and sibling 2 stays at
            // 2.
            first = std::min(first, i);
        }
        // The group stands at its parent's origin, so every member keeps its place.
        Json g = Json::object();
        g["name"] = name;
        g["children"] = members;
        list.insert(list.begin() + std::ptrdiff_t(first), g);
        where = parent + "/children/" + std::to_string(first);
        return "";
    });
    if (e.empty() && group) *group = where;
    return e;
}

bool LevelDocument::Undo() {
    if (undo_.empty()) return false;
    Step& back = undo_.back();
    // The current document goes to redo_ with its own state_, before the next lines overwrite
    // both. `back` refers into undo_, so pop_back has to wait until its last use.
    redo_.push_back({std::move(doc_), back.what, state_});
    doc_ = std::move(back.document);
    // Taking the old number back lets a document that is undone to its saved content match
    // savedState_ again. revision_ still goes up below, because the content did change.
    state_ = back.state;
    lastChange_ = "undo " + back.what;
    undo_.pop_back();
    ++revision_;
    return true;
}

bool LevelDocument::Redo() {
    if (redo_.empty()) return false;
    Step& back = redo_.back();
    // No limit is needed here: a step that can be redone left undo_ earlier, and a new edit clears
    // redo_, so the two stacks together stay within kUndoSteps.
    undo_.push_back({std::move(doc_), back.what, state_});
    doc_ = std::move(back.document);
    state_ = back.state;
    lastChange_ = "redo " + back.what;
    redo_.pop_back();
    ++revision_;
    return true;
}

}  // namespace editor
