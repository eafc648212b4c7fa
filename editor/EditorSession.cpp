/*
 * Holds one open level document and its selection, turns commands into document edits, and keeps a
 * built copy of the level in the editor scene. The edit commands answer with a string: empty means
 * done, anything else is the reason for refusal. After an edit RefreshView finds that the
 * document's revision differs from the built one, rebuilds the level, bakes its walkable ground,
 * measures the way to the finish and gathers the checker's problems. That build also records a
 * trace from built objects to document pointers, on which picking, framing and box selection
 * depend. Play swaps the editor scene for the game and StopPlaying returns.
 */
#include "editor/EditorSession.h"

#include "editor/EditorView.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/look/SharedLook.h"
#include "game/content/Scenes.h"
#include "game/content/scene/PlayLevel.h"
#include "game/levels/JsonSource.h"
#include "game/levels/LevelChecker.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelRules.h"
#include "game/levels/LevelWinRules.h"
#include "game/levels/StarterLevel.h"
#include "game/gameplay/GameplayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>

namespace editor {

using engine::GameObject;
using engine::Vec3;

namespace {

// The pointer lives inside a function, so it is initialised on first use whatever the order of
// static initialisation. It does not own the session: the constructor sets it and the destructor
// clears it.
EditorSession*& Current() {
    static EditorSession* s = nullptr;
    return s;
}

// The father starts at the level's origin, facing +Z.
const Vec3 kStart{0.0f, 0.0f, 0.0f};
// How long the result screen stays up before the editor comes back.
constexpr double kResultLinger = 2.5;

// Gives the ground position alone, x then z with one decimal, for messages: (1.26, 7, 30) reads
// "(1.3, 30.0)".
std::string Flat(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", double(p.x), double(p.z));
    return buf;
}

// Slab test: the ray's span inside the box is cut down axis by axis, and the box is missed once
// the span is empty. A ray from y = 10 straight down at a box from y = 0 to 2 gives a = 10 and b =
// 8, swapped to 8 and 10, so t = 8. An origin inside the box gives t = 0, because tmin starts
// there. On a miss t is left as it was.
bool RayHitsBox(const engine::Ray& r, Vec3 lo, Vec3 hi, float& t) {
    float tmin = 0.0f, tmax = 1e30f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero, so the origin alone
        // decides: outside the pair is a miss, and between them the axis puts no limit on the
        // span.
        if (std::abs(r.direction[i]) < 1e-8f) {
            if (r.origin[i] < lo[i] || r.origin[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - r.origin[i]) / r.direction[i], b = (hi[i] - r.origin[i]) / r.direction[i];
        if (a > b) std::swap(a, b);
        tmin = std::max(tmin, a);
        tmax = std::min(tmax, b);
        if (tmin > tmax) return false;
    }
    t = tmin;
    return true;
}

// Searches depth first, a parent before its children, so when several objects carry the tag the
// first in hierarchy order is returned. A null root gives null, which lets callers pass a level
// that failed to build.
GameObject* FindTagged(GameObject* root, const std::string& tag) {
    if (!root) return nullptr;
    if (root->tag == tag) return root;
    for (engine::Transform* c : root->transform()->children()) {
        if (GameObject* g = FindTagged(c->gameObject(), tag)) return g;
    }
    return nullptr;
}

// The colours the gameplay controller paints the shared materials with for this level, so
// the level looks here as it does in play.
void ApplyLevelLook(int level) {
    game::content::SharedLook& look = game::content::Look();
    // Picks the gradient's key for this level, going round when levels outnumber keys: with 5
    // keys, level 1 takes key 0 and level 7 takes key (7 - 1) % 5 = 1. A level below 1 counts as
    // 1. Without keys it returns false and leaves out alone, which also keeps the modulo from
    // dividing by zero.
    auto key = [level](const engine::Gradient& g, engine::Color& out) {
        if (g.colorKeys.empty()) return false;
        out = g.colorKeys[size_t((std::max(level, 1) - 1) % int(g.colorKeys.size()))].color;
        return true;
    };
    engine::Color c;
    // Both outer materials must be painted before c is used again for the progress and wall
    // colours further down.
    const bool outer = key(look.outer, c);
    if (outer && look.obstacles1) look.obstacles1->SetColor("_EmissionColor", c);
    if (outer && look.smallDot) look.smallDot->SetColor("_EmissionColor", c);
    // The inner colours pair with the outer ones by index.
    if (!look.outer.colorKeys.empty() && look.inner.colorKeys.size() >= look.outer.colorKeys.size() && look.obstacles2) {
        // The index wraps on the number of outer keys; the check above that there are at least as
        // many inner keys keeps it in range for them too.
        const size_t i = size_t((std::max(level, 1) - 1) % int(look.outer.colorKeys.size()));
        look.obstacles2->SetColor("_EmissionColor", look.inner.colorKeys[i].color);
    }
    if (key(look.progress, c) && look.player) look.player->SetColor("_Color", c);
    if (key(look.walls, c) && look.sideWalls) look.sideWalls->SetColor("_Color", c);
}

// Fog hides the far end of a level seen whole; the editor shows it plainly.
void SetFog(bool on) {
    if (engine::RenderSystem* r = engine::RenderSystem::current()) r->settings.fog = on;
}

}  // namespace

EditorSession::EditorSession() { Current() = this; }
EditorSession::~EditorSession() {
    game::content::StopPlayingChosenLevel();
    // A session built later may have taken the place already, and its pointer must survive the end
    // of this one.
    if (Current() == this) Current() = nullptr;
}
EditorSession* EditorSession::current() { return Current(); }

// %g drops needless zeros, so a step of 0.5 and 15 degrees read "snap 0.5 m, 15 degrees".
std::string SnapSettings::Describe() const {
    if (!on) return "snap off";
    char buf[64];
    std::snprintf(buf, sizeof buf, "snap %g m, %g degrees", double(step), double(degrees));
    return buf;
}

// Takes over a document that has already loaded and drops the state that belonged to the old one:
// pointers in the selection and the palette group would name other objects here, and an earlier
// consent to close must not carry over.
std::string EditorSession::OpenDocument(LevelDocument&& next, const std::string& what) {
    doc_ = std::move(next);
    ClearSelection();
    paletteGroup.clear();
    discardConfirmed_ = closeConfirmed_ = closeAsked = false;
    // The new document's revision could equal the one on show; forgetting the built revision keeps
    // RefreshView from taking the old view for the new level.
    builtRevision_ = 0;
    status = what;
    return "";
}

// Loads into a separate document first, so a file that fails to open leaves the current document,
// selection and status untouched.
std::string EditorSession::Open(const std::string& path) {
    LevelDocument next;
    if (std::string e = next.Open(path); !e.empty()) return e;
    return OpenDocument(std::move(next), "opened " + path);
}

// Starts from the starter level's text, named after the file: "levels/low_12.json" gives the name
// "Level_low_12" and the file name "low_12.json". The path is only noted as the place to save to;
// this method itself writes no file.
std::string EditorSession::New(const std::string& path) {
    if (path.empty()) return "a new level needs the file it will be saved to";
    const std::filesystem::path p(path);
    LevelDocument next;
    if (std::string e = next.OpenText(game::content::StarterLevelText("Level_" + p.stem().string()), p.filename().string()); !e.empty())
        return e;
    next.SetPathForSave(path);
    return OpenDocument(std::move(next), "new level: save it to " + path + " (Ctrl+S)");
}

// --- selection ---

bool EditorSession::IsSelected(const std::string& object) const {
    return std::find(selection_.begin(), selection_.end(), object) != selection_.end();
}

std::string EditorSession::Select(const std::string& object) {
    if (!doc_.IsObject(object)) return "no object at " + object;
    selection_ = {object};
    return "";
}

// Checks the whole list before touching the selection, so one unknown pointer leaves the old
// selection as it was. Duplicates in the list are taken once, and the order of first appearance is
// kept.
std::string EditorSession::SelectAll(const std::vector<std::string>& objects) {
    for (const std::string& o : objects) {
        if (!doc_.IsObject(o)) return "no object at " + o;
    }
    selection_.clear();
    for (const std::string& o : objects) {
        if (!IsSelected(o)) selection_.push_back(o);
    }
    return "";
}

// Removal comes first and does not ask the document, so a pointer can be deselected even when its
// object is gone; adding needs a living object.
void EditorSession::ToggleSelected(const std::string& object) {
    if (auto it = std::find(selection_.begin(), selection_.end(), object); it != selection_.end()) {
        selection_.erase(it);
    } else if (doc_.IsObject(object)) {
        selection_.push_back(object);
    }
}

void EditorSession::ClearSelection() { selection_.clear(); }

// Restores the rule that the selection names existing objects, which Copy relies on when it
// dereferences what the document returns for a pointer. Undo, Redo and RefreshView call it because
// an object may have vanished under its pointer.
void EditorSession::DropMissingFromSelection() {
    std::vector<std::string> kept;
    for (const std::string& o : selection_) {
        if (doc_.IsObject(o)) kept.push_back(o);
    }
    selection_ = std::move(kept);
}

// Selects the placed objects seen inside a screen rectangle whose corners may come in either
// order. With add the result joins the present selection; without it the selection is replaced,
// even by nothing. The count covers objects found in the box, including ones already selected.
// Without a main camera it returns 0 and changes nothing.
int EditorSession::BoxSelect(engine::Vec2 a, engine::Vec2 b, bool add) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return 0;
    const engine::Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    std::vector<std::string> picked = add ? selection_ : std::vector<std::string>{};
    int count = 0;
    for (const std::string& o : doc_.AllObjects()) {
        // Placed things, not the groups that hold them nor the root.
        if (o.empty() || !doc_.Children(o).empty()) continue;
        // Inside when the middle of any of its parts is (one coin of a row takes the row).
        bool inside = false;
        for (GameObject* go : BuiltObjectsOf(o)) {
            for (auto* r : go->GetComponentsInChildren<engine::MeshRenderer>(false)) {
                // A point behind the camera can still project into the rectangle, so its depth
                // must lie beyond the near plane as well.
                const Vec3 sp = cam->WorldToScreenPoint(r->worldBounds().center);
                inside = inside || (sp.z > cam->nearClipPlane && sp.x >= lo.x && sp.x <= hi.x && sp.y >= lo.y && sp.y <= hi.y);
            }
        }
        if (!inside) continue;
        if (std::find(picked.begin(), picked.end(), o) == picked.end()) picked.push_back(o);
        ++count;
    }
    selection_ = std::move(picked);
    return count;
}

// Accepts either a document pointer, which is empty or starts with '/', or a path of names. An
// empty result is ambiguous, since the empty pointer is the level's root, so callers must look at
// error to tell failure from the root.
std::string EditorSession::Resolve(const std::string& ref, std::string& error) const {
    error.clear();
    if (ref.empty() || ref[0] == '/') {
        if (doc_.IsObject(ref)) return ref;
        error = "no object at pointer " + ref;
        return "";
    }
    bool found = false;
    std::string p = doc_.Find(ref, &found);
    if (!found) error = "no object at path \"" + ref + "\" (paths are names from the root, e.g. Coins/coinRow)";
    return p;
}

// --- edits ---

namespace {

// Rounds to centimetres and writes whole numbers as integers, which keeps the level text short:
// 1.234 becomes 1.23, and 2.004 becomes 2 rather than 2.0. The cast to int64_t needs finite values
// of moderate size, which AddTemplate checks beforehand.
Json PositionJson(Vec3 at) {
    Json pos = Json::array();
    for (int i = 0; i < 3; ++i) {
        const double r = std::round(double(at[i]) * 100.0) / 100.0;
        if (r == std::floor(r)) pos.push_back(int64_t(r));
        else pos.push_back(r);
    }
    return pos;
}

// The height each template stands at in the shipped levels (the middle of its uses, above
// their ground at y = 0), read once from the levels folder.
const std::map<std::string, float>& ShippedHeights() {
    static const std::map<std::string, float> heights = [] {
        std::map<std::string, std::vector<float>> seen;
        // Carries the sum of the position heights down the tree: a group at y = 1 holding a
        // template at y = 0.5 records 1.5. Rotation and scale of the parents do not enter. A
        // missing or malformed position adds nothing, and the children are still visited.
        std::function<void(const nlohmann::json&, float)> visit = [&](const nlohmann::json& o, float parentY) {
            if (!o.is_object()) return;
            float y = parentY;
            if (auto p = o.find("position"); p != o.end() && p->is_array() && p->size() == 3 && (*p)[1].is_number())
                y += (*p)[1].get<float>();
            if (auto t = o.find("template"); t != o.end() && t->is_string()) seen[t->get<std::string>()].push_back(y);
            if (auto c = o.find("children"); c != o.end() && c->is_array()) {
                for (const auto& child : *c) visit(child, y);
            }
        };
        // With an error code the iterator does not throw when the folder cannot be opened; the
        // loop then has nothing to visit and the map stays empty. Files that cannot be read or
        // parsed are passed over.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(game::content::LevelsFolder(), ec)) {
            if (e.path().extension() != ".json") continue;
            std::string text;
            if (!game::content::ReadLevelFileText(e.path().string(), text).empty()) continue;
            const game::content::JsonSource src = game::content::JsonSource::Parse(text);
            if (src.ok()) visit(src.root(), 0.0f);
        }
        std::map<std::string, float> out;
        for (auto& [name, ys] : seen) {
            std::sort(ys.begin(), ys.end());
            // The middle of the sorted heights resists a few odd placements better than a mean
            // would. With an even count it is the upper of the two: of 0, 0.5, 1 and 4, index 4 /
            // 2 = 2 gives 1.
            out[name] = ys[ys.size() / 2];
        }
        return out;
    }();
    return heights;
}

}  // namespace

