// The runtime: every object of the loaded scenes, the clock, the timed sequences, the
// engine systems (physics, rendering, audio, ...) and the frame.
//
// One frame, in this order:
//   0. a scene load requested in an earlier frame is carried out
//   1. systems' OnFrameStart (input is polled)
//   2. zero or more fixed steps of fixedDeltaTime game time each: FixedUpdate, then the
//      systems' OnFixedStep (physics steps, then delivers the contacts gathered in the step)
//   3. Start for behaviours that have not started, then Update
//   4. timed sequences resume
//   5. systems' OnAnimate (animation state machines, tweens)
//   6. LateUpdate
//   7. systems' OnRender (scene, then UI), the OnGUI pass, systems' OnPresent
//   8. deferred destruction (Destroy calls of this frame, and delayed ones now due)
//
// Awake and OnEnable run when an object is created active (or first becomes active). Objects
// made by a template or a scene build wake only when the whole build is done, so every Awake
// of a loaded scene runs before any Start, and a builder can wire fields before Awake runs.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class EngineSystem {
public:
    // A system destroyed before its world leaves that world first.
    virtual ~EngineSystem();
    virtual void OnFrameStart() {}
    virtual void OnFixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void OnAnimate(float deltaTime) { (void)deltaTime; }
    virtual void OnRender() {}
    virtual void OnPresent() {}
    virtual void OnFrameEnd() {}
    // A component is about to be destroyed (after its OnDestroy).
    virtual void OnComponentDestroyed(Component* c) { (void)c; }
    // The scene `index` has just been built and woken.
    virtual void OnSceneLoaded(int index) { (void)index; }

    // Order among systems within a stage; lower runs first.
    int priority = 0;

private:
    friend class World;
    World* attachedWorld_ = nullptr;
};

struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
    int sceneIndex = -1;
};

class World {
public:
    World();   // becomes the current world
    ~World();  // destroys every object (with their OnDisable/OnDestroy)
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // --- the frame ---
    void Frame(double unscaledDeltaSeconds);
    // Runs `frames` frames of 1/fps seconds each (virtual clock).
    void Advance(int frames, double fps = 60.0);
    // Runs frames of 1/fps until at least `seconds` of unscaled time have passed.
    void AdvanceSeconds(double seconds, double fps = 60.0);

    // --- time ---
    double time() const { return time_; }                  // game time at this frame
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // True while a scene load or the world's end tears the old objects down, so systems can
    // hold back callbacks meant for objects that are about to go too.
    bool isUnloading() const { return unloading_; }

    // --- systems ---
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // --- objects ---
    GameObject* CreateObject(std::string name, Transform* parent);
    void Destroy(Object* target, float delaySeconds = 0.0f);
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject* obj);
    // Destroys every object, kept-across-loads ones too, with their OnDisable/OnDestroy. The
    // host calls it before taking its systems down; the destructor does it as well.
    void DestroyAllObjects();
    const std::vector<GameObject*>& objects() const { return objectList_; }
    size_t objectCount() const { return objectList_.size(); }
    // Behaviours added so far to any world: a system that caches who listens compares it.
    static uint64_t behavioursAdded() { return behavioursAdded_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* go : objectList_) {
            if (go->isDestroyPending()) continue;
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* go : objectList_) {
            if (go->isDestroyPending()) continue;
            if (!includeInactive && !go->activeInHierarchy()) continue;
            for (T* t : go->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    // Builds: objects created between Begin and End wake together at End.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // --- scenes ---
    using SceneBuilder = std::function<void()>;
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const;
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    void LoadScene(int buildIndex);  // at once: unload, build, wake
    int activeScene() const { return activeScene_; }
    std::string activeSceneName() const;

    // --- timed sequences ---
    CoroutineScheduler& coroutines() { return coroutines_; }

    // --- internals used by objects, components and systems ---
    void OnComponentAdded(Component* c);
    void OnActiveChanged(GameObject* go);
    void OnParentChanged(GameObject* go);
    void OnEnabledChanged(Component* c);
    void RunOnGUI();
    // Each enabled behaviour of `go`, safe against destruction inside the callback.
    template <class Fn>
    void ForEachBehaviour(GameObject* go, Fn&& fn) {
        Ref<GameObject> keep(go);
        auto list = go->GetComponents<Behaviour>();
        for (Behaviour* b : list) {
            Ref<Behaviour> rb(b);
            if (!rb || !keep || b->isDestroyPending() || !b->enabled()) continue;
            fn(b);
        }
    }

private:
    struct TimedDestroy {
        Ref<Object> target;
        double due;
    };
    struct SceneEntry {
        int index;
        std::string name;
        SceneBuilder builder;
    };

    void WakeSubtree(GameObject* go);
    void RefreshActivity(GameObject* go, bool parentActive);
    void DeliverEnable(Component* c);
    void DeliverDisable(Component* c);
    void RunStarts();
    void ProcessDestroyQueue();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void PerformSceneLoad(int index);
    void ReleaseObject(GameObject* go);  // frees an object already out of the list
    void CompactBehaviours();
    template <class Fn> void ForEachSystem(Fn&& fn);

    double time_ = 0.0, unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f, unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f, timeScale_ = 1.0f, maximumDeltaTime_ = 1.0f / 3.0f;
    double fixedAccumulator_ = 0.0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool unloading_ = false;

    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objectList_;  // creation order, for lookups
    std::vector<Behaviour*> behaviours_;   // nullptr holes compacted at frame end
    static inline uint64_t behavioursAdded_ = 0;
    bool behavioursHaveHoles_ = false;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<GameObject*> buildList_;
    int buildDepth_ = 0;

    std::vector<SceneEntry> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    uint64_t pendingSceneFrame_ = 0;
    std::vector<std::shared_ptr<AsyncOperation>> pendingOps_;

    CoroutineScheduler coroutines_;
    World* previous_ = nullptr;
};

// --- free functions in the style game code expects ---

inline void Destroy(Object* target, float delaySeconds = 0.0f) {
    if (target) World::Current().Destroy(target, delaySeconds);
}
template <class T>
void Destroy(const Ref<T>& target, float delaySeconds = 0.0f) {
    Destroy(static_cast<Object*>(target.get()), delaySeconds);
}
inline void DestroyImmediate(Object* target) {
    if (target) World::Current().DestroyImmediate(target);
}
inline void DontDestroyOnLoad(GameObject* obj) { World::Current().DontDestroyOnLoad(obj); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
