#include "game/camera/CameraFollow.h"