// Adds one object with a template and a position under parent and selects it. The position is in
// the parent's space, and added receives the new pointer on success only.
std::string EditorSession::AddTemplate(const std::string& templateName, const std::string& parent, Vec3 at,
                                       std::string* added) {
    if (!engine::Templates::Get(templateName)) return "no template \"" + templateName + "\" is registered";
    for (int i = 0; i < 3; ++i) {
        // The finite test is needed on its own: a comparison with NaN is false, so NaN would pass
        // the limit check.
        if (!std::isfinite(at[i]) || std::abs(double(at[i])) > game::content::kMaxCoordinate) {
            return "a position is within " + std::to_string(int64_t(game::content::kMaxCoordinate)) +
                   " m of the parent on each axis";
        }
    }
    Json o = Json::object();
    o["template"] = templateName;
    o["position"] = PositionJson(at);
    std::string where;
    std::string e = doc_.Add(parent, o, -1, &where);
    if (!e.empty()) return e;
    Select(where);
    if (added) *added = where;
    return "";
}

// Turns a drop on the screen into a placement: a point on the level's surface or the ground,
// raised by the template's usual height, then converted to the space of the palette group and
// handed to AddTemplate.
std::string EditorSession::AddFromPalette(const std::string& templateName, engine::Vec2 screen, std::string* added) {
    Vec3 at;
    if (!SurfaceAt(screen, at)) {
        // Off the level: where the ray meets the ground's plane, else the camera's target.
        engine::Camera* cam = engine::Camera::main();
        const engine::Ray r = cam ? cam->ScreenPointToRay(Vec3(screen.x, screen.y, 0.0f)) : engine::Ray{};
        // Solves origin.y + t * direction.y = 0: from 20 m up with direction.y = -0.5, t = 40. The
        // threshold shuts out level and rising rays, which would divide by about zero or meet the
        // plane behind the camera.
        if (cam && r.direction.y < -1e-4f) at = r.GetPoint(-r.origin.y / r.direction.y);
        else at = camera_.target;
        at.y = 0.0f;
    }
    const auto& heights = ShippedHeights();
    if (auto h = heights.find(templateName); h != heights.end()) at.y += h->second;
    // The group may have been deleted or undone since it was chosen; an empty group means the
    // level's root.
    if (!doc_.IsObject(paletteGroup)) paletteGroup.clear();
    // The file holds positions in the group's space.
    Vec3 local = at;
    // The first built object of the group supplies the transform, and the others are ignored. For
    // the root, or a group with nothing built, the world position is used as it is.
    for (GameObject* g : BuiltObjectsOf(paletteGroup)) {
        if (!paletteGroup.empty()) local = g->transform()->InverseTransformPoint(at);
        break;
    }
    return AddTemplate(templateName, paletteGroup, local, added);
}

