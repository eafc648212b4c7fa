#include "game/behaviours/fbInit.h"
