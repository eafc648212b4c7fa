#include "game/bot/Autoplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/bot/AutoplayRunner.h"
#include "game/content/Scenes.h"
#include "game/core/StaticChecks.h"
#include "game/core/FatherLife.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace game::bot {

namespace {

bool Shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->activeInHierarchy(); }

// Unscaled time goes on while the game slows or pauses its own clock, so deadlines still arrive.
double Now() { return engine::World::Current().unscaledTime(); }

bool ResultShown(GameplayManager* gm) { return gm && Shown(gm->levelPassFailMenuParent); }

// Runs frames until the gameplay scene's controller is up, or `seconds` pass.
bool WaitForGameplay(const AdvanceFrames& advance, double seconds) {
    const double end = Now() + seconds;
    while (!GameplayManager::_instance()) {
        if (Now() >= end) return false;
        advance(1);
    }
    return true;
}

// Runs frames until the controller `old` has been replaced by a fresh one.
bool WaitForReload(const engine::Ref<GameplayManager>& old, const AdvanceFrames& advance, double seconds) {
    const double end = Now() + seconds;
    // Both halves matter: the old controller must be gone and a new one up, as there can be frames
    // with neither.
    while (old || !GameplayManager::_instance()) {
        if (Now() >= end) return false;
        advance(1);
    }
    return true;
}

// The centre of the active button bound to `handler` (none: false).
bool ButtonCentre(const std::string& handler, engine::Button*& button, engine::Vec2& centre) {
    button = engine::UISystem::FindButton(handler);
    auto* rt = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return false;
    const engine::Rect r = rt->ScreenRect();
    centre = engine::Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    return true;
}

// Clicks the button bound to `handler` the way a finger does; false when none shows. A
// pop-up over it (a skin unlocked by progress, a message) is dealt with first, as a person
// would: its own button is pressed, or it is given time to close by itself.
bool PressButton(const std::string& handler, const AdvanceFrames& advance) {
    const bool trace = std::getenv("BRIMVALE_BOT_TRACE") != nullptr;
    const double end = Now() + 8.0;
    while (Now() < end) {
        // Lay out first, so that the rectangles read below match what is on screen now.
        engine::UISystem::Layout();
        engine::Button* button = nullptr;
        engine::Vec2 centre(0.0f);
        if (!ButtonCentre(handler, button, centre)) return false;
        engine::Button* top = engine::UISystem::ButtonAt(centre);
        if (trace) {
            std::fprintf(stderr, "bot press %s at (%.0f, %.0f): %s\n", handler.c_str(), double(centre.x), double(centre.y),
                         top ? top->handlerName().c_str() : "covered");
        }
        // A tap goes to whatever is uppermost at that point, so it is sent only when that is the
        // wanted button.
        if (top == button) {
            engine::Input::PushTap(centre);
            advance(2);
            return true;
        }
        bool dismissed = false;
        // Only a pop-up button that is itself uncovered is pressed, one per pass; the outer loop
        // then looks at the screen afresh.
        for (const char* popUp : {"SelectAutoUnlockedSkinBtnFunc", "PopUpMsgParentDisableFunc"}) {
            engine::Button* other = nullptr;
            engine::Vec2 at(0.0f);
            if (ButtonCentre(popUp, other, at) && engine::UISystem::ButtonAt(at) == other) {
                engine::Input::PushTap(at);
                advance(2);
                dismissed = true;
                break;
            }
        }
        if (!dismissed) advance(15);
    }
    return false;
}

// Leaves the result screen through `handler` and waits for the next attempt's scene.
std::string LeaveResult(const std::string& handler, const AdvanceFrames& advance) {
    // Held as a Ref, which turns empty when the controller is destroyed; that is the sign that the
    // scene has changed.
    engine::Ref<GameplayManager> old = GameplayManager::_instance();
    // A person reads the result for a moment; the screen's pop-in is over by then.
    advance(30);
    // Up to three presses, each given 5 seconds to bring the new scene, in case a tap has no
    // effect.
    for (int tries = 0; tries < 3 && old; ++tries) {
        if (!PressButton(handler, advance)) return "the result screen shows no button for " + handler;
        if (WaitForReload(old, advance, 5.0)) return "";
    }
    // The old controller being gone is enough here, since PlayAttempt waits for the new one
    // itself.
    return old ? "pressing " + handler + " did not start the next attempt" : "";
}

