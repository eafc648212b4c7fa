// brimvale: the game, its headless runs and its scripted driver.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/core/StartupTrace.h"

#include <iostream>

int main(int argc, char** argv) {
    engine::StartupTrace::Mark("main");
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "brimvale: " << parsed.error << "\n\n" << app::Usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::Usage();
        return 0;
    }
    app::GameHost host(parsed.options);
    engine::StartupTrace::Mark("engine systems made");
    // Start fails only on what it was asked to do (a level that cannot be edited): exit 2.
    if (!host.Start()) return 2;
    engine::StartupTrace::Mark("started: saves open, scene asked for");
    return host.Run();
}
