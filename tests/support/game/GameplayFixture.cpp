/*
 * Builds small startup and gameplay scenes in code and lets tests play them in a world of their
 * own. Constructing the fixture resets the state shared by the whole process and registers the two
 * scene builders; loading a scene runs its builder. Static values that a scene reads at set-up
 * therefore have to be set between the two, which is what Scene does. Tests then tap buttons
 * through the input system and collect sounds, vibrations and analytics, each read from a mark
 * that moves forward with every collection.
 */
#include "GameplayFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/Sfx.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/InternetProbe.h"
#include "engine/platform/Vibration.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CornerGradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/Boss.h"
#include "game/characters/HumanAnimController.h"
#include "game/content/Scenes.h"
#include "game/core/Initialiser.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/navigation/RuntimeNavmeshBaker.h"
#include "game/progress/LevelProgress.h"
#include "game/progress/LevelProgressHandler.h"
#include "game/progress/LevelsHandler.h"
#include "game/progress/SkinsHandler.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace testing_support {

// Writes the gradient's number into red and the key's index into green, so a colour found in the
// scene tells where it came from. Key 7 of gradient 2 is (0.2, 0.07, 0.5). Indices above 100 would
// take green past 1.
Color KeyColor(int gradient, int index) {
    return Color(float(gradient) / 10.0f, float(index) / 100.0f, 0.5f, 1.0f);
}

// Reverses KeyColor: gives -1 when red does not belong to this gradient, otherwise the index from
// green. Rounding is needed because 0.07 times 100 may come out just under 7 in floating point and
// would be cut to 6. A blend of two keys gives the nearer one.
int KeyIndexOf(int gradient, Color c) {
    if (std::fabs(c.r - float(gradient) / 10.0f) > 1e-4f) return -1;
    return int(std::lround(c.g * 100.0f));
}

namespace {

engine::Gradient MakeGradient(int gradient, int keys) {
    std::vector<Color> colors;
    for (int i = 0; i < keys; ++i) colors.push_back(KeyColor(gradient, i));
    return engine::Gradient(colors);
}

// A null parent makes a root object. The active flag is set before the object is returned, so
// whatever components the caller adds to a hidden object are added while it is already off.
GameObject* Obj(const std::string& name, Transform* parent, bool active = true) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetActive(active);
    return o;
}

GameObject* UiObj(const std::string& name, Transform* parent, bool active = true) {
    GameObject* o = Obj(name, parent, active);
    o->AddComponent<engine::RectTransform>();
    return o;
}

// Returns the component and not its object, because most manager fields for texts hold an
// engine::Text; callers that need the object go through gameObject().
engine::Text* TextObj(const std::string& name, Transform* parent) {
    GameObject* o = UiObj(name, parent);
    return o->AddComponent<engine::Text>();
}

engine::Image* ImageObj(const std::string& name, Transform* parent) {
    GameObject* o = UiObj(name, parent);
    return o->AddComponent<engine::Image>();
}

// The button has no handler yet. Press looks buttons up by handler name, so one made here cannot
// be pressed that way until something binds it. Without a position it sits at its parent's anchor
// point, together with others left there.
GameObject* ButtonObj(const std::string& name, Transform* parent, engine::Vec2 at = {0.0f, 0.0f}) {
    GameObject* o = UiObj(name, parent);
    o->GetComponent<engine::RectTransform>()->anchoredPosition = at;
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::Button>();
    return o;
}

engine::Button* ButtonOf(const engine::Ref<GameObject>& o) { return o->GetComponent<engine::Button>(); }

// A copy that is just a named object, with a text child for fly texts and particles for
// bursts, so tests can see what the effect dispatcher did to it.
engine::TemplateRef EffectTemplate(const std::string& name, bool withText, bool withParticles) {
    // The lambda runs later, each time the template is copied, when this function has long
    // returned. It therefore captures the name and the flags by value; a captured reference to
    // `name` could dangle.
    return engine::MakeTemplate(name, [name, withText, withParticles](Transform* parent) {
        GameObject* root = GameObject::Create(name, parent);
        if (withText) {
            GameObject* label = GameObject::Create("label", root->transform());
            label->AddComponent<engine::RectTransform>();
            label->AddComponent<engine::Text>();
        }
        if (withParticles) {
            auto* ps = root->AddComponent<engine::ParticleSystem>();
            // With no play on awake, a playing system shows that the code under test started it.
            // With no stop action, the object is still there to inspect after the burst ends.
            ps->playOnAwake = false;
            ps->stopAction = engine::StopAction::None;
        }
        return root;
    });
}

