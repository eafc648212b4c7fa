#include "engine/audio/AudioSystem.h"

#include "engine/audio/Audio.h"

namespace engine {

// Unscaled time: a paused game (time scale 0) must not freeze sounds already playing.
void AudioSystem::OnFrameEnd() { Audio::Update(World::Current().unscaledDeltaTime()); }

}  // namespace engine