std::string EditorSession::DeleteSelected() {
    if (!hasSelection()) return "nothing is selected";
    // The parent has to be read before the deletion, while the selection still names living
    // objects.
    const std::string parent = LevelDocument::ParentOf(selection_.front());
    std::string e = doc_.DeleteAll(selection_);
    if (!e.empty()) return e;
    // Moves the selection to the parent of the first deleted object, or to the root when that
    // parent is no longer there.
    Select(doc_.IsObject(parent) ? parent : "");
    return "";
}

std::string EditorSession::DuplicateSelected() {
    if (!hasSelection()) return "nothing is selected";
    std::vector<std::string> copies;
    std::string e = doc_.DuplicateAll(selection_, &copies);
    if (!e.empty()) return e;
    SelectAll(copies);
    return "";
}

std::string EditorSession::GroupSelected(const std::string& name) {
    if (!hasSelection()) return "nothing is selected";
    std::string group;
    std::string e = doc_.Group(selection_, name, &group);
    if (!e.empty()) return e;
    Select(group);
    return "";
}

std::string EditorSession::ReparentSelected(const std::string& parent) {
    if (!hasSelection()) return "nothing is selected";
    if (selection_.size() > 1) return "put one object at a time under another (or group them first)";
    std::string moved;
    std::string e = doc_.Reparent(selected(), parent, &moved);
    if (!e.empty()) return e;
    // Moving an object changes its pointer, so the selection must follow to the new one.
    if (!moved.empty()) Select(moved);
    return "";
}

