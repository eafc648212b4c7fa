// `--difficulty-report FILE`: every player model plays the levels and the difficulty table is
// printed and written (as JSON, for the level sheet) to FILE.
#pragma once

#include "app/CommandLine.h"
#include "game/bot/Autoplay.h"

#include <iosfwd>

namespace app {

// The process exit code: 0 when the table was written (whether or not the goals are met; the
// table says), 2 when the levels could not be played or the file not written.
int RunDifficultyCommand(const Options& options, const game::bot::AdvanceFrames& advance, std::ostream& out);

}  // namespace app
