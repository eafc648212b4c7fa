/*
 * Builds a full-screen ad out of UI objects and animates it from the state it is handed. Open
 * builds the whole tree under one canvas and keeps references to the parts that move or change.
 * Present then recomputes positions, scales, texts and visibility from the elapsed time and the
 * flags in AdOnScreen, adding nothing up from frame to frame. Close hides and destroys the canvas;
 * Open calls it first, so one overlay object never holds two ads. The impression number alone
 * picks the product and the layout of the shapes.
 */
#include "engine/platform/ads/AdOverlay.h"

#include "engine/core/World.h"
#include "engine/platform/ads/AdNetwork.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using ui::Palette::Ink;
using ui::Place;

// One pitch: the title, the two ends of the background gradient, the mascot's body colour and the
// three taglines that Present cycles through.
struct Product {
    const char* name;
    Color top, bottom, mascot;
    const char* taglines[3];
};

// Made-up games, so the pitch never advertises anything real.
const Product kProducts[] = {
    {"JELLY JUMP", Color::Hex(0xFF7EB6), Color::Hex(0x6A35E8), Color::Hex(0xFF5C93),
     {"Bounce through 500 sweet levels!", "Squish! Splat! Score!", "Free to play - tap to start!"}},
    {"TINY FARM TYCOON", Color::Hex(0x8BE37A), Color::Hex(0x16906A), Color::Hex(0xFF9F1C),
     {"Grow it, sell it, get rich!", "Your cows miss you already.", "Free to play - harvest now!"}},
    {"SPACE SNACKS", Color::Hex(0x4B6BFF), Color::Hex(0x1A0F4A), Color::Hex(0xFFC83D),
     {"Feed hungry aliens across the galaxy!", "Crunchy comets! Tasty stars!", "Free to play - blast off!"}},
};

// Seven colours against five sprites: the counts share no factor, so the twelve shapes of one ad
// all differ in their pairing of sprite and colour.
const Color kShapeColors[] = {Color::Hex(0xFFC83D), Color::Hex(0x3DD66B), Color::Hex(0x3AA0FF), Color::Hex(0xFF5C93),
                              Color::Hex(0x8E5CFF), Color::Hex(0xFF9F1C), Color::Hex(0xFFFFFF, 0.85f)};
const Sprite kShapeSprites[] = {Sprite::Circle, Sprite::Star, Sprite::Heart, Sprite::RoundedRect, Sprite::Coin};

