// Driver scripts: any text is parsed as a script; one that parses is run against a game that
// only counts (no frames are played), so every command's handling of its numbers runs too.
#include "app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {
engine::World* world = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetEcho(false);
    world = new engine::World();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const app::ScriptParse p = app::ParseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!p.error.empty()) {
        if (!p.commands.empty() || p.error.rfind("script:", 0) != 0) __builtin_trap();
        return 0;
    }
    long frames = 0;
    app::DriverHooks hooks;
    hooks.advanceFrames = [&](int n) {
        if (n < 0) __builtin_trap();
        frames += n;
    };
    hooks.advanceSeconds = [](double s) {
        if (!(s >= 0.0 && s <= 3600.0)) __builtin_trap();
    };
    hooks.autoplay = [](double s) {
        if (!(s > 0.0 && s <= 3600.0)) __builtin_trap();
        return std::string();
    };
    std::ostringstream out, err;
    (void)app::RunScript(p.commands, hooks, out, err);
    engine::Input::Reset();  // taps queue events that no frame consumes here
    return 0;
}
