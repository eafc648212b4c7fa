// A marker on the object that holds a level's enemies; it keeps no state and does no work.
#pragma once

#include "engine/core/Behaviour.h"

class EnemyHandler : public engine::Behaviour {};
