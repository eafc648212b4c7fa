/*
 * Tells entering objects apart by tag and sets isActive on the matching component; nothing here
 * clears it again when they leave.
 */
#include "game/characters/ObjectDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/characters/Boss.h"
#include "game/characters/Enemy_Ai_Custom_CK.h"

void ObjectDetector::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* obj = other->gameObject();
    if (obj->CompareTag("enemyai")) {
        // The tag alone wakes nothing: an "enemyai" object without this component is passed over.
        if (auto* shooter = obj->GetComponent<Enemy_Ai_Custom_CK>()) shooter->isActive = true;
    }
    if (obj->CompareTag("boss")) {
        if (auto* boss = obj->GetComponent<Boss>()) {
            boss->isActive = true;
            boss->EnableBossLifeBarFunc();
        }
    }
}
