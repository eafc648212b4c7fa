#include "editor/LevelDocument.h"

#include "game/levels/JsonSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace editor {

namespace {

constexpr size_t kUndoSteps = 300;

// Pointer parts of an object pointer: pairs of "children" and an index.
bool Indices(const std::string& pointer, std::vector<size_t>& out) {
    out.clear();
    size_t at = 0;
    while (at < pointer.size()) {
        const std::string head = "/children/";
        if (pointer.compare(at, head.size(), head) != 0) return false;
        at += head.size();
        size_t end = pointer.find('/', at);
        if (end == std::string::npos) end = pointer.size();
        const std::string digits = pointer.substr(at, end - at);
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out.push_back(size_t(std::stoul(digits)));
        at = end;
    }
    return true;
}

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

size_t LastIndex(const std::string& pointer) {
    return size_t(std::stoul(pointer.substr(pointer.rfind('/') + 1)));
}

bool IsEndArea(const Json& o) {
    auto n = o.find("name");
    return n != o.end() && n->is_string() && *n == "Level_End_Mini_Game_Parent";
}

}  // namespace

bool IsLevelObjectPointer(const std::string& pointer) {
    std::vector<size_t> idx;
    return Indices(pointer, idx);
}

std::string LevelDocument::OpenText(const std::string& text, const std::string& file) {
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
    doc_ = std::move(doc);
    file_ = file;
    undo_.clear();
    redo_.clear();
    ++revision_;
    savedRevision_ = revision_;
    lastChange_.clear();
    return "";
}

std::string LevelDocument::Open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + path + " (does the file exist?)";
    std::stringstream ss;
    ss << in.rdbuf();
    std::string e = OpenText(ss.str(), std::filesystem::path(path).filename().string());
    if (e.empty()) path_ = path;
    return e;
}

std::string LevelDocument::Save(const std::string& path) {
    const std::string text = Text().text;
    // Write beside the file and move it over, so a failed save never leaves half a level.
    const std::string tmp = path + ".saving";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + tmp + " (is the folder there and writable?)";
        out << text;
        out.flush();
        if (!out) return "writing " + tmp + " failed (disk full?); " + path + " is unchanged";
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return "cannot replace " + path + "; it is unchanged";
    }
    if (path_.empty()) path_ = path;
    savedRevision_ = revision_;
    return "";
}

const Json* LevelDocument::At(const std::string& object) const { return Walk(const_cast<Json&>(doc_), object); }

std::vector<std::string> LevelDocument::Children(const std::string& object) const {
    std::vector<std::string> out;
    const Json* o = At(object);
    if (!o) return out;
    auto c = o->find("children");
    if (c == o->end() || !c->is_array()) return out;
    for (size_t i = 0; i < c->size(); ++i) {
        if ((*c)[i].is_object()) out.push_back(object + "/children/" + std::to_string(i));
    }
    return out;
}

std::string LevelDocument::ParentOf(const std::string& object) {
    const size_t at = object.rfind("/children/");
    return at == std::string::npos ? "" : object.substr(0, at);
}

std::string LevelDocument::NameOf(const std::string& object) const {
    const Json* o = At(object);
    if (!o) return "";
    auto n = o->find("name");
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
        if (!part.empty() && part != ".") {
            ok = false;
            for (const std::string& c : Children(at)) {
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
    if (found) *found = ok;
    return ok ? at : "";
}

std::vector<std::string> LevelDocument::AllObjects() const {
    std::vector<std::string> out;
    std::function<void(const std::string&)> visit = [&](const std::string& p) {
        out.push_back(p);
        for (const std::string& c : Children(p)) visit(c);
    };
    if (doc_.is_object()) visit("");
    return out;
}

std::string LevelDocument::Change(const std::string& what, const std::function<std::string(Json& document)>& change) {
    Json next = doc_;
    if (std::string e = change(next); !e.empty()) return e;
    if (next == doc_) return "";
    undo_.emplace_back(std::move(doc_), what);
    // A level's document is some hundred kilobytes in memory: a long session keeps its last
    // few hundred steps.
    if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
    redo_.clear();
    doc_ = std::move(next);
    ++revision_;
    lastChange_ = what;
    return "";
}

std::string LevelDocument::SetField(const std::string& object, const std::string& key, const Json& value) {
    if (key.empty()) return "a field needs a name";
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
                               Json& list = (*p)["children"];
                               if (list.is_null()) list = Json::array();
                               if (!list.is_array()) return "the parent's \"children\" is not an array";
                               size_t at = list.size();
                               if (index >= 0) {
                                   at = std::min(size_t(index), list.size());
                               } else if (parent.empty() && !list.empty() && list.back().is_object() &&
                                          IsEndArea(list.back())) {
                                   at = list.size() - 1;
                               }
                               list.insert(list.begin() + std::ptrdiff_t(at), value);
                               where = parent + "/children/" + std::to_string(at);
                               return "";
                           });
    if (e.empty() && added) *added = where;
    return e;
}

