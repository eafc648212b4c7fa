// A named path laid out in a level: an ordered list of world points that tweens follow or
// hop along (Tween::FollowPath, Tween::MoveToPathPoint). The points are the explicit list
// when it is not empty, otherwise the world positions of the object's children, in order,
// read at the moment they are asked for (so a moved path object moves its path).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

class TweenPath final : public Component {
public:
    TweenPath() = default;
    TweenPath(std::string name, std::vector<Vec3> worldPoints = {})
        : pathName(std::move(name)), points(std::move(worldPoints)) {}
    ~TweenPath() override;

    std::string pathName;
    std::vector<Vec3> points;  // world space; empty: use the children

    std::vector<Vec3> WorldPoints() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
