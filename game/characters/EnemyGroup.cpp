#include "game/characters/EnemyGroup.h"
