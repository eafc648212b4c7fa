// brimvale: the game, its headless runs and its scripted driver.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/SessionRecorder.h"
#include "engine/core/StartupTrace.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelNumbering.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    engine::StartupTrace::Mark("main");
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "brimvale: " << parsed.error << "\n\n" << app::Usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::Usage() << "\n" << game::content::DescribeNumbering(game::content::Levels());
        return 0;
    }
    // A recording that could not be kept is found out now, not after the whole session.
    if (!parsed.options.record.empty()) {
        if (std::string e = app::SessionRecorder::CheckTarget(parsed.options.record); !e.empty()) {
            std::cerr << "brimvale: --record: " << e << "\n";
            return 2;
        }
    }
    // The level files are listed on a worker while the saved game opens and the start-up scene
    // loads; the gameplay scene takes the listing when it is built. The listing is kept beside
    // the kept navigation bakes, for the next launch.
    const std::string bakes = engine::NavMeshBakeCache::DefaultFolder();
    game::content::ListLevelsInBackground(bakes.empty() ? "" : (std::filesystem::path(bakes).parent_path() / "levels").string());
    app::GameHost host(parsed.options);
    engine::StartupTrace::Mark("engine systems made");
    // Start fails only on what it was asked to do (a level that cannot be edited): exit 2.
    if (!host.Start()) return 2;
    engine::StartupTrace::Mark("started: saves open, scene asked for");
    return host.Run();
}
