/*
 * Runs the bot's difficulty measurement and writes the table through a temporary file. The file is
 * opened once before the play to find a bad path early, then written after it and renamed to its
 * final name, so an earlier table stays in place until the new one is complete.
 */
#include "app/DifficultyCommand.h"

#include "game/bot/DifficultyReport.h"

#include <filesystem>
#include <fstream>
#include <ostream>

namespace app {

int RunDifficultyCommand(const Options& o, const game::bot::AdvanceFrames& advance, std::ostream& out) {
    using game::bot::PlayerModel;
    // Beside the target, so the rename stays within one folder: table.json is first
    // table.json.part.
    const std::string tmp = o.difficultyReport + ".part";
    {
        // Before the long play: a table that cannot be written is said at once.
        std::ofstream probe(tmp, std::ios::trunc);
        if (!probe) {
            out << "difficulty: cannot write " << tmp << ": check the folder exists and is writable\n";
            return 2;
        }
    }
    std::string error;
    const game::bot::DifficultyReport report =
        game::bot::MeasureDifficulty(o.levelsFrom, o.levelsTo, {PlayerModel::Naive, PlayerModel::Sensible, PlayerModel::Expert},
                                     o.seeds, advance, o.verbose ? &out : nullptr, error);
    if (!error.empty()) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        out << "difficulty: " << error << "; nothing was written\n";
        return 2;
    }
    // Printed before the file is written, so the result of a long run is still seen if the writing
    // fails.
    out << game::bot::FormatDifficulty(report);
    {
        std::ofstream f(tmp, std::ios::trunc);
        f << game::bot::DifficultyToJson(report).dump(1) << "\n";
        if (!f.good()) {
            out << "difficulty: cannot write " << tmp << ": check the folder exists and is writable\n";
            return 2;
        }
    }
    // The stream's block has ended by now, so the file is closed before it is renamed.
    std::error_code ec;
    std::filesystem::rename(tmp, o.difficultyReport, ec);
    if (ec) {
        out << "difficulty: cannot write " << o.difficultyReport << " (" << ec.message() << ")\n";
        return 2;
    }
    out << "difficulty: the table is in " << o.difficultyReport << "\n";
    return 0;
}

}  // namespace app
