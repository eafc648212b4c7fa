// The sound catalogue: each operation asks for exactly its clip, once, at its volume, and the
// requests are made whether or not the player is muted.
#include "support/game/GameplayFixture.h"

#include "engine/audio/Sfx.h"
#include "game/core/SoundsAndSfxHandler.h"

#include <gtest/gtest.h>

using testing_support::GameplayFixture;

TEST(SoundsAndSfxHandler, EveryOperationPlaysItsOwnClipOnce) {
    // Plain function pointers suffice because the operations are static and take no arguments.
    struct Case {
        void (*play)();
        const char* clip;
    };
    // Clip names are compared letter for letter, including their mixed case and spelling, so
    // renaming a clip means changing both sides together.
    const Case cases[] = {
        {&SoundsAndSfxHandler::ButtonClickSFXPlay, "ButtonClick"},
        {&SoundsAndSfxHandler::CloseBtnSFXPlay, "CloseBtn"},
        {&SoundsAndSfxHandler::SkinUnlockSFXPlay, "SkinUnlock"},
        {&SoundsAndSfxHandler::NotEnoughCoinsSFXPlay, "NotEnoughCoins"},
        {&SoundsAndSfxHandler::CoinCollectNormalSFXPlay, "coin_collect_normal"},
        {&SoundsAndSfxHandler::CoinsBunchCollectSFXPlay, "coinBunchCollect"},
        {&SoundsAndSfxHandler::LevelCompleteSFXPlay, "LevelComplete"},
        {&SoundsAndSfxHandler::ClapsSFXPlay, "claps"},
        {&SoundsAndSfxHandler::HappyKidsSFXPlay, "happyKids"},
        {&SoundsAndSfxHandler::BallPopSFXPlay, "BallPop"},
        {&SoundsAndSfxHandler::BallDieSFXPlay, "BallDie"},
        {&SoundsAndSfxHandler::BulletFireSFXPlay, "BulletFire"},
        {&SoundsAndSfxHandler::BombExplosionBigSFXPlay, "bomb_explosion_big"},
        {&SoundsAndSfxHandler::BombExplosionSmallSFXPlay, "bomb_explotion_small"},
        {&SoundsAndSfxHandler::FunnySlipSFXPlay, "funnySlip"},
        {&SoundsAndSfxHandler::HumanHitSFXPlay, "humanHit"},
        {&SoundsAndSfxHandler::HumanKickSFXPlay, "humanKick"},
        {&SoundsAndSfxHandler::PunchSFXPlay, "punch2"},
        {&SoundsAndSfxHandler::JabaihitSFXPlay, "jab_ai_hit"},
    };
    GameplayFixture f;
    for (const Case& c : cases) {
        // Taking the last play number first limits PlaysSince to this row's request, which lets
        // one fixture serve the whole table.
        const uint64_t before = engine::Sfx::LastPlayNumber();
        c.play();
        const auto plays = engine::Sfx::PlaysSince(before);
        // An assertion, not an expectation, because the next lines read plays[0].
        ASSERT_EQ(plays.size(), 1u) << c.clip;
        EXPECT_EQ(plays[0].clip, c.clip);
        // The single coin is the one clip with its own volume, 0.3; the rest must use the engine's
        // default.
        const float expected = std::string(c.clip) == "coin_collect_normal" ? 0.3f : engine::Sfx::DefaultVolume();
        EXPECT_FLOAT_EQ(plays[0].volume, expected) << c.clip;
    }
}

TEST(SoundsAndSfxHandler, RequestsAreMadeEvenWhileMuted) {
    GameplayFixture f;
    // Muting does not drop requests. Each is still recorded with its clip and volume and is marked
    // as muted, so tests can observe sounds on a silent run.
    engine::Sfx::SetMuted(true);
    const uint64_t before = engine::Sfx::LastPlayNumber();
    SoundsAndSfxHandler::CoinCollectNormalSFXPlay();
    // The same clip is asked for twice in a row to show that repeats are not merged into one.
    SoundsAndSfxHandler::CoinCollectNormalSFXPlay();
    const auto plays = engine::Sfx::PlaysSince(before);
    ASSERT_EQ(plays.size(), 2u);
    for (const auto& p : plays) {
        EXPECT_EQ(p.clip, "coin_collect_normal");
        EXPECT_FLOAT_EQ(p.volume, 0.3f);
        EXPECT_TRUE(p.muted);
    }
}
