// What play code (the father, the guards and their shots, the coins, the pile of balls, the
// cameras) tells the game while a level runs, and the few scene anchors it places things under.
// The gameplay controller answers it; play code includes this instead of the controller, so the
// folders below gameplay/ never reach up to it. Current() is null between scenes.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/core/Located.h"

#include <cstddef>
#include <string>

namespace game {

class PlayEvents : public Located<PlayEvents> {
public:
    // --- what happened ---
    // The father is down: the attempt is lost.
    virtual void GameOver() = 0;
    // A feedback effect by purpose at a world point: "enemyPop", "coinCollect2d", "showstars",
    // "plus_10_flytext", "bullet_Hit", ... (the purposes the controller's dispatcher knows).
    virtual void Effect(engine::Vec3 at, const std::string& purpose) = 0;
    virtual void ShakeCamera() = 0;
    // A shot hit the father: his life bar drops a step.
    virtual void FatherHit() = 0;
    // Something cost the father `amount` of his life (FatherLife.h); at none the attempt is
    // lost, put down to `cause`.
    virtual void FatherHurt(float amount, const char* cause) = 0;
    // The life bar goes back to the father's life (hidden while it is full): the boss is down.
    virtual void ShowFatherLifeBar() = 0;
    // A ball was knocked off the father's pile.
    virtual void BallLost(engine::Vec3 fatherPosition) = 0;
    // A gunman's turn to shoot at the father.
    virtual void FireBullet() = 0;
    // The reward run passed a multiplier gate (or ended on one).
    virtual void RewardMultiplierReached(int multiplier) = 0;
    // The reward run's result sequence; the caller starts it on itself.
    virtual engine::Coroutine RewardResult() = 0;
    // The reward run began: the speed lines show.
    virtual void RewardRunStarted() = 0;
    // Confetti on both sides of the father.
    virtual void ConfettiBesideFather() = 0;
    // A pop-up message by purpose ("playerskinscomingsoon", "noInternet", ...).
    virtual void Message(const std::string& purpose) = 0;

    // --- scene anchors (null when the scene has none) ---
    virtual engine::GameObject* LevelParent() const = 0;
    virtual engine::GameObject* MainCameraObject() const = 0;
    virtual engine::GameObject* CanvasObject() const = 0;
    virtual engine::GameObject* RemovedBallsParent() const = 0;
    // Where collected coins fly to: the counter on screen (a UI object) or its world twin.
    virtual engine::GameObject* CoinCounterAnchor(bool world) const = 0;
    // The life bar the boss's health shows on while he is hit.
    virtual engine::GameObject* LifeBar() const = 0;
    virtual engine::Image* LifeBarFill() const = 0;
    virtual const engine::Gradient& ProgressBarColours() const = 0;
    // The number of skins on offer (the skins menu's limit).
    virtual size_t SkinsOnOffer() const = 0;

protected:
    ~PlayEvents() = default;
};

}  // namespace game
