/*
 * Drives the level bar from trigger contacts. Start resets the bar, writes the level numbers and
 * spreads the triggers; each trigger passed then sets currentFillAmount, and Update eases the
 * image toward it. Painting and the row of block images are separate calls, and both depend on
 * state that Start resets, so they belong after it.
 */
#include "game/progress/LevelProgressHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CornerGradient.h"
#include "game/core/StaticChecks.h"
#include "game/progress/LevelProgress.h"

#include <algorithm>
#include <cstdint>

using engine::Color;

// Searches the scene only while the stored reference is empty. The result can be null, so callers
// must check it.
LevelProgressHandler* LevelProgressHandler::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<LevelProgressHandler>(true);
    return _mainInstance.get();
}

namespace {

void ShowImage(const engine::Ref<engine::Image>& img, bool on) {
    if (img) img->gameObject()->SetActive(on);
}

template <class Widget>
void SwitchOffCornerGradient(const engine::Ref<Widget>& w) {
    if (!w) return;
    if (auto* g = w->gameObject()->template GetComponent<engine::CornerGradient>()) g->SetEnabled(false);
}

// Longer numbers get smaller type: 99 gives 35, 100 gives 30 and 1000 gives 25. Both labels take
// the size chosen for the current level.
float FontSizeForLevel(int level) {
    if (level < 100) return 35.0f;
    if (level < 1000) return 30.0f;
    return 25.0f;
}

}  // namespace

void LevelProgressHandler::Start() { InitialisationFunc(); }

// Sets isOneBlockOfLevel back to true, so a level in several blocks has to clear it after this has
// run. The static fill target is reset as well, since it would otherwise carry over from an
// earlier handler.
void LevelProgressHandler::InitialisationFunc() {
    currentFillAmount = 0.0f;
    currentBlockCountForInitialProgress = 0;
    isOneBlockOfLevel = true;

    currentProgressBarTheme = ThemeOfTheLook();

    if (levelProgressBarParent) levelProgressBarParent->SetActive(false);
    ShowImage(lastLevelImage, false);
    if (levelProgressBarNextLevelTxt) levelProgressBarNextLevelTxt->gameObject()->SetActive(true);

    const int level = StaticChecks::currentLevel;
    const float size = FontSizeForLevel(level);
    if (levelProgressBarCurrentLevelTxt) {
        levelProgressBarCurrentLevelTxt->fontSize = size;
        levelProgressBarCurrentLevelTxt->text = std::to_string(level);
    }
    if (levelProgressBarNextLevelTxt) {
        levelProgressBarNextLevelTxt->fontSize = size;
        // Widened to 64 bits before adding, so the largest int can't overflow.
        levelProgressBarNextLevelTxt->text = std::to_string(int64_t(level) + 1);
    }

    if (levelProgressBarFillImage) levelProgressBarFillImage->SetFillAmount(0.0f);

    // Triggers are authored stacked near the start; spread them evenly up to the 100 % mark.
    const size_t n = levelProgressTriggers.size();
    // One trigger would make the divisor n - 1 below zero in value, so it is left where it stands
    // and logged.
    if (n == 1) {
        engine::Debug::Log("Level progress: a single progress trigger cannot be spread to the 100% mark; give the "
                           "level none or at least two.");
    } else if (n > 1 && levelProgressTriggers100Percent && levelProgressTriggers[0]) {
        const float x100 = levelProgressTriggers100Percent->transform()->localPosition().x;
        const float x0 = levelProgressTriggers[0]->transform()->localPosition().x;
        // There are n - 1 gaps between n triggers. With 5 triggers at x = 10 and the mark at 90,
        // the step is 20 and they land at 10, 30, 50, 70 and 90.
        const float step = (x100 - x0) / float(n - 1);
        for (size_t i = 0; i < n; ++i) {
            if (!levelProgressTriggers[i]) continue;
            engine::Transform* t = levelProgressTriggers[i]->transform();
            engine::Vec3 p = t->localPosition();
            // The offset is added to the trigger's own x, so the spacing is even only if all of
            // them start at the same x as the first.
            p.x += step * float(i);
            t->SetLocalPosition(p);
        }
    }
}

void LevelProgressHandler::Update() {
    if (!levelProgressBarFillImage) return;
    const float fill = levelProgressBarFillImage->fillAmount();
    // Takes a share of the remaining gap, so the bar slows as it nears the target. With fillTime 1
    // and a 0.02 s frame, a bar at 0 heading for 0.5 moves to 0.01. The cap at 1 stops a long
    // frame from overshooting.
    const float t = std::min(1.0f, fillTime * engine::Time::deltaTime());
    levelProgressBarFillImage->SetFillAmount(fill + (currentFillAmount - fill) * t);
}

