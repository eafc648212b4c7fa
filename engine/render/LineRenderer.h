// A line through points, drawn as a flat ribbon lying on the ground (facing up) a little above
// the points, so a path drawn on the floor neither flickers into it nor floats. The width and
// the colour run from the start values to the end values along the line's length.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct LineVertex {
    Vec3 position;
    Color color;
};

class LineRenderer : public Component {
public:
    ~LineRenderer() override;

    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // Lift above the points, so the ribbon sits on the surface it is drawn over.
    float heightOffset = 0.04f;
    // Points are world positions; when false, local to the object's transform.
    bool useWorldSpace = true;
    // Rounded ends: the ribbon ends in half discs instead of square cuts.
    bool roundCaps = true;
    // Glows as emission would (unlit), rather than taking the scene's light.
    bool unlit = true;

    void SetColor(Color c) { startColor = endColor = c; }

    int positionCount() const { return int(points_.size()); }
    void SetPositionCount(int count);  // new points are at the origin
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& points);
    const std::vector<Vec3>& positions() const { return points_; }

    // The ribbon in world space: triangles over `vertices` (cleared first). Empty with fewer
    // than two distinct points.
    void BuildRibbon(std::vector<LineVertex>& vertices, std::vector<uint32_t>& indices) const;

    static const std::vector<LineRenderer*>& active();
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vec3> points_;
    bool listed_ = false;
};

}  // namespace engine
