// Every sound effect of the game, one operation each, so that clip names live in one place.
// The catalogue ignores the sound setting: the settings toggle mutes the player globally and
// effects requested meanwhile are simply not heard.
#pragma once

class SoundsAndSfxHandler {
public:
    SoundsAndSfxHandler() = delete;

    static void ButtonClickSFXPlay();
    static void CloseBtnSFXPlay();
    static void SkinUnlockSFXPlay();
    static void NotEnoughCoinsSFXPlay();
    static void CoinCollectNormalSFXPlay();
    static void CoinsBunchCollectSFXPlay();
    static void LevelCompleteSFXPlay();
    static void ClapsSFXPlay();
    static void HappyKidsSFXPlay();
    static void BallPopSFXPlay();
    static void BallDieSFXPlay();
    static void BulletFireSFXPlay();
    static void BombExplosionBigSFXPlay();
    static void BombExplosionSmallSFXPlay();
    static void FunnySlipSFXPlay();
    static void HumanHitSFXPlay();
    static void HumanKickSFXPlay();
    static void PunchSFXPlay();
    static void JabaihitSFXPlay();
};
