// The listener's global gain over every sound (the settings' sound toggle sets it to 0 or 1).
#pragma once

namespace engine {

namespace AudioListener {
void SetVolume(float volume);  // clamped to [0, 1]
float volume();
}  // namespace AudioListener

}  // namespace engine
