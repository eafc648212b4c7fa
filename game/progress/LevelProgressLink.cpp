#include "game/progress/LevelProgressLink.h"

#include "game/progress/LevelProgressHandler.h"

void LevelProgressLink::Awake() {
    LevelProgressHandler* bar = LevelProgressHandler::_instance();
    if (!bar) return;  // a level placed outside the gameplay scene (tools, tests)
    bar->levelProgressTriggers = triggers;
    bar->levelProgressTriggers100Percent = mark100;
}
