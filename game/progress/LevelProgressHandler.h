// The bar at the top of the play screen: how far the father has come through the level,
// between the current level's number and the next one. It rides along with the father, so
// the progress triggers of the level mark his progress as he passes them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

class LevelProgressHandler : public engine::Behaviour {
public:
    enum class ProgressBarTheme {
        thememultiColorStyleZero0 = 0,
        themeSingleColorStyleOne1 = 1,
        themeSingleColorStyleTwo2 = 2,
    };

    static inline engine::Ref<LevelProgressHandler> _mainInstance;
    static LevelProgressHandler* _instance();

    static inline float currentFillAmount = 0.0f;  // the target the fill glides toward
    static inline ProgressBarTheme currentProgressBarTheme = ProgressBarTheme::themeSingleColorStyleTwo2;

    float fillTime = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> levelProgressTriggers;  // start to end
    engine::Ref<engine::GameObject> levelProgressTriggers100Percent;
    engine::Ref<engine::GameObject> levelProgressBarParent;
    engine::Ref<engine::Text> levelProgressBarCurrentLevelTxt;
    engine::Ref<engine::Text> levelProgressBarNextLevelTxt;
    engine::Ref<engine::Image> levelProgressBarCurrentLevelImage;
    engine::Ref<engine::Image> levelProgressBarNextLevelImage;
    engine::Ref<engine::Image> levelProgressBarFillImage;
    engine::Ref<engine::Image> levelProgressBarUnFillImage;
    engine::Ref<engine::Image> lastLevelImage;
    std::vector<engine::Ref<engine::Image>> filledLevelBlockImages;
    std::vector<engine::Ref<engine::Image>> unfilledLevelBlockImages;
    std::vector<engine::Ref<engine::Image>> currentLevelBlockImages;
    engine::Color _current_Level_Color;
    bool isOneBlockOfLevel = true;
    int currentBlockCountForInitialProgress = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void InitialisationFunc();
    void LevelProgressBarSetSingleColorFunc(engine::Color _color);
    void EnableProgressBar();
    void UpdateBlocksProgressFunc(int currentBlock);
    void DisableAllBlocksProgressFunc();

private:
    // The look that the random-colours toggle chooses now.
    static ProgressBarTheme ThemeOfTheLook();
};
