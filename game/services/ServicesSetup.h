// Scene builders' entry points for the services.
//
// Start-up scene (scene 0), once per run: BuildStartupServices() creates the ad manager, the
// reminder scheduler and the overlay of toasts and reminder banners, each on an object kept
// across scene loads (the scheduler's object too: scene 0 is torn down before its objects'
// first frame, and the schedule is made just before that first frame).
//
// Gameplay scene (scene 1), from the settings menu's builder: BuildSettingsLinkButtons(menu)
// adds the share, rate, more games, YouTube, website, privacy and feedback buttons, bound to
// the Share handlers, and a Share object for them when the scene has none.
//
// InstallSceneHooks() does both through the scene builders' hooks ("ads" at start-up,
// "settingsLinks" into the settings card's link slot); call it once before the scenes load.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game::services {

// The "AdManager" object. isTestingAds selects the network's test unit (this build's choice:
// true; a store build sets false).
engine::GameObject* CreateAdManagerObject(bool isTestingAds = true);
// The "LocalPushNotification" object (kept across scene loads).
engine::GameObject* CreateLocalNotificationObject(bool isTesting = false);
// The "ServiceOverlay" canvas (kept across scene loads).
engine::GameObject* CreateServiceOverlayObject();
// All three.
void BuildStartupServices();

// Round icon buttons with labels under them, in one row of seven or four over three, whichever
// gives the bigger buttons. They fill the parent's own rect when it is a slot made for them
// (point anchors, at least 360 x 120 canvas units); otherwise they take a 660 x 440 area
// centred 110 units above the parent's middle (move the returned group to place it). Buttons
// reach 124 units in an area of 600 x 360 or more (100 in 600 x 300, 62 in 520 x 150).
engine::GameObject* BuildSettingsLinkButtons(engine::Transform* settingsMenuParent);

void InstallSceneHooks();

}  // namespace game::services
