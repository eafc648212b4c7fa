/*
 * Gives each listed object a random lane by changing only its x, with the last draw remembered in
 * prevRandomSelectedNum.
 */
#include "game/progress/FinishRewardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

void FinishRewardManager::Start() {
    for (const engine::Ref<engine::GameObject>& obj : rewardXObjs) {
        // Drawn before the null check, so an empty slot still uses up a draw and the objects on
        // either side of it may share a lane.
        const int r = GetRandomNum(0, 3);
        if (!obj) continue;
        engine::Vec3 p = obj->transform()->position();
        p.x = kLaneX[r];
        obj->transform()->SetPosition(p);
    }
}

int FinishRewardManager::GetRandomNum(int startNum, int endNum) {
    if (endNum - startNum <= 1 && startNum == prevRandomSelectedNum) {
        // One number to draw from and it is the previous one: nothing else can come.
        engine::Debug::Log("FinishRewardManager.GetRandomNum: the range holds only the previous number; give it two or more");
        return startNum;
    }
    int r = engine::Random::Range(startNum, endNum);
    while (r == prevRandomSelectedNum) r = engine::Random::Range(startNum, endNum);
    prevRandomSelectedNum = r;
    return r;
}