void LevelProgressHandler::OnTriggerEnter(engine::Collider* other) {
    if (!isOneBlockOfLevel || !other || !other->gameObject()->CompareTag("levelprogress")) return;
    auto* progress = other->gameObject()->GetComponent<LevelProgress>();
    if (!progress) {
        engine::Debug::Log("Level progress: the trigger '" + other->gameObject()->name +
                           "' is tagged levelprogress but carries no LevelProgress; add one or change its tag.");
        return;
    }
    // A value of 40 sets the target to 0.4, and anything outside 0 to 100 is clamped. The newest
    // trigger replaces the target even when its value is lower.
    currentFillAmount = engine::Mathf::Clamp01(float(progress->currentProgress) / 100.0f);
}

LevelProgressHandler::ProgressBarTheme LevelProgressHandler::ThemeOfTheLook() {
    return StaticChecks::isRandomColorsSkinSelected == 1 ? ProgressBarTheme::thememultiColorStyleZero0
                                                         : ProgressBarTheme::themeSingleColorStyleTwo2;
}

// Corner gradients are switched off on the parts that take a flat colour here. The multicolour
// look changes only the current level's text and leaves the bar's images as they are.
void LevelProgressHandler::LevelProgressBarSetSingleColorFunc(Color _color) {
    // The look may have been switched on the main menu since set-up; Play paints the bar in
    // the look the player sees chosen now.
    currentProgressBarTheme = ThemeOfTheLook();
    _current_Level_Color = _color;
    if (currentProgressBarTheme == ProgressBarTheme::thememultiColorStyleZero0) {
        SwitchOffCornerGradient(levelProgressBarCurrentLevelTxt);
        if (levelProgressBarCurrentLevelTxt) levelProgressBarCurrentLevelTxt->color = Color::Black();
    } else if (currentProgressBarTheme == ProgressBarTheme::themeSingleColorStyleTwo2) {
        SwitchOffCornerGradient(levelProgressBarNextLevelTxt);
        SwitchOffCornerGradient(levelProgressBarFillImage);
        SwitchOffCornerGradient(levelProgressBarUnFillImage);
        SwitchOffCornerGradient(levelProgressBarCurrentLevelImage);
        if (levelProgressBarCurrentLevelTxt) levelProgressBarCurrentLevelTxt->color = Color::Black();
        if (levelProgressBarNextLevelTxt) levelProgressBarNextLevelTxt->color = Color::Black();
        if (levelProgressBarCurrentLevelImage) levelProgressBarCurrentLevelImage->color = _color;
        // Alpha is forced to 1 so that a translucent level colour still gives a solid fill.
        if (levelProgressBarFillImage) levelProgressBarFillImage->color = _color.WithAlpha(1.0f);
    }
    UpdateBlocksProgressFunc(currentBlockCountForInitialProgress);
}

void LevelProgressHandler::EnableProgressBar() {
    if (levelProgressBarParent) levelProgressBarParent->SetActive(true);
}

// The three rows are parallel, with index i standing for the same block in each, so one image per
// block shows. With 4 blocks and currentBlock 2, blocks 0 and 1 are filled, 2 is marked and 3 is
// empty.
void LevelProgressHandler::UpdateBlocksProgressFunc(int currentBlock) {
    if (isOneBlockOfLevel) {
        DisableAllBlocksProgressFunc();
        return;
    }
    // A level in several blocks: passed blocks filled, the current one marked, the rest empty.
    auto showRow = [](const std::vector<engine::Ref<engine::Image>>& row, auto visible) {
        // The index is passed as a signed number so that comparing it with currentBlock also works
        // when that is negative.
        for (size_t i = 0; i < row.size(); ++i) ShowImage(row[i], visible(int64_t(i)));
    };
    showRow(filledLevelBlockImages, [&](int64_t i) { return i < currentBlock; });
    showRow(currentLevelBlockImages, [&](int64_t i) { return i == currentBlock; });
    showRow(unfilledLevelBlockImages, [&](int64_t i) { return i > currentBlock; });
}

void LevelProgressHandler::DisableAllBlocksProgressFunc() {
    for (const auto* row : {&filledLevelBlockImages, &unfilledLevelBlockImages, &currentLevelBlockImages}) {
        for (const auto& img : *row) ShowImage(img, false);
    }
}
