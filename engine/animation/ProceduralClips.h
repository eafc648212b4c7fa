// The clip library for rigs of primitives (see Bone.h for the rig's layout). Each call returns
// the one shared instance of its clip. Clip names are the ones listed; ByName finds any.
#pragma once

#include "engine/animation/AnimationClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::Clips {

// People.
ClipRef Idle();       // "idle": breathing, weight shifting (loops)
ClipRef Walk();       // "walk": an easy walk (loops)
ClipRef Run();        // "run": the brisk, bouncy walk the father and kids travel with (loops)
ClipRef Slide();      // "slide": ducks into a slide (holds)
ClipRef Jump();       // "jump": in the air, knees tucked, arms up (loops)
ClipRef Die();        // "die": falls on its back (holds)
ClipRef Dance(int i); // "dance0".."dance3": four celebration dances (loop); i is taken modulo 4
ClipRef Kick(int i);  // "kick1" (front kick), "kick2" (roundhouse); holds its follow-through
ClipRef Aim();        // "aim": both arms forward holding a gun (loops)
ClipRef GetHit();     // "gethit": flinches back (holds)
ClipRef Attack();     // "attack": overhead smash (loops)
ClipRef Talk();       // "talk": gestures and nods (loops)
ClipRef Fail(int i);  // "fail1" (slumps), "fail2" (falls to its knees); hold
ClipRef PaceLeft();   // "left": walks toward its left, carried 1.1 m/s (loops)
ClipRef PaceRight();  // "right": walks toward its right (loops)
ClipRef DiveLeft();   // "diveleft": dives to its left (holds)
ClipRef DiveRight();  // "diveright"
ClipRef IdleDance(int i);  // "idledance1".."idledance7": party dances in place (loop)
ClipRef FallBack(int i);   // "fallback1" (stumbles back, legs up), "fallback2" (spins down); hold

// Props.
ClipRef GateClosed();     // "gate.closed": both leaves shut (rest)
ClipRef GateOpen();       // "gate.open": the leaves swing open (holds)
ClipRef GateClose();      // "gate.close": the leaves swing shut (holds)
ClipRef CageDoorClosed(); // "cage.closed"
ClipRef CageDoorOpen();   // "cage.open": the door swings open and bounces (holds)

// Any of the above by its name; null when there is none.
ClipRef ByName(std::string_view name);
std::vector<std::string> Names();

}  // namespace engine::Clips
