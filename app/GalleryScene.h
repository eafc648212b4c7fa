// The gallery: a scene that shows every feature of the rendering layer (primitives and
// materials, emission, soft shadows, a line ribbon on the ground, repeating particle bursts,
// a slowly orbiting camera) with the UI layer's widget panel on top. `brimvale --gallery`.
#pragma once

#include <functional>
#include <string>

// Registers the gallery under `buildIndex`. `playSound` (optional) plays a clip by name for
// the UI panel's buttons.
void RegisterGalleryScene(int buildIndex, std::function<void(const std::string&)> playSound = {});