std::string EditorSession::MoveSelected(Vec3 delta) {
    if (!hasSelection()) return "nothing is selected";
    return doc_.MoveAll(selection_, delta);
}

std::string EditorSession::RotateSelected(float degrees) {
    if (!hasSelection()) return "nothing is selected";
    return doc_.Rotate(selection_, degrees);
}

std::string EditorSession::ScaleSelected(float factor) {
    if (!hasSelection()) return "nothing is selected";
    return doc_.Scale(selection_, factor);
}

// Puts the selected objects' JSON on the session's clipboard as an array. The text is replaced
// after the whole selection has been accepted, so a refused copy, such as one that includes the
// root, keeps the earlier contents.
std::string EditorSession::Copy() {
    if (!hasSelection()) return "nothing is selected";
    Json list = Json::array();
    for (const std::string& o : selection_) {
        if (o.empty()) return "the level's root is copied as a file (Save as), not as an object";
        list.push_back(*doc_.At(o));
    }
    clipboard_ = list.dump(2);
    status = "copied " + std::to_string(list.size()) + " object" + (list.size() == 1 ? "" : "s");
    return "";
}

std::string EditorSession::Paste() {
    if (clipboard_.empty()) return "the clipboard is empty: copy objects first";
    // The clipboard may come from outside (the system's): held to a level file's limits.
    const game::content::JsonSource bounded = game::content::JsonSource::Parse(clipboard_);
    if (!bounded.ok()) return "the clipboard does not hold level objects (" + bounded.errorMessage() + ")";
    // Parses again into the document's own JSON type with exceptions off; a failure yields a
    // discarded value, which is neither object nor array and so fails the checks below. A single
    // object is wrapped, so it pastes like a list of one.
    Json list = Json::parse(clipboard_, nullptr, false);
    if (list.is_object()) list = Json::array({list});
    if (!list.is_array() || list.empty()) return "the clipboard does not hold level objects (a JSON array of objects)";
    for (const Json& o : list) {
        if (!o.is_object()) return "the clipboard does not hold level objects (a JSON array of objects)";
    }
    // Beside the selection, else at the level's top.
    std::string parent = hasSelection() && !selected().empty() ? LevelDocument::ParentOf(selected()) : "";
    // The selection's parent may be missing from the document, and the root then takes the pasted
    // objects.
    if (!doc_.IsObject(parent)) parent.clear();
    std::vector<std::string> added;
    // The whole paste is one change of the document. The objects go one by one into a scratch
    // document, so an Add sees those before it and the pointers it returns are right for the
    // finished result. The first error is passed back as the result of the change.
    std::string e = doc_.Change("paste " + std::to_string(list.size()) + " object" + (list.size() == 1 ? "" : "s"),
                                [&](Json& d) -> std::string {
                                    LevelDocument scratch;
                                    scratch.OpenJson(std::move(d));
                                    // The list is captured by reference, so it is emptied at the
                                    // start of a run to hold that run's pointers alone.
                                    added.clear();
                                    for (const Json& o : list) {
                                        std::string where;
                                        if (std::string err = scratch.Add(parent, o, -1, &where); !err.empty()) return err;
                                        added.push_back(where);
                                    }
                                    d = scratch.root();
                                    return "";
                                });
    if (!e.empty()) return e;
    SelectAll(added);
    status = "pasted " + std::to_string(added.size()) + " object" + (added.size() == 1 ? "" : "s");
    return "";
}

// Going back can remove objects that are selected, so the selection is cleaned afterwards. It
// returns false, with the selection untouched, when the document has nothing to undo.
bool EditorSession::Undo() {
    if (!doc_.Undo()) return false;
    DropMissingFromSelection();
    return true;
}

bool EditorSession::Redo() {
    if (!doc_.Redo()) return false;
    DropMissingFromSelection();
    return true;
}

std::string EditorSession::Save(const std::string& path) {
    const std::string to = path.empty() ? doc_.path() : path;
    if (to.empty()) return "the level has no file yet: give one to save it to";
    std::string e = doc_.Save(to);
    status = e.empty() ? "saved " + to : e;
    return e;
}

// Unlike Save, it needs a path and, once the write has succeeded, makes that path the document's
// own through MarkSaved. A failed write returns before that, so the document keeps its old file.
std::string EditorSession::SaveAs(const std::string& path) {
    if (path.empty()) return "Save as needs a file";
    std::string e = doc_.Save(path);
    if (!e.empty()) {
        status = e;
        return e;
    }
    doc_.MarkSaved(path);
    status = "saved as " + path;
    return "";
}

// A failed save returns early and confirms nothing, so the question about closing stays open and
// the changes are not lost.
std::string EditorSession::CloseSaving() {
    std::string e = Save();
    if (!e.empty()) return e;
    closeAsked = false;
    closeConfirmed_ = true;
    return "";
}

