/*
 * Builds the feedback effects in code, with no asset files: every builder makes a fresh object
 * tree under the given parent and returns its root. Particle builders start from Burst, which sets
 * the one-shot rules, and then fill in the look; screen-space ones start from ScreenRoot, and the
 * fly texts share FlyText on top of that. RegisterEffectTemplates stores the builders under "efx."
 * names, and Effects looks the same names up again and sorts them into a struct by role.
 * Registration therefore has to come first, or the struct holds empty references.
 */
#include "game/content/effects/Effects.h"

#include "game/characters/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CornerGradient.h"
#include "engine/ui/Widgets.h"
#include "game/behaviours/effects/Lifetime.h"
#include "game/behaviours/effects/UiFlyText.h"
#include "game/progress/CoinMoveToDestination.h"

#include <string>

namespace game::content {

using engine::Color;
using engine::GameObject;
using engine::ParticleLook;
using engine::ParticleShape;
using engine::ParticleSystem;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

namespace {

// The first registration of a name wins. A replacement for an effect has to be registered before
// RegisterEffectTemplates runs; after that, a second call of this function with the same name
// changes nothing.
void RegisterIfMissing(const std::string& name, engine::Template::Builder builder) {
    if (engine::Templates::Get(name)) return;
    engine::Templates::Register(engine::MakeTemplate(name, std::move(builder)));
}

// The shared start of the particle effects: the system plays as soon as it is made, runs once and
// destroys its object at the end. Callers then set look, shape and ranges, and need no clean-up
// code of their own.
ParticleSystem* Burst(GameObject* o) {
    auto* p = o->AddComponent<ParticleSystem>();
    // Looping has to be off for the stop action below to work as clean-up, since a looping system
    // does not come to an end by itself.
    p->loop = false;
    p->playOnAwake = true;
    p->stopAction = engine::StopAction::Destroy;
    return p;
}

// --- particle effects ---

GameObject* BallPop(Transform* parent) {
    GameObject* o = GameObject::Create("ballPopEfx", parent);
    ParticleSystem* p = Burst(o);
    p->look = ParticleLook::Sphere;
    p->shape = ParticleShape::Sphere;
    // Plain white is a neutral start for an effect whose colour is set again on each use.
    p->startColor = Color::Hex(0xFFFFFF);
    p->burstCount = 26;
    p->startSpeedMin = 2.5f;
    p->startSpeedMax = 5.5f;
    p->startSizeMin = 0.14f;
    p->startSizeMax = 0.3f;
    p->startLifetimeMin = 0.45f;
    p->startLifetimeMax = 0.8f;
    p->gravity = 6.0f;
    p->drag = 2.2f;
    return o;
}

GameObject* BloodHit(Transform* parent) {
    GameObject* o = GameObject::Create("bloodHitEfx", parent);
    ParticleSystem* p = Burst(o);
    p->look = ParticleLook::Billboard;
    // A hemisphere throws the drops to one side of the hit, while BallPop's sphere throws its
    // balls all round.
    p->shape = ParticleShape::Hemisphere;
    p->startColor = Color::Hex(0xE0202A);
    p->burstCount = 22;
    p->startSpeedMin = 1.2f;
    p->startSpeedMax = 3.0f;
    p->startSizeMin = 0.08f;
    p->startSizeMax = 0.18f;
    p->startLifetimeMin = 0.3f;
    p->startLifetimeMax = 0.6f;
    p->gravity = 5.0f;
    p->drag = 2.5f;
    return o;
}

// A kick in a family game: a cartoon burst of gold stars, a puff of dust and a pinch of
// confetti, no red. The puff, which lasts longest, is the root: its end removes the rest.
GameObject* KickBurst(Transform* parent) {
    GameObject* o = GameObject::Create("kickBurstEfx", parent);
    ParticleSystem* puff = Burst(o);
    // A system on a child object, as one ParticleSystem holds one look, one shape and one set of
    // ranges. Stars, dust and confetti differ in all of these, so each has its own.
    ParticleSystem* stars = Burst(GameObject::Create("stars", o->transform()));
    stars->look = ParticleLook::Star;
    stars->shape = ParticleShape::Hemisphere;
    stars->shapeRadius = 0.3f;
    stars->startColor = Color::Hex(0xFFE04A);
    stars->startColor2 = Color::Hex(0xFFFFFF);
    stars->randomBetweenColors = true;
    stars->burstCount = 10;
    stars->startSpeedMin = 3.0f;
    stars->startSpeedMax = 5.5f;
    stars->startSizeMin = 0.45f;
    stars->startSizeMax = 0.7f;
    stars->endSizeFactor = 0.3f;
    stars->startLifetimeMin = 0.5f;
    stars->startLifetimeMax = 0.75f;
    stars->gravity = 3.0f;
    stars->drag = 2.6f;
    stars->angularSpeedMax = 360.0f;

    puff->look = ParticleLook::Billboard;
    puff->shape = ParticleShape::Ring;
    puff->shapeRadius = 0.5f;
    puff->startColor = Color::Hex(0xF2ECE0, 0.85f);
    puff->startColor2 = Color::Hex(0xD9CFC0, 0.85f);
    puff->randomBetweenColors = true;
    puff->burstCount = 12;
    puff->startSpeedMin = 0.8f;
    puff->startSpeedMax = 1.8f;
    puff->startSizeMin = 0.5f;
    puff->startSizeMax = 0.9f;
    // Above 1, so the dust spreads as it fades, while the stars, at 0.3, shrink.
    puff->endSizeFactor = 1.8f;
    puff->startLifetimeMin = 0.6f;
    // This upper limit keeps the rule stated above the function: 1.0 s here against 0.75 s for the
    // stars and 0.9 s for the confetti. If a child's limit is raised above it, the end of the puff
    // can cut that child off in mid-air.
    puff->startLifetimeMax = 1.0f;
    // Negative, so the dust drifts up while the stars and the confetti, with positive gravity,
    // fall.
    puff->gravity = -0.6f;
    puff->drag = 3.0f;
    puff->emissive = false;

    GameObject* bits = GameObject::Create("confetti", o->transform());
    ParticleSystem* confetti = Burst(bits);
    confetti->look = ParticleLook::Cube;
    confetti->shape = ParticleShape::Hemisphere;
    confetti->startColor = Color::Hex(0x5AC8FA);
    confetti->startColor2 = Color::Hex(0xFF6FB5);
    confetti->randomBetweenColors = true;
    confetti->burstCount = 16;
    confetti->startSpeedMin = 3.5f;
    confetti->startSpeedMax = 6.0f;
    confetti->startSizeMin = 0.1f;
    confetti->startSizeMax = 0.18f;
    confetti->startLifetimeMin = 0.6f;
    confetti->startLifetimeMax = 0.9f;
    confetti->gravity = 7.0f;
    confetti->drag = 1.5f;
    confetti->angularSpeedMax = 720.0f;
    return o;
}

GameObject* RingStars(Transform* parent) {
    GameObject* o = GameObject::Create("ringCollectStartsEfx", parent);
    ParticleSystem* p = Burst(o);
    p->look = ParticleLook::Star;
    p->shape = ParticleShape::Ring;
    p->shapeRadius = 0.6f;
    p->startColor = Color::Hex(0xFFE04A);
    p->startColor2 = Color::Hex(0xFFFFFF);
    p->randomBetweenColors = true;
    p->burstCount = 14;
    // One speed for every star, with no random range, so the stars move out together and stay a
    // ring. Different limits here would smear it into a cloud.
    p->startSpeedMin = p->startSpeedMax = 3.4f;
    p->startLifetimeMin = 0.55f;
    p->startLifetimeMax = 0.75f;
    p->startSizeMin = 0.4f;
    p->startSizeMax = 0.55f;
    p->endSizeFactor = 0.15f;
    p->gravity = -1.5f;
    p->drag = 2.4f;
    p->angularSpeedMax = 200.0f;
    return o;
}

// Made at scale 15 by the dispatcher: the numbers here are a fifteenth of what shows.
GameObject* CoinsBlast(Transform* parent) {
    GameObject* o = GameObject::Create("coinsBlastEfx", parent);
    ParticleSystem* p = Burst(o);
    p->look = ParticleLook::Mesh;
    // The Mesh look draws this mesh, so the two lines belong together. A flat disc stands for the
    // coin.
    p->customMesh = engine::Mesh::Disc();
    p->shape = ParticleShape::Hemisphere;
    p->shapeRadius = 0.02f;
    p->startColor = Color::Hex(0xFFC93A);
    p->startColor2 = Color::Hex(0xFFE27A);
    p->randomBetweenColors = true;
    p->burstCount = 40;
    p->startSpeedMin = 0.45f;
    p->startSpeedMax = 0.75f;
    p->startSizeMin = 0.028f;
    // With the scale of 15 the largest coin shows as 0.04 * 15 = 0.6 units and the smallest as
    // 0.028 * 15 = 0.42. Work back the same way when changing a size: wanted size divided by 15.
    p->startSizeMax = 0.04f;
    p->endSizeFactor = 0.8f;
    p->startLifetimeMin = 1.0f;
    p->startLifetimeMax = 1.4f;
    p->gravity = 0.9f;
    p->drag = 0.4f;
    p->angularSpeedMax = 720.0f;
    p->emissive = false;
    return o;
}

// Made at scale 0.3 by the dispatcher: the numbers here are 1/0.3 of what shows.
GameObject* FireBlast(Transform* parent, bool big) {
    GameObject* o = GameObject::Create(big ? "fireBlastBigEfx" : "fireBlastSmallEfx", parent);
    // One factor makes the big blast from the small one's numbers. It multiplies radius, count,
    // speed and size of the fire and the smoke, but not lifetime, gravity or drag, so both blasts
    // keep the same timing.
    const float k = big ? 1.8f : 1.0f;
    ParticleSystem* fire = Burst(o);
    fire->look = ParticleLook::Billboard;
    fire->shape = ParticleShape::Sphere;
    fire->shapeRadius = 0.6f * k;
    fire->startColor = Color::Hex(0xFFD23A);
    fire->startColor2 = Color::Hex(0xFF4A1C);
    fire->randomBetweenColors = true;
    // The cast drops the fraction: the big blast gets 34 * 1.8 = 61.2, so 61 flames, and its smoke
    // below 16 * 1.8 = 28.8, so 28 puffs.
    fire->burstCount = int(34 * k);
    fire->startSpeedMin = 8.0f * k;
    fire->startSpeedMax = 20.0f * k;
    fire->startSizeMin = 2.0f * k;
    // For the big blast this is 3.6 * 1.8 = 6.48, which the scale of 0.3 brings down to about 1.94
    // units on show.
    fire->startSizeMax = 3.6f * k;
    fire->endSizeFactor = 0.3f;
    fire->startLifetimeMin = 0.4f;
    fire->startLifetimeMax = 0.75f;
    fire->gravity = -4.0f;
    fire->drag = 3.5f;

    GameObject* smoke = GameObject::Create("smoke", o->transform());
    ParticleSystem* s = Burst(smoke);
    s->look = ParticleLook::Billboard;
    s->shape = ParticleShape::Hemisphere;
    s->shapeRadius = 0.8f * k;
    s->startColor = Color::Hex(0x4A4050, 0.8f);
    s->startColor2 = Color::Hex(0x8A8090, 0.6f);
    s->randomBetweenColors = true;
    s->burstCount = int(16 * k);
    s->startSpeedMin = 3.0f * k;
    s->startSpeedMax = 7.0f * k;
    s->startSizeMin = 2.6f * k;
    s->startSizeMax = 4.2f * k;
    s->endSizeFactor = 1.4f;
    s->startLifetimeMin = 0.8f;
    s->startLifetimeMax = 1.3f;
    s->gravity = -3.0f;
    s->drag = 2.5f;
    // Smoke should look dark against the fire, so it does not glow as the flames may.
    s->emissive = false;

    // Debris exists in the big blast alone, so its numbers are written out in full and not
    // multiplied by k. A change to k leaves them as they are.
    if (big) {
        GameObject* debris = GameObject::Create("debris", o->transform());
        ParticleSystem* d = Burst(debris);
        d->look = ParticleLook::Cube;
        d->shape = ParticleShape::Hemisphere;
        d->startColor = Color::Hex(0x3A3550);
        d->startColor2 = Color::Hex(0xFF7A2A);
        d->randomBetweenColors = true;
        d->burstCount = 30;
        d->startSpeedMin = 20.0f;
        d->startSpeedMax = 40.0f;
        d->startSizeMin = 0.8f;
        // Shown at 0.3 of this, the largest chunk is 1.6 * 0.3 = 0.48 units.
        d->startSizeMax = 1.6f;
        d->endSizeFactor = 0.6f;
        d->startLifetimeMin = 1.0f;
        d->startLifetimeMax = 1.6f;
        d->gravity = 30.0f;
        d->drag = 0.6f;
        d->emissive = false;
    }
    return o;
}

// The six confetti colour schemes (the gameplay controller always picks scheme 5 for now).
const std::vector<Color>& Scheme(int n) {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The number of rows should match kConfettiSchemes: with fewer rows, the higher scheme
    // names would repeat the first colours.
    static const std::vector<std::vector<Color>> schemes = {
        {Color::Hex(0xFF5C8A), Color::Hex(0xFFD23F), Color::Hex(0x3EC1F3), Color::Hex(0x7CE07C), Color::Hex(0xB07CFF)},
        {Color::Hex(0xFF4B4B), Color::Hex(0xFF9F1C), Color::Hex(0xFFE45C), Color::Hex(0xFFFFFF)},
        {Color::Hex(0x3AA0FF), Color::Hex(0x7CE0FF), Color::Hex(0xFFFFFF), Color::Hex(0x8E5CFF)},
        {Color::Hex(0x3DD66B), Color::Hex(0xC6F04A), Color::Hex(0xFFE45C), Color::Hex(0x16C6B7)},
        {Color::Hex(0xFF5C93), Color::Hex(0xFFB0C8), Color::Hex(0xC2B2FF), Color::Hex(0xFFFFFF)},
        {Color::Hex(0xFF5C8A), Color::Hex(0xFFC83D), Color::Hex(0x3AA0FF), Color::Hex(0x3DD66B), Color::Hex(0x8E5CFF),
         Color::Hex(0xFF9F1C)},
    };
    // The remainder keeps the index inside the table for every n, so a number past the end wraps
    // round: 7 gives row 1.
    return schemes[size_t(n) % schemes.size()];
}

// What the three confetti effects have in common: cubes, palette, sizes and spin. Shape, count,
// speed, lifetime, gravity and drag are left to the callers. The two sets do not overlap, so no
// caller undoes a value set here.
void ConfettiLook(ParticleSystem* p, int scheme) {
    p->look = ParticleLook::Cube;
    p->palette = Scheme(scheme);
    p->startSizeMin = 0.12f;
    p->startSizeMax = 0.22f;
    p->endSizeFactor = 0.35f;
    p->angularSpeedMax = 720.0f;
    p->emissive = false;
}

GameObject* ConfettiDirectional(Transform* parent, int scheme) {
    GameObject* o = GameObject::Create("LevelCompletedconfettiDirectoinalEfx", parent);
    ParticleSystem* p = Burst(o);
    ConfettiLook(p, scheme);
    p->shape = ParticleShape::Cone;
    // A fairly narrow cone with the highest speeds of the three, so the pieces leave as a directed
    // shot. The direction comes from how the instance is turned.
    p->coneAngle = 22.0f;
    p->burstCount = 90;
    p->startSpeedMin = 11.0f;
    p->startSpeedMax = 17.0f;
    p->startLifetimeMin = 2.0f;
    p->startLifetimeMax = 2.8f;
    p->gravity = 7.0f;
    p->drag = 1.6f;
    return o;
}

GameObject* ConfettiFountain(Transform* parent, int scheme) {
    GameObject* o = GameObject::Create("LevelCompletedconfettiFountainEfx", parent);
    ParticleSystem* p = Burst(o);
    ConfettiLook(p, scheme);
    p->shape = ParticleShape::Cone;
    p->coneAngle = 12.0f;
    p->burstCount = 40;
    // The one confetti effect that keeps emitting after its first burst: 40 pieces at once, then
    // 55 a second for 1.6 s, which is 88 more and about 128 in all. The last ones live up to 2.4
    // s, so the whole effect takes up to about 4 s.
    p->rateOverTime = 55.0f;
    p->duration = 1.6f;
    p->startSpeedMin = 9.0f;
    p->startSpeedMax = 13.0f;
    p->startLifetimeMin = 1.8f;
    p->startLifetimeMax = 2.4f;
    p->gravity = 8.0f;
    p->drag = 1.2f;
    return o;
}

GameObject* ConfettiExplosion(Transform* parent, int scheme) {
    GameObject* o = GameObject::Create("LevelCompletedconfettiExplotionEfx", parent);
    ParticleSystem* p = Burst(o);
    ConfettiLook(p, scheme);
    p->shape = ParticleShape::Sphere;
    p->shapeRadius = 0.3f;
    // Everything leaves at once and in all directions, so the count is higher than the 90 of the
    // directional shot.
    p->burstCount = 120;
    p->startSpeedMin = 6.0f;
    p->startSpeedMax = 12.0f;
    p->startLifetimeMin = 1.8f;
    p->startLifetimeMax = 2.6f;
    p->gravity = 5.0f;
    p->drag = 1.8f;
    return o;
}

// Builds the projectile but gives it no velocity; whoever makes an instance has to set it moving.
// The function has the same name as the behaviour class, which is why the class is written with a
// leading :: where it is added below.
GameObject* Bullet(Transform* parent) {
    GameObject* o = GameObject::Create("bullet", parent);
    // Contact code can tell a player's shot from other bodies by this exact string, so a change
    // here has to be matched wherever the tag is compared.
    o->tag = "playerbullet";
    engine::MaterialRef glow = engine::Material::Create("bullet", Color::Hex(0xFFF3B0));
    glow->SetColor("_EmissionColor", Color::Hex(0xFFB020));
    glow->specular = 0.6f;
    auto* r = o->AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(), glow);
    r->castShadows = false;
    o->transform()->SetLocalScale(Vec3(0.45f));
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->SetMass(0.05f);
    // Without gravity the shot keeps its height and flies straight.
    body->SetUseGravity(false);
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    // There is no particle system here whose end could remove the object, so a timer does it. A
    // shot that hits nothing would otherwise stay in the scene.
    o->AddComponent<Lifetime>()->seconds = 4.0f;
    // Its contact rules: it kills shooters, wears the boss down and cancels enemy shots.
    o->AddComponent<::Bullet>();
    return o;
}

// --- screen-space effects ---

// The root of a screen-space effect: a point under the canvas (placed at a screen point by
// whoever makes it) with a rect around its pivot.
GameObject* ScreenRoot(Transform* parent, const char* name, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    ui::Place::At({0.0f, 0.0f}, {0.0f, 0.0f}, size).ApplyTo(ui::RectOf(o));
    // Set after the placement, so the centre holds whatever ApplyTo wrote to the pivot. Scaling
    // and turning then happen around the middle of the effect.
    ui::RectOf(o)->pivot = {0.5f, 0.5f};
    // The effects appear over the playing interface. With raycasts off, a touch goes through them
    // to the buttons below.
    o->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    return o;
}

// Builds the three text effects. The root carries the UiFlyText and the words sit on a child that
// fills it, so what moves the root moves the text too.
GameObject* FlyText(Transform* parent, const char* name, const ui::TextStyle& style, Vec2 size, float life,
                    float rise, bool gradient) {
    GameObject* o = ScreenRoot(parent, name, size);
    // All three kinds start with "+1". The real words, such as a cheer or a reward, have to be put
    // on the instance.
    engine::Text* t = ui::MakeText(o->transform(), "Text", "+1", ui::Place::Fill(), style);
    // Keeps the font size given in the style instead of fitting it to the rect, so a long word is
    // not made smaller than a short one.
    t->bestFit = false;
    // The two callers that ask for the gradient use white as the text colour and leave the
    // colouring to it; PlusFlyText passes false and colours its text through the style.
    if (gradient) {
        auto* g = t->gameObject()->AddComponent<engine::CornerGradient>();
        g->SetVertical(Color::Hex(0xFFF27A), Color::Hex(0xFF8A2C));
    }
    auto* f = o->AddComponent<UiFlyText>();
    f->lifetime = life;
    f->rise = rise;
    return o;
}

GameObject* PlusFlyText(Transform* parent) {
    ui::TextStyle s;
    s.fontSize = 64.0f;
    s.color = Color::Hex(0xFFE45C);
    s.outlineColor = Color::Hex(0x7A3A00);
    s.outlineWidth = 5.0f;
    return FlyText(parent, "plus_1_FlyTxtPrefab2D", s, {260.0f, 90.0f}, 0.9f, 160.0f, false);
}

GameObject* CheerUpFlyText(Transform* parent) {
    ui::TextStyle s;
    s.fontSize = 84.0f;
    s.color = Color::White();
    s.outlineColor = Color::Hex(0x8A1E4A);
    s.outlineWidth = 7.0f;
    s.shadowOffset = {0.0f, -7.0f};
    GameObject* o = FlyText(parent, "cheerupFlyTxtPrefab2D", s, {560.0f, 120.0f}, 1.3f, 190.0f, true);
    // FlyText puts a UiFlyText on every root it returns, so this pointer is not null. The wobble
    // is set here because the other two texts leave it at its default.
    o->GetComponent<UiFlyText>()->wobbleDegrees = 7.0f;
    return o;
}

GameObject* RewardFlyText(Transform* parent) {
    ui::TextStyle s;
    s.fontSize = 96.0f;
    s.color = Color::White();
    s.outlineColor = Color::Hex(0x6A2C00);
    s.outlineWidth = 8.0f;
    s.shadowOffset = {0.0f, -8.0f};
    GameObject* o = FlyText(parent, "xRewardFlyTxtPrefab2D", s, {620.0f, 140.0f}, 2.2f, 260.0f, true);
    // Set afterwards in the same way, as FlyText takes just the values that all three texts give.
    o->GetComponent<UiFlyText>()->holdFraction = 0.7f;
    return o;
}

GameObject* CoinFly(Transform* parent) {
    GameObject* o = ScreenRoot(parent, "coinGraphicPrefab2D", {64.0f, 64.0f});
    ui::MakeIcon(o->transform(), "Coin", engine::Sprite::Coin, ui::Place::Fill());
    // Sits on the root, so the icon below it travels along. No Lifetime is added here, so the
    // coin's end is left to this behaviour.
    o->AddComponent<CoinMoveToDestination>();
    return o;
}

}  // namespace

