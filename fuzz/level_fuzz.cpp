// Level files: anything at all is read as a level. It must come back as a level or as
// problems, never a crash, a hang or a leak; a level that loads is also checked against the
// game's rules, which builds it once (switched off) and removes it again.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/content/Content.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelRules.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
engine::World* world = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetEcho(false);
    world = new engine::World();  // lives as long as the process, as the game's does
    game::content::RegisterGameContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const game::content::LevelLoadResult r = game::content::LoadLevelText(text, "fuzz.json", "level.fuzz");
    for (const game::content::LevelProblem& p : r.problems) {
        if (p.message.empty()) __builtin_trap();  // every problem says what is wrong
    }
    if (r.ok()) (void)game::content::CheckLevelRules(*r.spec);
    return 0;
}
