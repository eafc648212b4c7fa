/*
 * Runs one behaviour through creation, updates, a timed sequence and destruction, as a quick check
 * that the core parts work together.
 */
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Counter : Behaviour {
    int updates = 0;
    int seqSteps = 0;
    void Start() override { StartCoroutine(Seq()); }
    void Update() override { ++updates; }
    Coroutine Seq() {
        ++seqSteps;
        co_await WaitForSeconds(0.5f);
        ++seqSteps;
    }
};
}  // namespace

TEST(CoreSmoke, ObjectUpdatesAndSequenceWaits) {
    World world;
    auto* go = GameObject::Create("a");
    auto* c = go->AddComponent<Counter>();
    world.Advance(1);
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(c->seqSteps, 1);
    world.AdvanceSeconds(0.6);
    EXPECT_EQ(c->seqSteps, 2);
    Ref<GameObject> ref(go);
    Destroy(go);
    // Destroy only queues the object, so the handle holds until the next frame has ended.
    EXPECT_TRUE(ref);
    world.Advance(1);
    EXPECT_FALSE(ref);
}
