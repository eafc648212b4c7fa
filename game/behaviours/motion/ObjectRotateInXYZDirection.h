// Placed on some decorations in the scenes; it has nothing to do.
#pragma once

#include "engine/core/Behaviour.h"

class ObjectRotateInXYZDirection : public engine::Behaviour {};
