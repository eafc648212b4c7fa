#include "engine/core/StartupTrace.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/content/scene/FollowCameraPlacement.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/RotateAround.h"
#include "game/content/Content.h"
#include "game/content/effects/Effects.h"
#include "game/behaviours/effects/FollowPlayer.h"
#include "game/levels/LevelLibrary.h"
#include "game/look/LevelThemes.h"
#include "game/look/SharedLook.h"
#include "game/screens/GameplayUi.h"
#include "game/content/scene/SceneBuilders.h"
#include "game/core/SceneHooks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/navigation/RuntimeNavmeshBaker.h"
#include "game/progress/LevelProgressHandler.h"
#include "game/progress/SkinsHandler.h"

namespace game::content {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kFollowFarClip = 165.0f;  // a little past the fog's end (RenderSettings::fogEnd, 160 m)
constexpr float kOrbitPitch = 62.0f;

GameObject* Anchor(const char* name, Transform* parent, Vec3 local = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    o->transform()->SetLocalEulerAngles(euler);
    return o;
}

// The follow camera: the player work's template when it is registered, else a camera of our
// own with the follow behaviour.
GameObject* MainCamera() {
    GameObject* cam = nullptr;
    if (engine::TemplateRef t = engine::Templates::Get("camera.follow")) cam = t->Build(nullptr);
    if (!cam) {
        cam = GameObject::Create("Main Camera");
        cam->AddComponent<engine::Camera>();
        cam->AddComponent<CameraFollow>();
    }
    cam->tag = "MainCamera";
    cam->transform()->SetPosition(kFollowCameraOffset);
    cam->transform()->LookAt(kFollowCameraLookAt);
    if (auto* c = cam->GetComponent<engine::Camera>()) {
        c->fieldOfView = kFollowCameraFov;
        // Its shallow look reaches the horizon: past this the fog has long turned the track
        // into sky, and drawing the rest of a long level would only cost frame time.
        c->farClipPlane = kFollowFarClip;
    }
    return cam;
}

// The finish's orbit camera: off during play; its scene rotation looks down at the finish.
GameObject* OrbitCamera() {
    GameObject* cam = nullptr;
    if (engine::TemplateRef t = engine::Templates::Get("camera.orbit")) cam = t->Build(nullptr);
    if (!cam) {
        cam = GameObject::Create("Orbit Camera");
        cam->AddComponent<engine::Camera>();
        cam->AddComponent<RotateAround>();
    }
    cam->tag = "Untagged";
    cam->transform()->SetPosition(Vec3(0.0f, RotateAround::kStartHeight, -9.0f));
    // Steeper than the path from its starting height to the father, so the family dances in
    // the upper half of the screen, clear of the result card below.
    cam->transform()->SetEulerAngles(Vec3(kOrbitPitch, 0.0f, 0.0f));
    if (auto* c = cam->GetComponent<engine::Camera>()) {
        c->fieldOfView = kFollowCameraFov;
        c->farClipPlane = 400.0f;
        c->SetEnabled(false);
    }
    return cam;
}

std::vector<GameplayManager::ObjRef> Refs(const std::vector<GameObject*>& objs) {
    return {objs.begin(), objs.end()};
}

}  // namespace

