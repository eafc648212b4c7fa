// The set pieces that move and carry the father, for level files:
//
//   template "ride.ferry": a ferry (MovingPlatform) that shuttles a deck along a path over a
//   gap. Root "Ferry"; child "deck" (a kinematic box 2.6 x 0.3 x 2.6 m whose top is level with
//   the ground, planks, a rim and an arrow pointing where it goes next); children "postA" and
//   "postB" (the landing posts, beside each landing, with a lamp lit green while the deck is
//   docked there, blinking before it leaves); "rails" (along its way, with the water between
//   them tappable as the deck is); child "rideLink" (the ride between the landings in the
//   navigation mesh). The root stays where it is placed; the deck starts at a dock.
//
//   template "ride.turningBridge": a bridge (TurningBridge) that turns about its middle in
//   steps and rests lined up with the way (its own local z). Root "TurningBridge" (the pivot:
//   place it in the middle of the gap, turned so its z runs across it); child "span" (planks
//   2.4 m wide with rails and a yellow stripe, stretched to its length); "postA", "postB" (a
//   post beside each landing, lamps green while it is lined up); "rideLink" (its ride).
//
//   component type "MovingPlatform": {"path": "Rides/FerryPath", "speed": 1.2,
//   "dockSeconds": 3, "startEnd": 0} on a ride.ferry object; "TurningBridge": {"length": 8,
//   "stepDegrees": 90, "turnSeconds": 1.5, "restSeconds": 1.5, "alignedSeconds": 3.5,
//   "startDegrees": 0} on a ride.turningBridge object.
#pragma once

namespace game::rides {

inline constexpr const char* kFerryTemplate = "ride.ferry";
inline constexpr const char* kTurningBridgeTemplate = "ride.turningBridge";

// Registers the templates and the component types. Safe to call again.
void RegisterRideContent();

}  // namespace game::rides
