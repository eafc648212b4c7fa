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
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelLoader.h"
#include "game/characters/Boss.h"
#include "game/levels/LevelRules.h"
#include "game/gameplay/GameplayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

namespace editor {

using engine::GameObject;
using engine::Vec3;

namespace {

EditorSession*& Current() {
    static EditorSession* s = nullptr;
    return s;
}

// The father starts at the level's origin, facing +Z.
const Vec3 kStart{0.0f, 0.0f, 0.0f};
// How long the result screen stays up before the editor comes back.
constexpr double kResultLinger = 2.5;

std::string Flat(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", double(p.x), double(p.z));
    return buf;
}

bool RayHitsBox(const engine::Ray& r, Vec3 lo, Vec3 hi, float& t) {
    float tmin = 0.0f, tmax = 1e30f;
    for (int i = 0; i < 3; ++i) {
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
    auto key = [level](const engine::Gradient& g, engine::Color& out) {
        if (g.colorKeys.empty()) return false;
        out = g.colorKeys[size_t((std::max(level, 1) - 1) % int(g.colorKeys.size()))].color;
        return true;
    };
    engine::Color c;
    const bool outer = key(look.outer, c);
    if (outer && look.obstacles1) look.obstacles1->SetColor("_EmissionColor", c);
    if (outer && look.smallDot) look.smallDot->SetColor("_EmissionColor", c);
    // The inner colours pair with the outer ones by index.
    if (!look.outer.colorKeys.empty() && look.inner.colorKeys.size() >= look.outer.colorKeys.size() && look.obstacles2) {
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
    if (Current() == this) Current() = nullptr;
}
EditorSession* EditorSession::current() { return Current(); }

std::string EditorSession::Open(const std::string& path) {
    std::string e = doc_.Open(path);
    if (!e.empty()) return e;
    ClearSelection();
    status = "opened " + path;
    return "";
}

// --- selection ---

std::string EditorSession::Select(const std::string& object) {
    if (!doc_.IsObject(object)) return "no object at " + object;
    selected_ = object;
    selectedValid_ = true;
    return "";
}

void EditorSession::ClearSelection() {
    selected_.clear();
    selectedValid_ = false;
}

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

std::string EditorSession::AddTemplate(const std::string& templateName, const std::string& parent, Vec3 at,
                                       std::string* added) {
    if (!engine::Templates::Get(templateName)) return "no template \"" + templateName + "\" is registered";
    Json o = Json::object();
    o["template"] = templateName;
    Json pos = Json::array();
    for (int i = 0; i < 3; ++i) {
        const double r = std::round(double(at[i]) * 100.0) / 100.0;
        if (r == std::floor(r)) pos.push_back(int64_t(r));
        else pos.push_back(r);
    }
    o["position"] = pos;
    std::string where;
    std::string e = doc_.Add(parent, o, -1, &where);
    if (!e.empty()) return e;
    Select(where);
    if (added) *added = where;
    return "";
}

std::string EditorSession::DeleteSelected() {
    if (!selectedValid_) return "nothing is selected";
    const std::string parent = LevelDocument::ParentOf(selected_);
    std::string e = doc_.Delete(selected_);
    if (!e.empty()) return e;
    Select(parent);
    return "";
}

std::string EditorSession::DuplicateSelected() {
    if (!selectedValid_) return "nothing is selected";
    std::string copy;
    std::string e = doc_.Duplicate(selected_, &copy);
    if (!e.empty()) return e;
    Select(copy);
    return "";
}

std::string EditorSession::ReparentSelected(const std::string& parent) {
    if (!selectedValid_) return "nothing is selected";
    std::string moved;
    std::string e = doc_.Reparent(selected_, parent, &moved);
    if (!e.empty()) return e;
    if (!moved.empty()) Select(moved);
    return "";
}

std::string EditorSession::MoveSelected(Vec3 delta) {
    if (!selectedValid_) return "nothing is selected";
    return doc_.Move(selected_, delta);
}

bool EditorSession::Undo() {
    if (!doc_.Undo()) return false;
    if (selectedValid_ && !doc_.IsObject(selected_)) ClearSelection();
    return true;
}

bool EditorSession::Redo() {
    if (!doc_.Redo()) return false;
    if (selectedValid_ && !doc_.IsObject(selected_)) ClearSelection();
    return true;
}

std::string EditorSession::Save(const std::string& path) {
    const std::string to = path.empty() ? doc_.path() : path;
    if (to.empty()) return "the level has no file yet: give one to save it to";
    std::string e = doc_.Save(to);
    status = e.empty() ? "saved " + to : e;
    return e;
}

// --- the view ---

void EditorSession::BuildScene() {
    engine::World& world = engine::World::Current();
    // The level stands still while it is edited: its behaviours wake, but no time passes.
    world.SetTimeScale(0.0f);
    SetFog(false);
    ApplyLevelLook(PlayLevel());

    GameObject* cam = GameObject::Create("Editor Camera");
    cam->tag = "MainCamera";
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

void EditorSession::RefreshView(bool betweenFrames) {
    if (!engine::World::HasCurrent() || playing_) return;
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

    const LevelText text = doc_.Text();
    game::content::LevelLoadResult r = game::content::LoadLevelText(text.text, doc_.file(), "editor.view");
    CheckDocument(text, r);
    builtRevision_ = doc_.revision();
    if (selectedValid_ && !doc_.IsObject(selected_)) ClearSelection();

    GameObject* lw = GameObject::Create("LevelWorld");
    auto* surface = lw->AddComponent<engine::NavMeshSurface>();
    surface->collectObjects = engine::NavMeshCollectObjects::Children;
    levelWorld_ = lw;
    if (r.spec) {
        std::shared_ptr<const game::content::LevelSpec> spec = r.spec;
        game::content::BuildTrace trace;
        auto tmpl = engine::MakeTemplate("editor.view", [spec, &trace](engine::Transform* parent) {
            return game::content::BuildLevel(*spec, parent, &trace);
        });
        level_ = engine::Instantiate(*tmpl, lw->transform());
        for (auto& [obj, s] : trace) trace_.emplace_back(engine::Ref<GameObject>(const_cast<GameObject*>(obj)), s->pointer);
    }
    BakeAndMeasure();
}

void EditorSession::CheckDocument(const LevelText& text, const game::content::LevelLoadResult& r) {
    problems_.clear();
    game::content::LevelProblems all = r.problems;
    // The game's rules are checked even while the file has other problems, so everything
    // wrong shows at once (the level checker leaves them until the file loads).
    if (r.spec) {
        for (auto& p : game::content::CheckLevelRules(*r.spec)) all.push_back(p);
    }
    for (const auto& p : all) problems_.push_back({p.ToString(), p.message, text.ObjectAt(p.pos.line, p.pos.column)});
}

void EditorSession::BakeAndMeasure() {
    nav_ = NavReport{};
    nav_.start = kStart;
    auto* surface = levelWorld_ ? levelWorld_->GetComponent<engine::NavMeshSurface>() : nullptr;
    std::string bakeMessage;
    if (surface) {
        // A boss's wall closes the way on only until he falls, so the way is judged without it
        // (as the level checker judges it); the wall's ground is put back after the bake.
        std::vector<engine::NavMeshSource*> wallGround;
        for (Boss* boss : level_ ? level_->GetComponentsInChildren<Boss>() : std::vector<Boss*>{}) {
            if (!boss->pathBlockerWall) continue;
            for (engine::NavMeshSource* src : boss->pathBlockerWall->GetComponentsInChildren<engine::NavMeshSource>()) {
                if (!src->enabled()) continue;
                src->SetEnabled(false);
                wallGround.push_back(src);
            }
            nav_.bossWallDown = true;
        }
        const engine::NavMeshBakeResult b = surface->Bake();
        for (engine::NavMeshSource* src : wallGround) src->SetEnabled(true);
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
    lr->SetPositions(showNavMesh ? nav_.path : std::vector<Vec3>{});
    lr->SetColor(nav_.status == "complete" ? engine::Color(0.15f, 0.85f, 0.35f, 1.0f) : engine::Color(0.95f, 0.45f, 0.1f, 1.0f));
}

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

std::vector<GameObject*> EditorSession::BuiltObjectsOf(const std::string& object) const {
    std::vector<GameObject*> out;
    for (const auto& [ref, p] : trace_) {
        if (ref && p == object) out.push_back(ref.get());
    }
    return out;
}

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

std::string EditorSession::Pick(engine::Vec2 screen, bool* found) const {
    if (found) *found = false;
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !level_) return "";
    const engine::Ray ray = cam->ScreenPointToRay(Vec3(screen.x, screen.y, 0.0f));
    float best = 1e30f;
    const GameObject* hit = nullptr;
    for (auto* r : level_->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        const engine::Bounds b = r->worldBounds();
        float t = 0.0f;
        // Thin slabs (a ground's top, a floor stripe) still pick: the box gets a few centimetres.
        if (RayHitsBox(ray, b.min() - Vec3(0.02f), b.max() + Vec3(0.02f), t) && t < best) {
            // Big boxes (the ground) lose to what stands on them when both are hit close by.
            best = t;
            hit = r->gameObject();
        }
    }
    if (!hit) return "";
    return ObjectOf(hit, found);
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
    camera_.yawDegrees = 0.0f;
    camera_.pitchDegrees = 62.0f;
    const float length = std::max(hi.z - lo.z, (hi.x - lo.x) * 0.8f);
    const float halfFov = camera_.fieldOfView * 0.5f * 3.14159265f / 180.0f;
    camera_.distance = std::clamp(length * 0.5f / std::tan(halfFov) * 1.08f, 10.0f, 500.0f);
}

void EditorSession::FrameSelected() {
    Vec3 lo, hi;
    if (!selectedValid_ || !BoundsOf(selected_, lo, hi)) return;
    camera_.target = (lo + hi) * 0.5f;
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
    return 1;
}

std::string EditorSession::Play() {
    if (playing_) return "the level is already playing";
    game::content::LevelLoadResult r = game::content::LoadLevelText(doc_.Text().text, doc_.file(), "editor.play");
    if (!r.ok()) {
        return "the level cannot be played while the loader reports " + std::to_string(r.problems.size()) +
               " problem(s); the problems panel lists them";
    }
    const int level = PlayLevel();
    engine::TemplateRef tmpl = r.levelTemplate;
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

void EditorSession::WatchPlay() {
    if (!playing_) return;
    engine::World& world = engine::World::Current();
    GameplayManager* gm = world.activeScene() == game::kGameplayScene ? GameplayManager::_instance() : nullptr;
    const bool result = gm && gm->levelPassFailMenuParent && gm->levelPassFailMenuParent->activeInHierarchy();
    if (!result) {
        resultSeenAt_ = -1.0;
        return;
    }
    if (resultSeenAt_ < 0) resultSeenAt_ = world.unscaledTime();
    if (world.unscaledTime() - resultSeenAt_ >= kResultLinger) StopPlaying();
}

void EditorSession::StopPlaying() {
    if (!playing_) return;
    game::content::StopPlayingChosenLevel();
    playing_ = false;
    engine::World::Current().LoadSceneAsync(kEditorScene);
    status = "back from playing";
}

nlohmann::json EditorSession::Dump() const {
    nlohmann::json j;
    j["file"] = doc_.file();
    j["modified"] = doc_.modified();
    j["selected"] = selectedValid_ ? nlohmann::json(selected_) : nlohmann::json(nullptr);
    if (selectedValid_) j["selectedName"] = doc_.NameOf(selected_);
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
