/*
 * Turns laid-out UI nodes into ImGui draw-list triangles. Draw walks the nodes in order, so a
 * parent must come before its children for them to inherit its press scale and tint. For each
 * drawn node it builds one map from local pixels to ImGui coordinates, which DrawImage and
 * DrawText use to place polygons and glyph quads. Gradients and texture coordinates are added
 * afterwards by rewriting the vertices just emitted, located through the inverse of that map.
 * DrawLabel sends a single string down the same text path. Both drawing entry points do nothing
 * outside an ImGui frame.
 */
#include "engine/ui/detail/UIRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/PreviewRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CornerGradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/detail/FontPick.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::UIRenderer {
namespace {

// 2D affine map: p' = (a*x + b*y + tx, c*x + d*y + ty).
struct Affine {
    // The defaults form the identity map, so a builder sets just the terms it needs.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 ApplyDir(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    float det() const { return a * d - b * c; }
    // Returns false and leaves `out` untouched when the map has collapsed to a line or point, for
    // example at zero scale. `out` must be a different object, because its fields are written
    // while ours are still being read.
    bool Inverse(Affine& out) const {
        const float k = det();
        if (std::abs(k) < 1e-12f) return false;
        out.a = d / k;
        out.b = -b / k;
        out.c = -c / k;
        out.d = a / k;
        out.tx = -(out.a * tx + out.b * ty);
        out.ty = -(out.c * tx + out.d * ty);
        return true;
    }
    // this ∘ o
    Affine Then(const Affine& o) const {  // o applied after this
        // Order matters: scaling by 2 and Then moving by 5 takes 3 to 11, while the other order
        // gives 16.
        Affine r;
        r.a = o.a * a + o.b * c;
        r.b = o.a * b + o.b * d;
        r.c = o.c * a + o.d * c;
        r.d = o.c * b + o.d * d;
        r.tx = o.a * tx + o.b * ty + o.tx;
        r.ty = o.c * tx + o.d * ty + o.ty;
        return r;
    }
};

// Screen pixels (origin bottom-left) to the UI context's coordinates (origin top-left, points).
Affine ScreenToIm() {
    const ImGuiIO& io = ImGui::GetIO();
    const float W = float(std::max(Screen::width(), 1)), H = float(std::max(Screen::height(), 1));
    const float rx = io.DisplaySize.x > 0 ? io.DisplaySize.x / W : 1.0f;
    const float ry = io.DisplaySize.y > 0 ? io.DisplaySize.y / H : 1.0f;
    Affine m;
    m.a = rx;
    m.d = -ry;
    // Turns y over: y = 0 lands at the bottom of the display and y = H at 0. With a 2000x1000
    // screen shown at 1000x500 points, (200, 100) becomes (100, 450).
    m.ty = H * ry;
    return m;
}

ImU32 ToU32(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)));
}
Color Mul(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
Color Fade(Color x, float a) { return {x.r, x.g, x.b, x.a * a}; }

// Tints the vertices emitted since `first` by the gradient over `bounds` (local space).
void ApplyGradient(ImDrawList* dl, int first, const Affine& localToIm, const Rect& bounds, const CornerGradient& g) {
    // Vertices hold ImGui positions, so each is mapped back to local space and expressed as a
    // fraction of `bounds`: with x = -50 and width 100, a vertex at 25 samples the gradient at
    // 0.75. `localToIm` must be the map the vertices were emitted with. A collapsed map or empty
    // bounds leaves the colours alone.
    Affine inv;
    if (!localToIm.Inverse(inv) || bounds.width <= 0.0f || bounds.height <= 0.0f) return;
    for (int i = first; i < dl->VtxBuffer.Size; ++i) {
        ImDrawVert& v = dl->VtxBuffer[i];
        const Vec2 l = inv.Apply({v.pos.x, v.pos.y});
        const Color t = g.Evaluate((l.x - bounds.x) / bounds.width, (l.y - bounds.y) / bounds.height);
        const ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
        // Multiplying keeps the zero alpha of the anti-aliasing fringe, so edges stay soft.
        v.col = ToU32({c.x * t.r, c.y * t.g, c.z * t.b, c.w * t.a});
    }
}

// Polygons must be convex, as the ImGui fill requires. Fewer than three points or a fully
// transparent colour emits nothing.
void FillPoly(ImDrawList* dl, const uigeom::Polygon& poly, const Affine& m, Vec2 imOffset, ImU32 col) {
    if (poly.size() < 3 || (col & IM_COL32_A_MASK) == 0) return;
    // Up to 160 points fit on the stack; larger polygons use the vector instead.
    ImVec2 buf[160];
    std::vector<ImVec2> big;
    ImVec2* pts = buf;
    if (poly.size() > std::size(buf)) {
        big.resize(poly.size());
        pts = big.data();
    }
    // Our polygons wind counter-clockwise with y up; the flip to y-down reverses them, which
    // is the winding the anti-aliased fill expects for an outward fringe. Keep the order as is
    // when the map mirrors (negative determinant), reverse it otherwise.
    const bool reverse = m.det() > 0.0f;
    // An upright widget has a = 1 and d = -1 at scale 1, so its determinant is -1 and the order is
    // kept.
    const int n = int(poly.size());
    for (int i = 0; i < n; ++i) {
        // The offset is added after the map, so it is in ImGui coordinates and does not turn or
        // scale with the widget.
        const Vec2 p = m.Apply(poly[size_t(reverse ? n - 1 - i : i)]) + imOffset;
        pts[i] = ImVec2(p.x, p.y);
    }
    dl->AddConvexPolyFilled(pts, n, col);
}

// ---------------------------------------------------------------- text

struct TextDraw {
    // A view, not a copy: the characters must stay alive until DrawText returns.
    std::string_view text;
    float size = 40.0f;  // local units
    Color color = Color::White();
    TextAnchor align = TextAnchor::MiddleCenter;
    FontStyle style = FontStyle::Bold;
    bool wrap = false, bestFit = false;
    float lineSpacing = 1.0f;
    bool outline = false;
    Color outlineColor;
    float outlineWidth = 0.0f;  // local units
    bool shadow = false;
    Color shadowColor;
    Vec2 shadowOffset{0.0f};    // local units, y up
    // Affects the fill alone, not the outline or shadow; null means a plain colour.
    const CornerGradient* gradient = nullptr;
};

// Kept in local space so that one set of quads can be emitted repeatedly with different offsets
// for shadow, outline and fill.
struct GlyphQuad {
    Vec2 p[4];   // local: top-left, top-right, bottom-right, bottom-left
    ImVec2 uv[4];
};

struct Line {
    std::string_view s;
    float width;
};

float Advance(ImFont* f, unsigned c) {
    const ImFontGlyph* g = f->FindGlyph(ImWchar(c));
    return g ? g->AdvanceX : f->FallbackAdvanceX;
}

float MeasureLine(ImFont* f, std::string_view s, float k) {
    float w = 0.0f;
    const char* p = s.data();
    const char* end = s.data() + s.size();
    while (p < end) {
        unsigned c = 0;
        const int n = ImTextCharFromUtf8(&c, p, end);
        // Always step at least one byte, so a decode that consumes nothing cannot stall the loop.
        p += n > 0 ? n : 1;
        w += Advance(f, c) * k;
    }
    return w;
}

// Splits at newlines first, then wraps each paragraph if asked. Blank paragraphs are kept as empty
// lines, and a trailing newline adds one: "a\n" gives two lines. The returned lines point into
// `text`.
std::vector<Line> BreakLines(ImFont* f, std::string_view text, float k, bool wrap, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view para = text.substr(start, nl - start);
        if (!wrap || maxWidth <= 0.0f) {
            lines.push_back({para, MeasureLine(f, para, k)});
        } else {
            // Greedy breaking at spaces; a single word wider than the rect stays whole.
            size_t ls = 0;
            while (true) {
                size_t lineEnd = ls;
                size_t pos = ls;
                bool paraDone = false;
                while (true) {
                    const size_t sp = para.find(' ', pos);
                    const size_t endWord = sp == std::string_view::npos ? para.size() : sp;
                    // The first word is accepted without measuring, which guarantees progress.
                    // With characters 10 wide and a limit of 60, "aa bb cc" takes "aa bb" (50),
                    // refuses "cc" (80 in total) and starts the next line with it.
                    if (lineEnd != ls && MeasureLine(f, para.substr(ls, endWord - ls), k) > maxWidth) break;
                    lineEnd = endWord;
                    if (sp == std::string_view::npos) {
                        paraDone = true;
                        break;
                    }
                    pos = sp + 1;
                }
                const std::string_view ln = para.substr(ls, lineEnd - ls);
                lines.push_back({ln, MeasureLine(f, ln, k)});
                if (paraDone || lineEnd >= para.size()) break;
                ls = lineEnd + 1;
                while (ls < para.size() && para[ls] == ' ') ++ls;
                // Nothing but spaces was left, so no blank line is added for them.
                if (ls >= para.size()) break;
            }
        }
        if (nl >= text.size()) break;
        start = nl + 1;
    }
    return lines;
}

