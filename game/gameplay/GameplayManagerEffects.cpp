// The feedback of play: the effect dispatcher, vibration, the two in-level counters, the
// shared life bar, confetti, the level-end reward sequence, and the camera and bullet
// operations offered to scene bindings.
#include "game/gameplay/GameplayManager.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Vibration.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/camera/CameraFollow.h"
#include "game/characters/Boss.h"
#include "game/characters/HumanAnimController.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/core/FatherLife.h"
#include "game/progress/StarRating.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cstdint>

using engine::GameObject;
using engine::Vec3;

namespace {

// Accepts null, so callers can pass the result of a copy function straight in even when its
// template is unset.
void SetParticlesStartColor(GameObject* effect, engine::Color c) {
    if (!effect) return;
    for (engine::ParticleSystem* ps : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->startColor = c;
}

void SetScale(GameObject* o, float s) {
    if (o) o->transform()->SetLocalScale(Vec3(s));
}

// A copy that holds no Text is left as it is, and a null copy is ignored, which lets the
// dispatcher go on to its counters when nothing could be spawned.
void SetFlyText(GameObject* copy, const std::string& text) {
    if (!copy) return;
    if (auto* t = copy->GetComponentInChildren<engine::Text>(true)) t->text = text;
}

// Without a player this falls back to the world origin, so callers get a usable point but cannot
// tell the two cases apart.
Vec3 PlayerPosition() {
    if (PlayerController* p = PlayerController::_instance()) return p->transform()->position();
    return Vec3(0.0f);
}

}  // namespace

// The camera that draws the frame: the follow camera during play, the orbit camera once it
// has taken over at the finish (the follow camera is switched off then, and a point placed
// through it would land far from the father).
engine::Camera* GameplayManager::MainCamera() const {
    if (engine::Camera* drawing = engine::Camera::main()) return drawing;
    // Reached only when no camera is registered as the main one. The result can still be null, and
    // both callers in this file check for that.
    if (mainCameraRef) {
        if (auto* cam = mainCameraRef->GetComponent<engine::Camera>()) return cam;
    }
    return nullptr;
}

// Projects the world point to the screen and places the copy there under the canvas. It returns
// null when the template is unset or no camera exists. Depth is zeroed because only x and y matter
// for a flat overlay.
GameObject* GameplayManager::CreateScreenSpaceCopy(const engine::TemplateRef& t, Vec3 worldPosition) {
    engine::Camera* cam = MainCamera();
    if (!t || !cam) return nullptr;
    Vec3 screen = cam->WorldToScreenPoint(worldPosition);
    screen.z = 0.0f;
    return engine::Instantiate(t, screen, engine::QuatIdentity(), canvasRef ? canvasRef->transform() : nullptr);
}

// Unlike the screen-space variant this needs no camera: the copy stands at the world point itself,
// grouped under allLevelGraphicParent when that is set.
GameObject* GameplayManager::CreateWorldSpaceCopy(const engine::TemplateRef& t, Vec3 worldPosition) {
    if (!t) return nullptr;
    return engine::Instantiate(t, worldPosition, engine::QuatIdentity(),
                               allLevelGraphicParent ? allLevelGraphicParent->transform() : nullptr);
}

// ---------------------------------------------------------------------------------------
// The effect dispatcher

void GameplayManager::CreateEfxFunc(Vec3 _position, std::string purpose) {
    // Purposes are matched by exact, case-sensitive text, and a string that matches no branch does
    // nothing. Counters in these branches rise even if the visual copy could not be made.
    if (purpose == "plus_50_flytext") {
        SetFlyText(CreateScreenSpaceCopy(plus_1_FlyTxtPrefab2D, _position), "+50");
        // This tally is separate from collectedCoins. It is the amount the level-end sequence
        // multiplies and then folds into the coins: three "+50" and two "+10" make 170.
        collectedItemAsCoin += 50;
        GamePlayVibrate(60);
    } else if (purpose == "plus_10_flytext") {
        // Shooters, projectiles and the boss ask for this one too: it reads and counts like
        // the "+50" of a knocked-out enemy, at a fifth of the worth.
        SetFlyText(CreateScreenSpaceCopy(plus_1_FlyTxtPrefab2D, _position), "+10");
        collectedItemAsCoin += 10;
        GamePlayVibrate(60);
    } else if (purpose == "cheerupflytext") {
        GameObject* copy = CreateScreenSpaceCopy(cheerupFlyTxtPrefab2D, _position);
        // With no dialogues to pick from, the copy keeps the text of its template, and the empty
        // list is never indexed.
        if (!cheerUpDialogues.empty()) {
            SetFlyText(copy, cheerUpDialogues[size_t(engine::Random::Range(0, int(cheerUpDialogues.size())))]);
        }
    } else if (purpose == "coinCollect2d") {
        CreateScreenSpaceCopy(coinGraphicPrefab2D, _position);
        // A picked-up coin counts as one and goes directly into collectedCoins, so the level-end
        // multiplier does not touch it.
        collectedCoins += 1;
        GamePlayVibrate(60);
    } else if (purpose == "bulletPop") {
        SoundsAndSfxHandler::BallPopSFXPlay();
        SetParticlesStartColor(CreateWorldSpaceCopy(ballPopEfx, _position), engine::Color::Black());
    } else if (purpose == "enemyPop") {
        SoundsAndSfxHandler::BallPopSFXPlay();
        // A cartoon burst rather than a red spray: the game is played by families.
        if (kickBurstEfx) {
            engine::Instantiate(kickBurstEfx, _position, engine::QuatIdentity(), nullptr);
        } else if (ballPopEfx) {
            // The fallback burst is enlarged threefold, while the preferred one keeps its own
            // scale. Neither gets a parent, unlike the copies made through CreateWorldSpaceCopy.
            GameObject* copy = engine::Instantiate(ballPopEfx, _position, engine::QuatIdentity(), nullptr);
            SetScale(copy, 3.0f);
        }
    } else if (purpose == "showstars") {
        CreateWorldSpaceCopy(ringCollectStartsEfx, _position);
        GamePlayVibrate(60);
    } else if (purpose == "coinsblast") {
        SetScale(CreateWorldSpaceCopy(coinsBlastEfx, _position), 15.0f);
    } else if (purpose == "fireblast") {
        SetScale(CreateWorldSpaceCopy(fireBlastSmallEfx, _position), 0.3f);
        SoundsAndSfxHandler::BombExplosionSmallSFXPlay();
    } else if (purpose == "fireblastBig") {
        SetScale(CreateWorldSpaceCopy(fireBlastBigEfx, _position), 0.3f);
        SoundsAndSfxHandler::BombExplosionBigSFXPlay();
    } else if (purpose == "bullet_Hit") {
        // A guard in range fires at the father every tenth of a second: each hit is heard.
        SoundsAndSfxHandler::BulletFireSFXPlay();
        GameObject* copy = CreateWorldSpaceCopy(bloodHitEfx, _position);
        SetParticlesStartColor(copy, engine::Color::Red());
        SetScale(copy, 2.0f);
        GamePlayVibrate(25);
        GamePlayVibrate(25);
    }
}

// ---------------------------------------------------------------------------------------
// Vibration and counters

void GameplayManager::GamePlayVibrate(int vibratePercentage) {
    // Only the value 1 lets vibration through. From 100 upward, as on game over, the platform's
    // default vibration plays; smaller numbers are handed on unchanged.
    if (StaticChecks::vibrateOnOrOff != 1) return;
    if (vibratePercentage >= 100) {
        engine::Vibration::VibrateDefault();
    } else {
        engine::Vibration::Vibrate(vibratePercentage);
    }
}

void GameplayManager::CollectedCoinsStatusUpdateFunc() {
    if (collectedCoinsTxt) {
        std::string coins = "+" + std::to_string(collectedCoins);
        if (collectedCoinsTxt->text != coins) collectedCoinsTxt->text = std::move(coins);
    }
    if (collectedItemAsCoinTxt) {
        std::string items = std::to_string(collectedItemAsCoin);
        // The comparison also decides the shake: the text jolts when the count changes, and
        // repeated calls with the same count leave it still.
        if (collectedItemAsCoinTxt->text != items) {
            collectedItemAsCoinTxt->text = std::move(items);
            engine::Tween::ShakePosition(collectedItemAsCoinTxt->gameObject(),
                                         {.amount = Vec3(statusShakeRange, statusShakeRange, 0.0f), .time = 0.2f});
        }
    }
}

void GameplayManager::RefreshCoinEndPosFromPixelToWorldFunc() {
    engine::Camera* cam = MainCamera();
    if (!coinCollectEndPosRef2d || !coinCollectEndPosRef3d || !cam) return;
    // The anchor's screen position is known only once its canvas has been laid out, and
    // layout places only what is shown.
    engine::UISystem::Layout();
    // This only reports the problem; the 3D anchor is still placed from whatever position the
    // transform holds.
    if (auto* rt = coinCollectEndPosRef2d->GetComponent<engine::RectTransform>(); rt && !rt->laidOut()) {
        engine::Debug::Log("coinCollectEndPosRef2d is not laid out at set-up (it sits in a hidden panel), so flying "
                           "coins head for the screen's corner; put the anchor on a part of the canvas that shows.");
    }
    const Vec3 pixels = coinCollectEndPosRef2d->transform()->position();
    // Only x and y come from the 2D anchor; 10 is the depth given to the conversion. The result
    // fits the camera as it stands at this call.
    coinCollectEndPosRef3d->transform()->SetPosition(cam->ScreenToWorldPoint(Vec3(pixels.x, pixels.y, 10.0f)));
}

// ---------------------------------------------------------------------------------------
// The shared life bar

void GameplayManager::PlayerLifeStatusBarRefreshFunc(bool isIncrease) {
    (void)isIncrease;  // the guards' ranges only ever lower the bar; it refills by itself
    // Each call takes one fixed tick, so how often the guards call sets how fast the bar drains.
    HurtFatherFunc(game::life::kGuardDrainPerTick, "guards");
}

void GameplayManager::HurtFatherFunc(float amount, const char* cause) {
    ShowPanel(playerLifeStatusBarParent, true);
    sinceFatherHurt_ = 0.0f;
    // Hits that land after control has been taken away do not count against the attempt.
    // LevelCompletedFunc later passes this flag to the star rating.
    if (StaticChecks::canManualControl) game::progress::attempt.hurt = true;
    if (playerLifeAmount > 0.0f) playerLifeAmount = std::max(0.0f, playerLifeAmount - amount);
    // Forty steps of a fortieth add up to a hair above nothing: that is nothing.
    if (playerLifeAmount < 1e-4f) playerLifeAmount = 0.0f;
    ShowFatherLife();
    // canManualControl also serves as a once-only latch. It is cleared before the coroutine
    // starts, so a second hit in the same frame finds the bar at zero but does not note another
    // death or start another game over.
    if (playerLifeAmount <= 0.0f && StaticChecks::canManualControl) {
        game::life::NoteDeath(cause);
        StaticChecks::canManualControl = false;
        if (PlayerController* player = PlayerController::_instance()) {
            StartCoroutine(player->DelayFunc("gameovercall"));
        }
    }
    StartCoroutine(DelayGameplayManager("autoDisablePlayerLifeBar", 0.0f));
}

// Fill and colour are set together here, so damage and refill cannot leave one of them stale.
void GameplayManager::ShowFatherLife() {
    if (!playerLifeStatusBarFillImage) return;
    playerLifeStatusBarFillImage->SetFillAmount(playerLifeAmount);
    playerLifeStatusBarFillImage->color = Boss::FatherBarColor();
}

void GameplayManager::RefillFatherLife(float dt) {
    // The timer advances before the early returns, so time spent in a boss fight counts toward the
    // refill delay too. HurtFatherFunc sets it back to zero on each hit.
    sinceFatherHurt_ += dt;
    // No refill in the middle of a boss fight: his four hits are the fight's measure.
    if (playerLifeAmount >= 1.0f || playerLifeAmount <= 0.0f || !StaticChecks::canManualControl || Boss::fightOn) return;
    if (sinceFatherHurt_ < game::life::kRefillDelaySeconds) return;
    playerLifeAmount = std::min(1.0f, playerLifeAmount + game::life::kRefillPerSecond * dt);
    ShowFatherLife();
    // The clamp above lands on exactly 1, so this test is met on the step that fills the bar.
    // Later calls return early until the father is hurt again.
    if (playerLifeAmount >= 1.0f) ShowPanel(playerLifeStatusBarParent, false);
}

// ---------------------------------------------------------------------------------------
// Confetti

void GameplayManager::SetPlayerSkinToConfettiFunc() { selectedConfettiEfx = 5; }

namespace {
// Returns a pointer into the list, valid only while the list is not changed. A bad index or an
// unset slot gives null: selection 5 needs at least six entries.
const engine::TemplateRef* Pick(const std::vector<engine::TemplateRef>& list, int index) {
    if (index < 0 || index >= int(list.size()) || !list[size_t(index)]) return nullptr;
    return &list[size_t(index)];
}
}  // namespace

void GameplayManager::ShowConfettiLeftAndRightSideOfPlayerFunc() {
    const engine::TemplateRef* fountain = Pick(LevelCompletedconfettiFountainEfx, selectedConfettiEfx);
    if (!fountain) return;
    engine::Transform* parent = allLevelGraphicParent ? allLevelGraphicParent->transform() : nullptr;
    const float playerZ = PlayerPosition().z;
    for (const ObjRef* ref : {&LevelCompletedDirectionalconfettiEfxLeftPosRefPython,
                              &LevelCompletedDirectionalconfettiEfxRightPosRefPython}) {
        if (!*ref) continue;
        engine::Transform* at = (*ref)->transform();
        const Vec3 p = at->position();
        // Height and sideways offset come from the anchor but z from the player, so the fountains
        // rise level with him wherever he stopped.
        engine::Instantiate(*fountain, Vec3(p.x, p.y, playerZ), at->rotation(), parent);
    }
}

engine::Coroutine GameplayManager::ShowConfettiBlast() {
    if (const engine::TemplateRef* directional = Pick(LevelCompletedconfettiDirectoinalEfx, selectedConfettiEfx)) {
        engine::Transform* parent =
            All_Position_Reference_Objs_Parent ? All_Position_Reference_Objs_Parent->transform() : nullptr;
        for (const ObjRef* ref :
             {&LevelCompletedDirectionalconfettiEfxLeftPosRef, &LevelCompletedDirectionalconfettiEfxRightPosRef}) {
            if (!*ref) continue;
            engine::Transform* at = (*ref)->transform();
            for (int i = 0; i < 2; ++i) engine::Instantiate(*directional, at->position(), at->rotation(), parent);
        }
    }
    // This wait delays only this coroutine: the reward sequence starts the blast without awaiting
    // it.
    co_await engine::WaitForSeconds(0.5f);
}

// ---------------------------------------------------------------------------------------
// The level-end reward sequence (owned by the player controller)

engine::Coroutine GameplayManager::LevelEndRewardResultFunc() {
    ShowPanel(playerLifeStatusBarParent, false);
    SoundsAndSfxHandler::LevelCompleteSFXPlay();
    SoundsAndSfxHandler::HappyKidsSFXPlay();
    SoundsAndSfxHandler::ClapsSFXPlay();
    StartCoroutine(ShowConfettiBlast());
    co_await engine::WaitForSeconds(2.0f);

    GameObject* rewardText = CreateScreenSpaceCopy(xRewardFlyTxtPrefab2D, PlayerPosition());
    // Drawn once and stored, so the text shown and the count-up a second later use the same
    // multiplier.
    rewardReachedByNumberX = engine::Random::Range(2, 20);
    SetFlyText(rewardText, std::to_string(rewardReachedByNumberX) + "x Reward");
    co_await engine::WaitForSeconds(1.0f);

    // The count-up goes in steps of 300, one a frame, so the final count is rounded up to
    // the next step rather than being the exact product.
    int64_t total = int64_t(collectedItemAsCoin) * int64_t(rewardReachedByNumberX);
    // With 170 collected and a multiplier of 3, total starts at 510 and goes to 210, then -90. Two
    // steps add 600 to the 170 already there, giving 770. A zero total skips the loop.
    while (total > 0) {
        collectedItemAsCoin += 300;
        total -= 300;
        co_await engine::WaitForSeconds(0.001f);
    }
    co_await engine::WaitForSeconds(0.5f);

    // The position is read again because seconds have passed since the reward text was placed.
    // Height comes from the father's model when there is one, since it can differ from the
    // controller's.
    const Vec3 player = PlayerPosition();
    float fatherY = player.y;
    if (HumanAnimController* father = HumanAnimController::_instance()) fatherY = father->transform()->position().y;
    CreateEfxFunc(Vec3(player.x, fatherY + 3.0f, player.z), "coinsblast");
    SoundsAndSfxHandler::CoinsBunchCollectSFXPlay();
    co_await engine::WaitForSeconds(0.5f);

    // Must come before LevelCompletedFunc, which displays collectedCoins and offers the multiplier
    // button only when it is above zero. With 12 coins and a tally of 770, the result screen shows
    // 782.
    collectedCoins += collectedItemAsCoin;
    co_await engine::WaitForSeconds(1.5f);

    if (GameplayManager* gm = _instance()) gm->LevelCompletedFunc();
    co_await engine::NextFrame();
}

// ---------------------------------------------------------------------------------------
// Camera and bullet operations for scene bindings

void GameplayManager::ShakeMainCameraFunc() {
    if (!mainCameraRef) return;
    // The duration is assigned, not added, so repeated calls do not pile up into a longer shake.
    if (auto* follow = mainCameraRef->GetComponent<CameraFollow>()) follow->shakeDuration = 0.1f;
}

void GameplayManager::MoveCameraStepToward(Vec3 target) {
    if (!mainCameraRef) return;
    engine::Transform* cam = mainCameraRef->transform();
    // camZoomOutTime acts as a rate: at 2 with a frame of 0.02 s, t is 0.04, so a camera 10 units
    // away moves 0.4. Each call makes one step, so the binding must keep calling. Clamping stops a
    // long frame from overshooting the target.
    const float t = engine::Mathf::Clamp01(camZoomOutTime * engine::Time::deltaTime());
    const Vec3 current = cam->localPosition();
    cam->SetLocalPosition(current + (target - current) * t);
}

void GameplayManager::ZoomOutMainCameraFunc() { MoveCameraStepToward(camZoomOutPos); }
// Zooming in uses the same rate, camZoomOutTime, as zooming out, so changing it alters both.
void GameplayManager::ZoomInMainCameraFunc() { MoveCameraStepToward(camZoomInPos); }

void GameplayManager::FireBulletFunc() {
    if (!bulletPrefab || !bulletSpawnPosRef || !bulletDirectionPosRef) return;
    const Vec3 from = bulletSpawnPosRef->transform()->position();
    GameObject* bullet = CreateWorldSpaceCopy(bulletPrefab, from);
    if (!bullet) return;
    if (auto* body = bullet->GetComponent<engine::Rigidbody>()) {
        // The push points from the direction reference toward the spawn point, so that reference
        // belongs behind the muzzle. The vector is not normalised: two references 2 units apart
        // give twice the impulse of 1 unit.
        body->AddForce(from - bulletDirectionPosRef->transform()->position(), engine::ForceMode::Impulse);
    }
}