void EditorSession::CloseDiscarding() {
    discardConfirmed_ = true;
    closeAsked = false;
    closeConfirmed_ = true;
}

// --- the view ---

void EditorSession::BuildScene() {
    // Sets up the editor's own scene: frozen time, no fog, the camera, a light, the line for the
    // path and the view component. The level itself is left for RefreshView, which the cleared
    // references and revision at the end make due.
    engine::World& world = engine::World::Current();
    // The level stands still while it is edited: its behaviours wake, but no time passes.
    world.SetTimeScale(0.0f);
    SetFog(false);
    ApplyLevelLook(PlayLevel());

    GameObject* cam = GameObject::Create("Editor Camera");
    cam->tag = "MainCamera";
    // Applies the session's stored camera state to the new component, so the view is where it was
    // when the scene is built again after playing.
    camera_.Apply(*cam->AddComponent<engine::Camera>());

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetPosition(Vec3(0.0f, 20.0f, 0.0f));
    sun->transform()->SetLocalEulerAngles(Vec3(50.0f, -32.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.05f;
    light->shadowStrength = 0.5f;

    GameObject* line = GameObject::Create("Editor Path");
    auto* lr = line->AddComponent<engine::LineRenderer>();
    lr->startWidth = lr->endWidth = 0.35f;
    lr->SetColor(engine::Color(0.15f, 0.85f, 0.35f, 1.0f));
    lr->heightOffset = 0.12f;
    pathLine_ = line;

    GameObject* view = GameObject::Create("Editor View");
    view->AddComponent<EditorView>();

    // The level comes with the first refresh after the scene's build: the checker builds and
    // removes a copy of the level, which must not happen inside another build.
    level_ = {};
    levelWorld_ = {};
    builtRevision_ = 0;
}

// Brings the built level up to date with the document and is cheap to call when nothing has
// changed. The order matters: the old level and its trace go first, then the new one is built,
// then baked and measured, and last checked, because the checker reads the results of the bake.
void EditorSession::RefreshView(bool betweenFrames) {
    if (!engine::World::HasCurrent() || playing_) return;
    // The revision alone is not enough, since after BuildScene the document may be unchanged while
    // no level stands in the scene.
    if (builtRevision_ == doc_.revision() && levelWorld_) return;
    engine::World& world = engine::World::Current();
    if (world.building() || world.activeScene() != kEditorScene) return;
    // Inside a frame the old level goes at its end; the new one stands in its own world object,
    // so the bake below sees only the new one. Between frames (a script's edits) it goes now,
    // or a run of edits would pile up levels until the next frame.
    if (levelWorld_) {
        if (betweenFrames) world.DestroyImmediate(levelWorld_.get());
        else world.Destroy(levelWorld_.get());
    }
    level_ = {};
    trace_.clear();

    // Unchanged since it was read or saved, the level is judged in the file's own text, so each
    // problem's line and column are the file's; changed, in the text it would be saved as.
    const bool asOnDisk = doc_.isSavedText();
    const LevelText text = asOnDisk ? LevelTextAsWritten(doc_.savedText(), doc_.AllObjects()) : doc_.Text();
    game::content::LevelLoadResult r = game::content::LoadLevelText(text.text, doc_.file(), "editor.view");
    // Noted before the outcome of the load is looked at, so a level that fails to load is not
    // tried again on each call, only after the document's next revision.
    builtRevision_ = doc_.revision();
    DropMissingFromSelection();

    GameObject* lw = GameObject::Create("LevelWorld");
    levelWorld_ = lw;
    game::content::BuildTrace trace;
    // Without a spec the level stays empty, yet the bake and the check still run, so the report
    // and the problems panel show the present state and not the last good one.
    if (r.spec) {
        std::shared_ptr<const game::content::LevelSpec> spec = r.spec;
        // The trace is a local captured by reference, so the template may be instantiated only
        // within this function; the spec is shared and held by the lambda itself.
        auto tmpl = engine::MakeTemplate("editor.view", [spec, &trace](engine::Transform* parent) {
            return game::content::BuildLevel(*spec, parent, &trace);
        });
        level_ = engine::Instantiate(*tmpl, lw->transform());
        // The trace is kept as engine references rather than raw pointers, because a built object
        // can be destroyed before the next refresh; readers of the trace test the reference before
        // using it.
        for (auto& [obj, s] : trace) trace_.emplace_back(engine::Ref<GameObject>(const_cast<GameObject*>(obj)), s->pointer);
    }
    game::content::BuiltLevel built;
    built.root = level_.get();
    built.trace = &trace;
    BakeAndMeasure(built);
    CheckDocument(text, r, built);
}

void EditorSession::CheckDocument(const LevelText& text, const game::content::LevelLoadResult& r,
                                  const game::content::BuiltLevel& built) {
    problems_.clear();
    // Exactly what the level checker says of the file, judged on the level and the walkable
    // ground the view has just built.
    for (const auto& p : game::content::CheckLoadedLevel(r, &built))
        problems_.push_back({p.ToString(), p.message, text.ObjectAt(p.pos.line, p.pos.column)});
}

// Bakes the walkable ground and tries a path from the start to the finish, filling the navigation
// report. The status stays "none" with a reason in why until a path is found, then becomes
// "complete" or "partial". It also stores the ground, surface and bake result in built, from which
// CheckDocument passes them to the checker.
void EditorSession::BakeAndMeasure(game::content::BuiltLevel& built) {
    nav_ = NavReport{};
    nav_.start = kStart;
    std::string bakeMessage;
    if (levelWorld_) {
        // The walkable ground as the rules judge it (a boss's wall taken away, as it is once he
        // falls), copied beside the level and baked there.
        GameObject* ground = GameObject::Create("Editor Navigation", levelWorld_->transform());
        auto* surface = ground->AddComponent<engine::NavMeshSurface>();
        surface->collectObjects = engine::NavMeshCollectObjects::Children;
        built.ground = game::content::CopyJudgedGround(level_.get(), ground->transform());
        nav_.bossWallDown = built.ground.bossWallDown;
        const engine::NavMeshBakeResult b = surface->Bake();
        built.bake = b;
        built.surface = surface;
        built.scratch = ground->transform();
        nav_.hasMesh = b.ok();
        nav_.polygons = b.polygonCount;
        bakeMessage = b.message;
    }
    if (GameObject* finish = FindTagged(level_.get(), "Finish")) {
        nav_.hasFinish = true;
        nav_.finish = finish->transform()->position();
    }
    nav_.status = "none";
    if (!nav_.hasMesh) {
        nav_.why = "no navigation mesh" + (bakeMessage.empty() ? std::string() : ": " + bakeMessage);
    } else if (!nav_.hasFinish) {
        nav_.why = "the level has no object tagged \"Finish\"";
    } else {
        engine::NavMeshHit hit;
        // The two samples only test for ground nearby, within 2 m of the start and 10 m of the
        // finish, so that the message can say which end is at fault. The path itself is asked for
        // between the original points.
        if (!engine::NavMesh::SamplePosition(kStart, 2.0f, hit)) {
            nav_.why = "the start " + Flat(kStart) + " is not on the walkable ground";
        } else if (!engine::NavMesh::SamplePosition(nav_.finish, 10.0f, hit)) {
            nav_.why = "the finish " + Flat(nav_.finish) + " is more than 10 m from any walkable ground";
        } else {
            engine::NavMeshPath path;
            if (engine::NavMesh::CalculatePath(kStart, nav_.finish, path)) {
                nav_.path = path.corners;
                if (path.status == engine::NavMeshPathStatus::Complete) {
                    nav_.status = "complete";
                } else {
                    nav_.status = "partial";
                    const Vec3 end = path.corners.empty() ? kStart : path.corners.back();
                    // Height is left out, so the gap is the distance on the map: a way ending at
                    // (0, 30) with the finish at (0, 42) is reported as 12.0 m short, even if the
                    // finish stands higher.
                    const float gap = glm::length(Vec3(nav_.finish.x - end.x, 0.0f, nav_.finish.z - end.z));
                    char buf[160];
                    std::snprintf(buf, sizeof buf, "the finish cannot be reached: the walkable way ends at %s, %.1f m short",
                                  Flat(end).c_str(), double(gap));
                    nav_.why = buf;
                }
            } else {
                nav_.why = "no path from the start to the finish";
            }
        }
    }
    UpdatePathLine();
}

void EditorSession::UpdatePathLine() {
    if (!pathLine_) return;
    auto* lr = pathLine_->GetComponent<engine::LineRenderer>();
    if (!lr) return;
    // An empty list of positions clears the line when the display is off. The colour tells the
    // rest: green for a complete path, orange otherwise.
    lr->SetPositions(showNavMesh ? nav_.path : std::vector<Vec3>{});
    lr->SetColor(nav_.status == "complete" ? engine::Color(0.15f, 0.85f, 0.35f, 1.0f) : engine::Color(0.95f, 0.45f, 0.1f, 1.0f));
}

// Finds the document object a built object belongs to by climbing the parents until one is in the
// trace, since a template's inner parts have no entry of their own. An empty result can mean the
// root or no match, and found tells them apart.
std::string EditorSession::ObjectOf(const GameObject* built, bool* found) const {
    if (found) *found = false;
    std::unordered_map<const GameObject*, const std::string*> index;
    for (const auto& [ref, p] : trace_) {
        if (ref) index[ref.get()] = &p;
    }
    for (const GameObject* at = built; at;) {
        if (auto it = index.find(at); it != index.end()) {
            if (found) *found = true;
            return *it->second;
        }
        engine::Transform* parent = at->transform()->parent();
        at = parent ? parent->gameObject() : nullptr;
    }
    return "";
}

// One document object can have several built objects, so the result is a list, in trace order. It
// is empty when nothing living was built for the pointer.
std::vector<GameObject*> EditorSession::BuiltObjectsOf(const std::string& object) const {
    std::vector<GameObject*> out;
    for (const auto& [ref, p] : trace_) {
        if (ref && p == object) out.push_back(ref.get());
    }
    return out;
}

// Encloses the position of the object's built parts and the bounds of the renderers below them;
// thanks to the position, a thing without a mesh still has a point to frame. When it returns
// false, lo and hi hold inverted extremes and must not be used.
bool EditorSession::BoundsOf(const std::string& object, Vec3& lo, Vec3& hi) const {
    bool any = false;
    lo = Vec3(1e30f);
    hi = Vec3(-1e30f);
    for (GameObject* go : BuiltObjectsOf(object)) {
        const Vec3 p = go->transform()->position();
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        any = true;
        for (auto* r : go->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const engine::Bounds b = r->worldBounds();
            lo = glm::min(lo, b.min());
            hi = glm::max(hi, b.max());
        }
    }
    return any;
}

namespace {

// The nearest triangle of the renderer's mesh the ray meets, as a distance along the ray.
bool RayHitsMesh(const engine::Ray& ray, const engine::MeshRenderer& r, float& t) {
    // Tests the triangles in world space with the Möller-Trumbore method. For (0,0,0), (1,0,0),
    // (0,1,0) and a ray from (0.25, 0.25, -2) along +Z, det = -1, u = v = 0.25 and d = 2. The sign
    // of det depends on the side the ray comes from, and dividing by it makes both sides count.
    if (!r.mesh || r.mesh->indices.empty()) return false;
    const engine::Mat4& toWorld = r.gameObject()->transform()->localToWorldMatrix();
    const std::vector<Vec3>& p = r.mesh->positions;
    const std::vector<uint32_t>& idx = r.mesh->indices;
    bool any = false;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // An index beyond the positions would read outside the vector, so such a triangle is left
        // out.
        if (idx[i] >= p.size() || idx[i + 1] >= p.size() || idx[i + 2] >= p.size()) continue;
        const Vec3 a = Vec3(toWorld * engine::Vec4(p[idx[i]], 1.0f));
        const Vec3 b = Vec3(toWorld * engine::Vec4(p[idx[i + 1]], 1.0f));
        const Vec3 c = Vec3(toWorld * engine::Vec4(p[idx[i + 2]], 1.0f));
        // Both faces count: a designer clicks what he sees, from above or below.
        const Vec3 e1 = b - a, e2 = c - a;
        const Vec3 h = glm::cross(ray.direction, e2);
        const float det = glm::dot(e1, h);
        // A determinant near zero means that the ray runs along the triangle's plane or that the
        // triangle has no area; dividing by it would give useless numbers.
        if (std::abs(det) < 1e-9f) continue;
        const float inv = 1.0f / det;
        const Vec3 s = ray.origin - a;
        // A little slack on the edges: a ray along a seam of the mesh (the middle of the
        // screen through a sphere's meridian) would otherwise slip between two triangles.
        constexpr float kEdge = 1e-4f;
        const float u = glm::dot(s, h) * inv;
        if (u < -kEdge || u > 1.0f + kEdge) continue;
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(ray.direction, q) * inv;
        if (v < -kEdge || u + v > 1.0f + kEdge) continue;
        const float d = glm::dot(e2, q) * inv;
        // Hits behind the origin are dropped. While any is false, t still holds whatever the
        // caller passed in, so it is not compared until a first hit has been written.
        if (d > 0.0f && (!any || d < t)) {
            t = d;
            any = true;
        }
    }
    return any;
}

}  // namespace

// Returns the document object under a screen point, taking the nearest triangle hit among the
// level's meshes. The hit point is written whenever a mesh is hit, even if found stays false
// because no ancestor is in the trace.
std::string EditorSession::Pick(engine::Vec2 screen, bool* found, Vec3* hitPoint) const {
    if (found) *found = false;
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !level_) return "";
    const engine::Ray ray = cam->ScreenPointToRay(Vec3(screen.x, screen.y, 0.0f));
    float best = 1e30f;
    const GameObject* hit = nullptr;
    for (auto* r : level_->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        const engine::Bounds b = r->worldBounds();
        float t = 0.0f;
        // The bounds say where to look (a few centimetres wider for thin slabs); the triangles
        // decide, so a big box round a ring or an arch no longer hides what stands inside it.
        if (!RayHitsBox(ray, b.min() - Vec3(0.02f), b.max() + Vec3(0.02f), t) || t >= best) continue;
        if (RayHitsMesh(ray, *r, t) && t < best) {
            best = t;
            hit = r->gameObject();
        }
    }
    if (!hit) return "";
    if (hitPoint) *hitPoint = ray.GetPoint(best);
    return ObjectOf(hit, found);
}

