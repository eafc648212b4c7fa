// The vector geometry of an Image, without any drawing library: a list of convex coloured
// pieces in the widget's own pixel space (y up), already cut to the image's fill. The renderer
// draws the pieces; tests check the shapes.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace engine::uigeom {

using Polygon = std::vector<Vec2>;  // convex, counter-clockwise

struct Piece {
    Polygon points;
    Color color = Color::White();  // multiplied with the image colour when drawn
    bool tinted = true;            // false: the colour is kept (only the alpha fades)
};

// A rounded rectangle (radius clamped to half the shorter side); `segments` per corner.
Polygon RoundedRect(const Rect& r, float radius, int segments);
Polygon Ellipse(const Rect& r, int segments);
// Vertex-normal offset of a convex polygon (positive grows it).
Polygon Offset(const Polygon& poly, float distance);
// Keeps the part of `poly` where dot(p - origin, normal) >= 0.
Polygon ClipHalfPlane(const Polygon& poly, Vec2 origin, Vec2 normal);
float Area(const Polygon& poly);
// Adds a thick polyline as convex quads with round joins.
void AddStroke(std::vector<Piece>& out, const std::vector<Vec2>& points, float thickness, Color color);

// The shape of `sprite` filling `r` (icons keep a centred square when preserveAspect).
// `pixelsPerUnit` sets the tessellation detail and turns cornerRadius into pixels.
std::vector<Piece> SpritePieces(const Image& image, const Rect& r, float pixelsPerUnit);
// Cuts pieces to the image's fill (Filled type); returns them unchanged for Simple.
std::vector<Piece> ApplyFill(const Image& image, const Rect& r, std::vector<Piece> pieces);
// Both steps.
std::vector<Piece> ImagePieces(const Image& image, const Rect& r, float pixelsPerUnit);

// Where a texture of `textureSize` pixels lands in `r`: all of it, or (preserveAspect) the
// largest rect of the texture's shape centred in it.
Rect TextureRect(const Image& image, const Rect& r, Vec2 textureSize);
// The shape a textured image shows, cut to its fill: the texture's rect, rounded by
// cornerRadius (Solid, RoundedRect) or as the inscribed ellipse (Circle). Icons show the plain
// rect: a texture replaces the icon.
std::vector<Piece> TexturePieces(const Image& image, const Rect& r, Vec2 textureSize, float pixelsPerUnit);

}  // namespace engine::uigeom
