// The names the templates of Prefabs.h are registered under, for the builders that use one
// another's templates and for the code that looks them up.
#pragma once

namespace game::prefabs {

inline constexpr const char* kFather = "father";
inline constexpr const char* kStack = "stack";
inline constexpr const char* kStackBall = "stackBall";
inline constexpr const char* kBall = "ball";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kCoinRow = "coinRow";
inline constexpr const char* kCoinArc = "coinArc";
inline constexpr const char* kCoinGroup = "coinGroup";
inline constexpr const char* kCoinFly2d = "coinFly2d";
inline constexpr const char* kGate[3] = {"gate.red", "gate.green", "gate.blue"};
inline constexpr const char* kObstacleBar = "obstacle.bar";
inline constexpr const char* kObstacleSpikes = "obstacle.spikes";
inline constexpr const char* kCage = "cage";
inline constexpr const char* kKid[4] = {"kid.0", "kid.1", "kid.2", "kid.3"};
inline constexpr const char* kFinishArea = "finishArea";
inline constexpr const char* kMarker = "marker";
inline constexpr const char* kFollowCamera = "camera.follow";
inline constexpr const char* kOrbitCamera = "camera.orbit";

// The layer taps ignore (engine::Physics::IgnoreRaycastLayer is its mask).
inline constexpr int kIgnoreRaycastLayer = 2;

}  // namespace game::prefabs
