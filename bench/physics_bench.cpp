// The cost of our physics layer against Bullet used directly, on the same scene in the same
// run: 200 dynamic boxes dropped on a floor among 50 static triggers.
//
//   BM_*Step/active   one fixed step while the boxes fall and land (the scene is put back
//                     every 60 steps, outside the timing)
//   BM_*Step/asleep   one fixed step once everything has come to rest
//   BM_*Raycast1000   1000 downward ray casts over the field
//   BM_*Overlap100    100 overlap spheres of radius 1.5
//
// The raw baseline does what the game needs from a step and no more: it steps the world and
// reads the trigger overlaps from the dispatcher's manifolds. Ours also syncs transforms,
// writes poses back, diffs the pairs and calls a behaviour on every trigger contact.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <vector>

using namespace engine;

namespace {

// Builds one scene twice, once from bare Bullet objects and once from engine game objects, and
// times the same work on both. Both scenes read their geometry from Layout() and offer Step() and
// an overlaps counter, so the step templates can run on either. The step benchmarks report
// overlaps per step, which shows whether the two sides see comparable contacts. The query
// benchmarks first let the scene settle outside the timed loop, then fire queries from points
// drawn with a fixed seed.
constexpr int kBoxes = 200;
constexpr int kTriggers = 50;
constexpr float kStep = 0.02f;
// 60 steps of 0.02 s are 1.2 s. The highest boxes drop 2.4 units to the floor in about 0.7 s, so a
// cycle holds both the fall and the landing.
constexpr int kCycle = 60;
// 600 steps are 12 s of simulated time, well past Bullet's default two seconds of stillness before
// a body may sleep.
constexpr int kSettleSteps = 600;

struct Placement {
    Vec3 pos;
    // Full edge lengths. Bullet's box shape wants half extents, so RawScene halves them.
    Vec3 size;
};

// The scene both sides build: a floor, a grid of boxes at three heights, triggers among them.
struct SceneLayout {
    // The centre is half a thickness below zero, which puts the top face at y = 0.
    Placement floor{{0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}};
    std::vector<Placement> boxes, triggers;
    SceneLayout() {
        for (int i = 0; i < kBoxes; ++i) {
            // Ten boxes to a row, twenty rows. Box 37 is column 7, row 3: x = 3.5, z = -9.5, and
            // its height is 1.9. The 1.5 spacing leaves 0.7 between the 0.8 cubes, so they start
            // clear of each other.
            float x = float(i % 10) * 1.5f - 7.0f, z = float(i / 10) * 1.5f - 14.0f;
            boxes.push_back({{x, 1.0f + float(i % 3) * 0.9f, z}, Vec3(0.8f)});
        }
        for (int i = 0; i < kTriggers; ++i) {
            // Each trigger is centred between four boxes: the first, at (-6.25, -13.25), lies
            // between x = -7 and -5.5 and z = -14 and -12.5. It overlaps a corner of each by 0.25,
            // so boxes that land straight give 50 x 4 = 200 overlapping pairs.
            float x = float(i % 5) * 3.0f - 6.25f, z = float(i / 5) * 3.0f - 13.25f;
            triggers.push_back({{x, 0.3f, z}, Vec3(1.2f)});
        }
    }
};

const SceneLayout& Layout() {
    static SceneLayout layout;
    return layout;
}

// The generator is reseeded on each call, so both sides query identical points. The range reaches
// slightly past the box grid but stays well inside the floor.
std::vector<Vec3> RandomPoints(int n, float height) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-8.0f, 8.0f), z(-15.0f, 15.0f);
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) out.push_back({x(rng), height, z(rng)});
    return out;
}

