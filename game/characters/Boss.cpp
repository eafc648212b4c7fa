#include "game/characters/Boss.h"
