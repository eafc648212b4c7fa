/*
 * Checks that PlatformSystem, once added to a World, polls InternetProbe at the start of a frame,
 * before behaviours update. An overridden probe supplies the answer, so no network or worker
 * timing is involved.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/platform/InternetProbe.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Records what the probe said as seen from a behaviour's Update.
struct Watcher : Behaviour {
    std::vector<Connectivity> seen;
    void Update() override { seen.push_back(InternetProbe::State()); }
};

TEST(PlatformSystem, DeliversTheProbeAnswerAtFrameStart) {
    InternetProbe::Reset();
    PlatformSystem platform;
    World world;
    world.AddSystem(&platform);
    auto* w = GameObject::Create("watcher")->AddComponent<Watcher>();

    InternetProbe::SetOverride(false);
    // Stays 0 until the callback runs, which then records the frame it ran in.
    uint64_t callbackFrame = 0;
    InternetProbe::Request([&](bool) { callbackFrame = world.frameCount(); });
    EXPECT_EQ(callbackFrame, 0u);
    world.Advance(1);
    EXPECT_EQ(callbackFrame, world.frameCount()) << "answered in the frame's start, before Update";
    EXPECT_FALSE(InternetProbe::IsProbing());
    ASSERT_EQ(w->seen.size(), 1u);
    // Update already sees the new state in the very frame that delivered it.
    EXPECT_EQ(w->seen[0], Connectivity::Offline);
    // Taken out while both objects still exist, so the world keeps no pointer to the local system.
    world.RemoveSystem(&platform);
    InternetProbe::Reset();
}

}  // namespace