// ---------------------------------------------------------------- raw Bullet

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Keeps pointers to the four members above, so it must be declared after them and destroyed
    // before them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Declared before the bodies and triggers that point at the shapes, so the shapes are freed
    // last.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    long overlaps = 0;

    static btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        const SceneLayout& L = Layout();
        // The floor must go in first: Reset() counts on it being bodies[0].
        AddBody(L.floor, 0.0f);
        for (const Placement& p : L.boxes) AddBody(p, 1.0f);
        for (const Placement& p : L.triggers) {
            shapes.push_back(std::make_unique<btBoxShape>(Bt(p.size * 0.5f)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(p.pos)));
            // No contact response means Bullet still finds the contacts but the solver doesn't
            // push on them. Step() recognises triggers by this flag.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // A plain collision object starts out active, and one active side is enough to keep a
            // pair in the narrow phase. Without this, sleeping boxes would be tested against their
            // triggers on every step.
            o->forceActivationState(ISLAND_SLEEPING);
            // The mask leaves out static objects, so triggers don't pair with the floor, although
            // they reach 0.3 below its surface.
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            triggers.push_back(std::move(o));
        }
    }
    // The bodies and triggers are destroyed before the world, being declared after it, so they
    // have to leave it here while they are still alive.
    ~RawScene() {
        for (auto& t : triggers) world.removeCollisionObject(t.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    // A mass of zero makes the body static, and its inertia then stays zero.
    void AddBody(const Placement& p, float mass) {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(p.size * 0.5f)));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(p.pos));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }

    void Reset() {
        const SceneLayout& L = Layout();
        for (int i = 0; i < kBoxes; ++i) {
            // Skips the floor at index 0: box i is body i + 1.
            btRigidBody* b = bodies[size_t(i) + 1].get();
            btTransform t(btQuaternion::getIdentity(), Bt(L.boxes[size_t(i)].pos));
            b->setWorldTransform(t);
            // Bullet holds this pose separately, and setWorldTransform doesn't touch it.
            b->setInterpolationWorldTransform(t);
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
            // Wakes the box and clears its sleep timer; a sleeping box would hang at its start
            // height.
            b->activate(true);
        }
    }

    void Step() {
        // With zero substeps Bullet advances by exactly the time given, in one step, instead of
        // accumulating it into its own fixed ticks.
        world.stepSimulation(kStep, 0);
        // The trigger overlaps, as a game needs them.
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // Two solid bodies, such as a box on the floor, are not a trigger overlap.
            if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                // A manifold can hold points that are close but not yet touching, at a positive
                // distance. One touching point is enough, so a pair counts once however many
                // points it has.
                if (m->getContactPoint(k).getDistance() <= 0.0f) {
                    ++overlaps;
                    break;
                }
            }
        }
    }
};

// ---------------------------------------------------------------- through our layer

struct TriggerCounter : Behaviour {
    // Points at the scene's overlaps and must be set before the first contact arrives.
    long* count = nullptr;
    // Enter and stay feed the same counter, since the raw side also recounts lasting overlaps on
    // every step.
    void OnTriggerEnter(Collider*) override { ++*count; }
    void OnTriggerStay(Collider*) override { ++*count; }
};

struct OurScene {
    World world;
    PhysicsSystem physics;
    // Same order as the layout's boxes, without the floor, so Reset() needs no index offset here.
    std::vector<Rigidbody*> boxes;
    long overlaps = 0;

    OurScene() {
        Debug::SetEcho(false);
        world.AddSystem(&physics);
        const SceneLayout& L = Layout();
        Make("floor", L.floor, false);
        for (const Placement& p : L.boxes) boxes.push_back(Make("box", p, false)->AddComponent<Rigidbody>());
        for (const Placement& p : L.triggers) Make("trigger", p, true)->AddComponent<TriggerCounter>()->count = &overlaps;
        physics.SyncTransforms();
    }

