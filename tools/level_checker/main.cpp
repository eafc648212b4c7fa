// level_checker [DIR | FILE]: reports every problem of every level file in DIR (default: the
// game's levels folder), or of the one FILE, one "file:line:column: message" per line, and
// exits 1 when there is any.
// level_checker --schema: prints every component type's fields (name, type, default) as the
// Markdown table FORMAT.md carries.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/content/Content.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/LevelChecker.h"
#include "game/levels/LevelLibrary.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::cerr << "usage: level_checker [DIR | FILE]\n"
                     "       level_checker --schema\n"
                     "Checks every level file (low_NN.json, medium_NN.json) in DIR, or in the game's levels folder,\n"
                     "or the one level FILE (any name); --schema prints the fields of every component type\n"
                     "(FORMAT.md's generated table).\n";
        return 2;
    }
    engine::Debug::SetEcho(false);
    engine::World world;
    game::content::RegisterGameContent();
    if (argc == 2 && std::string(argv[1]) == "--schema") {
        std::cout << game::content::ComponentSchemaTable();
        return 0;
    }
    const std::string target = argc == 2 ? argv[1] : game::content::LevelsFolder();

    std::error_code ec;
    const bool folder = argc < 2 || std::filesystem::is_directory(target, ec);
    const game::content::LevelCheckReport report =
        folder ? game::content::CheckLevelFolder(target) : game::content::CheckLevelFile(target);
    for (const game::content::LevelProblem& p : report.problems) std::cout << p.ToString() << "\n";
    std::cout << "level_checker: " << target << ": " << report.files << " level file" << (report.files == 1 ? "" : "s")
              << ", " << report.loaded << " loaded, " << report.problems.size() << " problem"
              << (report.problems.size() == 1 ? "" : "s") << "\n";
    return report.problems.empty() ? 0 : 1;
}
