// The feedback effects' templates: particle bursts, fly texts, the flying coin, the finish
// confetti and the bullet. Each is registered in engine::Templates under its name below and
// removes itself when done; the gameplay scene wires them into GameplayManager.
//
//   "efx.ballPop"            a pop of soft balls; the dispatcher recolours it (startColor)
//   "efx.bloodHit"           a hit burst (recoloured red by the dispatcher)
//   "efx.kickBurst"          a cartoon burst of stars, dust and confetti (a guard kicked away)
//   "efx.ringStars"          a ring of gold stars
//   "efx.coinsBlast"         a fountain of gold coins (made at scale 15)
//   "efx.fireBlastSmall"     a small explosion (made at scale 0.3)
//   "efx.fireBlastBig"       a big explosion with debris (made at scale 0.3)
//   "efx.plusFlyText"        "+N": a UI text that pops, floats up and fades
//   "efx.cheerUpFlyText"     a cheer-up word, bigger and bouncier
//   "efx.rewardFlyText"      "7x Reward", gold and big
//   "efx.coinFly"            a coin icon that flies to the coin counter (CoinMoveToDestination)
//   "efx.bullet"             a glowing ball with a body and a sphere collider, tag "playerbullet"
//   "efx.confetti.directional.N", "efx.confetti.fountain.N", "efx.confetti.explosion.N"
//                            confetti in colour scheme N (0..kConfettiSchemes-1)
#pragma once

#include "engine/core/Template.h"

#include <vector>

namespace game::content {

inline constexpr int kConfettiSchemes = 6;

struct EffectTemplates {
    engine::TemplateRef ballPop, bloodHit, kickBurst, ringStars, coinsBlast, fireBlastSmall, fireBlastBig;
    engine::TemplateRef plusFlyText, cheerUpFlyText, rewardFlyText, coinFly, bullet;
    std::vector<engine::TemplateRef> confettiDirectional, confettiFountain, confettiExplosion;
};

// Registers every effect template (a name already registered by someone else is kept, so
// another folder can supply its own version of any effect). Safe to call again.
void RegisterEffectTemplates();
// The effect templates by role, as registered now.
EffectTemplates Effects();

}  // namespace game::content
