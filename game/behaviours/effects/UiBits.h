// Small behaviours of the menus' look: a label that repeats another (the result card shows the
// in-level coin count), a gentle breathing scale (the tutorial hint, the Play button), and the
// speed lines that rush down the screen's edges on the reward run.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

// Copies `source`'s text (after `prefix`) every frame.
class UiTextMirror : public engine::Behaviour {
public:
    engine::Ref<engine::Text> source;
    std::string prefix;
    void LateUpdate() override;
};

// Breathes: a looping scale tween between 1 and `scale`, started when the object first shows.
class UiPulse : public engine::Behaviour {
public:
    float scale = 1.08f;
    float period = 1.1f;  // seconds for a full breath
    void Start() override;
};

// A whoosh as the father runs into the reward area: its child streaks rush down the screen's
// edges and fade out within `seconds`, so they read as a burst of speed and are gone by the
// time everybody stands still and dances.
class UiSpeedLines : public engine::Behaviour {
public:
    float speed = 2600.0f;  // canvas units per second
    float seconds = 0.9f;   // from switched on to faded out
    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0.0f;
    std::vector<float> alphas_;  // each streak's own alpha at full strength
};

// Slides a HUD piece out of the way (by `away`, canvas units) once the level is finished, so
// the finish belongs to the family; back home while the level is played.
class UiLeaveAtFinish : public engine::Behaviour {
public:
    engine::Vec2 away{0.0f, 300.0f};
    float seconds = 0.35f;
    void Start() override;
    void LateUpdate() override;

private:
    engine::Vec2 home_{0.0f};
    float out_ = 0.0f;  // 0 home, 1 away
};

// The result card's mood: gold stars and a pink ribbon for a completed level, grey stars and a
// blue ribbon when the attempt failed (the failure screens are the ones showing Replay).
class UiResultLook : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> replayButton;
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Ref<engine::GameObject> ribbon;  // carries a CornerGradient
    engine::Ref<engine::Text> title;         // outlined in the ribbon's dark shade
    // The card: a completed level's sits low and a little smaller, under the dancing family
    // that the orbit camera frames in the upper half; a failed attempt's sits in the middle.
    engine::Ref<engine::GameObject> card;
    // The dimming behind the card: light over the dance, darker behind a failure.
    engine::Ref<engine::Image> backdrop;
    engine::Vec2 completedPosition{0.0f, -300.0f};
    float completedScale = 0.8f;
    engine::Vec2 failedPosition{0.0f, 40.0f};
    // Placed as the screen opens, so a press in its first frame finds the buttons where they show.
    void OnEnable() override;
    void LateUpdate() override;
};

// A level button's row of stars: as many lit as the player earned on `level` (saved by the
// result screen), the rest hidden, so an unplayed level shows none. Read when it shows.
class UiLevelStars : public engine::Behaviour {
public:
    int level = 1;
    std::vector<engine::Ref<engine::Image>> stars;
    float spacing = 34.0f;  // canvas units between star centres
    void OnEnable() override;
    void Refresh();
};

// Level 1's hint: `hand` (a pointing hand sliding to and fro, the tutorial_hand behaviour) shows
// while the player has control, until the first tap of the attempt.
class UiTutorialHint : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> hand;
    void Update() override;
    bool tapped() const { return tapped_; }

private:
    bool tapped_ = false;
};

// Fills its image again and again while it shows: the loading screen's bar.
class UiFillLoop : public engine::Behaviour {
public:
    float secondsPerFill = 1.0f;
    void OnEnable() override;
    void Update() override;

private:
    float t_ = 0.0f;
};