void BuildGameplayScene() {
    // Every level starts from the plain look; a level's theme paints over it when it starts.
    content::LevelThemeLook::Apply(nullptr, nullptr);
    RegisterGameContent();
    SharedLook& look = Look();

    // The controller first, so the menus can bind to it; it wakes first too, so the level is
    // placed and the navigation mesh baked before the father and the kids wake.
    GameObject* controller = GameObject::Create("GameplayManager");
    GameplayManager* gm = controller->AddComponent<GameplayManager>();

    GameObject* mainCamera = MainCamera();
    GameObject* orbitCamera = OrbitCamera();

    GameObject* sun = Anchor("Directional Light", nullptr, Vec3(0.0f, 20.0f, 0.0f), Vec3(50.0f, -32.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.05f;
    light->shadowStrength = 0.5f;

    // The level: placed under allLevelGraphicParent, walked on through the surface baked from it.
    GameObject* world = GameObject::Create("LevelWorld");
    auto* surface = world->AddComponent<engine::NavMeshSurface>();
    surface->collectObjects = engine::NavMeshCollectObjects::Children;
    world->AddComponent<RuntimeNavmeshBaker>()->navmeshSurfaceForBake = surface;
    GameObject* levelParent = Anchor("allLevelGraphicParent", world->transform());
    GameObject* levelSpawn = Anchor("levelGraphicsStartSpawnPosRef", world->transform());
    GameObject* playerStart = Anchor("PlayerStartPos", nullptr);

    GameObject* removedBalls = Anchor("allRemovedBallsParentObj", nullptr);
    GameObject* coinEnd3d = Anchor("coinCollectEndPosRef3d", nullptr);

    // Launch points that travel with the father down the track (his z; the track's centre).
    GameObject* travel = Anchor("PlayerFollowAnchors", nullptr);
    auto* follow = travel->AddComponent<FollowPlayer>();
    follow->followX = false;
    follow->followY = false;
    GameObject* confettiParent = Anchor("All_Position_Reference_Objs_Parent", travel->transform());
    // The directional confetti shoots up and in from both sides, in front of the father.
    GameObject* leftRef = Anchor("LevelCompletedDirectionalconfettiEfxLeftPosRef", confettiParent->transform(),
                                 Vec3(-6.5f, 0.5f, 7.0f), Vec3(0.0f, 0.0f, -28.0f));
    GameObject* rightRef = Anchor("LevelCompletedDirectionalconfettiEfxRightPosRef", confettiParent->transform(),
                                  Vec3(6.5f, 0.5f, 7.0f), Vec3(0.0f, 0.0f, 28.0f));
    // The fountains stand straight up beside him.
    GameObject* leftPython = Anchor("LevelCompletedDirectionalconfettiEfxLeftPosRefPython", confettiParent->transform(),
                                    Vec3(-4.5f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, -8.0f));
    GameObject* rightPython = Anchor("LevelCompletedDirectionalconfettiEfxRightPosRefPython", confettiParent->transform(),
                                     Vec3(4.5f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 8.0f));
    // FireBulletFunc pushes from the direction reference toward the spawn point: forward.
    GameObject* bulletSpawn = Anchor("bulletSpawnPosRef", travel->transform(), Vec3(0.0f, 1.4f, 1.2f));
    GameObject* bulletDirection = Anchor("bulletDirectionPosRef", travel->transform(), Vec3(0.0f, 1.4f, 0.2f));

    // The progress bar's trigger carrier rides with the father through the level's triggers.
    GameObject* carrier = Anchor("LevelProgressCarrier", nullptr);
    carrier->layer = 2;  // taps go through it to the ground
    carrier->AddComponent<FollowPlayer>();
    auto* carrierBody = carrier->AddComponent<engine::Rigidbody>();
    carrierBody->SetIsKinematic(true);
    carrierBody->SetUseGravity(false);
    auto* carrierBox = carrier->AddComponent<engine::BoxCollider>();
    carrierBox->SetIsTrigger(true);
    carrierBox->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    carrierBox->SetSize(Vec3(0.6f, 2.0f, 0.6f));
    auto* progress = carrier->AddComponent<LevelProgressHandler>();

    // The publisher SDK's root: only test builds for the publisher switch it on.
    GameObject* tessik = Anchor("TessikQuibbetSdk", nullptr);
    tessik->SetActive(false);

    GameplayUi u = BuildGameplayUi(gm);

    // --- the progress bar ---
    progress->levelProgressBarParent = u.progressBar;
    progress->levelProgressBarCurrentLevelTxt = u.progressCurrentTxt;
    progress->levelProgressBarNextLevelTxt = u.progressNextTxt;
    progress->levelProgressBarCurrentLevelImage = u.progressCurrentDisc;
    progress->levelProgressBarNextLevelImage = u.progressNextDisc;
    progress->levelProgressBarFillImage = u.progressFill;
    progress->levelProgressBarUnFillImage = u.progressTrack;
    progress->lastLevelImage = u.lastLevelImage;

    // --- the skins' auto-unlock pop-up ---
    if (u.skinsHandler) u.skinsHandler->AutoSkinUnlockedPopUpParent = u.autoSkinPopUp;

    // --- the gameplay controller ---
    gm->canvasRef = u.canvas;
    gm->loadingScreenParent = u.loadingScreen;
    gm->mainMenuParent = u.mainMenu;
    gm->settingMenuParent = u.settingMenu;
    gm->skinsMenuParent = u.skinsMenu;
    gm->levelsMenuParent = u.levelsMenu;
    gm->popUpMsgParent = u.popUp;
    gm->levelPassFailMenuParent = u.resultScreen;
    gm->PlayerLifeStatusParent = u.lifeStatus;
    gm->playerLifeStatusBarParent = u.lifeBar;
    gm->collectedCoinsStatusParent = u.coinsStatus;
    gm->collectedItemAsCoinStatusParent = u.itemsStatus;
    gm->cheerUpDialogueParent = u.cheerUp;
    gm->speedMovingLinesEfx = u.speedLines;

    gm->settingOnBtn = u.settingOnBtn;
    gm->settingOffBtn = u.settingOffBtn;
    gm->soundOnBtn = u.soundOnBtn;
    gm->soundOffBtn = u.soundOffBtn;
    gm->vibrateOnBtn = u.vibrateOnBtn;
    gm->vibrateOffBtn = u.vibrateOffBtn;
    gm->randomColorSkinOnBtn = u.randomOnBtn;
    gm->randomColorSkinOffBtn = u.randomOffBtn;
    gm->randomColorSkinWatchAdBlockerImage = u.randomAdBlocker;
    gm->skinBtn = u.skinBtn;
    gm->colorFullSkinBtn = u.colorFullSkinBtn;
    gm->tutorialTxt = u.tutorialTxt;
    gm->gameNameTxt = u.gameNameTxt;
    gm->skinMenuContentPosRefObj = u.skinListContent;

    gm->nextLevelBtn = u.nextBtn;
    gm->coins2xBtn = u.coins2xBtn;
    gm->skipLevelBtn = u.skipBtn;
    gm->replayBtn = u.replayBtn;

    gm->currentLevelTxt = u.currentLevelTxt;
    gm->levelAtGameplayTxt = u.levelAtGameplayTxt;
    gm->totalCoinsTxt = u.totalCoinsTxt;
    gm->collectedCoinsTxt = u.collectedCoinsTxt;
    gm->collectedItemAsCoinTxt = u.collectedItemTxt;
    gm->popUpMsgTxt = u.popUpTxt;
    gm->passOrFailTxt = u.passOrFailTxt;
    gm->XPercentCompletedTxt = u.xPercentTxt;
    gm->loadingText = u.loadingTxt;
    gm->cheerUpTxt = u.cheerUpTxt;

    gm->cheerUpTxtBGImage = u.cheerUpBg;
    gm->playerLifeStatusBarFillImage = u.lifeFill;
    gm->bgColorDefaultImage = u.bgDefault;
    for (engine::Image* img : u.bgSame) gm->bgSameColorImages.emplace_back(img);

    gm->mainCameraRef = mainCamera;
    gm->camereReferenceForTouchInputs = mainCamera;
    gm->allRemovedBallsParentObj = removedBalls;
    gm->tessikQuibbetObj_Should_Be_Root_Obj = tessik;
    gm->userOnboardingObjs = Refs(u.onboarding);
    gm->coinCollectEndPosRef2d = u.coinEnd2d;
    gm->coinCollectEndPosRef3d = coinEnd3d;
    gm->bulletSpawnPosRef = bulletSpawn;
    gm->bulletDirectionPosRef = bulletDirection;
    gm->All_Position_Reference_Objs_Parent = confettiParent;
    gm->LevelCompletedDirectionalconfettiEfxLeftPosRef = leftRef;
    gm->LevelCompletedDirectionalconfettiEfxRightPosRef = rightRef;
    gm->LevelCompletedDirectionalconfettiEfxLeftPosRefPython = leftPython;
    gm->LevelCompletedDirectionalconfettiEfxRightPosRefPython = rightPython;
    gm->allLevelGraphicParent = levelParent;
    gm->levelGraphicsStartSpawnPosRef = levelSpawn;

    const EffectTemplates efx = Effects();
    gm->ballPopEfx = efx.ballPop;
    gm->bloodHitEfx = efx.bloodHit;
    gm->kickBurstEfx = efx.kickBurst;
    gm->ringCollectStartsEfx = efx.ringStars;
    gm->coinsBlastEfx = efx.coinsBlast;
    gm->fireBlastSmallEfx = efx.fireBlastSmall;
    gm->fireBlastBigEfx = efx.fireBlastBig;
    gm->plus_1_FlyTxtPrefab2D = efx.plusFlyText;
    gm->cheerupFlyTxtPrefab2D = efx.cheerUpFlyText;
    gm->xRewardFlyTxtPrefab2D = efx.rewardFlyText;
    gm->coinGraphicPrefab2D = efx.coinFly;
    gm->bulletPrefab = efx.bullet;
    gm->LevelCompletedconfettiDirectoinalEfx = efx.confettiDirectional;
    gm->LevelCompletedconfettiFountainEfx = efx.confettiFountain;
    gm->LevelCompletedconfettiExplotionEfx = efx.confettiExplosion;

    for (int i = 0; i < kSkinTemplates; ++i) gm->playerSkinPrefabs.push_back(engine::Templates::Get(SkinTemplateName(i)));

    // Asked for as late as the scene allows: at launch the level files are listed on a worker
    // meanwhile (ListLevelsInBackground).
    const LevelLibrary& levels = Levels();
    engine::StartupTrace::Mark("levels listed");
    for (const LevelEntry& e : levels.low) gm->lowLevelsGraphicsPrefabs.push_back(e.levelTemplate);
    for (const LevelEntry& e : levels.medium) gm->MediumLevelsGraphicsPrefabs.push_back(e.levelTemplate);
    gm->outerColorGradient = look.outer;
    gm->innerColorGradient = look.inner;
    gm->progressBarColorGradient = look.progress;
    gm->sideWallsColorGradient = look.walls;
    gm->obj_Or_Obstacles_Mat_1 = look.obstacles1;
    gm->obj_Or_Obstacles_Mat_2 = look.obstacles2;
    gm->obstaclesSmallDotMat = look.smallDot;
    gm->playerMat = look.player;
    gm->sideWallsMat = look.sideWalls;

    // --- other folders' parts of the scene ---
    GameplaySceneRefs refs;
    refs.gameplayManager = gm;
    refs.mainCamera = mainCamera;
    refs.orbitCamera = orbitCamera;
    refs.playerStart = playerStart;
    refs.levelParent = levelParent;
    refs.canvas = u.canvas;
    refs.settingsLinksSlot = u.settingsLinksSlot;
    refs.progressCarrier = carrier;
    refs.bulletSpawn = gm->bulletSpawnPosRef.get();
    refs.bulletDirection = gm->bulletDirectionPosRef.get();
    // The father goes in last, so he wakes after the level is placed and its mesh is baked.
    if (!HasGameplaySceneHook("player")) {
        if (engine::TemplateRef father = engine::Templates::Get("father")) {
            engine::Instantiate(father, playerStart->transform()->position(), engine::QuatIdentity(), nullptr);
        }
    }
    RunGameplaySceneHooks(refs);
}

}  // namespace game::content
