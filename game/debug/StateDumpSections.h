// Dump sections that show what the player sees of the play screen and the level:
//   "progressBar"  {"shown", "fill" (0..1 as drawn), "target" (where the fill glides to),
//                   "current", "next" (the two numbers' texts), "theme", "color" [r,g,b,a]}
//                   or null without a progress bar
//   "camera"       {"main" (the main camera's object name), "mode" ("following", "orbiting"
//                   or "fixed"), "position" [x,y,z], "shaking"} or null without a camera
//   "obstacles"    one entry per coloured gate: {"name", "color" ("red", "green", "blue"),
//                   "open", "position" [x,y,z]}
#pragma once

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json ProgressBarSection();
nlohmann::json CameraSection();
nlohmann::json ObstaclesSection();

}  // namespace game
