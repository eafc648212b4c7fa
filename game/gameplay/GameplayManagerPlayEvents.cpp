// The controller's answers to what play code and the ads driver tell it: each names the
// controller's own function or field that does the work.
#include "game/gameplay/GameplayManager.h"

namespace {
// Evaluated during static initialisation purely for its side effect: both locators are in place
// before anyone calls them through the controller. Each lambda asks for _instance() at lookup
// time, so the controller need not exist yet when this runs. Both return the same object, seen
// through a different base type.
const bool kAnswersPlay = [] {
    game::PlayEvents::SetLocator([]() -> game::PlayEvents* { return GameplayManager::_instance(); });
    game::AdOutcomes::SetLocator([]() -> game::AdOutcomes* { return GameplayManager::_instance(); });
    return true;
}();

engine::GameObject* Get(const GameplayManager::ObjRef& ref) { return ref.get(); }
}  // namespace

void GameplayManager::GameOver() { GameoverCallFunc(); }
void GameplayManager::Effect(engine::Vec3 at, const std::string& purpose) { CreateEfxFunc(at, purpose); }
void GameplayManager::ShakeCamera() { ShakeMainCameraFunc(); }
void GameplayManager::FatherHit() { PlayerLifeStatusBarRefreshFunc(false); }
void GameplayManager::FatherHurt(float amount, const char* cause) { HurtFatherFunc(amount, cause); }
// The same threshold decides both steps. At 0.6 the panel call gets true and ShowFatherLife runs;
// at 1.0 the panel call gets false and the refresh is skipped.
void GameplayManager::ShowFatherLifeBar() {
    ShowPanel(playerLifeStatusBarParent, playerLifeAmount < 1.0f);
    if (playerLifeAmount < 1.0f) ShowFatherLife();
}
void GameplayManager::BallLost(engine::Vec3 fatherPosition) { BallLostFeedbackFunc(fatherPosition); }
void GameplayManager::FireBullet() { FireBulletFunc(); }
void GameplayManager::RewardMultiplierReached(int multiplier) { rewardReachedByNumberX = multiplier; }
// Hands the coroutine back to the caller; nothing here keeps hold of it.
engine::Coroutine GameplayManager::RewardResult() { return LevelEndRewardResultFunc(); }
void GameplayManager::RewardRunStarted() {
    // The effect is optional: with the reference unset, the run starts without it.
    if (speedMovingLinesEfx) speedMovingLinesEfx->SetActive(true);
}
void GameplayManager::ConfettiBesideFather() { ShowConfettiLeftAndRightSideOfPlayerFunc(); }
void GameplayManager::Message(const std::string& purpose) { PopUpMsgParentEnableFunc(purpose); }

engine::GameObject* GameplayManager::LevelParent() const { return Get(allLevelGraphicParent); }
engine::GameObject* GameplayManager::MainCameraObject() const { return Get(mainCameraRef); }
engine::GameObject* GameplayManager::CanvasObject() const { return Get(canvasRef); }
engine::GameObject* GameplayManager::RemovedBallsParent() const { return Get(allRemovedBallsParentObj); }
// True picks the 3D end position and false the 2D one.
engine::GameObject* GameplayManager::CoinCounterAnchor(bool world) const {
    return Get(world ? coinCollectEndPosRef3d : coinCollectEndPosRef2d);
}
engine::GameObject* GameplayManager::LifeBar() const { return Get(playerLifeStatusBarParent); }
engine::Image* GameplayManager::LifeBarFill() const {
    // Tests the reference before taking its pointer, so an unset image comes back as null and
    // callers must check for it.
    return playerLifeStatusBarFillImage ? playerLifeStatusBarFillImage.get() : nullptr;
}
// Gives out a reference, not a copy, so the caller must not keep it beyond the controller's life.
const engine::Gradient& GameplayManager::ProgressBarColours() const { return progressBarColorGradient; }
size_t GameplayManager::SkinsOnOffer() const { return playerSkinPrefabs.size(); }

void GameplayManager::CoinsDoubledByAd() { Coins2XAdPassFunc(); }
void GameplayManager::LevelSkippedByAd() { SkipLevelAdPassFunc(); }
void GameplayManager::AdNotShown() { AdNotShownFunc(); }
void GameplayManager::AdFailed() { AdFailFunc(); }
