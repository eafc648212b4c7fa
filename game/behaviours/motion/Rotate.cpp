/*
 * Scales the turn by frame time, so at speed 5 a 0.02 s frame turns 0.1 degree.
 */
#include "game/behaviours/motion/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

void Rotate::Update() { transform()->Rotate(Vec3(0, 0, 1), float(speed) * Time::deltaTime(), Space::Self); }