// Returns the number of vertices emitted, 0 when nothing was visible.
int DrawText(ImDrawList* dl, const Affine& localToIm, const Rect& rect, const TextDraw& t) {
    if (t.text.empty() || t.size <= 0.0f) return 0;
    // The determinant is an area scale, so its root is the length scale. A map that doubles both
    // axes has determinant 4 and scale 2, so text of size 20 asks for a font of size 40. If it
    // gets one, k = 20 / 40 = 0.5 brings the glyph metrics back to local units.
    const float imScale = std::sqrt(std::abs(localToIm.det()));
    float size = t.size;
    ImFont* font = Fonts::detail::Pick(t.style, size * imScale);
    if (!font) font = ImGui::GetFont();
    if (!font) return 0;
    float k = size / font->FontSize;
    std::vector<Line> lines = BreakLines(font, t.text, k, t.wrap, rect.width);
    if (t.bestFit) {
        float widest = 0.0f;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        const float blockH = font->FontSize * k * t.lineSpacing * float(lines.size());
        float shrink = 1.0f;
        if (widest > rect.width && widest > 0.0f) shrink = std::min(shrink, rect.width / widest);
        if (blockH > rect.height && blockH > 0.0f) shrink = std::min(shrink, rect.height / blockH);
        if (shrink < 1.0f) {
            // Best fit never enlarges, and it stops at a fifth of the size, so very long text can
            // still overflow.
            size *= std::max(shrink, 0.2f);
            font = Fonts::detail::Pick(t.style, size * imScale);
            if (!font) font = ImGui::GetFont();
            k = size / font->FontSize;
            // Widths and breaks depend on the font and size, so the lines are rebuilt. The fit is
            // not repeated.
            lines = BreakLines(font, t.text, k, t.wrap, rect.width);
        }
    }

    const float lineH = font->FontSize * k * t.lineSpacing;
    const float blockH = lineH * float(lines.size());
    // Centre on the glyphs' visual middle: the font's line box carries extra room below the
    // baseline that would make centred capitals sit high.
    const float visualTop = font->FontSize * k * 0.06f;
    float top;
    switch (VerticalIndex(t.align)) {
        case 0: top = rect.y + rect.height; break;
        // For a rect from -20 to 20 and one line of height 20 at spacing 1, top is 10 plus a nudge
        // of 1.2.
        case 1: top = rect.y + rect.height * 0.5f + blockH * 0.5f + visualTop; break;
        default: top = rect.y + blockH + visualTop * 2.0f; break;
    }

    // Bounds grow around visible glyphs only, so a gradient spans the lettering and not the whole
    // rect.
    std::vector<GlyphQuad> quads;
    Rect bounds{};
    bool haveBounds = false;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x;
        switch (HorizontalIndex(t.align)) {
            case 0: x = rect.x; break;
            // A line wider than the rect makes the difference negative and spills equally on both
            // sides.
            case 1: x = rect.x + (rect.width - line.width) * 0.5f; break;
            default: x = rect.x + rect.width - line.width; break;
        }
        const float lineTop = top - lineH * float(li);
        const char* p = line.s.data();
        const char* end = p + line.s.size();
        while (p < end) {
            unsigned c = 0;
            const int n = ImTextCharFromUtf8(&c, p, end);
            p += n > 0 ? n : 1;
            const ImFontGlyph* g = font->FindGlyph(ImWchar(c));
            if (!g) continue;
            // Blank glyphs such as spaces get no quad but still advance x below.
            if (g->Visible) {
                GlyphQuad q;
                const float x0 = x + g->X0 * k, x1 = x + g->X1 * k;
                // Glyph offsets count down from the line top while local y points up, hence the
                // subtraction.
                const float y0 = lineTop - g->Y0 * k, y1 = lineTop - g->Y1 * k;
                q.p[0] = {x0, y0};
                q.p[1] = {x1, y0};
                q.p[2] = {x1, y1};
                q.p[3] = {x0, y1};
                q.uv[0] = ImVec2(g->U0, g->V0);
                q.uv[1] = ImVec2(g->U1, g->V0);
                q.uv[2] = ImVec2(g->U1, g->V1);
                q.uv[3] = ImVec2(g->U0, g->V1);
                quads.push_back(q);
                const Rect gr = Rect::MinMax({x0, y1}, {x1, y0});
                if (!haveBounds) bounds = gr, haveBounds = true;
                else bounds = Rect::MinMax(glm::min(bounds.min(), gr.min()), glm::max(bounds.max(), gr.max()));
            }
            x += g->AdvanceX * k;
        }
    }
    if (quads.empty()) return 0;

    // Glyphs are drawn from the font atlas; make sure it is the bound texture.
    dl->PushTextureID(ImGui::GetIO().Fonts->TexID);
    const int before = dl->VtxBuffer.Size;
    auto emit = [&](Vec2 imOffset, ImU32 col) {
        if ((col & IM_COL32_A_MASK) == 0) return;
        // Batches of 512 quads are 2048 vertices, which keeps a reservation well within what
        // 16-bit indices can address. Each reservation must match exactly the 6 indices and 4
        // vertices written per quad.
        for (size_t i = 0; i < quads.size(); i += 512) {
            const size_t n = std::min<size_t>(512, quads.size() - i);
            dl->PrimReserve(int(n * 6), int(n * 4));
            for (size_t j = 0; j < n; ++j) {
                const GlyphQuad& q = quads[i + j];
                ImVec2 v[4];
                for (int c = 0; c < 4; ++c) {
                    const Vec2 s = localToIm.Apply(q.p[c]) + imOffset;
                    v[c] = ImVec2(s.x, s.y);
                }
                dl->PrimQuadUV(v[0], v[1], v[2], v[3], q.uv[0], q.uv[1], q.uv[2], q.uv[3], col);
            }
        }
    };
    // Painted back to front: shadow, then outline, then fill.
    if (t.shadow) {
        // Passed through the full map, so a text shadow turns with its widget, unlike an image
        // shadow.
        const Vec2 off = localToIm.ApplyDir(t.shadowOffset);
        const float ow = t.outline ? t.outlineWidth : 0.0f;
        const ImU32 sc = ToU32(t.shadowColor);
        // Outlined text casts a wider shadow, made from eight copies spaced 45 degrees apart at
        // the outline's radius.
        if (ow > 0.0f) {
            for (int i = 0; i < 8; ++i) {
                const float a = float(i) * Mathf::PI / 4.0f;
                emit(off + localToIm.ApplyDir(Vec2(std::cos(a), std::sin(a)) * ow), sc);
            }
        } else {
            emit(off, sc);
        }
    }
    if (t.outline && t.outlineWidth > 0.0f) {
        const ImU32 oc = ToU32(t.outlineColor);
        const float wIm = t.outlineWidth * imScale;
        // Wider outlines need more copies to hide the gaps between them: width 2 at scale 1.5 is
        // 3, so 16 copies 22.5 degrees apart.
        const int dirs = wIm < 2.5f ? 8 : 16;
        for (int i = 0; i < dirs; ++i) {
            const float a = float(i) * 2.0f * Mathf::PI / float(dirs);
            emit(localToIm.ApplyDir(Vec2(std::cos(a), std::sin(a)) * t.outlineWidth), oc);
        }
        // Very wide outlines get a second ring at half the radius, turned by half a step, to cover
        // the space between the outer ring and the glyph.
        if (wIm > 5.0f) {
            for (int i = 0; i < 8; ++i) {
                const float a = (float(i) + 0.5f) * Mathf::PI / 4.0f;
                emit(localToIm.ApplyDir(Vec2(std::cos(a), std::sin(a)) * t.outlineWidth * 0.5f), oc);
            }
        }
    }
    // Taken after the shadow and outline so that the gradient tints the fill alone.
    const int fillStart = dl->VtxBuffer.Size;
    emit({0.0f, 0.0f}, ToU32(t.color));
    if (t.gradient) ApplyGradient(dl, fillStart, localToIm, bounds, *t.gradient);
    dl->PopTextureID();
    return dl->VtxBuffer.Size - before;
}

