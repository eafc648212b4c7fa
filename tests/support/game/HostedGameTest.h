// A test that runs the whole game in a scratch data folder: `host` is made by the test (with
// the options it needs) and closed, with the saved values, after each test. `Base` is
// ::testing::Test or a ::testing::TestWithParam<T>.
#pragma once

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelLibrary.h"
#include "support/ScratchDir.h"
#include "support/game/GameplayFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace testsupport {

template <class Base = ::testing::Test>
class HostedGameTest : public Base {
protected:
    ScratchDir data;
    std::unique_ptr<app::GameHost> host;

    void TearDown() override {
        host.reset();
        engine::Prefs::Close();
    }

    // A headless launch's options in `data`, the scene's statics reset as a fresh launch has them.
    app::Options Headless(uint64_t seed, double fps = 30.0) {
        testing_support::GameplayFixture::ResetGlobals();
        app::Options o;
        o.headless = true;
        o.dataDir = data.path();
        o.seed = seed;
        o.fps = fps;
        return o;
    }
};

// How many levels the game found (both bands).
inline int ShippedLevelCount() {
    const game::content::LevelLibrary& lib = game::content::Levels();
    return int(lib.low.size() + lib.medium.size());
}

}  // namespace testsupport