void RegisterEffectTemplates() {
    RegisterIfMissing("efx.ballPop", BallPop);
    RegisterIfMissing("efx.bloodHit", BloodHit);
    RegisterIfMissing("efx.kickBurst", KickBurst);
    RegisterIfMissing("efx.ringStars", RingStars);
    RegisterIfMissing("efx.coinsBlast", CoinsBlast);
    // A builder takes the parent alone, so the lambda supplies the size flag.
    RegisterIfMissing("efx.fireBlastSmall", [](Transform* p) { return FireBlast(p, false); });
    RegisterIfMissing("efx.fireBlastBig", [](Transform* p) { return FireBlast(p, true); });
    RegisterIfMissing("efx.plusFlyText", PlusFlyText);
    RegisterIfMissing("efx.cheerUpFlyText", CheerUpFlyText);
    RegisterIfMissing("efx.rewardFlyText", RewardFlyText);
    RegisterIfMissing("efx.coinFly", CoinFly);
    RegisterIfMissing("efx.bullet", Bullet);
    // Adds three names per scheme, 18 in all, from "efx.confetti.directional.0" to
    // "efx.confetti.explosion.5".
    for (int i = 0; i < kConfettiSchemes; ++i) {
        const std::string n = std::to_string(i);
        // The scheme number is captured by value because the builder runs long after the loop has
        // ended; a reference to i would dangle.
        RegisterIfMissing("efx.confetti.directional." + n, [i](Transform* p) { return ConfettiDirectional(p, i); });
        RegisterIfMissing("efx.confetti.fountain." + n, [i](Transform* p) { return ConfettiFountain(p, i); });
        RegisterIfMissing("efx.confetti.explosion." + n, [i](Transform* p) { return ConfettiExplosion(p, i); });
    }
}

