// The bot's thumb: once per frame it looks at the screen's world (where the father stands,
// what is left to pick up, what is in the way) and, when a person would, taps the ground
// through the real input queue. It never moves the father itself: every step he takes comes
// from a tap that the player controller turns into a destination.
//
// What it does, in the order it cares:
//   - presses Play when the main menu waits for it;
//   - walks to the coins and loose balls within reach ahead (a ball first when the stack is
//     short), never back for what it passed;
//   - otherwise follows the walkable way toward the finish, tapping the next bend of it (or a
//     point some metres ahead on a long straight): what a thumb can see on screen;
//   - keeps clear of the obstacles that knock balls off: it goes round them (through another
//     gap of the same wall if need be), waits in front of a red gate until it opens, and
//     treats a gate that never opens as a wall;
//   - kicks the guards in its way: it taps a guard and lets the father chase him down;
//   - stops in front of a shooter or the boss, lined up with him, and holds the fire control
//     until he falls (the stream of shots also stops what he fires down the same line);
//   - lets a gunman's slow shot still in flight pass before walking on across its line, and
//     steps out of one coming at him;
//   - keeps out of where a sweeping wall sweeps and of a melee enemy's reach: round them when
//     there is room, else it waits for the wall to swing away;
//   - after the reward area's start, heads straight for the finish.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/bot/LevelSurvey.h"
#include "game/bot/PlayerModel.h"

#include <random>
#include <string>
#include <vector>

class GameplayManager;

namespace game::bot {

struct BotSettings {
    float decisionInterval = 0.1f;  // seconds between looks at the scene
    float tapInterval = 0.25f;      // a quick thumb: never two taps closer than this
    float reach = 11.0f;            // metres of path within which a pickup is worth walking to
    float tapAhead = 10.0f;         // how far ahead along a long straight a tap lands
    float lookAhead = 14.0f;        // metres of the way ahead checked for obstacles
    float clearance = 0.8f;         // room kept between the stack and an obstacle
    int lowStack = 3;               // up to this many balls, loose balls come before coins
    float standoff = 1.2f;          // where to wait in front of a closed gate
    PlayerModel player = PlayerModel::Expert;
    unsigned seed = 1;              // the sensible and naive players' own timing varies with it
};

enum class BotPhase {
    Waiting,       // no gameplay scene yet, loading, or the finish sequence is running
    PressingPlay,  // the main menu is up
    Playing,
    Result,        // the result screen shows
};

const char* ToString(BotPhase phase);

class AutoplayRunner {
public:
    AutoplayRunner() = default;
    explicit AutoplayRunner(BotSettings settings) : settings_(settings) {}

    // Looks at the scene and queues at most one tap. Call once between frames.
    void Step();
    // Lets go of the fire control if it holds it (the attempt is over; Step does it too when
    // control ends).
    void ReleaseFire();
    bool holdingFire() const { return holdingFire_; }

    BotPhase phase() const { return phase_; }
    int taps() const { return taps_; }
    // The last decision in words ("coin at (1.5, 22.0)", "wait for the gate at ..."), for logs.
    const std::string& lastDecision() const { return lastDecision_; }
    const LevelSurvey& survey() const { return survey_; }
    const BotSettings& settings() const { return settings_; }

private:
    enum class GoalKind { None, Pickup, Route, Finish, Wait };
    struct Goal {
        GoalKind kind = GoalKind::None;
        engine::Vec3 end{0.0f};  // where the goal is (the pickup, the finish)
        engine::Vec3 tap{0.0f};  // where to tap for it now
        engine::Ref<engine::GameObject> pickup;
        std::vector<engine::Vec3> path;  // the way meant, from the father to `end`
        int hazard = -1;                 // Wait: the gate waited for
        // Crossing a sweeping wall: a tap that lands short of this far along the path would
        // stop him where it sweeps, so none is made (negative: any tap will do).
        float tapBeyond = -1.0f;
        std::string why;
    };
    // A way round an obstacle, kept until the obstacle is behind the father.
    struct Detour {
        bool active = false;
        GoalKind kind = GoalKind::None;
        engine::Ref<engine::GameObject> pickup;
        engine::Vec3 end{0.0f};
        std::vector<engine::Vec3> path;
        float passZ = 0.0f;  // released once the father is beyond this z
        int gate = -1;       // the gate it goes through, if any
        double until = 0.0;
        std::string why;
    };
    // What the bot has seen of each obstacle: gates that move, and gates that never do.
    struct HazardWatch {
        engine::Vec3 lastCenter{0.0f};
        double firstSeen = 0.0;
        double lastMoved = -1e9;
        bool seen = false;
        bool stuck = false;  // waited for and never opened
    };
    // The first obstacle a path brushes (hazard -1: none).
    struct Block {
        int hazard = -1;
        float along = engine::Mathf::Infinity;
        bool cycling = false;
    };