bool EditorSession::SurfaceAt(engine::Vec2 screen, Vec3& at) const {
    // NaN marks "no hit": Pick leaves the point alone when it misses, and its returned pointer
    // could not tell, being empty for the root as well. On a miss at keeps its value.
    Vec3 p(std::numeric_limits<float>::quiet_NaN());
    Pick(screen, nullptr, &p);
    if (std::isnan(p.x)) return false;
    at = p;
    return true;
}

void EditorSession::FrameLevel() {
    Vec3 lo(1e30f), hi(-1e30f);
    bool any = false;
    if (level_) {
        for (auto* r : level_->GetComponentsInChildren<engine::MeshRenderer>(false)) {
            const engine::Bounds b = r->worldBounds();
            lo = glm::min(lo, b.min());
            hi = glm::max(hi, b.max());
            any = true;
        }
    }
    if (!any) {
        lo = Vec3(-5.0f, 0.0f, -5.0f);
        hi = Vec3(5.0f, 0.0f, 40.0f);
    }
    // From behind the start and high up, so the whole length fits the view's height.
    camera_.target = (lo + hi) * 0.5f;
    camera_.target.y = 0.0f;
    camera_.followFrame = false;
    camera_.yawDegrees = 0.0f;
    camera_.pitchDegrees = 62.0f;
    // Width counts at 0.8 of its size against length. For the fallback box, 45 m long and 10 m
    // wide, that is max(45, 8) = 45.
    const float length = std::max(hi.z - lo.z, (hi.x - lo.x) * 0.8f);
    const float halfFov = camera_.fieldOfView * 0.5f * 3.14159265f / 180.0f;
    // Half the length over the tangent of half the view angle is the distance at which the length
    // fills the view, and 1.08 leaves a margin. At 60 degrees, 45 m gives 22.5 / 0.577 * 1.08,
    // about 42 m.
    camera_.distance = std::clamp(length * 0.5f / std::tan(halfFov) * 1.08f, 10.0f, 500.0f);
}

