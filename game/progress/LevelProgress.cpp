#include "game/progress/LevelProgress.h"