    void PressPlay(double now);

    // The sensible and naive players (AutoplayRunnerModels.cpp): they decide on what they see
    // and act on it a reaction time later.
    void PlayModel(double now);
    void DecideNaive(engine::Vec3 from, double now);
    bool SensibleFoes(engine::Vec3 from, double now);
    bool StepOutOfShot(engine::Vec3 from, engine::Vec3 bossAt, double now);
    // Where the model means to walk on: `ahead` metres down the way to the finish, `lane`
    // metres to the right of it (negative: left).
    engine::Vec3 LanePoint(engine::Vec3 from, float ahead, float lane) const;
    float Reaction();
    enum class ActKind { TapWorld, TapGuard, FireDown, FireUp };
    struct Act {
        double at = 0.0;
        ActKind kind = ActKind::TapWorld;
        engine::Vec3 target{0.0f};
        engine::Ref<engine::GameObject> guard;
    };
    void Queue(ActKind kind, double at, engine::Vec3 target = engine::Vec3(0.0f), engine::GameObject* guard = nullptr);
    void RunDueActs(double now);
    std::vector<Act> acts_;
    std::mt19937 rng_{1u};
    bool rngSeeded_ = false;
    bool fireMeant_ = false;       // the model means to hold FIRE (its thumb may still be on the way)
    double busyUntil_ = 0.0;       // a chase, a dodge: no new plan until then
    // Guards in the way and gunmen ahead; true when this look was spent on them.
    bool HandleFoes(engine::Vec3 from, double now);
    bool FaceGunman(engine::Vec3 from, const Foe& gunman, double now);
    bool KickGuard(engine::Vec3 from, const Foe& guard, double now);
    void HoldFire();
    // The gunmen's slow shots in flight (AutoplayRunnerShots.cpp): where each is and how it
    // moves, flat on the ground.
    struct Shot {
        engine::Vec3 at{0.0f};
        engine::Vec3 velocity{0.0f};
    };
    // The shots near the father that could reach him (not those his held FIRE meets first).
    std::vector<Shot> ShotsInFlight(engine::Vec3 from) const;
    // Does one of `shots` meet him within the next seconds, walking `walk` from now at his
    // pace (standing at `from` when it is empty)? `where` gets where that shot is now.
    bool ShotMeets(const std::vector<Shot>& shots, engine::Vec3 from, const std::vector<engine::Vec3>& walk,
                   engine::Vec3* where) const;
    // The way he is walking now (the path line under his feet); empty when he stands.
    std::vector<engine::Vec3> CurrentWalk(engine::Vec3 from) const;
    // Stops him where he stands (a tap at his feet) if he is walking.
    void HoldStill(engine::Vec3 from, double now);
    // Each look: stops him short of a shot crossing his way, or steps him out of one coming
    // at him. True when this look was spent on it.
    bool KeepClearOfShots(engine::Vec3 from, double now);
    // Before a tap that sends him to `to`: true when a shot crosses that walk and he waits.
    bool WaitForShot(engine::Vec3 from, engine::Vec3 to, double now);
    bool StepAcross(engine::Vec3 from, const std::vector<Shot>& shots, engine::Vec3 shot, double now);
    double shotWaitSince_ = -1.0;  // since when he has been letting a shot pass
    // A sweeping wall in the way with no room round it: whether its swing leaves the way clear
    // for the crossing now.
    bool CrossingClear(int hazard, const std::vector<engine::Vec3>& path, float along, double now) const;
    void Play(double now);
    // The rides (AutoplayRunnerRides.cpp): true when this look was spent on one.
    bool PlayRide(engine::Vec3 from, double now);
    void TapForRide(engine::Vec3 target, double now);
    double rideTapAt_ = -1e9;
    Goal Decide(engine::Vec3 from, int balls, double now);
    bool ChoosePickup(engine::Vec3 from, int balls, double now, Goal& out);
    Goal RouteGoal(engine::Vec3 from) const;
    // Makes `goal` safe: its path unchanged when clear, else a detour (kept in detour_), or a
    // wait in front of a gate that opens. False when the goal should be dropped.
    bool Guard(engine::Vec3 from, Goal& goal, double now);
    bool FollowDetour(engine::Vec3 from, double now, Goal& out);
    // Crossing the sweeping wall `first` (its sweep `sweep`): moves the tap past the sweep.
    bool TapPastSweep(Goal& goal, const Block& first, const engine::Bounds& sweep) const;
    void WatchHazards(double now);
    // A gate seen opening and closing (or not watched long enough to tell).
    bool Cycling(int hazard, double now) const;
    // The first obstacle within `upTo` metres along the path.
    Block FirstBlock(const std::vector<engine::Vec3>& path, double now, bool staticOnly = false,
                     float upTo = engine::Mathf::Infinity) const;
    // A way to `target` that misses the blocking obstacle: first to a point beside it (or to
    // another gap of the same wall), then on. `throughGates` lets it pass gates that open.
    bool FindWayRound(engine::Vec3 from, engine::Vec3 target, const Block& block, double now, bool throughGates,
                      std::vector<engine::Vec3>& out) const;
    // Does the path pass through the opening of gate `gate`?
    bool CrossesGate(const std::vector<engine::Vec3>& path, int gate) const;
    // The way to `target` straight through the middle of gate `gate` (empty when there is none).
    std::vector<engine::Vec3> ThroughGate(engine::Vec3 from, int gate, engine::Vec3 target) const;
    // Puts `goal` on the way through the gate of the cycling obstacle `block` and waits in
    // front of it while it is shut; false when that gate cannot be walked through.
    bool PassGate(engine::Vec3 from, const Block& block, Goal& goal, double now);
    engine::Vec3 TapPointOf(engine::Vec3 from, const std::vector<engine::Vec3>& path) const;
    void Tap(const Goal& goal, engine::Vec3 from, double now);
    // The father is beyond the gate leaf `hazard` (or it is gone): no more waiting for it.
    bool GatePassed(engine::Vec3 from, int hazard) const;
    bool Skipped(const engine::GameObject* obj, double now) const;
    void Skip(const engine::GameObject* obj, double now, double seconds);

