/*
 * Places the UI objects of the active root canvases and lists them for whoever draws or hit tests
 * them. Run scales each canvas to the screen, then LayoutChildren walks down the tree depth first,
 * handing each level its parent's rect, clip and group state through Parent. For each object it
 * decides whether the transform or anchoredPosition was changed since the last run, brings the
 * other into line, and records both for the next comparison. Parents come before their children in
 * the list, and canvases follow in ascending sortOrder.
 */
#include "engine/ui/detail/UILayout.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

struct UILayout::Parent {
    Vec2 rectMin;   // canvas units, from the canvas origin (bottom-left of the screen)
    Vec2 size;
    Vec2 pivotAbs;  // canvas units
    float scale;
    bool clipped;
    Rect clip;
    float alpha;
    bool interactable;
    bool blocks;
};

namespace {
// One list shared by all callers: Run clears and refills it, so a reference obtained from nodes()
// shows new contents after the next Run.
std::vector<UINode>& Storage() {
    static std::vector<UINode> nodes;
    return nodes;
}

bool HasCanvasAncestor(const Transform* t) {
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        if (p->gameObject()->GetComponent<Canvas>()) return true;
    }
    return false;
}

bool Differs(Vec2 a, Vec2 b, float eps) { return std::abs(a.x - b.x) > eps || std::abs(a.y - b.y) > eps; }

Rect Intersect(const Rect& a, const Rect& b) {
    const Vec2 mn = glm::max(a.min(), b.min());
    // The inner max keeps the size from going negative: 0..10 and 20..30 give an empty span at 20.
    const Vec2 mx = glm::max(mn, glm::min(a.max(), b.max()));
    return Rect::MinMax(mn, mx);
}

// Groups combine down the tree: alphas multiply, so 0.5 inside 0.5 gives 0.25, and a flag once
// false stays false for everything below. A disabled group changes nothing.
void ApplyGroup(GameObject* go, float& alpha, bool& interactable, bool& blocks) {
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
        alpha *= Mathf::Clamp01(g->alpha);
        interactable = interactable && g->interactable;
        blocks = blocks && g->blocksRaycasts;
    }
}
}  // namespace

std::vector<Canvas*> UILayout::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::All()) {
        GameObject* go = c->gameObject();
        if (!go || !c->enabled() || !go->activeInHierarchy() || c->isDestroyPending() || go->isDestroyPending()) continue;
        // A nested canvas is reached as an ordinary child of the outer one, so listing it here
        // would lay it out twice.
        if (HasCanvasAncestor(c->transform())) continue;
        out.push_back(c);
    }
    // The stable sort keeps canvases with equal sortOrder in the order Canvas::All() gives them,
    // so their layering doesn't change between runs.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

const std::vector<UINode>& UILayout::nodes() { return Storage(); }

const std::vector<UINode>& UILayout::Run() {
    auto& out = Storage();
    out.clear();
    const Vec2 screen{float(Screen::width()), float(Screen::height())};
    for (Canvas* canvas : RootCanvases()) {
        const float s = canvas->ComputeScale(screen);
        canvas->scaleFactor_ = s;
        // A 1080 x 1920 screen at scale 1.5 gives a canvas of 720 x 1280 units.
        canvas->size_ = screen / s;

        GameObject* go = canvas->gameObject();
        Transform* t = go->transform();
        // The canvas sits at the screen origin, so its children's local positions are pixels.
        const Vec3 pos = t->position();
        if (pos.x != 0.0f || pos.y != 0.0f) t->SetPosition({0.0f, 0.0f, pos.z});

        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) rt = go->AddComponent<RectTransform>();
        // The canvas's own rect is overwritten on each run, so values set on it from outside don't
        // last.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
        rt->anchoredPosition = {0.0f, 0.0f};
        rt->sizeDelta = canvas->size_;
        rt->localRect_ = Rect(0.0f, 0.0f, canvas->size_.x, canvas->size_.y);
        rt->pixelSize_ = screen;
        rt->scale_ = s;
        rt->laidOut_ = rt->written_ = true;
        rt->writtenLocal_ = t->localPosition();
        rt->writtenAnchored_ = {0.0f, 0.0f};
        rt->writtenStamp_ = t->changeStamp();

        Parent p{{0.0f, 0.0f}, canvas->size_, {0.0f, 0.0f}, s, false, {}, 1.0f, true, true};
        ApplyGroup(go, p.alpha, p.interactable, p.blocks);
        if (rt->clipChildren) {
            p.clipped = true;
            p.clip = Rect(0.0f, 0.0f, screen.x, screen.y);
        }
        UINode node;
        node.rect = rt;
        node.object = go;
        node.canvasScale = s;
        node.alpha = p.alpha;
        node.groupInteractable = p.interactable;
        node.blocksRaycasts = p.blocks;
        out.push_back(node);
        // The parent is passed on as an index, because the vector may reallocate while children
        // are appended.
        LayoutChildren(go, p, int(out.size()) - 1, out);
    }
    return out;
}

