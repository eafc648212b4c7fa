#include "game/navigation/DrawKestrowGUI.h"
