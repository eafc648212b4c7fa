/*
 * Turns an Image's sprite, or the area its texture covers, into convex coloured polygons and cuts
 * them to the fill. SpritePieces builds plain shapes directly and sends icons through builders
 * that work in a -1..1 square mapped to pixels by IconFrame; ApplyFill then clips the result with
 * half-planes. TexturePieces takes the same second step after fitting the texture's rect. The list
 * runs back to front, so the order in which pieces are appended is the layering. Clipping and
 * offsetting rely on each polygon being convex and counter-clockwise, which is why several
 * builders test Area and reverse a clockwise outline. The functions share no state beyond the list
 * they append to.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::uigeom {
namespace {
constexpr float kPi = Mathf::PI;

// Unit vector at an angle in degrees, counter-clockwise from +x; with y up, 90 points to the top
// of the widget.
Vec2 Dir(float degrees) { return {std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)}; }

Polygon Circle(Vec2 c, float radius, int segments) {
    return Ellipse(Rect(c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f), segments);
}

// Detail grows with the radius in pixels and is held to 6..64. AddCircle doubles the result, so a
// 50 pixel radius gives 30 here and a 60-sided circle.
int SegmentsFor(float radiusPixels) { return std::clamp(int(radiusPixels * 0.6f), 6, 64); }

// Maps unit-square icon coordinates (-1..1) into the icon's square.
struct IconFrame {
    // Centre of the icon square, in the same pixel space as the target rect.
    Vec2 c;
    float h;  // half side in pixels
    // P maps a position and L a length. With h = 30, P(0.5, 0) lies 15 pixels right of the centre
    // and L(0.2) is 6 pixels.
    Vec2 P(float x, float y) const { return c + Vec2(x, y) * h; }
    float L(float v) const { return v * h; }
};

void AddCircle(std::vector<Piece>& out, const IconFrame& f, float x, float y, float r, Color col) {
    out.push_back({Circle(f.P(x, y), f.L(r), SegmentsFor(f.L(r)) * 2), col});
}

// The points must outline a convex shape, but may be given in either direction: a clockwise
// outline is reversed before it is stored.
void AddPoly(std::vector<Piece>& out, const IconFrame& f, std::initializer_list<Vec2> unit, Color col) {
    Polygon p;
    for (Vec2 u : unit) p.push_back(f.P(u.x, u.y));
    if (Area(p) < 0.0f) std::reverse(p.begin(), p.end());
    out.push_back({std::move(p), col});
}

// A star is concave, so it is split into a pentagon through the five inner corners plus one
// triangle per tip. `outer` and `inner` are radii in pixels, unlike the unit coordinates AddPoly
// takes.
void AddStar(std::vector<Piece>& out, Vec2 c, float outer, float inner, Color col) {
    Vec2 tips[5], valleys[5];
    for (int i = 0; i < 5; ++i) {
        tips[i] = c + Dir(90.0f + 72.0f * float(i)) * outer;
        valleys[i] = c + Dir(90.0f + 36.0f + 72.0f * float(i)) * inner;
    }
    out.push_back({Polygon(std::begin(valleys), std::end(valleys)), col});
    for (int i = 0; i < 5; ++i) {
        // Tip i stands between valleys i - 1 and i: tip 0 at 90 degrees has valley 4 at 54 and
        // valley 0 at 126. The + 4 with % 5 steps back one without a negative index. Listed this
        // way the triangle runs clockwise, so the reversal below is needed.
        out.push_back({{valleys[(i + 4) % 5], valleys[i], tips[i]}, col});
        Polygon& tri = out.back().points;
        if (Area(tri) < 0.0f) std::reverse(tri.begin(), tri.end());
    }
}

void CoinPieces(std::vector<Piece>& out, const IconFrame& f) {
    const Color rim = Color::Hex(0xC7780A), face = Color::Hex(0xFFC83D), inner = Color::Hex(0xF5A91B);
    const Color emboss = Color::Hex(0xFFE48A), shine = Color(1.0f, 1.0f, 1.0f, 0.55f);
    // Each disc covers the middle of the one before it, leaving a ring visible. The face sits 0.05
    // above the rim's centre, which makes the rim look thicker at the bottom.
    AddCircle(out, f, 0.0f, 0.0f, 1.0f, rim);
    AddCircle(out, f, 0.0f, 0.05f, 0.86f, face);
    AddCircle(out, f, 0.0f, 0.05f, 0.62f, inner);
    AddStar(out, f.P(0.0f, 0.03f), f.L(0.42f), f.L(0.18f), emboss);
    // A small glint near the upper-left rim sells the metal.
    out.push_back({Ellipse(Rect(f.P(-0.62f, 0.28f).x, f.P(-0.62f, 0.28f).y, f.L(0.22f), f.L(0.36f)), 16), shine});
}

void LockPieces(std::vector<Piece>& out, const IconFrame& f) {
    const Color body = Color::White(), dark(0.0f, 0.0f, 0.0f, 0.45f);
    std::vector<Vec2> shackle;
    // 17 points sweep from 180 degrees over the top to 0, so the arc runs left to right, and the
    // two leg ends added afterwards go at the front and the back.
    for (int i = 0; i <= 16; ++i) {
        const Vec2 d = Dir(180.0f - 180.0f * float(i) / 16.0f);
        shackle.push_back(f.P(d.x * 0.42f, 0.12f + d.y * 0.46f));
    }
    // The legs end at y = -0.1 while the body's top edge is at -0.92 + 1.0 = 0.08. The overlap is
    // hidden because the body is appended after the shackle.
    shackle.insert(shackle.begin(), f.P(-0.42f, -0.1f));
    shackle.push_back(f.P(0.42f, -0.1f));
    AddStroke(out, shackle, f.L(0.2f), Color(0.85f, 0.85f, 0.88f, 1.0f));
    out.push_back({RoundedRect(Rect(f.P(-0.74f, -0.92f).x, f.P(-0.74f, -0.92f).y, f.L(1.48f), f.L(1.0f)), f.L(0.18f), 6), body});
    AddCircle(out, f, 0.0f, -0.36f, 0.14f, dark);
    AddPoly(out, f, {{-0.06f, -0.38f}, {0.06f, -0.38f}, {0.08f, -0.68f}, {-0.08f, -0.68f}}, dark);
    // The last two pieces are the keyhole's circle and slot, which keep their dark colour whatever
    // the image's tint. This counts from the end of the list, so a piece appended after the slot
    // would shift the marks.
    out[out.size() - 1].tinted = out[out.size() - 2].tinted = false;
}

void CheckPieces(std::vector<Piece>& out, const IconFrame& f) {
    // A single three-point stroke, so AddStroke's circle at the middle point fills the outer notch
    // where the two arms bend.
    AddStroke(out, {f.P(-0.62f, 0.02f), f.P(-0.2f, -0.44f), f.P(0.66f, 0.5f)}, f.L(0.3f), Color::White());
}

void HeartPieces(std::vector<Piece>& out, const IconFrame& f) {
    const Color c = Color::White();
    // The two lobes overlap around x = 0, and a convex kite fills the space between them and forms
    // the lower point. Its corners are listed clockwise and are turned round by AddPoly.
    AddCircle(out, f, -0.45f, 0.32f, 0.5f, c);
    AddCircle(out, f, 0.45f, 0.32f, 0.5f, c);
    AddPoly(out, f, {{-0.92f, 0.18f}, {0.0f, 0.4f}, {0.92f, 0.18f}, {0.0f, -0.92f}}, c);
}

void GearPieces(std::vector<Piece>& out, const IconFrame& f) {
    const Color c = Color::White();
    for (int i = 0; i < 8; ++i) {
        const float a = 22.5f + 45.0f * float(i);
        const Vec2 d = Dir(a), n = Dir(a + 90.0f);
        // A tooth tapers from a half width of 0.17 at radius 0.55 to 0.13 at 0.98. Its root lies
        // inside the 0.7 disc added after the loop, so no gap shows between tooth and body.
        Polygon tooth{f.c + (d * 0.55f - n * 0.17f) * f.h, f.c + (d * 0.98f - n * 0.13f) * f.h,
                      f.c + (d * 0.98f + n * 0.13f) * f.h, f.c + (d * 0.55f + n * 0.17f) * f.h};
        if (Area(tooth) < 0.0f) std::reverse(tooth.begin(), tooth.end());
        out.push_back({std::move(tooth), c});
    }
    AddCircle(out, f, 0.0f, 0.0f, 0.7f, c);
    // Convex pieces cannot contain a hole, so the hub is a grey disc painted over the body; what
    // lies behind the image does not show through it.
    AddCircle(out, f, 0.0f, 0.0f, 0.28f, Color(0.55f, 0.55f, 0.6f, 1.0f));
}

void CrossPieces(std::vector<Piece>& out, const IconFrame& f) {
    AddStroke(out, {f.P(-0.6f, -0.6f), f.P(0.6f, 0.6f)}, f.L(0.3f), Color::White());
    AddStroke(out, {f.P(-0.6f, 0.6f), f.P(0.6f, -0.6f)}, f.L(0.3f), Color::White());
}
}  // namespace

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones, which is
// what the winding tests use. An empty polygon gives 0, since the loop never reaches the modulo.
float Area(const Polygon& p) {
    float a = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

Polygon RoundedRect(const Rect& r, float radius, int segments) {
    // The sides of r must not be negative, because std::clamp needs its upper bound to be at least
    // the lower one.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (radius <= 0.01f || segments <= 0) return {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    Polygon p;
    p.reserve(size_t(segments + 1) * 4);
    // Corner centres go bottom right, top right, top left, bottom left, and each arc turns 90
    // degrees from its start angle. Joined in that order they form one counter-clockwise outline
    // of (segments + 1) * 4 points, 16 for 3 segments.
    const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}};
    const float start[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= segments; ++i) p.push_back(centres[c] + Dir(start[c] + 90.0f * float(i) / float(segments)) * radius);
    }
    return p;
}

Polygon Ellipse(const Rect& r, int segments) {
    segments = std::max(segments, 8);
    Polygon p;
    p.reserve(size_t(segments));
    const Vec2 c = r.center(), h = r.size() * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * float(i) / float(segments);
        p.push_back(c + Vec2(std::cos(a) * h.x, std::sin(a) * h.y));
    }
    return p;
}

Polygon Offset(const Polygon& poly, float d) {
    const size_t n = poly.size();
    if (n < 3 || d == 0.0f) return poly;
    Polygon out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = poly[(i + n - 1) % n], cur = poly[i], next = poly[(i + 1) % n];
        Vec2 e0 = cur - prev, e1 = next - cur;
        const float l0 = glm::length(e0), l1 = glm::length(e1);
        if (l0 < 1e-6f || l1 < 1e-6f) {
            out[i] = cur;
            continue;
        }
        // Outward normals of a counter-clockwise polygon point to the right of each edge.
        const Vec2 n0 = Vec2(e0.y, -e0.x) / l0, n1 = Vec2(e1.y, -e1.x) / l1;
        // Dividing by k moves both adjoining edges out by exactly d. At a square's lower right
        // corner (10, 0) the normals are (0, -1) and (1, 0), k is 1, and d = 2 gives (12, -2). The
        // sharper the corner, the smaller k and the longer the spike, so from k = 0.2, about 3.2
        // times d, the vertex moves only d along the bisector. The tiny added vector keeps
        // normalize from receiving zero when the normals are opposite.
        const float k = 1.0f + glm::dot(n0, n1);
        out[i] = k > 0.2f ? cur + (n0 + n1) * (d / k) : cur + glm::normalize(n0 + n1 + Vec2(1e-6f)) * d;
    }
    return out;
}

// Walks the edges once, keeping inside vertices and adding a point where an edge crosses the line.
// The order is preserved, so a convex counter-clockwise input stays so. The normal need not have
// unit length, as its length cancels out of t.
Polygon ClipHalfPlane(const Polygon& poly, Vec2 origin, Vec2 normal) {
    Polygon out;
    const size_t n = poly.size();
    if (n == 0) return out;
    out.reserve(n + 2);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        const float da = glm::dot(a - origin, normal), db = glm::dot(b - origin, normal);
        if (da >= 0.0f) out.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // The signs differ here, so da - db cannot be zero. With da = 3 and db = -1, t is
            // 0.75, three quarters of the way from a to b.
            const float t = da / (da - db);
            out.push_back(a + (b - a) * t);
        }
    }
    // Fewer than three points enclose nothing; callers test for empty() to drop the piece.
    if (out.size() < 3) out.clear();
    return out;
}

void AddStroke(std::vector<Piece>& out, const std::vector<Vec2>& pts, float thickness, Color color) {
    const float h = thickness * 0.5f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[i + 1];
        const Vec2 d = b - a;
        const float len = glm::length(d);
        // A repeated point has no direction to divide by; its circle below still covers the spot.
        if (len < 1e-6f) continue;
        const Vec2 n = Vec2(-d.y, d.x) / len * h;
        out.push_back({{a - n, b - n, b + n, a + n}, color});
    }
    const int seg = SegmentsFor(h) + 4;
    // Every point gets a circle, the first and last included, so open ends are rounded and reach
    // half the thickness beyond the given points.
    for (size_t i = 0; i < pts.size(); ++i) out.push_back({Circle(pts[i], h, seg), color, true});
}

std::vector<Piece> SpritePieces(const Image& image, const Rect& r, float ppu) {
    std::vector<Piece> out;
    if (r.width <= 0.0f || r.height <= 0.0f) return out;
    const Color white = Color::White();
    switch (image.sprite) {
        case Sprite::Solid:
        case Sprite::RoundedRect: {
            // cornerRadius becomes pixels here, and each corner gets 3 to 16 segments: 30 pixels
            // give int(10.5) = 10. A radius of 0 asks for 0 segments, which RoundedRect answers
            // with a plain four-corner rect.
            const float radius = image.cornerRadius * ppu;
            out.push_back({RoundedRect(r, radius, radius > 0.0f ? std::clamp(int(radius * 0.35f), 3, 16) : 0), white});
            return out;
        }
        case Sprite::Circle:
            out.push_back({Ellipse(r, SegmentsFor(std::max(r.width, r.height) * 0.5f) * 2), white});
            return out;
        default: break;
    }
    // Icons use the largest centred square: in a 100 x 60 rect the half side is 30, leaving 20
    // pixels free on the left and right.
    IconFrame f{r.center(), std::min(r.width, r.height) * 0.5f};
    if (!image.preserveAspect) f.h = std::min(r.width, r.height) * 0.5f;  // icons need a square frame either way
    switch (image.sprite) {
        case Sprite::Coin: CoinPieces(out, f); break;
        case Sprite::Lock: LockPieces(out, f); break;
        case Sprite::Star: AddStar(out, f.c, f.L(1.0f), f.L(0.44f), white); break;
        case Sprite::Check: CheckPieces(out, f); break;
        case Sprite::Heart: HeartPieces(out, f); break;
        case Sprite::Play: AddPoly(out, f, {{-0.55f, -0.8f}, {0.85f, 0.0f}, {-0.55f, 0.8f}}, white); break;
        case Sprite::Gear: GearPieces(out, f); break;
        case Sprite::Cross: CrossPieces(out, f); break;
        default: break;
    }
    return out;
}

std::vector<Piece> ApplyFill(const Image& image, const Rect& r, std::vector<Piece> pieces) {
    if (image.type != ImageType::Filled) return pieces;
    const float f = image.fillAmount();
    // Full and empty fills leave early, so the cuts below deal only with amounts strictly between
    // 0 and 1.
    if (f >= 1.0f) return pieces;
    if (f <= 0.0f) return {};

    std::vector<Piece> out;
    auto clipAll = [&](Vec2 origin, Vec2 normal) {
        for (Piece& p : pieces) p.points = ClipHalfPlane(p.points, origin, normal);
    };
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            // For a rect at x = 10 that is 200 wide, a fill of 0.25 keeps x >= 160 from the right,
            // or x <= 60 otherwise. An origin that doesn't belong to the method falls into the
            // else branch, so it counts as Left here and as Bottom for Vertical.
            if (image.fillOrigin == FillOrigin::Right) clipAll({r.x + r.width * (1.0f - f), 0.0f}, {1.0f, 0.0f});
            else clipAll({r.x + r.width * f, 0.0f}, {-1.0f, 0.0f});
            break;
        case FillMethod::Vertical:
            if (image.fillOrigin == FillOrigin::Top) clipAll({0.0f, r.y + r.height * (1.0f - f)}, {0.0f, 1.0f});
            else clipAll({0.0f, r.y + r.height * f}, {0.0f, -1.0f});
            break;
        case FillMethod::Radial360: {
            float startDeg = 90.0f;
            switch (image.fillOrigin) {
                case FillOrigin::Top: startDeg = 90.0f; break;
                case FillOrigin::Right: startDeg = 0.0f; break;
                case FillOrigin::Bottom: startDeg = -90.0f; break;
                case FillOrigin::Left: startDeg = 180.0f; break;
            }
            // The amount is a share of the angle, not of the area, so in a wide rect equal steps
            // can uncover unequal areas.
            const float sweep = 360.0f * f;
            // The swept angles as a counter-clockwise interval [lo, lo + sweep].
            const float lo = image.fillClockwise ? startDeg - sweep : startDeg;
            const Vec2 c = r.center();
            // Convex sub-wedges of at most 90 degrees, each cut from every piece.
            const int parts = std::max(1, int(std::ceil(sweep / 90.0f)));
            for (int k = 0; k < parts; ++k) {
                const float a0 = lo + sweep * float(k) / float(parts);
                const float a1 = lo + sweep * float(k + 1) / float(parts);
                const Vec2 d0 = Dir(a0), d1 = Dir(a1);
                for (const Piece& p : pieces) {
                    // The first cut keeps what lies counter-clockwise of d0, the second what lies
                    // clockwise of d1. Each wedge starts again from the uncut piece. Wedges don't
                    // overlap, so keeping the piece order inside each one preserves the layering.
                    Polygon q = ClipHalfPlane(p.points, c, {-d0.y, d0.x});
                    q = ClipHalfPlane(q, c, {d1.y, -d1.x});
                    if (!q.empty()) out.push_back({std::move(q), p.color, p.tinted});
                }
            }
            return out;
        }
    }
    for (Piece& p : pieces) {
        if (!p.points.empty()) out.push_back(std::move(p));
    }
    return out;
}

std::vector<Piece> ImagePieces(const Image& image, const Rect& r, float ppu) {
    return ApplyFill(image, r, SpritePieces(image, r, ppu));
}

Rect TextureRect(const Image& image, const Rect& r, Vec2 textureSize) {
    if (!image.preserveAspect || textureSize.x <= 0.0f || textureSize.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    // The smaller ratio makes the whole texture fit: 200 x 100 in a 100 x 100 rect gives 0.5, so
    // 100 x 50 with 25 pixels free above and below.
    const float scale = std::min(r.width / textureSize.x, r.height / textureSize.y);
    const Vec2 size = textureSize * scale;
    const Vec2 c = r.center();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

std::vector<Piece> TexturePieces(const Image& image, const Rect& r, Vec2 textureSize, float ppu) {
    const Rect t = TextureRect(image, r, textureSize);
    if (t.width <= 0.0f || t.height <= 0.0f) return {};
    std::vector<Piece> out;
    if (image.sprite == Sprite::Circle) {
        out.push_back({Ellipse(t, SegmentsFor(std::max(t.width, t.height) * 0.5f) * 2), Color::White()});
    } else {
        const float radius = (image.sprite == Sprite::Solid || image.sprite == Sprite::RoundedRect) ? image.cornerRadius * ppu : 0.0f;
        out.push_back({RoundedRect(t, radius, radius > 0.0f ? std::clamp(int(radius * 0.35f), 3, 16) : 0), Color::White()});
    }
    // The fill is measured on the fitted rect t, not on r, so half a fill shows half of the
    // texture even when there are empty margins.
    return ApplyFill(image, t, std::move(out));
}

}  // namespace engine::uigeom
