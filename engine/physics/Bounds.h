// Colliders report their world box with the engine's common Bounds.
#pragma once

#include "engine/core/Bounds.h"
