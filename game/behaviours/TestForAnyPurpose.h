// A scratch behaviour some scene objects carry; it does nothing.
#pragma once

#include "engine/core/Behaviour.h"

class TestForAnyPurpose : public engine::Behaviour {};