    BotSettings settings_;
    BotPhase phase_ = BotPhase::Waiting;
    LevelSurvey survey_;
    engine::Ref<engine::GameObject> surveyedLevel_;
    Goal current_;
    bool tappedCurrent_ = false;
    Detour detour_;
    double nextDecision_ = 0.0;
    double lastTap_ = -1e9;
    double lastPlayPress_ = -1e9;
    double stuckSince_ = 0.0;
    engine::Vec3 stuckFrom_{0.0f};
    double waitStarted_ = 0.0;
    double lastWaitSeen_ = -1e9;
    std::vector<HazardWatch> watch_;
    int taps_ = 0;
    std::string lastDecision_;
    bool holdingFire_ = false;
    engine::Vec2 firePoint_{0.0f};
    double chaseSince_ = -1e9;
    engine::Ref<engine::GameObject> chased_;
    double closeSince_ = -1.0;  // when the father came up close to the chased guard
    // Where each sweeping wall was at the last look (hazard index), to tell which way it goes.
    std::vector<engine::Vec3> sweepSeen_;
    std::vector<engine::Vec3> sweepVelocity_;
    // When each sweeping wall last turned back, and the two turns before: its rhythm.
    std::vector<double> sweepTurned_;
    std::vector<double> sweepHalfPeriod_;
    // The sweeping wall it has set out to cross, and until when that holds.
    int sweepCommit_ = -1;
    double sweepCommitUntil_ = 0.0;
    struct Skipping {
        engine::Ref<engine::GameObject> obj;
        double until;
    };
    std::vector<Skipping> skips_;
};

// The number of balls under the father (objects tagged "innerball").
int StackedBalls();

}  // namespace game::bot
