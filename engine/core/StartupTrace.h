// Start-up's milestones for the start-up measure (scripts/startup_time.sh --phases): with
// BRIMVALE_STARTUP_TRACE set, each Mark prints "startup-trace <monotonic ms> <what>" to stderr,
// and the script turns the clock into milliseconds since its launch of the game. Without it a
// Mark costs a test of a flag.
#pragma once

namespace engine::StartupTrace {

void Mark(const char* what);

}  // namespace engine::StartupTrace
