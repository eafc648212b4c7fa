#include "game/behaviours/Wall.h"