// Reloads the gameplay scene without banking anything (after a timed-out attempt, or to
// move to another level).
std::string Reload(const AdvanceFrames& advance) {
    engine::Ref<GameplayManager> old = GameplayManager::_instance();
    engine::World::Current().LoadSceneAsync(game::kGameplayScene);
    if (!WaitForReload(old, advance, 10.0)) return "the gameplay scene did not reload";
    return "";
}

// One attempt, with `watch` called before each of the bot's looks (the demo's camera).
std::string PlayAttempt(const AdvanceFrames& advance, double maxSeconds, AttemptResult& out,
                        const std::function<void(AutoplayRunner&)>& watch, BotSettings settings = {}) {
    out = {};
    if (!advance) return "no way to advance the game";
    if (!engine::World::HasCurrent()) return "no game is running";
    if (!WaitForGameplay(advance, 10.0)) return "the gameplay scene is not loaded";
    const double start = Now();
    AutoplayRunner bot(settings);
    out.level = StaticChecks::currentLevel;
    // BRIMVALE_BOT_TRACE=1 prints each new decision of the bot on stderr.
    const bool trace = std::getenv("BRIMVALE_BOT_TRACE") != nullptr;
    std::string traced;
    BotPhase tracedPhase = BotPhase::Result;
    for (;;) {
        GameplayManager* gm = GameplayManager::_instance();
        if (ResultShown(gm)) {
            const bool won = Shown(gm->nextLevelBtn) ||
                             (gm->passOrFailTxt && gm->passOrFailTxt->text.find("COMPLETED") != std::string::npos);
            out.outcome = won ? "completed" : "failed";
            if (!won) out.cause = game::life::lastDeathCause.empty() ? "unknown" : game::life::lastDeathCause;
            out.coins = gm->collectedCoins;
            out.items = gm->collectedItemAsCoin;
            break;
        }
        if (Now() - start >= maxSeconds) {
            out.outcome = "timeout";
            out.coins = gm ? gm->collectedCoins : 0;
            out.items = gm ? gm->collectedItemAsCoin : 0;
            break;
        }
        if (watch) watch(bot);
        bot.Step();
        if (trace && (bot.lastDecision() != traced || bot.phase() != tracedPhase)) {
            traced = bot.lastDecision();
            tracedPhase = bot.phase();
            PlayerController* pc = PlayerController::_instance();
            const engine::Vec3 p = pc ? pc->transform()->position() : engine::Vec3(0.0f);
            std::fprintf(stderr, "bot %7.2f s [%s] at (%.1f, %.1f) balls %d: %s\n", Now() - start, ToString(bot.phase()),
                         double(p.x), double(p.z), StackedBalls(), traced.c_str());
        }
        advance(1);
    }
    bot.ReleaseFire();
    out.seconds = Now() - start;
    out.taps = bot.taps();
    return "";
}

// After a failure a player goes more carefully: wider berths round obstacles, fewer detours
// for coins, more care to keep the stack tall.
BotSettings SettingsForAttempt(int attempt, PlayerModel player = PlayerModel::Expert, unsigned seed = 1) {
    BotSettings s;
    s.player = player;
    s.seed = seed * 7u + unsigned(attempt);
    if (player == PlayerModel::Sensible) {
        // A person looks less often, taps less quickly and walks to what is near his way.
        s.decisionInterval = 0.5f;
        s.tapInterval = 0.5f;
        s.reach = 6.0f;
    }
    if (player != PlayerModel::Expert) return s;  // people do not change how they play
    if (attempt >= 1) {
        s.clearance += 0.3f * float(attempt);
        s.reach -= 2.0f * float(attempt);
        s.lowStack += 3 * attempt;
    }
    return s;
}

}  // namespace

std::string FormatAttempt(const AttemptResult& r) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "level %d: %s, %d coins, %d items, %.1f s, %d %s", r.level, r.outcome.c_str(),
                  r.coins, r.items, r.seconds, r.deaths, r.deaths == 1 ? "death" : "deaths");
    std::string line = buf;
    if (!r.cause.empty()) line += " (" + r.cause + ")";
    return line;
}

// A single attempt with default settings and no watcher. The returned string is empty when the
// attempt was played, even if it failed or timed out; the outcome is in `out`.
std::string RunAttempt(AdvanceFrames advanceFrames, double maxSeconds, AttemptResult& out) {
    return PlayAttempt(advanceFrames, maxSeconds, out, {});
}

