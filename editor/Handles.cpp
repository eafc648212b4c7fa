/*
 * Lays out the move, turn and scale handles in screen pixels, finds the one under the pointer and
 * turns a drag into numbers. LayOutHandles projects the parts once; PickHandle and DragHandle work
 * from that layout, so it has to come from the same camera as the pointer positions. DragHandle
 * takes the two end points of a drag and returns the whole change between them, keeping no state
 * between calls and applying nothing to a level.
 */
#include "editor/Handles.h"

#include "editor/EditorSession.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace editor {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kArrowPixels = 90.0f;
constexpr float kGrabPixels = 8.0f;
constexpr float kRingScale = 1.25f;  // of an arrow's length: clear of the arrows' tips
constexpr int kRingPoints = 48;
constexpr float kDegrees = 3.14159265f / 180.0f;

const Vec3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

bool ToScreen(const engine::Camera& cam, Vec3 world, Vec2& out) {
    const Vec3 s = cam.WorldToScreenPoint(world);
    // A point at or nearer than the near plane has no usable projection; `out` is then left alone.
    if (s.z <= cam.nearClipPlane) return false;
    out = Vec2(s.x, s.y);
    return true;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping t means that past an end the distance is to that end. When both ends fall on one
    // pixel, len2 is 0 and the distance is to `a`.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Where along the line (origin, axis) the ray comes closest to it.
float AlongAxis(const engine::Ray& ray, Vec3 origin, Vec3 axis) {
    const Vec3 w = origin - ray.origin;
    const float b = glm::dot(axis, ray.direction);
    const float d = glm::dot(axis, w), e = glm::dot(ray.direction, w);
    // This closed form holds for unit vectors only, so `axis` and ray.direction must have length
    // 1. A ray from (3, 0, 10) along -Z against the X axis through the origin has b = 0 and d =
    // -3, and gives 3.
    const float denom = 1.0f - b * b;
    if (denom < 1e-6f) return 0.0f;  // looking straight down the axis
    return (b * e - d) / denom;
}

bool OnPlane(const engine::Ray& ray, float y, Vec3& out) {
    // A ray almost parallel to the plane would divide by nearly zero. Below, t <= 0 means the
    // plane lies behind the ray's origin.
    if (std::abs(ray.direction.y) < 1e-5f) return false;
    const float t = (y - ray.origin.y) / ray.direction.y;
    if (t <= 0.0f) return false;
    out = ray.GetPoint(t);
    return true;
}

// 1.3 with a step of 0.5 gives round(2.6) * 0.5 = 1.5; a step of 0 or less turns rounding off.
float SnapTo(float value, float step) { return step > 0.0f ? std::round(value / step) * step : value; }

}  // namespace

const char* HandlePartName(HandlePart part) {
    switch (part) {
        case HandlePart::AxisX: return "x";
        case HandlePart::AxisY: return "y";
        case HandlePart::AxisZ: return "z";
        case HandlePart::Ground: return "ground";
        case HandlePart::Turn: return "turn";
        case HandlePart::Scale: return "scale";
        case HandlePart::None: break;
    }
    return "none";
}

