/*
 * Maps each named sound effect to a clip string and passes it to engine::Sfx through the PlayOnce
 * helpers. The methods hold no state and need no set-up or call order among themselves.
 */
#include "game/core/SoundsAndSfxHandler.h"

#include "engine/audio/Sfx.h"

namespace {
// The handle is dropped on purpose: no effect is ever stopped or changed once requested.
void PlayOnce(const char* clip) { (void)engine::Sfx::Play(clip); }
// Overload for clips that need their own volume; the one-argument form leaves the volume to the
// default of Sfx::Play.
void PlayOnce(const char* clip, float volume) { (void)engine::Sfx::Play(clip, volume); }
}  // namespace

// The compiler can't check clip strings, so a renamed clip must be changed here too.
void SoundsAndSfxHandler::ButtonClickSFXPlay() { PlayOnce("ButtonClick"); }
void SoundsAndSfxHandler::CloseBtnSFXPlay() { PlayOnce("CloseBtn"); }
void SoundsAndSfxHandler::SkinUnlockSFXPlay() { PlayOnce("SkinUnlock"); }
void SoundsAndSfxHandler::NotEnoughCoinsSFXPlay() { PlayOnce("NotEnoughCoins"); }
// Coins come in showers; a quieter pickup keeps a shower from drowning everything else.
void SoundsAndSfxHandler::CoinCollectNormalSFXPlay() { PlayOnce("coin_collect_normal", 0.3f); }
void SoundsAndSfxHandler::CoinsBunchCollectSFXPlay() { PlayOnce("coinBunchCollect"); }
void SoundsAndSfxHandler::LevelCompleteSFXPlay() { PlayOnce("LevelComplete"); }
void SoundsAndSfxHandler::ClapsSFXPlay() { PlayOnce("claps"); }
void SoundsAndSfxHandler::HappyKidsSFXPlay() { PlayOnce("happyKids"); }
void SoundsAndSfxHandler::BallPopSFXPlay() { PlayOnce("BallPop"); }
void SoundsAndSfxHandler::BallDieSFXPlay() { PlayOnce("BallDie"); }
void SoundsAndSfxHandler::BulletFireSFXPlay() { PlayOnce("BulletFire"); }
void SoundsAndSfxHandler::BombExplosionBigSFXPlay() { PlayOnce("bomb_explosion_big"); }
// Clip strings follow no single pattern of case or spelling, so they can't be derived from the
// method names.
void SoundsAndSfxHandler::BombExplosionSmallSFXPlay() { PlayOnce("bomb_explotion_small"); }
void SoundsAndSfxHandler::FunnySlipSFXPlay() { PlayOnce("funnySlip"); }
void SoundsAndSfxHandler::HumanHitSFXPlay() { PlayOnce("humanHit"); }
void SoundsAndSfxHandler::HumanKickSFXPlay() { PlayOnce("humanKick"); }
// The clip string carries a digit that the method name lacks.
void SoundsAndSfxHandler::PunchSFXPlay() { PlayOnce("punch2"); }
void SoundsAndSfxHandler::JabaihitSFXPlay() { PlayOnce("jab_ai_hit"); }
