/*
 * Hides the door and the kids in Awake, brings them back through a delayed coroutine begun in
 * Start, and raises the animator's "open" flag at the finish.
 */
#include "game/characters/Cagedoor.h"

#include "engine/animation/Animator.h"
#include "game/core/StaticChecks.h"

void Cagedoor::Awake() {
    if (childDoorObj) childDoorObj->SetActive(false);
    if (allKidsParentObj) allKidsParentObj->SetActive(false);
}

void Cagedoor::Start() {
    _animator = GetComponent<engine::Animator>();
    StartCoroutine(DelayFunc("enabledoor"));
}

void Cagedoor::Update() {
    // Polled every frame, so it does not matter when the level ends.
    if (StaticChecks::isLevelFinish && _animator) _animator->SetBool("open", true);
}

engine::Coroutine Cagedoor::DelayFunc(std::string purpose) {
    if (purpose != "enabledoor") co_return;
    co_await engine::WaitForSeconds(5.0f);
    if (childDoorObj) childDoorObj->SetActive(true);
    if (allKidsParentObj) allKidsParentObj->SetActive(true);
}