HandleLayout LayOutHandles(const engine::Camera& cam, Vec3 centre) {
    HandleLayout l;
    l.centre = centre;
    Vec2 c;
    // `visible` is still false at each early return, so if one part cannot be projected,
    // PickHandle finds none of them.
    if (!ToScreen(cam, centre, c)) return l;
    // A constant size on screen: the world length that covers kArrowPixels at this distance.
    const float depth = std::max(cam.WorldToScreenPoint(centre).z, 0.5f);
    const float h = float(std::max(engine::Screen::height(), 1));
    // At depth 40 with a 55 degree field of view and 900 pixels of height, the view is about 41.6
    // high there, so an arrow is about 4.16 long.
    l.length = depth * 2.0f * std::tan(cam.fieldOfView * 0.5f * kDegrees) * kArrowPixels / h;
    l.grab[int(HandlePart::Scale)] = c;
    for (int i = 0; i < 3; ++i) {
        Vec2 tip, grab;
        if (!ToScreen(cam, centre + kAxes[i] * l.length, tip) || !ToScreen(cam, centre + kAxes[i] * (l.length * 0.8f), grab))
            return l;
        l.tip[i] = tip;
        l.grab[int(HandlePart::AxisX) + i] = grab;
    }
    Vec2 ground;
    // 0.35 is the middle of the 0.2 to 0.5 square that PickHandle tests.
    if (!ToScreen(cam, centre + Vec3(0.35f, 0.0f, 0.35f) * l.length, ground)) return l;
    l.grab[int(HandlePart::Ground)] = ground;
    for (int i = 0; i < kRingPoints; ++i) {
        const float a = float(i) / kRingPoints * 2.0f * 3.14159265f;
        Vec2 p;
        if (!ToScreen(cam, centre + Vec3(std::cos(a), 0.0f, std::sin(a)) * (l.length * kRingScale), p)) return l;
        l.ring.push_back(p);
    }
    // The ring is grabbed where it is nearest the viewer's bottom of the screen.
    l.grab[int(HandlePart::Turn)] = *std::min_element(l.ring.begin(), l.ring.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    l.visible = true;
    return l;
}

HandlePart PickHandle(const HandleLayout& l, Vec2 p) {
    if (!l.visible) return HandlePart::None;
    const Vec2 c = l.grab[int(HandlePart::Scale)];
    // The knob goes first, with a radius of 10 pixels, because the three arrows and the ground
    // square all start out from it.
    if (glm::length(p - c) <= kGrabPixels + 2.0f) return HandlePart::Scale;
    // Of the arrows under the pointer, the one whose tip is nearest: seen from low down the
    // track, the Z arrow lies along the Y arrow's first third and is grabbed at its tip.
    HandlePart best = HandlePart::None;
    float nearestTip = 1e30f;
    for (int i = 0; i < 3; ++i) {
        // The first fifth of each arrow is left out, since the arrows crowd together there.
        if (DistanceToSegment(p, c + (l.tip[i] - c) * 0.2f, l.tip[i]) >= kGrabPixels) continue;
        const float tip = glm::length(p - l.tip[i]);
        if (tip < nearestTip) {
            nearestTip = tip;
            best = HandlePart(int(HandlePart::AxisX) + i);
        }
    }
    if (best != HandlePart::None) return best;
    // The ground square: between 0.2 and 0.5 of the X and Z arrows.
    const Vec2 ex = l.tip[0] - c, ez = l.tip[2] - c;
    // Solves q = u * ex + v * ez on screen. With ex = (90, 0), ez = (0, 60) and q = (27, 18), det
    // is 5400 and u = v = 0.3, inside the square. A det near 0 means the ground is seen edge on,
    // and the square cannot be hit.
    const float det = ex.x * ez.y - ex.y * ez.x;
    if (std::abs(det) > 1e-3f) {
        const Vec2 q = p - c;
        const float u = (q.x * ez.y - q.y * ez.x) / det, v = (ex.x * q.y - ex.y * q.x) / det;
        if (u >= 0.2f && u <= 0.5f && v >= 0.2f && v <= 0.5f) return HandlePart::Ground;
    }
    for (size_t i = 0; i < l.ring.size(); ++i) {
        // The modulo joins the last point to the first and closes the ring.
        if (DistanceToSegment(p, l.ring[i], l.ring[(i + 1) % l.ring.size()]) < kGrabPixels) return HandlePart::Turn;
    }
    return HandlePart::None;
}

HandleDrag DragHandle(const engine::Camera& cam, const HandleLayout& l, HandlePart part, Vec2 from, Vec2 to,
                      const SnapSettings& snap, Vec3 anchor, float anchorYaw) {
    HandleDrag d;
    const engine::Ray a = cam.ScreenPointToRay(Vec3(from, 0.0f)), b = cam.ScreenPointToRay(Vec3(to, 0.0f));
    auto snapMove = [&](int axis) {
        // The landing place is snapped, not the distance: anchor 1.3, move 0.5 and step 1 land on
        // 2, so the move becomes 0.7.
        if (snap.on) d.move[axis] = SnapTo(anchor[axis] + d.move[axis], snap.step) - anchor[axis];
    };
    switch (part) {
        case HandlePart::AxisX:
        case HandlePart::AxisY:
        case HandlePart::AxisZ: {
            const int i = int(part) - int(HandlePart::AxisX);
            // Taking the difference makes it unimportant where along the arrow it was grabbed: a
            // drag that ends where it began moves by 0.
            d.move[i] = AlongAxis(b, l.centre, kAxes[i]) - AlongAxis(a, l.centre, kAxes[i]);
            snapMove(i);
            break;
        }
        case HandlePart::Ground: {
            Vec3 p0, p1;
            // If either ray misses the plane, the result stays at no move.
            if (OnPlane(a, l.centre.y, p0) && OnPlane(b, l.centre.y, p1)) {
                d.move = Vec3(p1.x - p0.x, 0.0f, p1.z - p0.z);
                snapMove(0);
                snapMove(2);
            }
            break;
        }
        case HandlePart::Turn: {
            Vec3 p0, p1;
            if (OnPlane(a, l.centre.y, p0) && OnPlane(b, l.centre.y, p1)) {
                // Turning as Y up sees it: from +Z towards +X is a positive yaw.
                const float a0 = std::atan2(p0.x - l.centre.x, p0.z - l.centre.z);
                const float a1 = std::atan2(p1.x - l.centre.x, p1.z - l.centre.z);
                // atan2 jumps at 180 degrees: from 170 to -170 gives -340 here, which the loops
                // below turn into 20.
                float deg = (a1 - a0) / kDegrees;
                while (deg > 180.0f) deg -= 360.0f;
                while (deg < -180.0f) deg += 360.0f;
                // The final yaw is snapped: anchorYaw 10 and a turn of 22 with steps of 15 land on
                // 30, so `deg` becomes 20.
                if (snap.on) deg = SnapTo(anchorYaw + deg, snap.degrees) - anchorYaw;
                d.degrees = deg;
            }
            break;
        }
        case HandlePart::Scale: {
            // Dragging up or right grows, down or left shrinks: each arrow's length doubles it.
            const Vec2 move = to - from;
            // 90 pixels right, or 45 right and 45 up, doubles the size; 90 left halves it.
            d.factor = std::pow(2.0f, (move.x + move.y) / kArrowPixels);
            d.factor = std::clamp(d.factor, 0.05f, 20.0f);
            // The floor keeps a snapped factor above 0, as LevelDocument::Scale requires.
            if (snap.on) d.factor = std::max(0.1f, SnapTo(d.factor, 0.1f));
            break;
        }
        case HandlePart::None: break;
    }
    return d;
}

}  // namespace editor
