// Moves a level object around one of the scene's named path shapes, its target hopping to the
// next corner every second, while it spins on its own or keeps facing the father. Without a
// path it only spins, by way of its RotateContinueTween.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

class pathCustomTween : public engine::Behaviour {
public:
    enum class CustomPathTypes { none, circlePath, trianglePath, squarePath, verticalPath, horizontalPath, zigzag };
    static std::string_view PathName(CustomPathTypes type);

    bool usePathTween = false;
    bool canSelfRotate = false;
    CustomPathTypes currentPathType = CustomPathTypes::none;
    int startPoint = 0;
    std::string rotationDirection = "z";
    float moveTime = 1.0f;

    std::string currentPathName = "null";
    int currentPoint = 0;
    std::vector<engine::Vec3> customPaths;

    void Start() override;
    void FixedUpdate() override;

    void MoveToCompletedFunc();
    // A tweened move to the current corner; kept for scene bindings, the glide does the work.
    void MoveToFunc();

private:
    engine::Coroutine CornerTimer();
};
