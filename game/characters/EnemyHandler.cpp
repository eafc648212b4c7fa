#include "game/characters/EnemyHandler.h"
