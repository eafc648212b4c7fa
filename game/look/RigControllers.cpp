/*
 * Builds the state machines that turn a driver's bool parameters into poses and moves. Each
 * function makes its controller once, inside a static initialiser on the first call, and then
 * returns that same instance, so a change to one reaches each character that uses it. A controller
 * gets its parameters, then its states with their procedural clips, then its transitions. Most
 * transitions start from any state, and their "false" conditions do the ranking: a move names the
 * stronger moves that must be off before it may start.
 */
#include "game/look/RigControllers.h"

#include "engine/animation/ProceduralClips.h"

#include <string>

namespace game::rigs::Controllers {

using namespace engine;

// Slide, jump and both kicks need "walking" to stay set, while the dances need it cleared. With
// "walking", "slide" and "jump" all set, only the slide's conditions hold; once "slide" clears,
// the jump's do.
AnimatorControllerRef Father() {
    static AnimatorControllerRef c = [] {
        auto m = AnimatorController::Create("father");
        for (const char* p : {"walking", "slide", "jump", "die", "dance0", "dance1", "dance2", "dance3", "kick1",
                              "kick2", "walk"})
            m->AddParameter(p);
        m->AddState("idle", Clips::Idle());
        // The "walking" state plays the run clip.
        m->AddState("walking", Clips::Run());
        m->AddState("slide", Clips::Slide());
        m->AddState("jump", Clips::Jump());
        m->AddState("die", Clips::Die());
        m->AddState("kick1", Clips::Kick(1));
        m->AddState("kick2", Clips::Kick(2));
        for (int i = 0; i < 4; ++i) m->AddState("dance" + std::to_string(i), Clips::Dance(i));
        // Highest priority first: death, then the moves made while walking, then the dances
        // (the driver clears "walking" before one starts), then plain walking and idling.
        m->AddAnyStateTransition("die", {{"die", true}}, 0.12f);
        m->AddAnyStateTransition("slide", {{"walking", true}, {"slide", true}, {"die", false}}, 0.1f);
        m->AddAnyStateTransition("jump", {{"walking", true}, {"jump", true}, {"slide", false}, {"die", false}}, 0.12f);
        m->AddAnyStateTransition("kick1", {{"walking", true}, {"kick1", true}, {"jump", false}, {"slide", false}}, 0.08f);
        // With both kicks set, kick1 goes first: kick2 waits for it to clear.
        m->AddAnyStateTransition("kick2", {{"walking", true}, {"kick2", true}, {"kick1", false}, {"jump", false},
                                           {"slide", false}}, 0.08f);
        for (int i = 0; i < 4; ++i) {
            std::string d = "dance" + std::to_string(i);
            m->AddAnyStateTransition(d, {{d, true}, {"walking", false}, {"die", false}}, 0.25f);
        }
        // Plain walking names each move that can interrupt it, so it resumes when the last of
        // those bools clears. A new move made while walking needs its own "false" entry here, or
        // walking would compete with it.
        m->AddAnyStateTransition("walking", {{"walking", true}, {"slide", false}, {"jump", false}, {"kick1", false},
                                             {"kick2", false}, {"die", false}}, 0.15f);
        // Slide, jump and the kicks are left out because they need "walking" anyway: with
        // "walking" off and "jump" still on, idle is the right match. The dances must be listed,
        // since they run with "walking" off.
        m->AddAnyStateTransition("idle", {{"walking", false}, {"die", false}, {"dance0", false}, {"dance1", false},
                                          {"dance2", false}, {"dance3", false}}, 0.2f);
        return m;
    }();
    return c;
}

// One bool splits the two states completely, so exactly one condition holds at a time. Raising the
// aim blends faster (0.15) than going back to the patrol (0.25).
AnimatorControllerRef Guard() {
    static AnimatorControllerRef c = [] {
        auto m = AnimatorController::Create("guard");
        m->AddParameter("aim");
        m->AddState("walk", Clips::Walk());  // patrolling
        m->AddState("aim", Clips::Aim());
        m->AddAnyStateTransition("aim", {{"aim", true}}, 0.15f);
        m->AddAnyStateTransition("walk", {{"aim", false}}, 0.25f);
        return m;
    }();
    return c;
}

// The conditions rank the moves as attack, die, gethit, walk, idle. With "walk" and "gethit" both
// set the recoil plays, and walking returns when "gethit" clears.
AnimatorControllerRef MeleeEnemy() {
    static AnimatorControllerRef c = [] {
        auto m = AnimatorController::Create("meleeEnemy");
        for (const char* p : {"walk", "gethit", "die", "attack"}) m->AddParameter(p);
        m->AddState("idle", Clips::Idle());
        m->AddState("walk", Clips::Walk());
        m->AddState("gethit", Clips::GetHit());
        m->AddState("die", Clips::Die());
        m->AddState("attack", Clips::Attack());
        m->AddAnyStateTransition("attack", {{"attack", true}}, 0.1f);
        // Hit by the axe, "gethit" and "die" come together: the fall opens with its own recoil.
        m->AddAnyStateTransition("die", {{"die", true}, {"attack", false}}, 0.08f);
        m->AddAnyStateTransition("gethit", {{"gethit", true}, {"die", false}, {"attack", false}}, 0.06f);
        m->AddAnyStateTransition("walk", {{"walk", true}, {"gethit", false}, {"die", false}, {"attack", false}}, 0.2f);
        m->AddAnyStateTransition("idle", {{"walk", false}, {"gethit", false}, {"die", false}, {"attack", false}}, 0.2f);
        return m;
    }();
    return c;
}

// Falling comes first: apart from idle, each other move tests that "dead" is off, and idle tests
// it too.
AnimatorControllerRef CrowdPacing() {
    static AnimatorControllerRef c = [] {
        auto m = AnimatorController::Create("crowdPacing");
        for (const char* p : {"left", "right", "dead", "diveright", "diveleft", "talk", "dance1", "dance2", "dance3",
                              "dance4", "fail1", "fail2"})
            m->AddParameter(p);
        m->AddState("idle", Clips::Idle());
        m->AddState("left", Clips::PaceLeft());
        m->AddState("right", Clips::PaceRight());
        m->AddState("dead", Clips::FallBack(1));
        m->AddState("diveright", Clips::DiveRight());
        m->AddState("diveleft", Clips::DiveLeft());
        m->AddState("talk", Clips::Talk());
        // State names count from 1 and the clips from 0, so "dance4" plays Clips::Dance(3).
        for (int i = 1; i <= 4; ++i) m->AddState("dance" + std::to_string(i), Clips::Dance(i - 1));
        m->AddState("fail1", Clips::Fail(1));
        m->AddState("fail2", Clips::Fail(2));
        m->AddAnyStateTransition("dead", {{"dead", true}}, 0.1f);
        m->AddAnyStateTransition("diveright", {{"diveright", true}, {"dead", false}}, 0.1f);
        m->AddAnyStateTransition("diveleft", {{"diveleft", true}, {"dead", false}}, 0.1f);
        // A dance or a failure pose wins over the "talk" that comes with it.
        for (const char* s : {"fail1", "fail2", "dance1", "dance2", "dance3", "dance4"})
            m->AddAnyStateTransition(s, {{s, true}, {"dead", false}}, 0.25f);
        m->AddAnyStateTransition("talk", {{"talk", true}, {"dance1", false}, {"dance2", false}, {"dance3", false},
                                          {"dance4", false}, {"fail1", false}, {"fail2", false}, {"dead", false}},
                                 0.25f);
        m->AddAnyStateTransition("left", {{"left", true}, {"talk", false}, {"dead", false}}, 0.2f);
        // If both directions are set, left wins.
        m->AddAnyStateTransition("right", {{"right", true}, {"left", false}, {"talk", false}, {"dead", false}}, 0.2f);
        // Idle needs all twelve parameters off. A parameter added above for a new move belongs in
        // this list too, or idle would match while that move is on.
        m->AddAnyStateTransition("idle", {{"left", false}, {"right", false}, {"dead", false}, {"diveright", false},
                                          {"diveleft", false}, {"talk", false}, {"dance1", false}, {"dance2", false},
                                          {"dance3", false}, {"dance4", false}, {"fail1", false}, {"fail2", false}},
                                 0.25f);
        return m;
    }();
    return c;
}

// Seven looping choices of dance and two falls; either fall rules out the dances, and fallback1
// rules out fallback2.
AnimatorControllerRef CrowdDancing() {
    static AnimatorControllerRef c = [] {
        auto m = AnimatorController::Create("crowdDancing");
        for (int i = 1; i <= 7; ++i) m->AddParameter("idledance" + std::to_string(i));
        m->AddParameter("fallback1");
        m->AddParameter("fallback2");
        m->AddState("idle", Clips::Idle());
        for (int i = 1; i <= 7; ++i) m->AddState("idledance" + std::to_string(i), Clips::IdleDance(i));
        m->AddState("fallback1", Clips::FallBack(1));
        m->AddState("fallback2", Clips::FallBack(2));
        m->AddAnyStateTransition("fallback1", {{"fallback1", true}}, 0.12f);
        m->AddAnyStateTransition("fallback2", {{"fallback2", true}, {"fallback1", false}}, 0.12f);
        // Starts with the two falls and gains one dance on each pass of the loop, ending with nine
        // conditions. The idle transition must therefore be added after the loop; any earlier, it
        // would match during the dances not yet listed.
        std::vector<AnimatorCondition> none = {{"fallback1", false}, {"fallback2", false}};
        for (int i = 1; i <= 7; ++i) {
            std::string d = "idledance" + std::to_string(i);
            none.push_back({d, false});
            m->AddAnyStateTransition(d, {{d, true}, {"fallback1", false}, {"fallback2", false}}, 0.3f);
        }
        m->AddAnyStateTransition("idle", none, 0.3f);
        return m;
    }();
    return c;
}

// The states go closed, open, closing, and from closing back to open. No transition leads back to
// "closed".
AnimatorControllerRef Obstacle() {
    static AnimatorControllerRef c = [] {
        auto m = AnimatorController::Create("obstacle");
        m->AddParameter("open");
        m->AddParameter("close");
        // "open" and "close" are flipped together by the obstacle's driver; "open" decides.
        m->AddState("closed", Clips::GateClosed());
        m->AddState("open", Clips::GateOpen());
        m->AddState("closing", Clips::GateClose());
        m->AddAnyStateTransition("open", {{"open", true}}, 0.0f);
        // Leaves from "open" only. From any state, the closing clip would also match on a gate
        // that was never opened, as "open" is off there too.
        m->AddTransition({.from = "open", .to = "closing", .when = {{"open", false}}, .blend = 0.0f});
        return m;
    }();
    return c;
}

// Opening is one way: no transition leaves "open", so clearing the parameter does not shut the
// door.
AnimatorControllerRef Cage() {
    static AnimatorControllerRef c = [] {
        auto m = AnimatorController::Create("cage");
        m->AddParameter("open");
        m->AddState("closed", Clips::CageDoorClosed());
        m->AddState("open", Clips::CageDoorOpen());
        m->AddAnyStateTransition("open", {{"open", true}}, 0.0f);
        return m;
    }();
    return c;
}

}  // namespace game::rigs::Controllers