// ---------------------------------------------------------------- images

bool IsIconWithBackdrop(Sprite s) { return s == Sprite::Coin; }

// Paints shadow, outline and fill in that order and returns the vertices emitted. `ppu` converts
// the image's own lengths, such as outline width and shadow offset, to local pixels.
int DrawImage(ImDrawList* dl, const Affine& localToIm, const Rect& rect, const Image& img, float ppu, Color tint,
              const CornerGradient* gradient) {
    const int before = dl->VtxBuffer.Size;
    // Zero means no usable texture, and the image is then drawn from its sprite's polygons.
    const uintptr_t texture = img.texture.empty() ? 0 : PreviewRenderer::NativeTexture(img.texture);
    const Vec2 textureSize(float(img.texture.width), float(img.texture.height));
    const std::vector<uigeom::Piece> pieces = texture ? uigeom::TexturePieces(img, rect, textureSize, ppu)
                                                      : uigeom::ImagePieces(img, rect, ppu);
    if (pieces.empty()) return 0;
    const Color base = Mul(img.color, tint);

    if (img.shadow) {
        // Shadows fall straight down the screen whatever the widget's rotation.
        const Vec2 screenOff = ScreenToIm().ApplyDir(img.shadowOffset * ppu);
        const float soft = img.shadowSoftness * ppu;
        const float a = Mathf::Clamp01(img.shadowColor.a * base.a);
        // For an icon with a backdrop just the first piece casts the shadow; the outline below
        // follows the same rule.
        const size_t count = IsIconWithBackdrop(img.sprite) ? 1 : pieces.size();
        if (soft <= 0.5f) {
            const ImU32 col = ToU32(Fade(img.shadowColor, base.a));
            for (size_t i = 0; i < count; ++i) FillPoly(dl, pieces[i].points, localToIm, screenOff, col);
        } else {
            // Layers from inside the shape to beyond it: their alphas stack up to the shadow's
            // alpha in the middle and fade out towards the edge, a cheap blur.
            constexpr int kLayers = 6;
            // Solves 1 - (1 - x)^6 = a, so six stacked layers reach the wanted alpha: for a = 0.5
            // each layer has about 0.11.
            const float layerA = 1.0f - std::pow(1.0f - a, 1.0f / float(kLayers));
            const ImU32 col = ToU32(img.shadowColor.WithAlpha(layerA));
            for (int l = 0; l < kLayers; ++l) {
                // Spreads the layers evenly from -soft/2 to +soft/2: a softness of 10 gives -5,
                // -3, -1, 1, 3 and 5.
                const float grow = soft * (float(l) / float(kLayers - 1) - 0.5f);
                for (size_t i = 0; i < count; ++i) FillPoly(dl, uigeom::Offset(pieces[i].points, grow), localToIm, screenOff, col);
            }
        }
    }
    if (img.outline && img.outlineWidth > 0.0f) {
        // The tint goes in with alpha 1 because base.a already contains the tint's alpha;
        // otherwise it would count twice.
        const ImU32 col = ToU32(Fade(Mul(img.outlineColor, {tint.r, tint.g, tint.b, 1.0f}), base.a));
        const size_t count = IsIconWithBackdrop(img.sprite) ? 1 : pieces.size();
        for (size_t i = 0; i < count; ++i) FillPoly(dl, uigeom::Offset(pieces[i].points, img.outlineWidth * ppu), localToIm, {}, col);
    }
    const int fillStart = dl->VtxBuffer.Size;
    if (texture) {
        // The texture fills its rect: each vertex (the anti-aliased fringe too) takes the
        // texture coordinate of where it lands. Texture rows run bottom-up, as our y does.
        const Rect tr = uigeom::TextureRect(img, rect, textureSize);
        Affine imToLocal;
        if (!localToIm.Inverse(imToLocal)) return dl->VtxBuffer.Size - before;
        dl->PushTextureID(reinterpret_cast<ImTextureID>(texture));
        // A texture takes its colour from the tint; the image's own colour contributes just its
        // alpha.
        const Color c = Fade(Mul(Color::White(), tint), img.color.a);
        for (const uigeom::Piece& p : pieces) FillPoly(dl, p.points, localToIm, {}, ToU32(c));
        for (int i = fillStart; i < dl->VtxBuffer.Size; ++i) {
            ImDrawVert& v = dl->VtxBuffer[i];
            const Vec2 local = imToLocal.Apply(Vec2(v.pos.x, v.pos.y));
            v.uv = ImVec2((local.x - tr.x) / tr.width, (local.y - tr.y) / tr.height);
        }
        dl->PopTextureID();
    } else {
        for (const uigeom::Piece& p : pieces) {
            // Untinted pieces keep their own colours under any tint and only fade with it.
            const Color c = p.tinted ? Mul(p.color, base) : Fade(p.color, base.a);
            FillPoly(dl, p.points, localToIm, {}, ToU32(c));
        }
    }
    // Spans the whole rect, whereas text uses the bounds of its glyphs.
    if (gradient) ApplyGradient(dl, fillStart, localToIm, rect, *gradient);
    return dl->VtxBuffer.Size - before;
}

