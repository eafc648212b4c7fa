/*
 * Turns mouse input into button clicks and list scrolling, and draws the laid-out UI. At the start
 * of a frame the pointer step runs first, then the wheel, then the scroll step, which moves
 * gliding lists, clamps their content and lays out again. Hit tests read the node list of the last
 * layout and do not refresh it, so the input steps call Layout before they ask what lies under the
 * pointer. A press can hold a button and a list at once through held_ and scroll_, until it is
 * released or turns into a drag that drops the button.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/detail/UILayout.h"
#include "engine/ui/detail/UIRenderer.h"

#include <cmath>

namespace engine {

UISystem::UISystem() { priority = 10; }
UISystem::~UISystem() = default;

void UISystem::Layout() { UILayout::Run(); }

std::vector<Canvas*> UISystem::Canvases() { return UILayout::RootCanvases(); }

namespace {
// An enabled button is a target by itself, even without an Image or Text that takes presses.
bool IsRaycastTarget(GameObject* go) {
    if (auto* img = go->GetComponent<Image>(); img && img->enabled() && img->raycastTarget) return true;
    if (auto* txt = go->GetComponent<Text>(); txt && txt->enabled() && txt->raycastTarget) return true;
    if (auto* b = go->GetComponent<Button>(); b && b->enabled()) return true;
    return false;
}

// The nearest enabled button on the node or its ancestors within the canvas.
const UINode* OwningButtonNode(const std::vector<UINode>& nodes, int index, Button*& button) {
    for (int i = index; i >= 0; i = nodes[size_t(i)].parentIndex) {
        const UINode& n = nodes[size_t(i)];
        // A node without a rect ends the climb, so a button above it is not found.
        if (!n.rect) return nullptr;
        if (auto* b = n.object->GetComponent<Button>(); b && b->enabled()) {
            button = b;
            return &n;
        }
    }
    return nullptr;
}
}  // namespace

namespace {
// The index of the topmost raycast target under the point in the last layout, -1 for none.
// Targets under `ignoring` do not count.
int TopmostTargetAt(Vec2 screen, const GameObject* ignoring = nullptr) {
    const auto& nodes = UILayout::nodes();
    const Transform* skip = ignoring ? ignoring->transform() : nullptr;
    // Walks backwards because later nodes lie on top, so the first hit is the topmost one.
    for (int i = int(nodes.size()) - 1; i >= 0; --i) {
        const UINode& n = nodes[size_t(i)];
        // The nodes date from the last layout, and an object may have been destroyed or switched
        // off since then.
        if (!n.rect || !n.blocksRaycasts || n.object->isDestroyPending() || !n.object->activeInHierarchy()) continue;
        if (skip && n.object->transform()->IsChildOf(skip)) continue;
        if (n.clipped && !n.clip.Contains(screen)) continue;
        if (!IsRaycastTarget(n.object)) continue;
        if (n.rect->ContainsScreenPoint(screen)) return i;
    }
    return -1;
}

ScrollRect* ScrollAt(Vec2 screen) {
    const auto& nodes = UILayout::nodes();
    // Starts from the topmost target, so a panel covering a list also keeps the wheel and drags
    // from it. A list that is disabled or has no content is passed over in favour of one further
    // up.
    for (int i = TopmostTargetAt(screen); i >= 0; i = nodes[size_t(i)].parentIndex) {
        const UINode& n = nodes[size_t(i)];
        if (!n.rect) return nullptr;
        if (auto* s = n.object->GetComponent<ScrollRect>(); s && s->enabled() && s->content) return s;
    }
    return nullptr;
}

// Pixels per canvas unit for this list, or 1 when it has no canvas. Pointer distances are in
// pixels while thresholds and content positions are in canvas units.
float ScaleOf(const ScrollRect* s) {
    const RectTransform* rt = s->GetComponent<RectTransform>();
    const Canvas* c = rt ? rt->canvas() : nullptr;
    return c ? c->scaleFactor() : 1.0f;
}

// Keeps the content over the viewport: returns which axes had to be pushed back.
glm::bvec2 ClampContent(ScrollRect* s) {
    glm::bvec2 hit(false);
    RectTransform* view = s->GetComponent<RectTransform>();
    RectTransform* content = s->content.get();
    // Both rects are compared in the viewport's own space, which holds only when the content is
    // its direct child.
    if (!view || !content || content->transform()->parent() != view->transform()) return hit;
    const Rect c = content->localRect();
    const Vec2 v = view->localRect().size();
    Vec2 d(0.0f);
    if (s->vertical) {
        const float top = c.y + c.height;
        // With y up, a 1000-unit content at y = -500 in a 600-unit viewport has its top at 500, so
        // it moves up by 100. A 300-unit content at y = 0 moves up by 300 to sit at the top.
        if (c.height <= v.y || top < v.y) d.y = v.y - top;
        else if (c.y > 0.0f) d.y = -c.y;
    }
    if (s->horizontal) {
        const float right = c.x + c.width;
        // Short content goes to the left edge, so that case is tested before the gap on the right.
        if (c.width <= v.x || c.x > 0.0f) d.x = -c.x;
        else if (right < v.x) d.x = v.x - right;
    }
    if (std::abs(d.x) > 1e-4f || std::abs(d.y) > 1e-4f) {
        content->anchoredPosition += d;
        hit = glm::bvec2(std::abs(d.x) > 1e-4f, std::abs(d.y) > 1e-4f);
    }
    return hit;
}
}  // namespace

Button* UISystem::ButtonAt(Vec2 screen) {
    const auto& nodes = UILayout::nodes();
    const int i = TopmostTargetAt(screen);
    if (i < 0) return nullptr;
    // The topmost target decides, even when it belongs to no button (a panel over a menu).
    Button* b = nullptr;
    const UINode* owner = OwningButtonNode(nodes, i, b);
    // A locked button yields null, and the search does not go on to a button beneath it.
    if (!owner || !b->interactable || !owner->groupInteractable) return nullptr;
    return b;
}

// Runs a fresh layout and includes buttons that are covered, clipped away or not interactable.
std::vector<Button*> UISystem::ActiveButtons() {
    std::vector<Button*> out;
    for (const UINode& n : UILayout::Run()) {
        if (!n.rect) continue;
        if (auto* b = n.object->GetComponent<Button>(); b && b->enabled()) out.push_back(b);
    }
    return out;
}

// Tests the centre of each button's visible part and keeps the button if the topmost target there
// belongs to it, so its own label does not count as a cover. Relies on the last layout and does
// not check interactable.
std::vector<UISystem::ButtonOnScreen> UISystem::ReachableButtons(const GameObject* ignoring) {
    std::vector<ButtonOnScreen> out;
    const auto& nodes = UILayout::nodes();
    const Transform* skip = ignoring ? ignoring->transform() : nullptr;
    for (int i = 0; i < int(nodes.size()); ++i) {
        const UINode& n = nodes[size_t(i)];
        if (!n.rect || n.object->isDestroyPending() || !n.object->activeInHierarchy()) continue;
        auto* b = n.object->GetComponent<Button>();
        if (!b || !b->enabled()) continue;
        if (skip && n.object->transform()->IsChildOf(skip)) continue;
        Rect r = n.rect->ScreenRect();
        if (n.clipped) {
            // A button spanning y 0 to 100 with a clip starting at 60 keeps 60 to 100, and is
            // probed at 80 instead of at its hidden middle.
            const Vec2 lo = glm::max(r.min(), n.clip.min()), hi = glm::min(r.max(), n.clip.max());
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            r = Rect::MinMax(lo, hi);
        }
        if (r.width <= 0.0f || r.height <= 0.0f) continue;
        const int top = TopmostTargetAt(r.center(), ignoring);
        if (top < 0) continue;
        Button* owner = nullptr;
        if (!OwningButtonNode(nodes, top, owner) || owner != b) continue;
        out.push_back({b, r});
    }
    return out;
}

Button* UISystem::FindButton(std::string_view handlerName) {
    if (!World::HasCurrent()) return nullptr;
    for (Button* b : World::Current().FindObjectsOfType<Button>()) {
        if (b->handlerName() == handlerName) return b;
    }
    return nullptr;
}

Button* UISystem::FindButton(std::string_view handlerName, std::string_view argument) {
    if (!World::HasCurrent()) return nullptr;
    for (Button* b : World::Current().FindObjectsOfType<Button>()) {
        if (b->handlerName() == handlerName && b->argument() == argument) return b;
    }
    return nullptr;
}

// The scroll step must come last: it clamps what the pointer and the wheel have moved.
void UISystem::OnFrameStart() {
    HandlePointer();
    HandleWheel();
    UpdateScrolls();
}

void UISystem::HandleWheel() {
    const float notches = Input::mouseScrollDelta();
    if (notches == 0.0f) return;
    Layout();
    const Vec3 m = Input::mousePosition();
    ScrollRect* s = ScrollAt({m.x, m.y});
    if (!s || s->dragging_) return;
    // Turning the wheel away from you goes up the list: the content moves down.
    const float step = notches * s->wheelStep;
    if (s->vertical) {
        s->content->anchoredPosition.y -= step;
    } else if (s->horizontal) {
        s->content->anchoredPosition.x += step;
    }
    // Leftover glide would otherwise keep moving the content after the wheel step.
    s->StopMovement();
}

void UISystem::UpdateScrolls() {
    const float dt = World::HasCurrent() ? World::Current().unscaledDeltaTime() : 0.0f;
    bool any = false;
    for (const UINode& n : UILayout::nodes()) {
        if (!n.rect) continue;
        ScrollRect* s = n.object->GetComponent<ScrollRect>();
        if (!s || !s->enabled() || !s->content) continue;
        any = true;
        if (!s->dragging_ && s->inertia && glm::length(s->velocity_) > 1.0f && dt > 0.0f) {
            s->content->anchoredPosition += s->velocity_ * dt;
            // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
            // speed of 1000 falls to about 367 after half a second, however many frames that
            // takes.
            s->velocity_ *= std::pow(Mathf::Clamp(s->decelerationRate, 0.0f, 1.0f), dt);
        } else if (!s->dragging_) {
            s->velocity_ = {0.0f, 0.0f};
        }
        const glm::bvec2 hit = ClampContent(s);
        // Speed into an edge is dropped per axis, or the list would keep pushing against it.
        if (hit.x) s->velocity_.x = 0.0f;
        if (hit.y) s->velocity_.y = 0.0f;
    }
    if (any) Layout();
}

void UISystem::HandlePointer() {
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const bool heldNow = Input::GetMouseButton(0);
    // Goes on while a press is tracked even without a new event, so a release that never arrived
    // is still noticed below.
    if (!down && !up && !held_ && !scroll_) return;

    Layout();  // this frame's positions, including whatever moved since the last draw
    const Vec3 m = Input::mousePosition();
    const Vec2 p{m.x, m.y};

    if (down) {
        // A new press can arrive while an old one is still tracked; its flags are reset so the old
        // button does not stay pressed.
        if (Button* prev = held_.get()) prev->pressed_ = prev->pointerInside_ = false;
        if (ScrollRect* prev = scroll_.get()) prev->dragging_ = false;
        held_ = ButtonAt(p);
        if (Button* b = held_.get()) b->pressed_ = b->pointerInside_ = true;
        scroll_ = ScrollAt(p);
        // Pressing a gliding list stops it at once.
        if (ScrollRect* s = scroll_.get()) s->StopMovement();
        pressPos_ = lastPos_ = p;
    }

    if (ScrollRect* s = scroll_.get()) {
        const float scale = ScaleOf(s);
        // The threshold is scaled to pixels: 12 units at scale 0.5 is 6 pixels.
        if (!s->dragging_ && glm::length(p - pressPos_) > s->dragThreshold * scale) {
            s->dragging_ = true;
            // The press becomes a drag: the button under it no longer clicks.
            if (Button* b = held_.get()) b->pressed_ = b->pointerInside_ = false;
            held_ = nullptr;
            // Counts the movement from the press point, so the content catches up with the
            // distance spent reaching the threshold.
            lastPos_ = pressPos_;
        }
        if (s->dragging_ && s->content) {
            Vec2 delta = (p - lastPos_) / scale;
            if (!s->vertical) delta.y = 0.0f;
            if (!s->horizontal) delta.x = 0.0f;
            s->content->anchoredPosition += delta;
            const float dt = World::HasCurrent() ? World::Current().unscaledDeltaTime() : 0.0f;
            // Blends 40% of the old speed with 60% of this frame's, so one jerky frame does not
            // decide the glide. From rest, 10 units in 0.02 s is 500 per second and gives 300.
            if (dt > 0.0f) s->velocity_ = glm::mix(s->velocity_, delta / dt, 0.6f);
        }
        lastPos_ = p;
        if (up || !heldNow) {
            s->dragging_ = false;
            if (!s->inertia) s->StopMovement();
            scroll_ = nullptr;
        }
    }

    Button* b = held_.get();
    if (!b) {
        held_ = nullptr;
        return;
    }
    // Checked again on each call, so sliding off and back re-arms the click, while a button locked
    // or covered during the press does not click.
    b->pointerInside_ = ButtonAt(p) == b;
    if (up) {
        const bool inside = b->pointerInside_;
        b->pressed_ = b->pointerInside_ = false;
        held_ = nullptr;
        // Comes last, after the press state is cleared, because the handler may destroy this
        // button or start other UI work.
        if (inside) b->Click();
    } else if (!heldNow) {
        // The press ended without a release event reaching us (focus loss, input reset).
        b->pressed_ = b->pointerInside_ = false;
        held_ = nullptr;
    }
}

void UISystem::OnRender() {
    GUI::BeginFrame();
    const auto& nodes = UILayout::Run();
    // Without a renderer the element and vertex counts stay 0, but buttons are still counted,
    // disabled ones included.
    stats_ = {};
    if (UIRenderer::CanDraw()) {
        UIRenderer::Stats s = UIRenderer::Draw(nodes);
        stats_.elements = s.elements;
        stats_.vertices = s.vertices;
    }
    for (const UINode& n : nodes) {
        if (n.rect && n.object->GetComponent<Button>()) ++stats_.buttons;
    }
}

// Drops a tracked press when its button or list goes away, so the next pointer step does not act
// on it.
void UISystem::OnComponentDestroyed(Component* c) {
    if (held_.get() == c) held_ = nullptr;
    if (scroll_.get() == c) scroll_ = nullptr;
}

}  // namespace engine