    GameObject* Make(const char* name, const Placement& p, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(p.pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(p.size);
        c->SetIsTrigger(trigger);
        return go;
    }

    void Reset() {
        const SceneLayout& L = Layout();
        for (int i = 0; i < kBoxes; ++i) {
            boxes[size_t(i)]->transform()->SetPositionAndRotation(L.boxes[size_t(i)].pos, QuatIdentity());
            // Otherwise a box would begin the next fall with the speed left from the last one.
            boxes[size_t(i)]->SetVelocity(Vec3(0.0f));
            boxes[size_t(i)]->SetAngularVelocity(Vec3(0.0f));
        }
    }

    // Calls the physics system directly, so the rest of a world update is not timed.
    void Step() { physics.OnFixedStep(kStep); }
};

template <class Scene>
void StepActive(benchmark::State& state) {
    Scene scene;
    int n = 0;
    for (auto _ : state) {
        // True on steps 0, 60, 120 and so on, so the first timed step also starts from a reset. n
        // doubles as the step count for the average below.
        if (n++ % kCycle == 0) {
            state.PauseTiming();
            scene.Reset();
            state.ResumeTiming();
        }
        scene.Step();
    }
    benchmark::DoNotOptimize(scene.overlaps);
    state.counters["overlapsPerStep"] = double(scene.overlaps) / double(n);
}

template <class Scene>
void StepAsleep(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < kSettleSteps; ++i) scene.Step();
    // Overlaps from the settling steps are subtracted, so the average covers only the timed ones.
    long before = scene.overlaps;
    long n = 0;
    for (auto _ : state) {
        scene.Step();
        ++n;
    }
    state.counters["overlapsPerStep"] = double(scene.overlaps - before) / double(n);
}

void BM_RawStepActive(benchmark::State& s) { StepActive<RawScene>(s); }
void BM_OursStepActive(benchmark::State& s) { StepActive<OurScene>(s); }
void BM_RawStepAsleep(benchmark::State& s) { StepAsleep<RawScene>(s); }
void BM_OursStepAsleep(benchmark::State& s) { StepAsleep<OurScene>(s); }

void BM_RawRaycast1000(benchmark::State& state) {
    RawScene scene;
    for (int i = 0; i < kSettleSteps; ++i) scene.Step();
    // Rays start at y = 20, above the boxes, and end at y = -80, so each one crosses the floor.
    auto points = RandomPoints(1000, 20.0f);
    for (auto _ : state) {
        int hits = 0;
        for (const Vec3& p : points) {
            btVector3 from = RawScene::Bt(p), to = RawScene::Bt(p - Vec3(0.0f, 100.0f, 0.0f));
            // A new callback for each ray, because it remembers the closest hit so far and would
            // cut the next ray short.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            scene.world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
}

void BM_OursRaycast1000(benchmark::State& state) {
    OurScene scene;
    for (int i = 0; i < kSettleSteps; ++i) scene.Step();
    auto points = RandomPoints(1000, 20.0f);
    for (auto _ : state) {
        int hits = 0;
        RaycastHit hit;
        for (const Vec3& p : points) hits += Physics::Raycast(Ray{p, Vec3(0.0f, -1.0f, 0.0f)}, 100.0f, Physics::AllLayers, hit);
        benchmark::DoNotOptimize(hits);
    }
}

// Bullet reports contact points, not objects, so one object can arrive several times; found keeps
// each once.
struct RawOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::vector<const btCollisionObject*> found;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        // The probe may be on either side of the contact; the other side is the object found.
        const btCollisionObject* o = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
        return 0;
    }
};

void BM_RawOverlap100(benchmark::State& state) {
    RawScene scene;
    for (int i = 0; i < kSettleSteps; ++i) scene.Step();
    // A sphere of radius 1.5 at this height spans y = -1 to 2, so it reaches the floor as well as
    // resting boxes.
    auto points = RandomPoints(100, 0.5f);
    btSphereShape sphere(1.5f);
    // Never added to the world: contactTest takes it as an argument, so one probe can be moved
    // from point to point.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    for (auto _ : state) {
        size_t total = 0;
        for (const Vec3& p : points) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), RawScene::Bt(p)));
            RawOverlap cb;
            cb.probe = &probe;
            scene.world.contactTest(&probe, cb);
            total += cb.found.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_OursOverlap100(benchmark::State& state) {
    OurScene scene;
    for (int i = 0; i < kSettleSteps; ++i) scene.Step();
    auto points = RandomPoints(100, 0.5f);
    for (auto _ : state) {
        size_t total = 0;
        for (const Vec3& p : points) total += Physics::OverlapSphere(p, 1.5f).size();
        benchmark::DoNotOptimize(total);
    }
}

}  // namespace

BENCHMARK(BM_RawStepActive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursStepActive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawStepAsleep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursStepAsleep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawRaycast1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursRaycast1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawOverlap100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursOverlap100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
