// Marks a waypoint object that PathBuilder_KW made, so the level editor can tell the points it
// created from the objects a designer placed by hand.
#pragma once

#include "engine/core/Behaviour.h"

class DrawKestrowGUI : public engine::Behaviour {};
