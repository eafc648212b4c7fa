// The level's look: the shared materials every level template (and the father's shirt) is
// painted with, and the four colour gradients the gameplay controller cycles through by level
// number. The materials live for the whole run, so recolouring one at set-up repaints every
// object that uses it, in whichever scene.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <string>
#include <string_view>
#include <vector>

namespace game::content {

struct SharedLook {
    // Recoloured for each level by GameplayManager::GraphicsColorSetterFunc.
    engine::MaterialRef obstacles1;  // obj_Or_Obstacles_Mat_1: the track and big blocks ("obstacle1")
    engine::MaterialRef obstacles2;  // obj_Or_Obstacles_Mat_2: inner strips, bumpers ("obstacle2")
    engine::MaterialRef smallDot;    // obstaclesSmallDotMat: studs and dots ("smallDot")
    engine::MaterialRef player;      // playerMat: the father's shirt ("player")
    engine::MaterialRef sideWalls;   // sideWallsMat: the walls along the track ("sideWalls")

    engine::Gradient outer;     // outerColorGradient
    engine::Gradient inner;     // innerColorGradient (as many keys as outer, or more)
    engine::Gradient progress;  // progressBarColorGradient
    engine::Gradient walls;     // sideWallsColorGradient
};

// The run's shared look (made on first use).
SharedLook& Look();

// A material of the level palette by the name level files use: "obstacle1", "obstacle2",
// "smallDot", "sideWalls", "player" (the five above) and the fixed ones "ground", "white",
// "coin", "finish", "checker", "danger", "dark", "gateFrame", "gatePanel", "wood", "grass".
// Null when unknown.
engine::MaterialRef NamedMaterial(std::string_view name);
std::vector<std::string> NamedMaterialNames();
// A plain lit material of one colour (with an optional glow), shared by every user of the
// same colours.
engine::MaterialRef ColourMaterial(engine::Color color, engine::Color emission = engine::Color::Black());

}  // namespace game::content