std::string GoToLevel(int level, const AdvanceFrames& advance) {
    if (!advance || !engine::World::HasCurrent() || !WaitForGameplay(advance, 10.0)) return "the gameplay scene did not load";
    StaticChecks::currentLevel = level;
    return Reload(advance);
}

std::vector<AttemptResult> PlayLevel(const AdvanceFrames& advance, PlayerModel player, unsigned seed, std::string& error,
                                     int attempts) {
    std::vector<AttemptResult> results;
    const double limit = player == PlayerModel::Expert ? kAttemptSeconds : kModelAttemptSeconds;
    int deaths = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        AttemptResult r;
        if (std::string e = PlayAttempt(advance, limit, r, {}, SettingsForAttempt(attempt, player, seed)); !e.empty()) {
            error = e;
            return {};
        }
        if (r.outcome != "completed") ++deaths;
        if (r.outcome == "timeout") r.cause = "timeout";
        r.deaths = deaths;
        results.push_back(r);
        if (r.outcome == "completed" || attempt + 1 == attempts) break;
        std::string e = r.outcome == "failed" ? LeaveResult("ReplayBtnFunc", advance) : Reload(advance);
        if (!e.empty()) {
            error = e;
            return results;
        }
    }
    return results;
}

int RunAutoplay(int fromLevel, int toLevel, AdvanceFrames advance, std::ostream& out, PlayerModel player,
                unsigned seed) {
    if (fromLevel < 1 || toLevel < fromLevel) {
        out << "autoplay: no levels to play in " << fromLevel << "-" << toLevel
            << " (give --levels A-B with 1 <= A <= B)\n";
        return 2;
    }
    if (!advance || !engine::World::HasCurrent() || !WaitForGameplay(advance, 10.0)) {
        out << "autoplay: the gameplay scene did not load; nothing was played\n";
        return 2;
    }
    if (StaticChecks::currentLevel != fromLevel) {
        StaticChecks::currentLevel = fromLevel;
        if (std::string e = Reload(advance); !e.empty()) {
            out << "autoplay: " << e << "\n";
            return 2;
        }
    }

    constexpr int kAttemptsPerLevel = 3;
    int completed = 0, banked = 0, retries = 0;
    int mostDeaths = 0, mostDeathsLevel = 0;
    double seconds = 0.0;
    bool stopped = false;
    for (int level = fromLevel; level <= toLevel && !stopped; ++level) {
        bool done = false;
        int deaths = 0;
        for (int attempt = 0; attempt < kAttemptsPerLevel && !done; ++attempt) {
            if (attempt > 0) ++retries;
            AttemptResult r;
            const double limit = player == PlayerModel::Expert ? kAttemptSeconds : kModelAttemptSeconds;
            if (std::string e = PlayAttempt(advance, limit, r, {}, SettingsForAttempt(attempt, player, seed)); !e.empty()) {
                out << "autoplay: " << e << "\n";
                return 2;
            }
            if (r.outcome == "failed") ++deaths;
            r.deaths = deaths;
            if (deaths > mostDeaths) {
                mostDeaths = deaths;
                mostDeathsLevel = level;
            }
            out << FormatAttempt(r) << "\n" << std::flush;
            seconds += r.seconds;
            std::string e;
            if (r.outcome == "completed") {
                done = true;
                ++completed;
                banked += r.coins;
                e = LeaveResult("NextLevelBtnFunc", advance);
            } else if (r.outcome == "failed") {
                banked += r.coins;
                e = LeaveResult("ReplayBtnFunc", advance);
            } else {
                e = Reload(advance);
            }
            if (!e.empty()) {
                out << "autoplay: " << e << "\n";
                stopped = true;
                break;
            }
        }
        if (!done && !stopped) {
            if (player == PlayerModel::Expert || level == toLevel) {
                out << "autoplay: level " << level << " was not completed in " << kAttemptsPerLevel
                    << " attempts; stopping\n";
                stopped = true;
            } else if (std::string e = GoToLevel(level + 1, advance); !e.empty()) {
                // A person who cannot finish a level is measured on the rest all the same.
                out << "autoplay: " << e << "\n";
                stopped = true;
            } else {
                out << "autoplay: level " << level << " was not completed in " << kAttemptsPerLevel
                    << " attempts; on to the next\n";
            }
        }
    }
    const int wanted = toLevel - fromLevel + 1;
    char buf[200];
    std::snprintf(buf, sizeof buf, "autoplay: %d of %d levels completed, %d coins banked, %d %s, %.1f s", completed,
                  wanted, banked, retries, retries == 1 ? "retry" : "retries", seconds);
    out << buf;
    if (mostDeathsLevel > 0) {
        out << ", most deaths: level " << mostDeathsLevel << " (" << mostDeaths << ")";
    } else {
        out << ", no deaths";
    }
    out << "\n" << std::flush;
    return completed == wanted ? 0 : 1;
}

