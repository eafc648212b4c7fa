// Test entry point: a quiet log, a fixed seed, and no window or audio device.
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Debug::SetEcho(false);
    engine::Random::InitState(12345);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
