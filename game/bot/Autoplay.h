// Autoplay: the bot plays whole attempts, runs of levels, and the headless demo. Everything
// here drives the game the way a person does (taps on the ground and on the buttons) and
// advances time only through the callback it is given, so the same code serves the window,
// the headless app, the scripted driver's `autoplay` command and the tests.
#pragma once

#include "game/bot/PlayerModel.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace game::bot {

using AdvanceFrames = std::function<void(int frames)>;
// Writes a picture of the next frame to `path`; "" on success, else what went wrong.
using Screenshot = std::function<std::string(const std::string& path)>;

struct AttemptResult {
    int level = 0;
    std::string outcome;  // "completed", "failed" or "timeout"
    int coins = 0;        // the attempt's coins as the result screen counts them
    int items = 0;        // the items counted as coins (collectedItemAsCoin)
    double seconds = 0.0;
    int taps = 0;
    int deaths = 0;       // failed attempts at this level so far, this one included
    std::string cause;    // what ended a failed attempt ("guards", "boss", ...; see FatherLife.h)
};

// How long one attempt may take before the bot gives up on it (the sensible and naive
// players walk slower and give up sooner).
inline constexpr double kAttemptSeconds = 240.0;
inline constexpr double kModelAttemptSeconds = 180.0;

// "level 3: completed, 41 coins, 150 items, 23.5 s, 1 death"
std::string FormatAttempt(const AttemptResult& r);

// Plays the current attempt: presses Play if the main menu is up, then plays until the
// result screen shows or `maxSeconds` of game time pass. Leaves the result screen up.
// Returns "" (whatever the outcome), or why no attempt could be played.
std::string RunAttempt(AdvanceFrames advanceFrames, double maxSeconds, AttemptResult& out);

// Plays levels fromLevel..toLevel in order: one line per attempt, Next after a completed
// level, Replay after a failure (up to two retries a level), then a summary line that names
// the level with the most deaths. Starts by
// moving to fromLevel when another level is loaded. Returns 0 when every level was completed,
// 1 when one was not (the run stops there), 2 when the run could not start.
// `player` plays (the expert by default); `seed` varies the sensible and naive players' timing.
int RunAutoplay(int fromLevel, int toLevel, AdvanceFrames advanceFrames, std::ostream& out,
                PlayerModel player = PlayerModel::Expert, unsigned seed = 1);

// Moves the game to `level` (a fresh attempt, nothing banked). "" on success.
std::string GoToLevel(int level, const AdvanceFrames& advanceFrames);

// Up to three attempts at the current level by `player` (Replay after a failure); one entry
// per attempt, the last one the win if any. Leaves the last result screen up. Empty with
// `error` set when no attempt could be played.
std::vector<AttemptResult> PlayLevel(const AdvanceFrames& advanceFrames, PlayerModel player, unsigned seed,
                                     std::string& error, int attempts = 3);

// The headless demo: plays levels 1 to 3 and writes screenshots into `dir` (created when
// missing): the main menu, the play, the finish dance and the result screen of each level.
// Prints what it played and wrote. Returns "" on success, else what went wrong.
std::string RunDemo(const std::string& dir, AdvanceFrames advanceFrames, Screenshot screenshot, std::ostream& out);

}  // namespace game::bot
