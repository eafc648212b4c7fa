// The audio module's lifetime: opening the sound device, and driving the mixer when there is
// none. Without a device (headless runs, machines without sound) nothing is heard, every play
// is still recorded, and voices still end on the game's clock through Update.
#pragma once

namespace engine {

namespace Audio {
// Headless opens no device. Otherwise opens the default output; when that fails it logs one
// line and the game carries on silent. Returns whether a device is open.
bool Init(bool headless);
// Closes the device, stops every voice, unloads the clips and restores the default volume,
// mute and listener settings. Play numbers keep counting.
void Shutdown();
bool DeviceOpen();
int SampleRate();  // the mixer's rate: the device's, or 44100 without one

// Per-frame work (AudioSystem calls it): without a device, moves the voices on by `seconds`;
// always drops the clips of voices that have ended.
void Update(double seconds);
// Mixes the next `frames` stereo frames of the player's voices into `out` (2 * frames floats)
// without a device: the deterministic path tests listen through.
void Render(float* out, int frames);
}  // namespace Audio

}  // namespace engine
