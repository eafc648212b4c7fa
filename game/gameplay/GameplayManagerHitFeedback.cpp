// What losing a ball feels like: the father flashes, the camera shakes, a red "-1" flies up
// over him and the ball's loss is heard.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraFollow.h"
#include "game/characters/HumanAnimController.h"
#include "game/behaviours/effects/HitFlash.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/gameplay/GameplayManager.h"

#include <algorithm>

namespace {
// Longer than a bullet's shake: a lost ball is the bigger event.
constexpr float kBallLostShakeSeconds = 0.3f;
// The "-1" starts above his head.
constexpr float kFlyTextHeight = 2.6f;
// Bright red inside a thick near-black outline, and bigger than a "+50": it reads on the orange
// and pink tracks as well as on snow or night blue.
const engine::Color kLossRed = engine::Color::Hex(0xFF3B3B);
const engine::Color kLossOutline = engine::Color::Hex(0x2A0608);
constexpr float kLossFontSize = 88.0f;
constexpr float kLossOutlineWidth = 8.0f;
}  // namespace

void GameplayManager::BallLostFeedbackFunc(engine::Vec3 fatherPosition) {
    SoundsAndSfxHandler::BallDieSFXPlay();
    const engine::Vec3 above = fatherPosition + engine::Vec3(0.0f, kFlyTextHeight, 0.0f);
    if (engine::GameObject* copy = CreateScreenSpaceCopy(plus_1_FlyTxtPrefab2D, above)) {
        if (auto* t = copy->GetComponentInChildren<engine::Text>(true)) {
            t->text = "-1";
            t->color = kLossRed;
            t->fontSize = kLossFontSize;
            t->outline = true;
            t->outlineColor = kLossOutline;
            t->outlineWidth = kLossOutlineWidth;
        }
    }
    if (mainCameraRef) {
        if (auto* follow = mainCameraRef->GetComponent<CameraFollow>()) {
            follow->shakeDuration = std::max(follow->shakeDuration, kBallLostShakeSeconds);
        }
    }
    if (HumanAnimController* model = HumanAnimController::_instance()) {
        HitFlash* flash = model->GetComponent<HitFlash>();
        if (!flash) flash = model->gameObject()->AddComponent<HitFlash>();
        flash->Flash();
    }
}