// A level with one walkable box, the least that a navigation mesh can be baked from, and one more
// child whose name depends on the option.
engine::TemplateRef LevelTemplate(const std::string& name, bool levelEndArea) {
    return engine::MakeTemplate(name, [name, levelEndArea](Transform* parent) {
        GameObject* root = GameObject::Create(name, parent);
        GameObject* ground = GameObject::Create("ground", root->transform());
        // Read as centre and size, the box reaches from -4 to 4 in x and from -2 to 22 in z, with
        // its top at y 0.
        ground->AddComponent<engine::NavMeshSource>(engine::NavMeshSourceKind::Walkable, Vec3(0.0f, -0.5f, 10.0f),
                                                    Vec3(8.0f, 1.0f, 24.0f));
        // The child exists either way and only its name changes, so levels with and without an end
        // area have the same number of children.
        GameObject::Create(levelEndArea ? "Level_End_Mini_Game_Parent" : "finishDecor", root->transform());
        return root;
    });
}

}  // namespace

GameplayFixture::GameplayFixture(GameplaySceneOptions options) : options_(options) {
    // Only input and UI run by default. A test that needs another system adds it to the world
    // itself and removes it before that system is destroyed.
    systems_.emplace(world_, game::GameSystems::Input | game::GameSystems::Ui);
    ResetGlobals();
    // The marks are read after ResetGlobals, which resets the vibration and analytics records.
    // Sounds are not cleared there, so the mark is what keeps plays from earlier tests out of the
    // first TakeSounds.
    soundMark_ = engine::Sfx::LastPlayNumber();
    vibrationMark_ = engine::Vibration::LastSequence();
    analyticsMark_ = engine::Analytics::LastSequence();
    // Both builders hold `this`, so the fixture must not be copied or moved once constructed.
    world_.RegisterScene(game::kStartupScene, "Startup", [this] { BuildStartupScene(); });
    world_.RegisterScene(game::kGameplayScene, "Gameplay", [this] {
        BuildGameplayScene();
        ++gameplayLoads_;
    });
}

GameplayFixture::~GameplayFixture() {
    // The systems were constructed on the world, so they are taken down here, while every member
    // is still alive.
    systems_.reset();
    // Input and the network override are shared by the process and would otherwise reach a
    // following test that does not use this fixture.
    engine::Input::Reset();
    engine::InternetProbe::Reset();
}

// Taps the centre of the button bound to the handler and runs the two frames a click takes. False
// means there was no such button or it had no rectangle. True says only that the tap was sent;
// whether the handler ran is for the test to check by its effect.
bool GameplayFixture::Press(const std::string& handler, const std::string& argument) {
    // The tap goes to a screen position, so the rectangles must be current even when a menu was
    // opened since the last frame.
    engine::UISystem::Layout();
    // The argument separates buttons that share a handler: the sound buttons are both bound to
    // SoundOnAndOffBtnFunc, one with 0 and the other with 1.
    engine::Button* b = argument.empty() ? engine::UISystem::FindButton(handler)
                                         : engine::UISystem::FindButton(handler, argument);
    if (!b) return false;
    auto* rt = b->gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) return false;
    engine::Input::PushTap(rt->ScreenRect().center());
    world_.Advance(2, 60.0);  // the press, then the release that clicks
    return true;
}