void EditorSession::FrameSelected() {
    Vec3 lo, hi;
    if (!hasSelection()) return;
    bool any = false;
    for (const std::string& o : selection_) {
        Vec3 a, b;
        if (!BoundsOf(o, a, b)) continue;
        // The first object with bounds sets the box, as lo and hi have no starting value; later
        // ones widen it. Selected objects without built parts are passed over, and if none has any
        // the camera stays put.
        lo = any ? glm::min(lo, a) : a;
        hi = any ? glm::max(hi, b) : b;
        any = true;
    }
    if (!any) return;
    camera_.target = (lo + hi) * 0.5f;
    camera_.followFrame = false;
    // The distance grows with the box's diagonal: 3 m gives 3 * 2 + 4 = 10 m. The limits keep a
    // single point at 4 m and a huge selection within 300 m.
    camera_.distance = std::clamp(glm::length(hi - lo) * 2.0f + 4.0f, 4.0f, 300.0f);
}

// --- playing ---

int EditorSession::PlayLevel() const {
    const auto& lib = game::content::Levels();
    const std::string name = doc_.file();
    for (size_t i = 0; i < lib.low.size(); ++i) {
        if (lib.low[i].file == name) return int(i) + 1;
    }
    for (size_t i = 0; i < lib.medium.size(); ++i) {
        if (lib.medium[i].file == name) return int(lib.low.size() + i) + 1;
    }
    // A file the levels folder does not have (yet): its number is in its name.
    auto numbered = [&](const std::string& band, int& n) {
        if (name.rfind(band, 0) != 0) return false;
        // Cuts out what stands between the band and a five-character ending: "low_12.json" has 11
        // characters, so 11 - 4 - 5 = 2 are taken, "12". The limit of four digits keeps stoi from
        // overflowing, and "low_0.json" is refused because numbers start at 1.
        const std::string digits = name.substr(band.size(), name.size() - band.size() - 5);
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos ||
            name.compare(name.size() - 5, 5, ".json") != 0)
            return false;
        n = std::stoi(digits);
        return n > 0;
    };
    int n = 0;
    if (numbered("low_", n)) return n;
    if (numbered("medium_", n)) return int(lib.low.size()) + n;
    return 1;
}

