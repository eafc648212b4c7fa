/*
 * Flight and all three ways of being hit go to EnemyBullet's shared routines, with this bullet's
 * own passingThrough_ flag and the boss shot's cost.
 */
#include "game/characters/BossBullet.h"

#include "engine/core/Collision.h"
#include "game/characters/EnemyBullet.h"
#include "game/core/FatherLife.h"

namespace {
constexpr float kCost = game::life::kBossShotCost;
}  // namespace

void BossBullet::Update() { EnemyBullet::FlyOn(*this, bulletMoveSpeed, passingThrough_, kCost); }

void BossBullet::OnCollisionEnter(const engine::Collision& c) {
    EnemyBullet::Hit(*this, c.gameObject, passingThrough_, kCost);
}
// Bullet's sweep calls this after handling its own side, so `other` may already be awaiting
// destruction.
void BossBullet::StruckBy(engine::GameObject* other) { EnemyBullet::Hit(*this, other, passingThrough_, kCost); }
void BossBullet::OnTriggerEnter(engine::Collider* other) {
    EnemyBullet::HitTrigger(*this, other, passingThrough_, kCost);
}
