// A marker on a group of enemies in a level; it keeps no state and does no work.
#pragma once

#include "engine/core/Behaviour.h"

class EnemyGroup : public engine::Behaviour {};
