// The controller of the gameplay scene: set-up of each attempt, the menus around the main
// screen, the end of a level and its result screen, the level's look, and the feedback
// effects everything in the level asks for. The scene is rebuilt for every attempt, so a
// fresh controller is set up each time; what carries over lives in StaticChecks.
//
// Every field below is wired by the scene builder; game code never creates them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AdOutcomes.h"
#include "game/core/PlayEvents.h"

#include <string>
#include <utility>
#include <vector>

class GameplayManager : public engine::Behaviour, public game::PlayEvents, public game::AdOutcomes {
public:
    using ObjRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;
    using ImageRef = engine::Ref<engine::Image>;

    // --- single instance ---
    static inline engine::Ref<GameplayManager> _mainInstance;
    static GameplayManager* _instance();

    // --- counters and per-attempt state (reset at every set-up) ---
    int collectedCoins = 0;
    int collectedItemAsCoin = 0;
    int rewardReachedByNumberX = 10;
    // The father's life (0 to 1): what the life bar shows after a hit on him. The boss's
    // health shows on the same bar while he is hit (Boss::BossLifeBarRefreshFunc).
    float playerLifeAmount = 1.0f;
    // Costs the father `amount` of his life (see FatherLife.h); at 0 the attempt ends, put
    // down to `cause`.
    void HurtFatherFunc(float amount, const char* cause);
    int selectedConfettiEfx = 0;
    float statusShakeRange = 10.0f;
    int progressBarColorNumber = 0;
    bool can2xCoins = true;
    bool canInitCheckRandomColorSkin = true;
    bool isLoading = false;
    std::vector<std::string> cheerUpDialogues;

    // --- camera zoom targets ---
    engine::Vec3 camZoomOutPos{0.0f};
    engine::Vec3 camZoomInPos{0.0f};
    float camZoomOutTime = 1.0f;

    // --- pop-up texts ---
    std::string noInternetMsg = "Please Check The Internet Connection";
    std::string adFailMsg = "Ad Failed";
    std::string adNotReadyMsg = "Ad Not Ready Yet, Please Try Again In A Moment";
    std::string coinsAddedMsg = "Coins Successfully Added";
    std::string levelSkipedMsg = "Level Successfully Skiped";
    std::string playerskinscomingsoonMsg = "More Player Skins Are Coming Soon";

    // --- panels ---
    ObjRef canvasRef;
    ObjRef loadingScreenParent;
    ObjRef mainMenuParent;
    ObjRef settingMenuParent;
    ObjRef skinsMenuParent;
    ObjRef levelsMenuParent;
    ObjRef popUpMsgParent;
    ObjRef levelPassFailMenuParent;
    ObjRef PlayerLifeStatusParent;
    ObjRef playerLifeStatusBarParent;
    ObjRef collectedCoinsStatusParent;
    ObjRef collectedItemAsCoinStatusParent;
    ObjRef cheerUpDialogueParent;
    ObjRef speedMovingLinesEfx;

    // --- main-screen and menu buttons and decorations ---
    ObjRef settingOnBtn;
    ObjRef settingOffBtn;
    ObjRef soundOnBtn;
    ObjRef soundOffBtn;
    ObjRef vibrateOnBtn;
    ObjRef vibrateOffBtn;
    ObjRef randomColorSkinOnBtn;
    ObjRef randomColorSkinOffBtn;
    ObjRef randomColorSkinWatchAdBlockerImage;
    ObjRef skinBtn;
    ObjRef colorFullSkinBtn;
    ObjRef tutorialTxt;
    ObjRef gameNameTxt;
    ObjRef skinMenuContentPosRefObj;

    // --- result-screen buttons (objects carrying an engine::Button) ---
    ObjRef nextLevelBtn;
    ObjRef coins2xBtn;
    ObjRef skipLevelBtn;
    ObjRef replayBtn;

    // --- text widgets ---
    TextRef currentLevelTxt;
    TextRef levelAtGameplayTxt;
    TextRef totalCoinsTxt;
    TextRef collectedCoinsTxt;
    TextRef collectedItemAsCoinTxt;
    TextRef popUpMsgTxt;
    TextRef passOrFailTxt;
    TextRef XPercentCompletedTxt;
    TextRef loadingText;
    TextRef cheerUpTxt;

    // --- images ---
    ImageRef cheerUpTxtBGImage;
    ImageRef playerLifeStatusBarFillImage;
    ImageRef bgColorDefaultImage;
    std::vector<ImageRef> bgSameColorImages;