// Puts statics and engine-wide state back to known values, since they survive from one test to the
// next in the same process. A new static that gameplay changes belongs here too, or the result of
// a test will depend on which ran before it.
void GameplayFixture::ResetGlobals() {
    StaticChecks::ResetToLaunchValues();
    engine::Prefs::Close();
    engine::Prefs::DeleteAll();
    engine::Sfx::SetMuted(false);
    engine::AudioListener::SetVolume(1.0f);
    engine::Vibration::Reset();
    engine::Analytics::Reset();
    engine::InternetProbe::Reset();
    // Tests start online whatever the machine's own connection is. One that wants to be offline
    // sets the override after the fixture is constructed.
    engine::InternetProbe::SetOverride(true);
    engine::DeviceInfo::ResetOverrides();
    // A fixed seed makes random choices the same on every run.
    engine::Random::InitState(12345);
    engine::Debug::SetEcho(false);
    Boss::bossHealth = 250.0f;
    HumanAnimController::walk = false;
    GameplayManager::currentOuterColor = 0;
    GameplayManager::ForgetRewardRequest();
    LevelProgressHandler::currentFillAmount = 0.0f;
    LevelsHandler::isLevelUnlocked.clear();
    SkinsHandler::isSkinsUnlocked.clear();
    SkinsHandler::skinsCost.clear();
}

// Loads the gameplay scene at a given level. A negative `highest` means that nothing beyond the
// level is unlocked: (3, 7) plays level 3 with 7 unlocked, while (3, -1) plays level 3 with 3
// unlocked.
Scene::Scene(int level, int highest, const std::function<void()>& before, GameplaySceneOptions options)
    : f(options) {
    StaticChecks::currentLevel = level;
    StaticChecks::HighestUnlockedLevel = highest < 0 ? level : highest;
    // Runs after the reset and the two level values, so it can override any of them, and before
    // the load, so the scene's set-up already sees what it changed.
    if (before) before();
    f.LoadGameplay();
}

void GameplayFixture::LoadGameplay() { world_.LoadScene(game::kGameplayScene); }
void GameplayFixture::LoadStartup() { world_.LoadScene(game::kStartupScene); }

// Looked up on every call because a scene load builds a new manager. A reference kept from before
// a load must not be used after it.
GameplayManager& GameplayFixture::gm() const {
    GameplayManager* m = GameplayManager::_instance();
    BV_ASSERT(m != nullptr, "no GameplayManager in the scene: call LoadGameplay first");
    return *m;
}

// Returns the clips played since the last call, or since construction, and moves the mark to the
// newest play. Two calls in a row therefore never report the same sound, and calling it once just
// to discard the result clears the way for a later check.
std::vector<std::string> GameplayFixture::TakeSounds() {
    std::vector<std::string> out;
    for (const engine::SfxPlay& p : engine::Sfx::PlaysSince(soundMark_)) out.push_back(p.clip);
    soundMark_ = engine::Sfx::LastPlayNumber();
    return out;
}

std::vector<int> GameplayFixture::TakeVibrations() {
    std::vector<int> out;
    for (const engine::VibrationRequest& r : engine::Vibration::Since(vibrationMark_)) {
        // A default vibration has no length of its own and is reported as -1, which keeps it apart
        // from any real duration.
        out.push_back(r.isDefault ? -1 : r.milliseconds);
    }
    vibrationMark_ = engine::Vibration::LastSequence();
    return out;
}

std::vector<std::string> GameplayFixture::TakeAnalytics() {
    std::vector<std::string> out;
    for (const engine::ProgressionEvent& e : engine::Analytics::Since(analyticsMark_)) {
        // One string for each event: the status name, a space, then the second progression field.
        out.push_back(std::string(engine::ProgressionStatusName(e.status)) + " " + e.progression02);
    }
    analyticsMark_ = engine::Analytics::LastSequence();
    return out;
}

GameObject* GameplayFixture::Find(const std::string& name) const {
    for (GameObject* o : engine::World::Current().objects()) {
        // Objects waiting to be destroyed are skipped, so one removed in this frame already counts
        // as gone. The first match wins, and some names repeat: every level button has a child
        // called "lock".
        if (!o->isDestroyPending() && o->name == name) return o;
    }
    return nullptr;
}