// Handed from parent to child, so a pressed button's children shrink about the button's centre and
// not their own.
struct NodeState {
    float pressK = 1.0f;
    Vec2 pressCentre{0.0f};
    Color tint = Color::White();
    bool clipPushed = false;
};

Affine LocalToScreen(const Transform* t) {
    // glm matrices are indexed [column][row], with the translation in column 3. Depth is dropped,
    // and world x and y are taken as screen pixels.
    const Mat4& m = t->localToWorldMatrix();
    Affine a;
    a.a = m[0][0];
    a.b = m[1][0];
    a.c = m[0][1];
    a.d = m[1][1];
    a.tx = m[3][0];
    a.ty = m[3][1];
    return a;
}

}  // namespace

bool CanDraw() {
    ImGuiContext* c = ImGui::GetCurrentContext();
    // ImGui sets this flag in NewFrame and clears it in EndFrame.
    return c && c->WithinFrameScope;
}

Stats Draw(const std::vector<UINode>& nodes) {
    Stats stats;
    if (!CanDraw()) return stats;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const Affine toIm = ScreenToIm();
    std::vector<NodeState> st(nodes.size());
    const int vtxBefore = dl->VtxBuffer.Size;

    for (size_t i = 0; i < nodes.size(); ++i) {
        const UINode& n = nodes[i];
        RectTransform* rt = n.rect.get();
        if (!rt) continue;
        NodeState& s = st[i];
        // Copies the parent's finished state, which is why parents must come earlier in the list.
        if (n.parentIndex >= 0) {
            const NodeState& ps = st[size_t(n.parentIndex)];
            s.pressK = ps.pressK;
            s.pressCentre = ps.pressCentre;
            s.tint = ps.tint;
        }
        GameObject* go = n.object;
        if (auto* b = go->GetComponent<Button>(); b && b->enabled()) {
            if (!b->interactable || !n.groupInteractable) {
                s.tint = Mul(s.tint, b->disabledTint);
            } else if (b->isPressed()) {
                s.tint = Mul(s.tint, b->pressedTint);
                // A pressed button inside another replaces the inherited scale and centre, while
                // the tints multiply.
                s.pressK = b->pressedScale;
                s.pressCentre = rt->ScreenPointOf({0.5f, 0.5f});
            }
        }
        const float alpha = n.alpha;
        // Skipped only after the state is settled, because children still read it.
        if (alpha <= 0.001f) continue;

        // local (pixels around the pivot) -> screen -> pressed shrink -> UI coordinates
        Affine press;
        // Scales about the press centre, which stays put: with scale 0.9 and centre 200 the shift
        // is 20, so 200 maps to 200 and 300 to 290.
        press.a = press.d = s.pressK;
        press.tx = s.pressCentre.x * (1.0f - s.pressK);
        press.ty = s.pressCentre.y * (1.0f - s.pressK);
        const Affine localToIm = LocalToScreen(go->transform()).Then(press).Then(toIm);

        const Vec2 size = rt->localRect().size() * n.canvasScale;
        // Puts the pivot at the origin: a 200x50 rect with a centred pivot starts at (-100, -25).
        const Rect local(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);

        if (n.clipped) {
            const Vec2 a = toIm.Apply(n.clip.min()), c = toIm.Apply(n.clip.max());
            // The y flip swaps the corners, so they are sorted again. The last argument intersects
            // with the clip already in force.
            dl->PushClipRect(ImVec2(std::min(a.x, c.x), std::min(a.y, c.y)), ImVec2(std::max(a.x, c.x), std::max(a.y, c.y)), true);
        }
        const CornerGradient* grad = go->GetComponent<CornerGradient>();
        if (grad && !grad->enabled()) grad = nullptr;
        const Color tint = Fade(s.tint, alpha);

        // Image before text, so a node's text lies on its image. A node that draws both counts as
        // two elements.
        if (auto* img = go->GetComponent<Image>(); img && img->enabled()) {
            if (DrawImage(dl, localToIm, local, *img, n.canvasScale, tint, grad) > 0) ++stats.elements;
        }
        if (auto* txt = go->GetComponent<Text>(); txt && txt->enabled()) {
            TextDraw td;
            td.text = txt->text;
            td.size = txt->fontSize * n.canvasScale;
            td.color = Mul(txt->color, tint);
            td.align = txt->alignment;
            td.style = txt->fontStyle;
            td.wrap = txt->wordWrap;
            td.bestFit = txt->bestFit;
            td.lineSpacing = txt->lineSpacing;
            td.outline = txt->outline;
            // Outline and shadow fade with the text and its node but keep their own hue under
            // button tints.
            td.outlineColor = Fade(txt->outlineColor, txt->color.a * tint.a);
            td.outlineWidth = txt->outlineWidth * n.canvasScale;
            td.shadow = txt->shadow;
            td.shadowColor = Fade(txt->shadowColor, txt->color.a * tint.a);
            td.shadowOffset = txt->shadowOffset * n.canvasScale;
            td.gradient = grad;
            if (DrawText(dl, localToIm, local, td) > 0) ++stats.elements;
        }
        // Must mirror the push above, so nothing in between may leave the iteration early.
        if (n.clipped) dl->PopClipRect();
    }
    stats.vertices = dl->VtxBuffer.Size - vtxBefore;
    return stats;
}

void DrawLabel(const Rect& r, std::string_view text, const GUIStyle& style) {
    if (!CanDraw()) return;
    // The foreground list puts labels above the UI, which Draw sends to the background list.
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const float H = float(Screen::height());
    // The label's rect in screen pixels with the origin at the bottom-left.
    const Rect screen(r.x, H - r.y - r.height, r.width, r.height);
    TextDraw td;
    td.text = text;
    td.size = float(style.fontSize > 0 ? style.fontSize : 16);
    td.color = style.color;
    td.align = style.alignment;
    td.style = style.fontStyle;
    DrawText(dl, ScreenToIm(), screen, td);
}

}  // namespace engine::UIRenderer