void UILayout::LayoutChildren(GameObject* parentObject, const Parent& p, int parentIndex, std::vector<UINode>& out) {
    // Copy: lazily adding a RectTransform must not disturb the walk.
    const std::vector<Transform*> children = parentObject->transform()->children();
    for (Transform* ct : children) {
        GameObject* go = ct->gameObject();
        if (!go || go->isDestroyPending() || !go->activeInHierarchy()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) rt = go->AddComponent<RectTransform>();

        const Vec2 aMin = p.rectMin + rt->anchorMin * p.size;
        const Vec2 aMax = p.rectMin + rt->anchorMax * p.size;
        // With anchors 0 and 1 in a 720 unit parent, a sizeDelta of -40 gives 680. Margins larger
        // than the parent end at 0 instead of a negative size.
        const Vec2 size = glm::max(aMax - aMin + rt->sizeDelta, Vec2(0.0f));
        const Vec2 anchorRef = aMin + (aMax - aMin) * rt->pivot;

        const Vec3 local = ct->localPosition();
        const Vec2 local2{local.x, local.y};
        bool moved;
        if (!rt->written_) {
            // Never laid out: a transform already placed away from its parent's pivot was put
            // there on purpose (Instantiate at a screen point, a re-parent keeping the world
            // position); an untouched one follows its anchoredPosition.
            moved = local2 != Vec2(0.0f);
        } else {
            const bool gameSetAnchored = Differs(rt->anchoredPosition, rt->writtenAnchored_, 1e-5f);
            // All three tests must hold: anchoredPosition is untouched, the transform's stamp has
            // changed, and the position really differs. The last one keeps a stamp change without
            // a real move from rewriting anchoredPosition.
            moved = !gameSetAnchored && ct->changeStamp() != rt->writtenStamp_ &&
                    Differs(local2, Vec2(rt->writtenLocal_), 1e-3f);
        }

        Vec2 pivotAbs;
        if (moved) {
            // Local positions are pixels from the parent's pivot, so 30 pixels at scale 1.5 are 20
            // units. Storing the result relative to the anchors lets the object follow later
            // changes of the parent's size.
            pivotAbs = p.pivotAbs + local2 / p.scale;
            rt->anchoredPosition = pivotAbs - anchorRef;
        } else {
            pivotAbs = anchorRef + rt->anchoredPosition;
            const Vec2 want = (pivotAbs - p.pivotAbs) * p.scale;
            // Writing only on a real difference leaves settled transforms alone; z is passed
            // through unchanged.
            if (Differs(want, local2, 1e-4f)) ct->SetLocalPosition({want.x, want.y, local.z});
        }
        // Read back after the possible write above, so the next run doesn't mistake layout's own
        // change for a move by the game.
        rt->writtenLocal_ = ct->localPosition();
        rt->writtenAnchored_ = rt->anchoredPosition;
        rt->writtenStamp_ = ct->changeStamp();
        rt->written_ = true;

        const Vec2 rectMin = pivotAbs - size * rt->pivot;
        rt->localRect_ = Rect(rectMin.x - p.rectMin.x, rectMin.y - p.rectMin.y, size.x, size.y);
        rt->pixelSize_ = size * p.scale;
        rt->scale_ = p.scale;
        rt->laidOut_ = true;

        UINode node;
        node.rect = rt;
        node.object = go;
        node.canvasScale = p.scale;
        // The node takes the clip of its ancestors; its own clipChildren affects only the Parent
        // handed to its children.
        node.clipped = p.clipped;
        node.clip = p.clip;
        node.parentIndex = parentIndex;
        Parent child{rectMin, size, pivotAbs, p.scale, p.clipped, p.clip, p.alpha, p.interactable, p.blocks};
        ApplyGroup(go, child.alpha, child.interactable, child.blocks);
        // Taken after ApplyGroup, so a group also applies to the object it sits on.
        node.alpha = child.alpha;
        node.groupInteractable = child.interactable;
        node.blocksRaycasts = child.blocks;
        if (rt->clipChildren) {
            // ScreenRect reads the transform, pixelSize_ and laidOut_, so this must come after
            // they are updated above. It returns a bounding box, so a rotated viewport clips to
            // the upright box around it.
            const Rect mine = rt->ScreenRect();
            child.clip = p.clipped ? Intersect(p.clip, mine) : mine;
            child.clipped = true;
        }
        out.push_back(node);
        LayoutChildren(go, child, int(out.size()) - 1, out);
    }
}

}  // namespace engine
