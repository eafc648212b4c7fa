// brimvale: the game, its headless runs and its scripted driver.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/SessionRecorder.h"
#include "engine/core/StartupTrace.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelNumbering.h"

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
    app::GameHost host(parsed.options);
    engine::StartupTrace::Mark("engine systems made");
    // Start fails only on what it was asked to do (a level that cannot be edited): exit 2.
    if (!host.Start()) return 2;
    engine::StartupTrace::Mark("started: saves open, scene asked for");
    return host.Run();
}
