#include "game/behaviours/TestForAnyPurpose.h"