// Returns an empty string on success, otherwise the first reason the demo could not go on.
std::string RunDemo(const std::string& dir, AdvanceFrames advance, Screenshot screenshot, std::ostream& out) {
    if (!screenshot) return "no way to take screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot make the folder " + dir + " (" + ec.message() + ")";
    if (!advance || !engine::World::HasCurrent() || !WaitForGameplay(advance, 10.0))
        return "the gameplay scene did not load";
    if (StaticChecks::currentLevel != 1) {
        StaticChecks::currentLevel = 1;
        if (std::string e = Reload(advance); !e.empty()) return e;
    }

    int shot = 0;
    std::string failure;
    // Numbers run on through the whole demo, as in 01_level1_menu.png, so the files sort in the
    // order taken. The first failure is kept instead of returned, because most calls come from
    // inside the watcher; it is checked after the attempt.
    auto take = [&](int level, const char* what) {
        char name[64];
        std::snprintf(name, sizeof name, "%02d_level%d_%s.png", ++shot, level, what);
        const std::string path = (std::filesystem::path(dir) / name).string();
        if (std::string e = screenshot(path); !e.empty()) {
            if (failure.empty()) failure = "screenshot " + path + ": " + e;
            return;
        }
        out << "screenshot: " << path << "\n";
    };

    constexpr int kLevels = 3, kAttemptsPerLevel = 3;
    for (int level = 1; level <= kLevels; ++level) {
        bool completed = false;
        for (int attempt = 0; attempt < kAttemptsPerLevel && !completed; ++attempt) {
            // Fresh for each attempt, so a retry takes its own set of pictures.
            bool menu = false, play = false, dance = false;
            double finishAt = -1.0;
            float startZ = 0.0f;
            bool startKnown = false;
            AttemptResult r;
            const auto watch = [&](AutoplayRunner& bot) {
                GameplayManager* gm = GameplayManager::_instance();
                if (!gm) return;
                if (!menu && Shown(gm->mainMenuParent) && !gm->isLoading && !StaticChecks::canManualControl) {
                    menu = true;
                    take(level, "menu");
                }
                PlayerController* pc = PlayerController::_instance();
                if (pc && StaticChecks::canManualControl) {
                    const float z = pc->transform()->position().z;
                    // The start is where the father stands when control is first seen, not an
                    // assumed zero.
                    if (!startKnown) {
                        startKnown = true;
                        startZ = z;
                    }
                    const float finishZ = bot.survey().finish().z;
                    // The finishZ > startZ test also keeps the division from meeting zero. From 0
                    // to 200 the picture is taken at z = 90 or just past it.
                    if (!play && finishZ > startZ && (z - startZ) / (finishZ - startZ) >= 0.45f) {
                        play = true;
                        take(level, "play");
                    }
                }
                // Set once, on the first look that finds the level finished, so the 2.5 s wait is
                // not pushed back.
                if (StaticChecks::isLevelFinish && finishAt < 0.0) finishAt = Now();
                // By then the orbit camera has swung round and the family is dancing.
                if (!dance && finishAt >= 0.0 && Now() - finishAt >= 2.5) {
                    dance = true;
                    take(level, "dance");
                }
            };
            if (std::string e = PlayAttempt(advance, kAttemptSeconds, r, watch, SettingsForAttempt(attempt)); !e.empty())
                return e;
            out << FormatAttempt(r) << "\n";
            completed = r.outcome == "completed";
            // A timed-out attempt has no result screen to photograph.
            if (r.outcome != "timeout") {
                advance(45);  // the result screen has popped in
                take(level, "result");
            }
            if (!failure.empty()) return failure;
            std::string leave;
            if (r.outcome == "timeout") {
                leave = Reload(advance);
            } else {
                leave = LeaveResult(completed ? "NextLevelBtnFunc" : "ReplayBtnFunc", advance);
            }
            if (!leave.empty()) return leave;
        }
        // Three tries without a win end the demo, as the later levels cannot be reached.
        if (!completed) return "the bot could not complete level " + std::to_string(level);
    }
    // Empty by now: a failed screenshot has already returned at the end of its attempt.
    return failure;
}

}  // namespace game::bot
