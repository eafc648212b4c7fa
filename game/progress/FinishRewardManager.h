// Places the reward area's objects (the multiplier gates) in three lanes at random when the
// level starts: lane 0 at x = -7, lane 1 at x = 0, lane 2 at x = 7. Two objects in a row never
// share a lane.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

class FinishRewardManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> rewardXObjs;
    int prevRandomSelectedNum = 0;

    static constexpr float kLaneX[3] = {-7.0f, 0.0f, 7.0f};

    void Start() override;

    // A random integer in [startNum, endNum), never the previous result.
    int GetRandomNum(int startNum, int endNum);
};
