#include "game/levels/StarterLevel.h"

namespace game::content {

std::string StarterLevelText(const std::string& name) {
    // The smallest level the game and its rules accept: the father starts on a pad, walks a
    // strip of ground with a ball on it, and reaches the finish with two kids in the cage.
    return R"({
  "format": 1,
  "description": "A new level.",
  "name": ")" + name + R"(",
  "children": [
    {
      "name": "Track",
      "children": [
        {"name": "startPad", "template": "ground", "position": [0, -0.5, 0], "scale": [10, 1, 10]},
        {"name": "ground", "template": "ground", "position": [0, -0.5, 16], "scale": [8, 1, 24]}
      ]
    },
    {"name": "Balls", "children": [{"template": "ball", "position": [0, 0, 4]}]},
    {"name": "Coins", "children": []},
    {"name": "Hazards", "children": []},
    {
      "name": "LevelRecords",
      "components": [
        {
          "type": "LevelsVariables",
          "allKids": ["Level_End_Mini_Game_Parent/Cage/kids/Kid0", "Level_End_Mini_Game_Parent/Cage/kids/Kid1"],
          "allKidsPosRefs": ["Level_End_Mini_Game_Parent/kidPlace0", "Level_End_Mini_Game_Parent/kidPlace1"]
        }
      ]
    },
    {"name": "Level_End_Mini_Game_Parent", "template": "finishArea.2", "position": [0, 0, 28]}
  ]
}
)";
}

}  // namespace game::content