// Looks every name up afresh on each call. The names must match those in RegisterEffectTemplates
// letter for letter: a misspelt one still compiles and leaves its role empty.
EffectTemplates Effects() {
    using engine::Templates::Get;
    EffectTemplates e;
    e.ballPop = Get("efx.ballPop");
    e.bloodHit = Get("efx.bloodHit");
    e.kickBurst = Get("efx.kickBurst");
    e.ringStars = Get("efx.ringStars");
    e.coinsBlast = Get("efx.coinsBlast");
    e.fireBlastSmall = Get("efx.fireBlastSmall");
    e.fireBlastBig = Get("efx.fireBlastBig");
    e.plusFlyText = Get("efx.plusFlyText");
    e.cheerUpFlyText = Get("efx.cheerUpFlyText");
    e.rewardFlyText = Get("efx.rewardFlyText");
    e.coinFly = Get("efx.coinFly");
    e.bullet = Get("efx.bullet");
    for (int i = 0; i < kConfettiSchemes; ++i) {
        const std::string n = std::to_string(i);
        // Added in scheme order, so the index in each of the three lists is the scheme number.
        e.confettiDirectional.push_back(Get("efx.confetti.directional." + n));
        e.confettiFountain.push_back(Get("efx.confetti.fountain." + n));
        e.confettiExplosion.push_back(Get("efx.confetti.explosion." + n));
    }
    return e;
}

}  // namespace game::content