// Plays the document as it stands in memory, unsaved edits included. Nothing is switched over
// until the load has succeeded, so a refusal leaves the editor running as it was.
std::string EditorSession::Play() {
    if (playing_) return "the level is already playing";
    game::content::LevelLoadResult r = game::content::LoadLevelText(doc_.Text().text, doc_.file(), "editor.play");
    if (!r.ok()) {
        return "the level cannot be played while the loader reports " + std::to_string(r.problems.size()) +
               " problem(s); the problems panel lists them";
    }
    const int level = PlayLevel();
    engine::TemplateRef tmpl = r.levelTemplate;
    // The chosen level must be in place before the startup scene is loaded. From the next line on,
    // playing_ also stops RefreshView from touching the world.
    game::content::PlayLevelInEveryAttempt(tmpl, level);
    playing_ = true;
    resultSeenAt_ = -1.0;
    engine::World& world = engine::World::Current();
    world.SetTimeScale(1.0f);
    SetFog(true);
    world.LoadSceneAsync(game::kStartupScene);
    status = "playing level " + std::to_string(level) + " (Escape returns to the editor)";
    return "";
}

// Has to be called repeatedly while playing: it notes when the result screen appears and stops the
// game once the screen has stayed long enough. Seen first at 10.0 s, it ends play at the first
// call from 12.5 s on.
void EditorSession::WatchPlay() {
    if (!playing_) return;
    engine::World& world = engine::World::Current();
    GameplayManager* gm = world.activeScene() == game::kGameplayScene ? GameplayManager::_instance() : nullptr;
    const bool result = gm && gm->levelPassFailMenuParent && gm->levelPassFailMenuParent->activeInHierarchy();
    if (!result) {
        // A negative time means no result is showing; resetting it makes the wait start afresh if
        // the screen goes away and comes back.
        resultSeenAt_ = -1.0;
        return;
    }
    // Unscaled time keeps the wait the same length even if the game slows or stops its own clock.
    if (resultSeenAt_ < 0) resultSeenAt_ = world.unscaledTime();
    if (world.unscaledTime() - resultSeenAt_ >= kResultLinger) StopPlaying();
}

void EditorSession::StopPlaying() {
    if (!playing_) return;
    // The chosen level is given up before the editor scene is requested. Time scale, fog and the
    // level's view are not restored here; BuildScene does that, and playing_ must be false by then
    // for RefreshView to work.
    game::content::StopPlayingChosenLevel();
    playing_ = false;
    engine::World::Current().LoadSceneAsync(kEditorScene);
    status = "back from playing";
}

// Reports the session's state as JSON. The "selected" value is null when nothing is selected and
// an empty string for the root, and "selectedName" is present only with a selection. The "built",
// "problems" and "nav" values come from the last refresh, so they can lag behind the document
// after an edit.
nlohmann::json EditorSession::Dump() const {
    nlohmann::json j;
    j["file"] = doc_.file();
    j["modified"] = doc_.modified();
    j["selected"] = hasSelection() ? nlohmann::json(selected()) : nlohmann::json(nullptr);
    if (hasSelection()) j["selectedName"] = doc_.NameOf(selected());
    j["selection"] = selection_;
    j["path"] = doc_.path();
    j["level"] = PlayLevel();
    j["snap"] = snap.Describe();
    j["closeAsked"] = closeAsked;
    j["objects"] = doc_.AllObjects().size();
    j["built"] = trace_.size();
    j["canUndo"] = doc_.canUndo();
    j["canRedo"] = doc_.canRedo();
    j["lastChange"] = doc_.lastChange();
    j["playing"] = playing_;
    nlohmann::json problems = nlohmann::json::array();
    for (const auto& p : problems_) problems.push_back({{"text", p.text}, {"object", p.object}});
    j["problems"] = problems;
    nlohmann::json nav;
    nav["mesh"] = nav_.hasMesh;
    nav["polygons"] = nav_.polygons;
    nav["status"] = nav_.status;
    nav["why"] = nav_.why;
    nav["corners"] = nav_.path.size();
    nav["bossWallDown"] = nav_.bossWallDown;
    j["nav"] = nav;
    j["status"] = status;
    return j;
}

}  // namespace editor
