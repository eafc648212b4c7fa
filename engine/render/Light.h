// The sun: one directional light shining along its object's forward axis, with soft shadows.
// Ambient light comes from the main camera's sky colours (top and horizon), so the shade on
// every object matches the sky behind it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Light : public Component {
public:
    ~Light() override;

    Color color = Color::Hex(0xFFF3E3);  // warm afternoon sun
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.55f;  // 0: no darkening, 1: black shadows
    float shadowSoftness = 1.5f;   // filter radius in shadow-map texels
    float ambientIntensity = 1.0f;

    Vec3 direction() const;  // the way the light travels (unit)

    // The first enabled light on an active object (nullptr: a default sun from above-front).
    static Light* main();
    static const std::vector<Light*>& active();
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed_ = false;
};

}  // namespace engine
