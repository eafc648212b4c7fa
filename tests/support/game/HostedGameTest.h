// A test that runs the whole game in a scratch data folder: `host` is made by the test (with
// the options it needs) and closed, with the saved values, after each test. `Base` is
// ::testing::Test or a ::testing::TestWithParam<T>.
#pragma once

#include "app/GameHost.h"
#include "engine/storage/Prefs.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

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
};

}  // namespace testsupport
