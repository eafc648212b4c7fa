// Internal: the renderer's GLSL sources (bodies without the #version line; GlProgram adds
// "#version 330 core" or "#version 300 es" with precision qualifiers). The lit shader is built
// twice: with "#define BV_SHADOWS" for surfaces that look the shadow map up, and without for
// the rest (a software rasteriser runs both sides of a branch, so an unused lookup still costs).
#pragma once

namespace engine::detail::shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kColorVertex;
extern const char* const kColorFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kFullscreenVertex;
extern const char* const kPreviewBackgroundFragment;
extern const char* const kUnpremultiplyFragment;
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;
}  // namespace engine::detail::shaders