// The ad's own little generator: the game's Random sequence must not shift because an ad ran.
struct Lcg {
    uint64_t s;
    // Steps the state, wrapping at 64 bits, and takes the top 24 bits, because the low bits of
    // such a generator repeat after short cycles. A float holds 24 bits exactly, so the result
    // runs from 0 to 1 with both ends possible.
    float Next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return float((s >> 40) & 0xFFFFFF) / float(0xFFFFFF);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// The outline flag also switches the shadow, so passing false gives plain text, as on the end
// card.
ui::TextStyle Style(float size, Color color = ui::Palette::White, bool outline = true) {
    ui::TextStyle s;
    s.fontSize = size;
    s.color = color;
    s.outline = outline;
    s.shadow = outline;
    return s;
}

// Present calls this for every frame it draws, so SetActive is reached only when the state really
// changes. An empty reference is skipped.
void SetShown(const Ref<GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

void SetScale(RectTransform* rt, float sx, float sy) {
    if (rt) rt->transform()->SetLocalScale(Vec3(sx, sy, 1.0f));
}

}  // namespace

AdOverlay::~AdOverlay() { Close(); }

// Leaves the overlay closed when there is no current world, after taking down any ad that was
// open. The parts that depend on the viewer's progress start hidden, and the countdown starts
// blank; Present fills them in, so it should follow before the ad is seen.
void AdOverlay::Open(uint64_t impression, std::function<void()> onClose) {
    Close();
    if (!World::HasCurrent()) return;
    // The products take turns: with three of them, impressions 0, 1 and 2 show each once, and
    // impression 4 shows the second again (4 % 3 = 1).
    const Product& p = kProducts[impression % std::size(kProducts)];
    productName_ = p.name;
    taglines_.assign(std::begin(p.taglines), std::end(p.taglines));

    GameObject* canvas = ui::MakeCanvas(kObjectName, kSortOrder);
    DontDestroyOnLoad(canvas);
    root_ = canvas;
    Transform* top = canvas->transform();

    // Takes every press: nothing of the game under the ad can be tapped.
    ui::MakePanel(top, "Backdrop", Place::Fill(), Color::Hex(0x0B0718), 0.0f);
    Image* video = ui::MakePanel(top, "Video", Place::Fill(), Color::White(), 0.0f);
    video->raycastTarget = false;
    video->gameObject()->AddComponent<CornerGradient>()->SetVertical(p.top, p.bottom);

    GameObject* shapes = ui::MakeGroup(top, "Shapes", Place::Fill());
    // The same impression number gives the same seed and so the same shapes. The added 17 keeps
    // the seed from being zero at impression 0. The draws below are taken in a fixed order, so
    // adding or moving one changes every value after it.
    Lcg rng{impression * 0x9E3779B97F4A7C15ull + 17};
    shapes_.clear();
    for (int i = 0; i < 12; ++i) {
        const Sprite sprite = kShapeSprites[i % std::size(kShapeSprites)];
        // Steps of 3 through 7 colours reach all of them before one repeats. For impression 1 the
        // indices start 1, 4, 0, 3, so the next impression shifts the colours along by one.
        const Color color = kShapeColors[(i * 3 + impression) % std::size(kShapeColors)];
        const float size = rng.Range(50.0f, 150.0f);
        // Scaling the colour's own alpha keeps the translucent white fainter than the rest: its
        // 0.85 becomes 0.68. The centre position is only a start; Present moves the shape around
        // its base.
        Image* img = ui::MakeImage(shapes->transform(), "Shape" + std::to_string(i), Place::Center({0, 0}, Vec2(size)),
                                   color.WithAlpha(color.a * 0.8f), sprite);
        img->raycastTarget = false;
        if (sprite == Sprite::RoundedRect) img->cornerRadius = size * 0.25f;
        Shape s;
        s.rect = img->GetComponent<RectTransform>();
        s.base = {rng.Range(-300.0f, 300.0f), rng.Range(-560.0f, 560.0f)};
        s.amplitude = {rng.Range(40.0f, 140.0f), rng.Range(40.0f, 160.0f)};
        s.frequency = {rng.Range(0.6f, 1.8f), rng.Range(0.5f, 1.6f)};
        s.phase = rng.Range(0.0f, 6.2832f);
        s.spin = rng.Range(-120.0f, 120.0f);
        s.pulse = rng.Range(2.0f, 5.0f);
        shapes_.push_back(s);
    }

    // The pitch: a title, a mascot, a tagline, a rating and an install button (decoration only).
    title_ = ui::MakeText(top, "Title", p.name, Place::Center({0.0f, 380.0f}, {680.0f, 130.0f}),
                          Style(92.0f))->GetComponent<RectTransform>();
    // The names differ in length, from 10 to 16 characters, while the box stays 680 wide, so the
    // text size has to adapt.
    if (Text* t = title_->GetComponent<Text>()) t->bestFit = true;

    GameObject* mascot = ui::MakeGroup(top, "Mascot", Place::Center({0.0f, 90.0f}, {280.0f, 280.0f}));
    mascot_ = mascot->GetComponent<RectTransform>();
    Image* body = ui::MakeImage(mascot->transform(), "Body", Place::Fill(), p.mascot, Sprite::Circle);
    body->raycastTarget = false;
    body->outline = true;
    body->outlineColor = Ink;
    body->outlineWidth = 6.0f;
    body->shadow = true;
    // Mirrors one eye to both sides. The pupils sit 4 units further out and 6 lower than the eyes:
    // for the left one, x is -62 against -58, and y is 28 against 34.
    for (float side : {-1.0f, 1.0f}) {
        const std::string n = side < 0 ? "Left" : "Right";
        ui::MakeImage(mascot->transform(), n + "Eye", Place::Center({58.0f * side, 34.0f}, {78.0f, 78.0f}),
                      Color::White(), Sprite::Circle)->raycastTarget = false;
        ui::MakeImage(mascot->transform(), n + "Pupil", Place::Center({62.0f * side, 28.0f}, {34.0f, 34.0f}), Ink,
                      Sprite::Circle)->raycastTarget = false;
    }
    Image* mouth = ui::MakeImage(mascot->transform(), "Mouth", Place::Center({0.0f, -58.0f}, {96.0f, 26.0f}), Ink,
                                 Sprite::RoundedRect);
    mouth->cornerRadius = 13.0f;
    mouth->raycastTarget = false;

    ui::TextStyle tagStyle = Style(46.0f);
    tagStyle.wordWrap = true;
    tagline_ = ui::MakeText(top, "Tagline", taglines_[0], Place::Center({0.0f, -170.0f}, {640.0f, 130.0f}), tagStyle);
    GameObject* rating = ui::MakeGroup(top, "Rating", Place::Center({0.0f, -280.0f}, {480.0f, 64.0f}));
    // Stars 58 wide at steps of 64 leave gaps of 6. Their centres run from -170 to 86, so the last
    // one ends at 115, clear of the score box that begins at 135.
    for (int i = 0; i < 5; ++i) {
        ui::MakeIcon(rating->transform(), "Star" + std::to_string(i), Sprite::Star,
                     Place::Center({-170.0f + 64.0f * float(i), 0.0f}, {58.0f, 58.0f}), ui::Palette::Gold);
    }
    ui::MakeText(rating->transform(), "Score", "4.8", Place::Center({190.0f, 0.0f}, {110.0f, 64.0f}), Style(44.0f));

    Image* install = ui::MakePanel(top, "Install", Place::Bottom({0.0f, 190.0f}, {460.0f, 124.0f}), ui::Palette::Green,
                                   62.0f, true);
    install->raycastTarget = false;
    install->gameObject()->AddComponent<CornerGradient>()->SetVertical(Color::Hex(0x7DF0A0), ui::Palette::Green);
    install->color = Color::White();
    ui::MakeText(install->transform(), "Label", "INSTALL", Place::Fill(), Style(58.0f));
    install_ = install->GetComponent<RectTransform>();

    progress_ = ui::MakeFillBar(top, "Progress", Place::Bottom({0.0f, 70.0f}, {0.0f, 22.0f}).StretchX(40.0f, 40.0f),
                                ui::Palette::Gold, Color::Hex(0x000000, 0.35f), 0.0f);

    // The countdown to the reward, top left; the close button, top right.
    Image* pill = ui::MakePanel(top, "Countdown", Place::TopLeft({28.0f, -28.0f}, {360.0f, 84.0f}),
                                Color::Hex(0x000000, 0.45f), 42.0f);
    pill->raycastTarget = false;
    ui::MakeImage(pill->transform(), "TimerTrack", Place::Left({12.0f, 0.0f}, {60.0f, 60.0f}),
                  Color::Hex(0xFFFFFF, 0.25f), Sprite::Circle)->raycastTarget = false;
    // Has the same place and size as the track and the check mark. The track shows where the fill
    // has drained away, and Present swaps the fill for the check once the reward is earned.
    Image* fill = ui::MakeImage(pill->transform(), "Timer", Place::Left({12.0f, 0.0f}, {60.0f, 60.0f}),
                                ui::Palette::Gold, Sprite::Circle);
    fill->raycastTarget = false;
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->fillOrigin = FillOrigin::Top;
    timerFill_ = fill;
    timerCheck_ = ui::MakeIcon(pill->transform(), "Earned", Sprite::Check, Place::Left({12.0f, 0.0f}, {60.0f, 60.0f}),
                               ui::Palette::Green)->gameObject();
    timerCheck_->SetActive(false);
    ui::TextStyle countStyle = Style(38.0f);
    countStyle.alignment = TextAnchor::MiddleLeft;
    countdown_ = ui::MakeText(pill->transform(), "Text", "", Place::Fill(86.0f, 16.0f, 0.0f, 0.0f), countStyle);

    ui::MakeText(top, "AdBadge", "Ad", Place::TopLeft({28.0f, -126.0f}, {80.0f, 46.0f}), Style(30.0f, ui::Palette::Gold));

    // The handler is moved into the button, so Open must not use onClose after this. A tap runs
    // it; the canvas itself is taken down by Close.
    Button* close = ui::MakeButton(top, "CloseButton", "", kCloseHandler, std::move(onClose),
                                   Place::TopRight({-28.0f, -26.0f}, {92.0f, 92.0f}),
                                   ui::ButtonStyle::Round(Color::Hex(0xFFFFFF, 0.92f), ui::Palette::GrayDark, Sprite::Cross));
    if (Transform* icon = close->transform()->Find("Icon")) {
        if (Image* img = icon->gameObject()->GetComponent<Image>()) img->color = Ink;
    }
    closeButton_ = close->gameObject();
    closeButton_->SetActive(false);
    ui::TextStyle hintStyle = Style(28.0f);
    hintStyle.alignment = TextAnchor::MiddleRight;
    // Present shows this only while closing would cost the viewer the reward, that is, when the
    // button is up and the reward is not yet earned.
    closeHint_ = ui::MakeText(top, "CloseHint", "Close now and lose the reward",
                              Place::TopRight({-28.0f, -128.0f}, {460.0f, 44.0f}), hintStyle)->gameObject();
    closeHint_->SetActive(false);

    Image* card = ui::MakePanel(top, "EndCard", Place::Center({0.0f, 90.0f}, {580.0f, 320.0f}), ui::Palette::Panel, 36.0f,
                                true);
    card->raycastTarget = false;
    ui::MakeIcon(card->transform(), "Check", Sprite::Check, Place::Center({0.0f, 72.0f}, {120.0f, 120.0f}),
                 ui::Palette::Green);
    ui::TextStyle earnedStyle = Style(58.0f, Ink, false);
    ui::MakeText(card->transform(), "Earned", "Reward earned!", Place::Center({0.0f, -30.0f}, {540.0f, 70.0f}),
                 earnedStyle);
    ui::MakeText(card->transform(), "Collect", "Close the ad to collect it",
                 Place::Center({0.0f, -100.0f}, {540.0f, 50.0f}), Style(32.0f, ui::Palette::GrayDark, false));
    endCard_ = card->gameObject();
    endCard_->SetActive(false);
}

// Draws the ad for one moment. It does nothing when no ad is open, and tests each reference before
// using it.
void AdOverlay::Present(const AdOnScreen& ad) {
    if (!root_) return;
    const float t = float(ad.elapsedSeconds);
    // Keeps the divisions below from dividing by zero when the video has no length.
    const double video = std::max(ad.videoSeconds, 1e-6);
    const double remaining = std::max(0.0, ad.videoSeconds - ad.elapsedSeconds);

    for (const Shape& s : shapes_) {
        if (!s.rect) continue;
        // Each axis swings by its own amplitude and frequency about the base. The phase is scaled
        // for y so that the two do not move in step. The size pulses between 0.88 and 1.12.
        s.rect->anchoredPosition = {s.base.x + s.amplitude.x * std::sin(s.frequency.x * t + s.phase),
                                    s.base.y + s.amplitude.y * std::sin(s.frequency.y * t + s.phase * 1.7f)};
        s.rect->transform()->SetLocalEulerAngles(Vec3(0.0f, 0.0f, s.spin * t));
        const float k = 1.0f + 0.12f * std::sin(s.pulse * t + s.phase);
        SetScale(s.rect.get(), k, k);
    }
    if (title_) {
        title_->anchoredPosition = {0.0f, 380.0f + 10.0f * std::sin(2.2f * t)};
        // The title pops in from 0.55 of its size and reaches full size after 0.3 seconds (0.55 +
        // 1.5 * 0.3 = 1).
        const float pop = std::min(1.0f, 0.55f + 1.5f * t);
        SetScale(title_.get(), pop, pop);
    }
    if (mascot_) {
        // The absolute value turns the sine into bounces. On the ground (hop 0) the mascot is
        // squashed to 1.08 wide by 0.94 high; at the top (hop 1) it is 46 units up and has its
        // true shape.
        const float hop = std::fabs(std::sin(3.1f * t));
        mascot_->anchoredPosition = {0.0f, 90.0f + 46.0f * hop};
        SetScale(mascot_.get(), 1.0f + 0.08f * (1.0f - hop), 1.0f - 0.06f * (1.0f - hop));
        // The end card is centred on the mascot's resting place, so the mascot goes when the card
        // comes.
        SetShown(Ref<GameObject>(mascot_->gameObject()), !ad.rewardEarned);
    }
    if (tagline_ && !taglines_.empty()) {
        // A tagline stays for 1.7 seconds. At 4 seconds the index is 2, the last one; at 5.5
        // seconds it is 3, which wraps to 0.
        tagline_->text = taglines_[size_t(t / 1.7f) % taglines_.size()];
    }
    if (install_) {
        const float k = 1.0f + 0.06f * std::sin(5.0f * t);
        SetScale(install_.get(), k, k);
    }
    if (progress_) progress_->SetFillAmount(float(std::min(1.0, ad.elapsedSeconds / video)));

    if (countdown_) {
        if (ad.rewardEarned) {
            countdown_->text = "Reward earned!";
        } else {
            // Rounds up, so 2.1 seconds left reads as 3. The small subtraction stops a rounding
            // error just above a whole number, such as 3.0000001, from showing as 4.
            countdown_->text = "Reward in " + std::to_string(int(std::ceil(remaining - 1e-6)));
        }
    }
    if (timerFill_) {
        // Drains from full to empty while the progress bar fills.
        timerFill_->SetFillAmount(float(remaining / video));
        SetShown(Ref<GameObject>(timerFill_->gameObject()), !ad.rewardEarned);
    }
    SetShown(timerCheck_, ad.rewardEarned);
    SetShown(closeButton_, ad.closeButtonShown);
    SetShown(closeHint_, ad.closeButtonShown && !ad.rewardEarned);
    SetShown(endCard_, ad.rewardEarned);
}

// May be called when nothing is open. Without a current world it cannot destroy the canvas and
// only lets go of its reference; either way isOpen is false afterwards.
void AdOverlay::Close() {
    if (root_ && World::HasCurrent()) {
        // Hidden at once, so the frame that closes it neither draws it nor lets it take a press.
        root_->SetActive(false);
        World::Current().Destroy(root_.get());
    }
    root_ = nullptr;
    shapes_.clear();
}

std::string AdOverlay::countdownText() const { return countdown_ ? countdown_->text : std::string(); }
bool AdOverlay::closeButtonShown() const { return closeButton_ && closeButton_->activeSelf(); }
bool AdOverlay::endCardShown() const { return endCard_ && endCard_->activeSelf(); }

}  // namespace engine
