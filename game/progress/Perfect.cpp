#include "game/progress/Perfect.h"