    // --- scene anchors and references ---
    ObjRef mainCameraRef;
    ObjRef camereReferenceForTouchInputs;
    ObjRef allRemovedBallsParentObj;
    ObjRef tessikQuibbetObj_Should_Be_Root_Obj;
    std::vector<ObjRef> userOnboardingObjs;
    ObjRef coinCollectEndPosRef2d;  // a UI object: its position is screen pixels
    ObjRef coinCollectEndPosRef3d;
    ObjRef bulletSpawnPosRef;
    ObjRef bulletDirectionPosRef;
    ObjRef All_Position_Reference_Objs_Parent;
    ObjRef LevelCompletedDirectionalconfettiEfxLeftPosRef;
    ObjRef LevelCompletedDirectionalconfettiEfxRightPosRef;
    ObjRef LevelCompletedDirectionalconfettiEfxLeftPosRefPython;
    ObjRef LevelCompletedDirectionalconfettiEfxRightPosRefPython;
    ObjRef allLevelGraphicParent;
    ObjRef levelGraphicsStartSpawnPosRef;

    // --- effect templates ---
    engine::TemplateRef ballPopEfx;
    engine::TemplateRef bloodHitEfx;
    engine::TemplateRef kickBurstEfx;  // "enemyPop": stars, dust and confetti where a foe is knocked out
    engine::TemplateRef ringCollectStartsEfx;
    engine::TemplateRef coinsBlastEfx;
    engine::TemplateRef fireBlastSmallEfx;
    engine::TemplateRef fireBlastBigEfx;
    engine::TemplateRef plus_1_FlyTxtPrefab2D;
    engine::TemplateRef cheerupFlyTxtPrefab2D;
    engine::TemplateRef xRewardFlyTxtPrefab2D;
    engine::TemplateRef coinGraphicPrefab2D;
    engine::TemplateRef bulletPrefab;
    std::vector<engine::TemplateRef> LevelCompletedconfettiDirectoinalEfx;
    std::vector<engine::TemplateRef> LevelCompletedconfettiFountainEfx;
    std::vector<engine::TemplateRef> LevelCompletedconfettiExplotionEfx;

    // The skins on offer; only its length is read here (the skins menu's limit).
    std::vector<engine::TemplateRef> playerSkinPrefabs;

    // --- level look ---
    std::vector<engine::TemplateRef> lowLevelsGraphicsPrefabs;
    std::vector<engine::TemplateRef> MediumLevelsGraphicsPrefabs;
    ObjRef currentlevelGraphicsObj;  // set at set-up: the placed level
    engine::Gradient outerColorGradient;
    engine::Gradient innerColorGradient;
    engine::Gradient progressBarColorGradient;
    engine::Gradient sideWallsColorGradient;
    engine::MaterialRef obj_Or_Obstacles_Mat_1;
    engine::MaterialRef obj_Or_Obstacles_Mat_2;
    engine::MaterialRef obstaclesSmallDotMat;
    engine::MaterialRef playerMat;
    engine::MaterialRef sideWallsMat;
    static inline int currentOuterColor = 0;

    // The scene-object and text-widget fields by name, in declaration order, for the state
    // dump and tools: panels and buttons (what is shown), scene anchors and references, texts.
    template <class T>
    using Field = std::pair<const char*, T GameplayManager::*>;
    static const std::vector<Field<ObjRef>>& PanelAndButtonFields();
    static const std::vector<Field<ObjRef>>& ReferenceFields();
    static const std::vector<Field<TextRef>>& TextFields();

    // --- engine hooks ---
    void Awake() override;
    void Update() override;

    // --- set-up, Play and the menus ---
    void InitialisationFunc();
    void PlayBtnFunc();
    void SettingMenuOnBtnFunc();
    void SettingMenuOffBtnFunc();
    void SoundOnAndOffBtnFunc(int musicValue);
    void VibrateOnAndOffBtnFunc(int vibrateValue);
    void RandomColorSkinBtnFunc(int randomSkinValue);
    void ColorfullSkinUnlockedFunc();
    void SkinShowBtnFunc();
    void SkinHideBtnFunc();
    void LevelsShowBtnFunc();
    void LevelsHideBtnFunc();
    static bool HasInternetConnection();
    void PopUpMsgParentEnableFunc(std::string purpose);
    void PopUpMsgParentDisableFunc();
    // A timed action; the caller starts it on this controller.
    engine::Coroutine DelayGameplayManager(std::string purpose, float delaytime);

    // --- level outcome ---
    void LevelCompletedFunc();
    void GameoverCallFunc();
    engine::Coroutine GameOverFunc();
    void NextLevelBtnFunc();
    void ReplayBtnFunc();
    void coins2XBtnFunc();
    void skipLevelBtnFunc();
    void Coins2XAdPassFunc();
    void SkipLevelAdPassFunc();
    void AdFailFunc();
    // The rewarded ad never reached the screen: the offer that asked for it stays usable.
    void AdNotShownFunc();
    // Forgets the rewarded video still awaited by a result screen (a new launch has none).
    static void ForgetRewardRequest();
    // Reloads the gameplay scene; touches no controller state, so any behaviour may own it.
    static engine::Coroutine LoadSceneCustom();

