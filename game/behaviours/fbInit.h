// Holds the place of a social SDK's start-up, which this game does without; it does nothing.
#pragma once

#include "engine/core/Behaviour.h"

class fbInit : public engine::Behaviour {};