std::string LevelDocument::Delete(const std::string& object) {
    if (object.empty()) return "the level's root cannot be deleted";
    return Change("delete " + NameOf(object), [&](Json& d) -> std::string {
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
    return Add(parent, *o, int(LastIndex(object)) + 1, copy);
}

std::string LevelDocument::Reparent(const std::string& object, const std::string& parent, std::string* moved) {
    if (object.empty()) return "the level's root has no parent";
    if (parent == object || parent.rfind(object + "/", 0) == 0) return "an object cannot go under itself";
    if (!At(object)) return "no object at " + object;
    if (!At(parent)) return "no object at " + parent;
    if (ParentOf(object) == parent) return "";
    std::string where;
    std::string e = Change("reparent " + NameOf(object) + " under " + (parent.empty() ? "the root" : NameOf(parent)),
                           [&](Json& d) -> std::string {
                               Json value = *Walk(d, object);
                               // Insert first (pointers of the new parent stay valid while the
                               // old entry is still there), then remove the old entry.
                               Json* p = Walk(d, parent);
                               Json& list = (*p)["children"];
                               if (list.is_null()) list = Json::array();
                               if (!list.is_array()) return "the new parent's \"children\" is not an array";
                               list.push_back(value);
                               std::string newPointer = parent + "/children/" + std::to_string(list.size() - 1);
                               Json* oldParent = Walk(d, ParentOf(object));
                               Json& old = (*oldParent)["children"];
                               const size_t oldIndex = LastIndex(object);
                               old.erase(old.begin() + std::ptrdiff_t(oldIndex));
                               // The removal shifts later siblings of the old entry, which may
                               // be on the new pointer's way.
                               const std::string oldParentPath = ParentOf(object) + "/children/";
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
    if (object.empty()) return "the level's root is placed by the game; move its children";
    return Change("move " + NameOf(object), [&](Json& d) -> std::string {
        Json* o = Walk(d, object);
        if (!o) return "no object at " + object;
        engine::Vec3 p(0.0f);
        if (auto it = o->find("position"); it != o->end()) {
            if (!it->is_array() || it->size() != 3) return "its \"position\" is not [x, y, z]; fix it in the inspector";
            for (int i = 0; i < 3; ++i) {
                if (!(*it)[size_t(i)].is_number()) return "its \"position\" is not [x, y, z] numbers";
                p[i] = (*it)[size_t(i)].get<float>();
            }
        }
        p += delta;
        // Millimetres are as fine as a level needs; the file stays readable.
        auto round = [](float v) { return std::round(double(v) * 1000.0) / 1000.0; };
        Json pos = Json::array();
        for (int i = 0; i < 3; ++i) {
            const double r = round(p[i]);
            if (r == std::floor(r) && std::abs(r) < 1e9) pos.push_back(int64_t(r));
            else pos.push_back(r);
        }
        (*o)["position"] = pos;
        return "";
    });
}

bool LevelDocument::Undo() {
    if (undo_.empty()) return false;
    redo_.emplace_back(std::move(doc_), undo_.back().second);
    doc_ = std::move(undo_.back().first);
    lastChange_ = "undo " + undo_.back().second;
    undo_.pop_back();
    ++revision_;
    return true;
}

bool LevelDocument::Redo() {
    if (redo_.empty()) return false;
    undo_.emplace_back(std::move(doc_), redo_.back().second);
    doc_ = std::move(redo_.back().first);
    lastChange_ = "redo " + redo_.back().second;
    redo_.pop_back();
    ++revision_;
    return true;
}

}  // namespace editor