    // --- level look ---
    int FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX) const;
    void LoadLevelsGraphicsFunc();
    void GraphicsColorSetterFunc();
    void EnableLevelEndGraphicsFunc();
    void DisableLevelEndGraphicsFunc();

    // --- feedback effects ---
    void CreateEfxFunc(engine::Vec3 _position, std::string purpose);
    void GamePlayVibrate(int vibratePercentage);
    void CollectedCoinsStatusUpdateFunc();
    void RefreshCoinEndPosFromPixelToWorldFunc();
    void PlayerLifeStatusBarRefreshFunc(bool isIncrease);
    void SetPlayerSkinToConfettiFunc();
    void ShowConfettiLeftAndRightSideOfPlayerFunc();
    engine::Coroutine ShowConfettiBlast();
    engine::Coroutine LevelEndRewardResultFunc();
    void ShakeMainCameraFunc();
    // A ball knocked off the father's pile: flash, shake, a "-1" and a sound.
    void BallLostFeedbackFunc(engine::Vec3 fatherPosition);
    void ZoomOutMainCameraFunc();
    void ZoomInMainCameraFunc();
    void FireBulletFunc();

    // --- what play code and the ads driver tell it (GameplayManagerPlayEvents.cpp) ---
    void GameOver() override;
    void Effect(engine::Vec3 at, const std::string& purpose) override;
    void ShakeCamera() override;
    void FatherHit() override;
    void FatherHurt(float amount, const char* cause) override;
    void ShowFatherLifeBar() override;
    void BallLost(engine::Vec3 fatherPosition) override;
    void FireBullet() override;
    void RewardMultiplierReached(int multiplier) override;
    engine::Coroutine RewardResult() override;
    void RewardRunStarted() override;
    void ConfettiBesideFather() override;
    void Message(const std::string& purpose) override;
    engine::GameObject* LevelParent() const override;
    engine::GameObject* MainCameraObject() const override;
    engine::GameObject* CanvasObject() const override;
    engine::GameObject* RemovedBallsParent() const override;
    engine::GameObject* CoinCounterAnchor(bool world) const override;
    engine::GameObject* LifeBar() const override;
    engine::Image* LifeBarFill() const override;
    const engine::Gradient& ProgressBarColours() const override;
    size_t SkinsOnOffer() const override;
    void CoinsDoubledByAd() override;
    void LevelSkippedByAd() override;
    void AdNotShown() override;
    void AdFailed() override;

private:
    void SendProgressionEvent(engine::ProgressionStatus status);
    // Asks the ad manager for the rewarded video; when none can be shown yet, tells the
    // player so and returns false.
    bool AskForRewardedVideo();
    bool HasCoinsToMultiply() const;
    // The first exit from the result screen wins; every later press until the reload is void.
    bool BeginLeavingResultScreen();
    void GoToNextLevel();
    void ShowPanel(const ObjRef& panel, bool on);
    void SetButtonInteractable(const ObjRef& buttonObj, bool value);
    engine::GameObject* CreateScreenSpaceCopy(const engine::TemplateRef& t, engine::Vec3 worldPosition);
    engine::GameObject* CreateWorldSpaceCopy(const engine::TemplateRef& t, engine::Vec3 worldPosition);
    engine::Camera* MainCamera() const;
    void MoveCameraStepToward(engine::Vec3 target);
    void ShowFatherLife();
    // What the result card's stars are judged on starts afresh with each attempt.
    void StartAttemptRecord();
    // Out of harm's way for a while, the father's life comes back (FatherLife.h).
    void RefillFatherLife(float dt);
    float sinceFatherHurt_ = 0.0f;

    // Pending automatic closes of the pop-up box; closing the box voids them all, and
    // nothing else of this controller.
    std::vector<engine::CoroutineHandle> popUpAutoCloses_;
    // An exit of the result screen (Next, Replay, a granted skip) has banked and reloads.
    bool leavingResultScreen_ = false;

    // This attempt asked and has not left its result screen: the outcome is shown here.
    bool OwnsRewardRequest() const;
    void AskedForReward();
    // Banks the attempt's coins as it leaves its result screen, noting them for a reward
    // this attempt is still waiting for.
    void BankThisAttempt();

    // A sudden death (a shot, a blow) shows first: this many seconds of slow motion with the
    // father flashing and falling before the fail card. A death that has already played out
    // (the sweeper's fall, the balls run out) goes straight to the card.
    bool deathBeat_ = false;

public:
    static constexpr float kDeathBeatSeconds = 0.8f;  // of real time
    static constexpr int kTapHintLastLevel = 3;        // the "TAP TO WALK!" hint shows up to here
    // What the fail card says under TRY AGAIN for how far he got (the progress bar's fill).
    static const char* FailWordsFor(float progress);
    static constexpr float kDeathSlowMotion = 0.3f;   // the time scale meanwhile
};
