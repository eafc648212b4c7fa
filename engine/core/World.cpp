/*
 * Drives the frame and carries objects from creation through waking, starting and destruction.
 * Flags on each component record which callbacks it has had, so the paths that wake, enable or
 * destroy it do not repeat them. owned_ holds the memory, objectList_ the creation order and
 * behaviours_ the callback order, and destruction has to update all three. Callbacks can create,
 * switch or destroy objects while a list is being worked through, so the code swaps or copies
 * lists first and checks a Ref before going on. Destroy only queues; the memory goes in
 * ReleaseObject or DestroyComponentNow.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
World* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World() {
    // Worlds nest: the newest becomes current, and its destructor hands the role back to the one
    // before it.
    previous_ = g_current;
    g_current = this;
}

EngineSystem::~EngineSystem() {
    if (attachedWorld_) attachedWorld_->RemoveSystem(this);
}

World::~World() {
    // Objects go first, while the systems are still attached and can hear OnComponentDestroyed.
    // The back pointers are then cleared so that a system outliving this world does not call into
    // it from its own destructor.
    DestroyAllObjects();
    for (EngineSystem* s : systems_) s->attachedWorld_ = nullptr;
    systems_.clear();
    g_current = previous_;
}

void World::DestroyAllObjects() {
    // Tear everything down with the usual callbacks, so behaviours can release what they hold.
    unloading_ = true;
    std::vector<GameObject*> roots;
    for (GameObject* go : objectList_) {
        if (!go->transform()->parent()) roots.push_back(go);
    }
    // Destroying one root can run callbacks that destroy another, so each one is looked up again
    // through its Ref.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs) {
        if (GameObject* go = r.get()) DestroyObjectNow(go);
    }
    ProcessDestroyQueue();
    CompactBehaviours();
    owned_.clear();
    objectList_.clear();
    unloading_ = false;
}

World& World::Current() {
    BV_ASSERT(g_current != nullptr, "no world: create an engine::World first");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

void World::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0001f) fixedDeltaTime_ = seconds;
}

// ---------------------------------------------------------------- systems

void World::AddSystem(EngineSystem* system) {
    if (!system || std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    // A system belongs to one world at a time, so joining this one takes it out of the other.
    if (system->attachedWorld_ && system->attachedWorld_ != this) system->attachedWorld_->RemoveSystem(system);
    system->attachedWorld_ = this;
    systems_.push_back(system);
    // The stable sort keeps systems of equal priority in the order they were added. Priority is
    // read only here, so a later change has no effect until another system is added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const EngineSystem* a, const EngineSystem* b) { return a->priority < b->priority; });
}

void World::RemoveSystem(EngineSystem* system) {
    if (!system) return;
    if (system->attachedWorld_ == this) system->attachedWorld_ = nullptr;
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

template <class Fn>
void World::ForEachSystem(Fn&& fn) {
    // Copy: a system may add or remove systems from its hook.
    auto list = systems_;
    for (EngineSystem* s : list) fn(s);
}

// ---------------------------------------------------------------- the frame

void World::Frame(double unscaledDeltaSeconds) {
    // The negated test also catches NaN, which fails every comparison; it becomes 0 just like a
    // negative delta.
    if (!(unscaledDeltaSeconds >= 0.0)) unscaledDeltaSeconds = 0.0;
    ++frameCount_;

    // A request made during frame 5 stores 5 and is carried out at the start of frame 6, before
    // any callback of that frame.
    if (pendingScene_ >= 0 && frameCount_ > pendingSceneFrame_) {
        int index = pendingScene_;
        pendingScene_ = -1;
        StartupTrace::Mark("scene loads");
        PerformSceneLoad(index);
        StartupTrace::Mark("scene loaded");
        for (auto& op : pendingOps_) {
            op->progress = 1.0f;
            op->isDone = true;
        }
        pendingOps_.clear();
    }

    unscaledDeltaTime_ = float(unscaledDeltaSeconds);
    unscaledTime_ += unscaledDeltaSeconds;
    // The cap applies before the scale: a 1 second hitch at time scale 0.5 with the default cap of
    // 1/3 advances game time by about 0.167, while unscaled time advances by the full second.
    deltaTime_ = std::min(float(unscaledDeltaSeconds), maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;

    ForEachSystem([](EngineSystem* s) { s->OnFrameStart(); });

    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // The small tolerance keeps rounding from postponing a step that is due. With steps of 0.02, a
    // delta of 1/3 asks for 16 steps but runs 8, leaving about 0.173; the fmod below cuts that to
    // about 0.013, so the backlog is dropped instead of slowing later frames.
    while (fixedAccumulator_ + 1e-7 >= fixedDeltaTime_ && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= fixedDeltaTime_;
        ++steps;
        inFixedStep_ = true;
        // Run in each step so that a behaviour has had Start before its first FixedUpdate.
        RunStarts();
        // Indexed, with the size read again each time, because a callback may add behaviours and
        // reallocate the vector. Those added have not started yet and are passed over.
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            if (!b || !b->started_ || b->destroyPending_ || !b->enabled_ || !b->gameObject_->activeInHierarchy_)
                continue;
            b->FixedUpdate();
        }
        // Read after FixedUpdate, which may change the step length, and copied so that the systems
        // in this step all receive the same value.
        const float fixed = fixedDeltaTime_;
        ForEachSystem([fixed](EngineSystem* s) { s->OnFixedStep(fixed); });
        inFixedStep_ = false;
    }
    if (fixedAccumulator_ > fixedDeltaTime_) fixedAccumulator_ = std::fmod(fixedAccumulator_, double(fixedDeltaTime_));

    // Needed even after fixed steps: a frame may run none, and the last step may have enabled new
    // behaviours. One enabled later, during Update, waits until the next frame for its Start and
    // so misses this LateUpdate.
    RunStarts();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || b->destroyPending_ || !b->enabled_ || !b->gameObject_->activeInHierarchy_) continue;
        b->Update();
    }

    coroutines_.ResumeReady(time_, frameCount_);

    const float dt = deltaTime_;
    ForEachSystem([dt](EngineSystem* s) { s->OnAnimate(dt); });

    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || b->destroyPending_ || !b->enabled_ || !b->gameObject_->activeInHierarchy_) continue;
        b->LateUpdate();
    }

    ForEachSystem([](EngineSystem* s) { s->OnRender(); });
    RunOnGUI();
    ForEachSystem([](EngineSystem* s) { s->OnPresent(); });

    ProcessDestroyQueue();
    CompactBehaviours();
    ForEachSystem([](EngineSystem* s) { s->OnFrameEnd(); });
}

void World::Advance(int frames, double fps) {
    if (fps <= 0) fps = 60.0;
    for (int i = 0; i < frames; ++i) Frame(1.0 / fps);
}

void World::AdvanceSeconds(double seconds, double fps) {
    if (fps <= 0) fps = 60.0;
    // The margin prevents an extra frame when the sum of many 1/fps steps lands just under the
    // target, as 30 steps of 1/60 may for 0.5 seconds.
    double end = unscaledTime_ + seconds - 1e-9;
    while (unscaledTime_ < end) Frame(1.0 / fps);
}

void World::RunStarts() {
    // Start may enable further behaviours. They land in the emptied queue and are started in this
    // same call.
    while (!startQueue_.empty()) {
        std::vector<Ref<Behaviour>> queue;
        queue.swap(startQueue_);
        for (auto& r : queue) {
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared before the checks, so a behaviour that is inactive now can be queued again
            // by its next DeliverEnable.
            b->startQueued_ = false;
            if (b->started_ || b->destroyPending_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

void World::RunOnGUI() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || b->destroyPending_ || !b->enabled_ || !b->gameObject_->activeInHierarchy_) continue;
        b->OnGUI();
    }
}

// Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], and B's worldIndex_
// changes from 2 to 1. The index must follow, because destruction uses it to find the slot.
void World::CompactBehaviours() {
    if (!behavioursHaveHoles_) return;
    size_t w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (Behaviour* b = behaviours_[r]) {
            b->worldIndex_ = w;
            behaviours_[w++] = b;
        }
    }
    behaviours_.resize(w);
    behavioursHaveHoles_ = false;
}

// ---------------------------------------------------------------- objects and lifecycle

GameObject* World::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go;
    // Preset so that the waking code treats the transform as already woken and enabled.
    t->awake_ = true;
    t->enableDelivered_ = true;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    go->sceneIndex_ = activeScene_;
    go->worldSlot_ = owned_.size();
    owned_.push_back(std::move(owned));
    objectList_.push_back(go);
    if (buildDepth_ > 0) {
        go->inBuild_ = true;
        buildList_.push_back(go);
    }
    if (parent) {
        // Linked directly, without SetParent: the local pose stays at its defaults relative to the
        // parent, and no activity callbacks run because the object has no other components yet.
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
        go->transform_->MarkDirty();
    }
    return go;
}

void World::OnComponentAdded(Component* c) {
    GameObject* go = c->gameObject_;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->worldIndex_ = behaviours_.size();
        behaviours_.push_back(b);
        ++behavioursAdded_;
    }
    // Objects in a build wake in EndBuild, inactive ones when RefreshActivity first finds them
    // active. The behaviour is already registered by then, but the frame loops skip it until it
    // has started.
    if (go->inBuild_ || !go->activeInHierarchy_) return;
    Ref<Component> keep(c);
    c->awake_ = true;
    c->Awake();
    // Checked again because Awake may have destroyed or disabled the component, or deactivated its
    // object.
    if (keep && c->enabled_ && go->activeInHierarchy_ && !c->destroyPending_) DeliverEnable(c);
}

// enableDelivered_ makes OnEnable and OnDisable alternate, however often the state is refreshed.
// Start is queued only for a behaviour that has not started, so enabling it again does not repeat
// Start.
void World::DeliverEnable(Component* c) {
    if (c->enableDelivered_) return;
    c->enableDelivered_ = true;
    c->OnEnable();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            startQueue_.emplace_back(b);
        }
    }
}

void World::DeliverDisable(Component* c) {
    if (!c->enableDelivered_) return;
    c->enableDelivered_ = false;
    c->OnDisable();
}

void World::OnEnabledChanged(Component* c) {
    GameObject* go = c->gameObject_;
    // Nothing is delivered before Awake; the code that later wakes the component reads enabled_
    // itself.
    if (go->inBuild_ || !go->activeInHierarchy_ || !c->awake_ || c->destroyPending_) return;
    if (c->enabled_) DeliverEnable(c);
    else DeliverDisable(c);
}

// An object is active when its own flag and its parent's state both are. If the result is
// unchanged the walk stops, since the descendants depend on nothing else above. Objects in a build
// or being destroyed get the new state without callbacks.
void World::RefreshActivity(GameObject* go, bool parentActive) {
    bool now = go->activeSelf_ && parentActive;
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    Ref<GameObject> keep(go);
    if (!go->inBuild_ && !go->destroyPending_) {
        std::vector<Component*> comps;
        comps.reserve(go->components_.size());
        for (auto& c : go->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            Ref<Component> rc(c);
            if (!rc || c->destroyPending_) continue;
            if (now) {
                if (!c->awake_) {
                    c->awake_ = true;
                    c->Awake();
                }
                if (rc && c->enabled_ && go->activeInHierarchy_) DeliverEnable(c);
            } else {
                DeliverDisable(c);
            }
        }
    }
    if (!keep) return;
    auto children = go->transform_->children_;
    for (Transform* child : children) {
        Ref<Transform> rc(child);
        // Passes on the current state, not the one computed above, since a callback may have
        // switched this object again.
        if (rc) RefreshActivity(child->gameObject_, go->activeInHierarchy_);
    }
}

void World::OnActiveChanged(GameObject* go) {
    Transform* p = go->transform_->parent_;
    RefreshActivity(go, p ? p->gameObject_->activeInHierarchy_ : true);
}

void World::OnParentChanged(GameObject* go) { OnActiveChanged(go); }

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    BV_ASSERT(buildDepth_ > 0, "EndBuild without BeginBuild");
    // Only the outermost End wakes anything, so a nested build wakes together with the one around
    // it.
    if (--buildDepth_ > 0) return;
    std::vector<GameObject*> built;
    built.swap(buildList_);
    std::vector<Ref<GameObject>> refs(built.begin(), built.end());
    // Cleared for the whole build before the first Awake, so that an Awake which enables or
    // activates a later object has an immediate effect on it.
    for (GameObject* go : built) go->inBuild_ = false;
    for (auto& r : refs) {
        GameObject* go = r.get();
        if (!go || go->destroyPending_ || !go->activeInHierarchy_) continue;
        WakeSubtree(go);
    }
}

void World::WakeSubtree(GameObject* go) {
    // Wakes only this object's components: the build list visits every object of the build.
    std::vector<Component*> comps;
    for (auto& c : go->components_) comps.push_back(c.get());
    for (Component* c : comps) {
        Ref<Component> rc(c);
        if (!rc || c->destroyPending_) continue;
        if (!c->awake_) {
            c->awake_ = true;
            c->Awake();
        }
        if (rc && c->enabled_ && go->activeInHierarchy_ && !c->destroyPending_) DeliverEnable(c);
    }
}

void World::Destroy(Object* target, float delaySeconds) {
    if (!target || !target->IsAlive()) return;
    if (delaySeconds > 0.0f) {
        // Due in game time: a delay of 2 at time 10 falls due at 12, and takes longer in real time
        // while the time scale is below 1.
        timedDestroys_.push_back({Ref<Object>(target), time_ + double(delaySeconds)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->destroyPending_) return;
        // Flags only the object, and a second call is ignored. Its components are flagged in
        // DestroyObjectNow, so they keep receiving callbacks until the queue is processed.
        go->destroyPending_ = true;
        destroyQueue_.emplace_back(go);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::Log("Destroy: a transform cannot be removed from its object");
            return;
        }
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
        destroyQueue_.emplace_back(c);
    }
}

void World::DestroyImmediate(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) return;
        DestroyComponentNow(c);
    }
    CompactBehaviours();
}

void World::ProcessDestroyQueue() {
    if (!timedDestroys_.empty()) {
        std::vector<TimedDestroy> keep;
        std::vector<Object*> due;
        for (auto& td : timedDestroys_) {
            Object* o = td.target.get();
            if (!o) continue;
            if (time_ + 1e-7 >= td.due) due.push_back(o);
            else keep.push_back(td);
        }
        timedDestroys_.swap(keep);
        // Due targets join the ordinary queue, which is drained just below, so they go in the same
        // call.
        for (Object* o : due) Destroy(o, 0.0f);
    }
    // OnDisable and OnDestroy may queue more targets; the loop repeats until none are left.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch) {
            Object* o = r.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyObjectNow(go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
        }
    }
}

static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

// Works in passes over the tree: flag, disable, OnDestroy, unregister, retire, free. Callbacks can
// still reach the tree's other objects because this call frees nothing until the end. The early
// flags stop OnEnabledChanged and RefreshActivity from delivering more callbacks to them.
void World::DestroyObjectNow(GameObject* root) {
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    for (GameObject* go : tree) {
        go->destroyPending_ = true;
        for (auto& c : go->components_) c->destroyPending_ = true;
    }
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    // OnDisable, then OnDestroy, object by object from the root down.
    for (auto& r : refs) {
        GameObject* go = r.get();
        if (!go || go->inBuild_ || !go->activeInHierarchy_) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) DeliverDisable(go->components_[i].get());
    }
    for (auto& r : refs) {
        GameObject* go = r.get();
        if (!go) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awake_ && !dynamic_cast<Transform*>(c)) {
                c->awake_ = false;
                c->OnDestroy();
            }
        }
    }
    for (auto& r : refs) {
        GameObject* go = r.get();
        if (!go) continue;
        for (auto& c : go->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                coroutines_.StopAll(b);
                if (b->worldIndex_ < behaviours_.size() && behaviours_[b->worldIndex_] == b) {
                    // A hole keeps the other behaviours' worldIndex_ values valid until
                    // CompactBehaviours renumbers them.
                    behaviours_[b->worldIndex_] = nullptr;
                    behavioursHaveHoles_ = true;
                }
            }
            ForEachSystem([&](EngineSystem* s) { s->OnComponentDestroyed(c.get()); });
        }
    }
    // Only the root can have a parent that survives; links inside the tree are cleared in the loop
    // below.
    if (root->IsAlive()) root->transform_->DetachFromParent();
    std::vector<GameObject*> gone;
    gone.reserve(refs.size());
    for (auto& r : refs) {
        GameObject* go = r.get();
        if (!go) continue;
        for (auto& c : go->components_) c->Retire();
        go->transform_->children_.clear();
        go->transform_->parent_ = nullptr;
        // Made and destroyed inside one build (a check of a level while a scene is placed):
        // the build's end must not wake what is gone.
        if (go->inBuild_) buildList_.erase(std::remove(buildList_.begin(), buildList_.end(), go), buildList_.end());
        go->Retire();
        gone.push_back(go);
    }
    // One pass over the list for the whole tree: a scene's teardown of tens of thousands of
    // objects must not move the rest of the list once per object. Only the objects retired just
    // above are in the list and not alive.
    if (gone.size() == 1) {
        auto it = std::find(objectList_.begin(), objectList_.end(), gone[0]);
        if (it != objectList_.end()) objectList_.erase(it);
    } else if (!gone.empty()) {
        objectList_.erase(std::remove_if(objectList_.begin(), objectList_.end(), [](const GameObject* go) { return !go->IsAlive(); }),
                          objectList_.end());
    }
    // Freed last, because the list pass above still calls IsAlive on these objects.
    for (GameObject* go : gone) ReleaseObject(go);
}

void World::ReleaseObject(GameObject* go) {
    size_t slot = go->worldSlot_;
    if (slot < owned_.size() && owned_[slot].get() == go) {
        // Moves the last entry into the freed slot instead of shifting the rest: releasing slot 1
        // of 4 puts entry 3 there and updates its worldSlot_. owned_ is therefore not in creation
        // order.
        if (slot != owned_.size() - 1) {
            std::swap(owned_[slot], owned_.back());
            owned_[slot]->worldSlot_ = slot;
        }
        owned_.pop_back();  // frees the object and its components
    }
}

// The same sequence for one component. The Ref is checked after each callback, since OnDisable or
// OnDestroy may already have destroyed it through DestroyImmediate.
void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    c->destroyPending_ = true;
    Ref<Component> keep(c);
    DeliverDisable(c);
    if (keep && c->awake_) {
        c->awake_ = false;
        c->OnDestroy();
    }
    if (!keep) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        coroutines_.StopAll(b);
        if (b->worldIndex_ < behaviours_.size() && behaviours_[b->worldIndex_] == b) {
            behaviours_[b->worldIndex_] = nullptr;
            behavioursHaveHoles_ = true;
        }
    }
    ForEachSystem([&](EngineSystem* s) { s->OnComponentDestroyed(c); });
    c->Retire();
    auto& comps = go->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == c) {
            comps.erase(it);
            break;
        }
    }
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* root = obj->transform()->root()->gameObject();
    // Marks only the root, which is enough because PerformSceneLoad picks roots and destroys their
    // subtrees. Objects created before any scene is loaded also carry -1, the initial
    // activeScene_, and survive loads in the same way.
    root->sceneIndex_ = -1;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    for (auto& s : scenes_) {
        if (s.index == buildIndex) {
            s.name = std::move(name);
            s.builder = std::move(builder);
            return;
        }
    }
    scenes_.push_back({buildIndex, std::move(name), std::move(builder)});
}

bool World::HasScene(int buildIndex) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.index == buildIndex; });
}

std::string World::activeSceneName() const {
    for (auto& s : scenes_) {
        if (s.index == activeScene_) return s.name;
    }
    return {};
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex = buildIndex;
    if (!HasScene(buildIndex)) {
        Debug::Log("LoadSceneAsync: scene " + std::to_string(buildIndex) + " is not in the build");
        return op;
    }
    // A later request replaces this index, so only the last scene asked for is loaded.
    pendingScene_ = buildIndex;
    pendingSceneFrame_ = frameCount_;
    op->progress = 0.9f;
    pendingOps_.push_back(op);
    return op;
}

void World::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Debug::Log("LoadScene: scene " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    PerformSceneLoad(buildIndex);
}

void World::PerformSceneLoad(int index) {
    std::vector<GameObject*> roots;
    for (GameObject* go : objectList_) {
        if (!go->transform()->parent() && go->sceneIndex_ != -1) roots.push_back(go);
    }
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    unloading_ = true;
    for (auto& r : refs) {
        if (GameObject* go = r.get()) DestroyObjectNow(go);
    }
    ProcessDestroyQueue();
    unloading_ = false;
    CompactBehaviours();
    // Delayed destructions of the old scene died with it; drop their entries.
    timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                        [](const TimedDestroy& t) { return !t.target; }),
                         timedDestroys_.end());

    // Set after the unload and before the build, because CreateObject copies it into each new
    // object.
    activeScene_ = index;
    // Copied out of the entry, since a builder that calls RegisterScene could reallocate scenes_
    // while it runs.
    SceneBuilder builder;
    for (auto& s : scenes_) {
        if (s.index == index) builder = s.builder;
    }
    BeginBuild();
    if (builder) builder();
    EndBuild();
    // Awake and OnEnable have run by now, but the new behaviours get Start only at the next
    // RunStarts.
    ForEachSystem([index](EngineSystem* s) { s->OnSceneLoaded(index); });
}

}  // namespace engine
