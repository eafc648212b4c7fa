/*
 * Applies EnemyBullet's shared flight and hit rules to the boss's bullet, passing in this object's
 * own speed and passingThrough_ flag, so that state stays separate for each bullet.
 */
#include "game/characters/BossBullet.h"

#include "engine/core/Collision.h"
#include "game/characters/EnemyBullet.h"

void BossBullet::Update() { EnemyBullet::FlyOn(*this, bulletMoveSpeed, passingThrough_); }

void BossBullet::OnCollisionEnter(const engine::Collision& c) { EnemyBullet::Hit(*this, c.gameObject, passingThrough_); }
void BossBullet::StruckBy(engine::GameObject* other) { EnemyBullet::Hit(*this, other, passingThrough_); }
void BossBullet::OnTriggerEnter(engine::Collider* other) { EnemyBullet::HitTrigger(*this, other, passingThrough_); }
