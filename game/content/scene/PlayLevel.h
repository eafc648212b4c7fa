// "Play this level": from the next gameplay scene on, every attempt plays the given level
// template as level `number` (its place in the level set, so its look and colours are that
// place's), whatever the save says. The editor plays the level being edited this way.
#pragma once

#include "engine/core/Template.h"

namespace game::content {

void PlayLevelInEveryAttempt(engine::TemplateRef level, int number);
// Back to the level set and the save's level.
void StopPlayingChosenLevel();

}  // namespace game::content
