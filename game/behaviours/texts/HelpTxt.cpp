/*
 * Switching off its own object also stops this Update, so it cannot bring the hint back.
 */
#include "game/behaviours/texts/HelpTxt.h"

#include "engine/core/GameObject.h"
#include "game/core/StaticChecks.h"

void HelpTxt::Update() {
    if (StaticChecks::isLevelFinish) gameObject()->SetActive(false);
}