// Holds just what the Initialiser's two references need: a label on a canvas and an object to
// stand for the analytics SDK.
void GameplayFixture::BuildStartupScene() {
    GameObject* canvas = Obj("StartupCanvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    engine::Text* label = TextObj("loadingText", canvas->transform());
    label->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    GameObject* analytics = Obj("analyticsSdk", nullptr);
    GameObject* controller = Obj("Initialiser", nullptr);
    auto* init = controller->AddComponent<Initialiser>();
    init->loadingText = label;
    init->analyticsObj = analytics;
}

// Fills the fields of the manager and the handlers by hand, as a saved scene would. A field that
// the game's code begins to rely on needs a line here as well. The manager is made early because
// nearly everything after it is stored in it.
void GameplayFixture::BuildGameplayScene() {
    const GameplaySceneOptions& o = options_;

    GameObject* cameraObj = Obj("Main Camera", nullptr);
    cameraObj->tag = "MainCamera";
    cameraObj->AddComponent<engine::Camera>();
    cameraObj->transform()->SetPosition(Vec3(0.0f, 10.0f, -10.0f));

    GameObject* canvas = Obj("Canvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    Transform* ui = canvas->transform();

    GameObject* controller = Obj("GameplayManager", nullptr);
    auto* gm = controller->AddComponent<GameplayManager>();
    gm->canvasRef = canvas;
    gm->mainCameraRef = cameraObj;

    // Every panel hangs from the canvas, and the flag is its state at load: the main menu and the
    // status panels are on, while the menus and messages that open later are off.
    auto panel = [&](const char* name, bool active = true) { return UiObj(name, ui, active); };
    gm->loadingScreenParent = panel("loadingScreenParent", false);
    gm->mainMenuParent = panel("mainMenuParent");
    gm->settingMenuParent = panel("settingMenuParent", false);
    gm->skinsMenuParent = panel("skinsMenuParent", false);
    gm->levelsMenuParent = panel("levelsMenuParent", false);
    gm->popUpMsgParent = panel("popUpMsgParent", false);
    gm->levelPassFailMenuParent = panel("levelPassFailMenuParent", false);
    gm->PlayerLifeStatusParent = panel("PlayerLifeStatusParent");
    gm->playerLifeStatusBarParent = panel("playerLifeStatusBarParent");
    gm->collectedCoinsStatusParent = panel("collectedCoinsStatusParent");
    gm->collectedItemAsCoinStatusParent = panel("collectedItemAsCoinStatusParent");
    gm->cheerUpDialogueParent = panel("cheerUpDialogueParent");
    gm->speedMovingLinesEfx = Obj("speedMovingLinesEfx", nullptr);

    Transform* menu = gm->mainMenuParent->transform();
    Transform* settings = gm->settingMenuParent->transform();
    gm->settingOnBtn = ButtonObj("settingOnBtn", menu);
    gm->settingOffBtn = ButtonObj("settingOffBtn", menu);
    // Of the two settings buttons only the one that opens the menu shows at first.
    gm->settingOffBtn->SetActive(false);
    gm->soundOnBtn = ButtonObj("soundOnBtn", settings);
    gm->soundOffBtn = ButtonObj("soundOffBtn", settings);
    gm->vibrateOnBtn = ButtonObj("vibrateOnBtn", settings);
    gm->vibrateOffBtn = ButtonObj("vibrateOffBtn", settings);
    gm->randomColorSkinOnBtn = ButtonObj("randomColorSkinOnBtn", menu);
    gm->randomColorSkinOffBtn = ButtonObj("randomColorSkinOffBtn", menu);
    gm->randomColorSkinWatchAdBlockerImage = ImageObj("randomColorSkinWatchAdBlockerImage", menu)->gameObject();
    gm->skinBtn = ButtonObj("skinBtn", menu);
    gm->colorFullSkinBtn = ButtonObj("colorFullSkinBtn", menu);
    gm->tutorialTxt = TextObj("tutorialTxt", menu)->gameObject();
    gm->gameNameTxt = TextObj("gameNameTxt", menu)->gameObject();
    gm->skinMenuContentPosRefObj = UiObj("skinMenuContent", gm->skinsMenuParent->transform());
    gm->skinMenuContentPosRefObj->transform()->SetPosition(Vec3(5.0f, 321.0f, 0.0f));

    // Bound as the scene does, at places of their own so a tap finds each.
    engine::Ref<GameplayManager> manager(gm);
    // The handlers hold a Ref and test it before the call, so a button that outlives the manager
    // does nothing when clicked.
    ButtonObj("playBtn", menu, {0.0f, -400.0f})->GetComponent<engine::Button>()->Bind("PlayBtnFunc", [manager] {
        if (manager) manager->PlayBtnFunc();
    });
    // Both sound buttons use the same handler name, so a test has to give Press the argument to
    // choose between them.
    ButtonOf(gm->soundOnBtn)->Bind("SoundOnAndOffBtnFunc", 0, [manager](int v) {
        if (manager) manager->SoundOnAndOffBtnFunc(v);
    });
    ButtonOf(gm->soundOffBtn)->Bind("SoundOnAndOffBtnFunc", 1, [manager](int v) {
        if (manager) manager->SoundOnAndOffBtnFunc(v);
    });
    ButtonOf(gm->settingOnBtn)->Bind("SettingMenuOnBtnFunc", [manager] {
        if (manager) manager->SettingMenuOnBtnFunc();
    });
    // Moved away from the centre, where the menu's unplaced buttons lie on top of each other and a
    // tap could land on another one.
    gm->settingOnBtn->GetComponent<engine::RectTransform>()->anchoredPosition = {250.0f, 550.0f};

    Transform* result = gm->levelPassFailMenuParent->transform();
    gm->nextLevelBtn = ButtonObj("nextLevelBtn", result);
    gm->coins2xBtn = ButtonObj("coins2xBtn", result);
    gm->skipLevelBtn = ButtonObj("skipLevelBtn", result);
    gm->replayBtn = ButtonObj("replayBtn", result);
    gm->passOrFailTxt = TextObj("passOrFailTxt", result);
    gm->XPercentCompletedTxt = TextObj("XPercentCompletedTxt", result);

    gm->currentLevelTxt = TextObj("currentLevelTxt", menu);
    gm->levelAtGameplayTxt = TextObj("levelAtGameplayTxt", ui);
    gm->totalCoinsTxt = TextObj("totalCoinsTxt", ui);
    gm->collectedCoinsTxt = TextObj("collectedCoinsTxt", gm->collectedCoinsStatusParent->transform());
    gm->collectedItemAsCoinTxt = TextObj("collectedItemAsCoinTxt", gm->collectedItemAsCoinStatusParent->transform());
    gm->popUpMsgTxt = TextObj("popUpMsgTxt", gm->popUpMsgParent->transform());
    gm->loadingText = TextObj("loadingText", gm->loadingScreenParent->transform());
    // Different from the label colour of the startup scene, so a test can tell which of the two a
    // colour was taken from.
    gm->loadingText->color = Color(0.9f, 0.8f, 0.1f, 1.0f);
    gm->cheerUpTxt = TextObj("cheerUpTxt", gm->cheerUpDialogueParent->transform());
    gm->cheerUpTxtBGImage = ImageObj("cheerUpTxtBGImage", gm->cheerUpDialogueParent->transform());

    gm->playerLifeStatusBarFillImage = ImageObj("lifeFill", gm->playerLifeStatusBarParent->transform());
    gm->playerLifeStatusBarFillImage->type = engine::ImageType::Filled;
    gm->playerLifeStatusBarFillImage->SetFillAmount(0.25f);  // set-up fills it
    gm->bgColorDefaultImage = ImageObj("bgColorDefaultImage", ui);
    gm->bgColorDefaultImage->color = Color(0.1f, 0.2f, 0.3f, 1.0f);
    for (int i = 0; i < 3; ++i) gm->bgSameColorImages.push_back(ImageObj("bgSame" + std::to_string(i), ui));

    gm->camereReferenceForTouchInputs = Obj("touchPlane", nullptr);
    gm->allRemovedBallsParentObj = Obj("removedBalls", nullptr);
    gm->tessikQuibbetObj_Should_Be_Root_Obj = Obj("publisherSdk", nullptr);
    for (int i = 0; i < 2; ++i) gm->userOnboardingObjs.push_back(Obj("onboarding" + std::to_string(i), ui));

    // On a branch of the canvas that shows at set-up: layout places only what is shown.
    GameObject* coin2d = UiObj("coinCollectEndPosRef2d", ui);
    // Anchored to the top left corner, then 100 to the right and 60 down.
    if (auto* rt = coin2d->GetComponent<engine::RectTransform>()) {
        rt->SetAnchor({0.0f, 1.0f});
        rt->anchoredPosition = {100.0f, -60.0f};
    }
    gm->coinCollectEndPosRef2d = coin2d;
    gm->coinCollectEndPosRef3d = Obj("coinCollectEndPosRef3d", nullptr);

    gm->allLevelGraphicParent = Obj("allLevelGraphicParent", nullptr);
    auto* baker = Obj("RuntimeNavmeshBaker", nullptr)->AddComponent<RuntimeNavmeshBaker>();
    // The baker only points at the surface, which is a component of allLevelGraphicParent, so that
    // object has to exist first.
    baker->navmeshSurfaceForBake = gm->allLevelGraphicParent->AddComponent<engine::NavMeshSurface>();
    gm->levelGraphicsStartSpawnPosRef = Obj("levelStart", nullptr);
    gm->levelGraphicsStartSpawnPosRef->transform()->SetPosition(Vec3(0.0f, 0.0f, 5.0f));
    gm->bulletSpawnPosRef = Obj("bulletSpawn", nullptr);
    gm->bulletDirectionPosRef = Obj("bulletDirection", nullptr);
    gm->All_Position_Reference_Objs_Parent = Obj("positionRefs", nullptr);
    Transform* refs = gm->All_Position_Reference_Objs_Parent->transform();
    gm->LevelCompletedDirectionalconfettiEfxLeftPosRef = Obj("confettiLeft", refs);
    gm->LevelCompletedDirectionalconfettiEfxRightPosRef = Obj("confettiRight", refs);
    gm->LevelCompletedDirectionalconfettiEfxLeftPosRefPython = Obj("fountainLeft", refs);
    gm->LevelCompletedDirectionalconfettiEfxRightPosRefPython = Obj("fountainRight", refs);
    gm->LevelCompletedDirectionalconfettiEfxLeftPosRefPython->transform()->SetPosition(Vec3(-3.0f, 1.0f, 50.0f));
    gm->LevelCompletedDirectionalconfettiEfxRightPosRefPython->transform()->SetPosition(Vec3(3.0f, 1.0f, 50.0f));

    // The two flags are text and particles. Bursts get particles, fly texts get a label, and the
    // rest are bare named objects, which is enough to see that a copy was made and where.
    gm->ballPopEfx = EffectTemplate("ballPopEfx", false, true);
    gm->bloodHitEfx = EffectTemplate("bloodHitEfx", false, true);
    gm->kickBurstEfx = EffectTemplate("kickBurstEfx", false, true);
    gm->ringCollectStartsEfx = EffectTemplate("ringCollectStartsEfx", false, false);
    gm->coinsBlastEfx = EffectTemplate("coinsBlastEfx", false, false);
    gm->fireBlastSmallEfx = EffectTemplate("fireBlastSmallEfx", false, false);
    gm->fireBlastBigEfx = EffectTemplate("fireBlastBigEfx", false, false);
    gm->plus_1_FlyTxtPrefab2D = EffectTemplate("plusFlyText", true, false);
    gm->cheerupFlyTxtPrefab2D = EffectTemplate("cheerupFlyText", true, false);
    gm->xRewardFlyTxtPrefab2D = EffectTemplate("xRewardFlyText", true, false);
    gm->coinGraphicPrefab2D = EffectTemplate("coinGraphic", false, false);
    gm->bulletPrefab = EffectTemplate("bullet", false, false);
    // Each of the three confetti arrays gets the same number of templates, and an option of 0
    // leaves them empty. The number in the name shows which template a copy came from.
    for (int i = 0; i < o.confettiPerArray; ++i) {
        const std::string n = std::to_string(i);
        gm->LevelCompletedconfettiDirectoinalEfx.push_back(EffectTemplate("confettiDirectional" + n, false, false));
        gm->LevelCompletedconfettiFountainEfx.push_back(EffectTemplate("confettiFountain" + n, false, false));
        gm->LevelCompletedconfettiExplotionEfx.push_back(EffectTemplate("confettiExplosion" + n, false, false));
    }
    for (int i = 0; i < o.skinTemplates; ++i) gm->playerSkinPrefabs.push_back(EffectTemplate("skin" + std::to_string(i), false, false));

    // Low and medium levels have separate counts and name prefixes, so the name of a spawned level
    // tells both the list and the index it was chosen from.
    for (int i = 0; i < o.lowTemplates; ++i) gm->lowLevelsGraphicsPrefabs.push_back(LevelTemplate("low" + std::to_string(i), o.levelEndArea));
    for (int i = 0; i < o.mediumTemplates; ++i) {
        gm->MediumLevelsGraphicsPrefabs.push_back(LevelTemplate("medium" + std::to_string(i), o.levelEndArea));
    }
    // Each gradient has its own number and its own key count, so KeyIndexOf can tell from a
    // material's colour which gradient was used and which key.
    gm->outerColorGradient = MakeGradient(kOuter, o.outerKeys);
    gm->innerColorGradient = MakeGradient(kInner, o.innerKeys);
    gm->progressBarColorGradient = MakeGradient(kProgress, o.progressKeys);
    gm->sideWallsColorGradient = MakeGradient(kSideWall, o.sideWallKeys);
    gm->obj_Or_Obstacles_Mat_1 = engine::Material::Create("obstacles1");
    gm->obj_Or_Obstacles_Mat_2 = engine::Material::Create("obstacles2");
    gm->obstaclesSmallDotMat = engine::Material::Create("obstacleDots");
    gm->playerMat = engine::Material::Create("player");
    gm->sideWallsMat = engine::Material::Create("sideWalls");

    // --- the level progress bar ---
    GameObject* barRider = Obj("LevelProgressHandler", nullptr);
    auto* bar = barRider->AddComponent<LevelProgressHandler>();
    bar->levelProgressBarParent = UiObj("levelProgressBarParent", ui);
    Transform* barUi = bar->levelProgressBarParent->transform();
    bar->levelProgressBarCurrentLevelTxt = TextObj("barCurrentLevelTxt", barUi);
    bar->levelProgressBarNextLevelTxt = TextObj("barNextLevelTxt", barUi);
    bar->levelProgressBarNextLevelTxt->gameObject()->SetActive(false);
    bar->levelProgressBarCurrentLevelImage = ImageObj("barCurrentLevelImage", barUi);
    bar->levelProgressBarNextLevelImage = ImageObj("barNextLevelImage", barUi);
    bar->levelProgressBarFillImage = ImageObj("barFill", barUi);
    bar->levelProgressBarFillImage->type = engine::ImageType::Filled;
    bar->levelProgressBarFillImage->color = Color(1.0f, 1.0f, 1.0f, 0.5f);
    bar->levelProgressBarUnFillImage = ImageObj("barTrack", barUi);
    bar->lastLevelImage = ImageObj("lastLevelImage", barUi);
    // Only these five widgets carry a corner gradient; the next level's image and lastLevelImage
    // are left without one.
    for (engine::Component* w : std::vector<engine::Component*>{
             bar->levelProgressBarCurrentLevelTxt.get(), bar->levelProgressBarNextLevelTxt.get(),
             bar->levelProgressBarCurrentLevelImage.get(), bar->levelProgressBarFillImage.get(),
             bar->levelProgressBarUnFillImage.get()}) {
        w->gameObject()->AddComponent<engine::CornerGradient>();
    }
    // The three lists are filled together, so the same index means the same block in its filled,
    // unfilled and current form.
    for (int i = 0; i < 3; ++i) {
        bar->filledLevelBlockImages.push_back(ImageObj("filledBlock" + std::to_string(i), barUi));
        bar->unfilledLevelBlockImages.push_back(ImageObj("unfilledBlock" + std::to_string(i), barUi));
        bar->currentLevelBlockImages.push_back(ImageObj("currentBlock" + std::to_string(i), barUi));
    }
    GameObject* track = Obj("progressTriggers", nullptr);
    for (int i = 0; i < o.progressTriggers; ++i) {
        GameObject* t = Obj("progressTrigger" + std::to_string(i), track->transform());
        t->tag = "levelprogress";
        t->transform()->SetLocalPosition(Vec3(0.0f, 1.0f, 2.0f));
        // Progress is spread evenly in whole percents and the last trigger always has 100: four
        // triggers give 25, 50, 75 and 100, and three give 33, 66 and 100. All of them start at
        // the same local position.
        t->AddComponent<LevelProgress>()->currentProgress = (i + 1) * 100 / std::max(1, o.progressTriggers);
        bar->levelProgressTriggers.push_back(t);
    }
    bar->levelProgressTriggers100Percent = Obj("progress100", track->transform());
    bar->levelProgressTriggers100Percent->transform()->SetLocalPosition(Vec3(o.progressMarkX, 0.0f, 0.0f));

    // --- the level-select grid (inside the closed levels menu) ---
    GameObject* levelsObj = UiObj("LevelsHandler", gm->levelsMenuParent->transform());
    // The grid is under the levels menu, which is closed at load, so its buttons cannot be pressed
    // until that menu is opened.
    auto* levels = levelsObj->AddComponent<LevelsHandler>();
    for (int i = 0; i < o.levelButtons; ++i) {
        // Five columns, 120 apart both ways, filled from the top left. Button 7 is in column 2 of
        // row 1, at x -240 + 240 = 0 and y 300 - 120 = 180.
        const engine::Vec2 cell{-240.0f + 120.0f * float(i % 5), 300.0f - 120.0f * float(i / 5)};
        GameObject* b = ButtonObj("levelBtn" + std::to_string(i), levelsObj->transform(), cell);
        engine::Ref<LevelsHandler> grid(levels);
        // Levels count from 1 and buttons from 0, so levelBtn0 selects level 1.
        b->GetComponent<engine::Button>()->Bind("LevelSelectBtnFunc", i + 1, [grid](int n) {
            if (grid) grid->LevelSelectBtnFunc(n);
        });
        UiObj("face", b->transform());
        UiObj("decorA", b->transform());
        // The number is child 2 and the lock is child 4. Keep the order of these five lines, as
        // code that reaches the children by index depends on it.
        TextObj("number", b->transform());
        UiObj("decorB", b->transform());
        UiObj("lock", b->transform());
        levels->levelBtnParents.push_back(b);
    }

    // --- the skins list (inside the closed skins menu) ---
    GameObject* skinsObj = UiObj("SkinsHandler", gm->skinMenuContentPosRefObj->transform());
    auto* skins = skinsObj->AddComponent<SkinsHandler>();
    for (int i = 0; i < o.skinButtons; ++i) {
        GameObject* b = ButtonObj("skinBtn" + std::to_string(i), skinsObj->transform());
        const char* children[] = {"model", "frame", "price", "lock", "selected", "shine", "name", "priceMark",
                                  "needBacking", "needText"};
        for (int c = 0; c < 10; ++c) {
            // Children 2 and 9, "price" and "needText", carry text and the others are plain
            // rectangles. The name list, the count of ten and these two indices have to change
            // together.
            if (c == 2 || c == 9) {
                TextObj(children[c], b->transform());
            } else {
                UiObj(children[c], b->transform());
            }
        }
        skins->playerSkinBtnParents.push_back(b);
    }
    // Placed on the canvas and not in the skins menu, so it can be shown while that menu is
    // closed.
    skins->AutoSkinUnlockedPopUpParent = UiObj("AutoSkinUnlockedPopUpParent", ui, false);
}

}  // namespace testing_support
