/*
 * Picks the box's icon from its message and then its height from the buttons around it, every
 * LateUpdate. Placement compares rectangles in screen pixels but stores the result in canvas units
 * above the area's bottom. OnEnable puts the box back at `bottom`, so an earlier message's detour
 * is not carried over.
 */
#include "game/behaviours/effects/UiPopUpBox.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <limits>

namespace {

float OverlapArea(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides are tested because two negative gaps would multiply into a positive area.
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

}  // namespace

void UiPopUpBox::OnEnable() {
    // Each message starts from the usual place; LateUpdate moves it if that is taken.
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->anchoredPosition.y = bottom;
}

void UiPopUpBox::LateUpdate() {
    ShowTone();
    Place();
}

void UiPopUpBox::ShowTone() {
    const bool good =
        message && std::find(goodNews.begin(), goodNews.end(), message->text) != goodNews.end();
    if (goodIcon && goodIcon->activeSelf() != good) goodIcon->SetActive(good);
    if (noticeIcon && noticeIcon->activeSelf() == good) noticeIcon->SetActive(!good);
}

void UiPopUpBox::Place() {
    auto* rt = GetComponent<engine::RectTransform>();
    engine::Transform* parent = transform()->parent();
    auto* area = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !area) return;
    // Brings the layout up to date first, since the rectangles and sizes below are read from it.
    engine::UISystem::Layout();
    const engine::Rect here = rt->ScreenRect();
    const engine::Rect screen = area->ScreenRect();
    const float height = rt->size().y, areaHeight = area->size().y;
    // Avoids dividing by a zero height, and gives up when the area has no room to move the box.
    if (height <= 0.0f || here.height <= 0.0f || areaHeight <= height) return;
    const float pixels = here.height / height;  // screen pixels per canvas unit
    const float margin = gap * pixels;

    std::vector<engine::Rect> controls;
    for (const engine::UISystem::ButtonOnScreen& b : engine::UISystem::ReachableButtons(gameObject())) {
        // Growing the controls by the gap lets a plain overlap test enforce the distance too.
        controls.push_back({b.rect.x - margin, b.rect.y - margin, b.rect.width + 2.0f * margin, b.rect.height + 2.0f * margin});
    }
    // What the box would cover with its bottom edge `y` canvas units above the area's bottom.
    auto covered = [&](float y) {
        const engine::Rect box{here.x, screen.y + y * pixels, here.width, here.height};
        float sum = 0.0f;
        for (const engine::Rect& c : controls) sum += OverlapArea(box, c);
        return sum;
    };
    const float current = rt->anchoredPosition.y;
    // A free place is kept, even if not the usual one, so the box does not hop about while it
    // shows.
    if (covered(current) <= 0.0f) return;

    const float highest = areaHeight - topInset - height;
    std::vector<float> tries{bottom, highest};
    // Steps are a tenth of the box's height, at least 4 units, which also keeps the loop
    // advancing: a height of 200 gives steps of 20.
    const float step = std::max(4.0f, height / 10.0f);
    for (float y = bottom + step; y < highest; y += step) tries.push_back(y);
    float best = current, least = std::numeric_limits<float>::max();
    for (float y : tries) {
        const float c = covered(y);
        // The strict comparison lets the earlier candidate win a tie, so the order of `tries` is
        // the order of preference.
        if (c < least) {
            least = c;
            best = y;
        }
        if (c <= 0.0f) break;
    }
    rt->anchoredPosition.y = best;
}
