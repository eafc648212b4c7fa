// level_checker [DIR | FILE]: reports every problem of every level file in DIR (default: the
// game's levels folder), or of the one FILE, one "file:line:column: message" per line, and
// exits 1 when there is any.
// level_checker --schema: prints every component type's fields (name, type, default, range,
// help) as a Markdown table; --schema --json prints them as JSON (the level generator's field
// list); --schema --markdown FILE prints FILE (FORMAT.md) with its field tables made current.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "game/content/Content.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/FormatTables.h"
#include "game/levels/LevelChecker.h"
#include "game/levels/LevelFolderCheck.h"
#include "game/levels/LevelLibrary.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

int PrintSchema(int argc, char** argv) {
    const std::string how = argc > 2 ? argv[2] : "";
    if (argc == 2) {
        std::cout << game::content::ComponentSchemaTable();
        return 0;
    }
    if (argc == 3 && how == "--json") {
        std::cout << game::content::ComponentSchemaJson();
        return 0;
    }
    if (argc == 4 && how == "--markdown") {
        std::ifstream in(argv[3]);
        if (!in) {
            std::cerr << "level_checker: cannot read " << argv[3] << "; give the path of FORMAT.md\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        const game::content::FormatTables doc = game::content::WithCurrentFieldTables(text.str());
        if (!doc.problem.empty()) {
            std::cerr << "level_checker: " << argv[3] << ": " << doc.problem << "\n";
            return 1;
        }
        std::cout << doc.text;
        return 0;
    }
    std::cerr << "level_checker: --schema takes --json or --markdown FILE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool schema = argc >= 2 && std::string(argv[1]) == "--schema";
    if ((argc > 2 && !schema) || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::cerr << "usage: level_checker [DIR | FILE]\n"
                     "       level_checker --schema [--json | --markdown FORMAT.md]\n"
                     "Checks every level file (low_NN.json, medium_NN.json) in DIR, or in the game's levels folder,\n"
                     "or the one level FILE (any name); --schema prints the fields of every component type (a\n"
                     "Markdown table, JSON, or FORMAT.md with its field tables made current).\n";
        return 2;
    }
    engine::Debug::SetEcho(false);
    // A level tool has no saved game: anything a level's behaviours ask of one is answered in
    // memory, and the player's own is never opened.
    engine::Prefs::OpenUnsaved();
    engine::World world;
    game::content::RegisterGameContent();
    if (schema) return PrintSchema(argc, argv);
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
