// A texture made by the renderer (a rendered preview), as UI and game code hold it: a slot and
// a generation, never a raw GL name. A handle goes stale when its texture is released or its
// graphics context goes away; a stale or empty handle resolves to no texture, so whoever shows
// it falls back to its own drawing.
#pragma once

#include <cstdint>

namespace engine {

struct TextureHandle {
    uint32_t slot = 0;        // 0: no texture
    uint32_t generation = 0;
    int width = 0;            // pixels, as rendered
    int height = 0;

    bool empty() const { return slot == 0; }
    friend bool operator==(const TextureHandle& a, const TextureHandle& b) {
        return a.slot == b.slot && a.generation == b.generation;
    }
};

}  // namespace engine
