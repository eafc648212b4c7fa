/*
 * Calls InternetProbe::Poll at each frame start to deliver finished probes.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/platform/InternetProbe.h"

namespace engine {

void PlatformSystem::OnFrameStart() { InternetProbe::Poll(); }

}  // namespace engine
