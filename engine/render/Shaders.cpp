/*
 * Holds the GLSL source of the renderer's programs as string constants, with the fog, colour
 * conversion and shadow lookup shared as macros that are pasted in by literal concatenation and
 * undefined again at the end. The strings have no #version line and no feature defines, so both go
 * ahead of the source when a program is compiled. A vertex and a fragment string meet through
 * varyings of the same name, and the lit pair must be compiled with the same BV_ defines in both
 * stages or those names no longer match. Scene shaders take picked colours to linear, add light
 * and fog there, and encode once at the end. The shadow pair's depth has to be drawn before a lit
 * program samples it, and the upscale pair comes after the scene.
 */
#include "engine/render/Shaders.h"

namespace engine::detail::shaders {

// The fog thickens with the distance along the view (as far as the camera looks straight ahead),
// not from the eye: that depth is affine in the position, so worked out per vertex and
// interpolated it is exact at every pixel of however large a face.
#define BV_FOG_DEPTH_GLSL                                                               \
    "float fogDepth(float depth) {\n"                                                   \
    "    return (depth - u_fogParams.x) / max(u_fogParams.y - u_fogParams.x, 0.001);\n" \
    "}\n"

// Shared by every shaded surface: colours come in as designers pick them (sRGB), light is
// summed in linear space, and the result is encoded back for the (non-sRGB) framebuffer.
// Gamma 2 stands in for the sRGB curve: squares and square roots cost a fraction of pow() on a
// software rasteriser, and a colour that is not lit comes out exactly as it went in.
#define BV_COMMON_GLSL                                                                  \
    "vec3 toLinear(vec3 c) { return c * c; }\n"                                         \
    "vec3 toDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }\n"                     \
    "uniform vec3 u_cameraPos;\n"                                                       \
    "uniform vec3 u_cameraForward;\n"                                                   \
    "uniform vec3 u_fogColor;\n"                                                        \
    "uniform vec3 u_fogParams;\n" /* start, end, max amount */                          \
    BV_FOG_DEPTH_GLSL                                                                   \
    /* `t`: fogDepth() of the point, 0 where the fog starts and 1 where it is thickest */  \
    "vec3 applyFogAt(vec3 c, float t) {\n"                                              \
    "    float f = clamp(t, 0.0, 1.0);\n"                                               \
    "    return mix(c, u_fogColor, f * f * (3.0 - 2.0 * f) * u_fogParams.z);\n"         \
    "}\n"                                                                              \
    "vec3 applyFog(vec3 c, vec3 worldPos) {\n"                                          \
    "    return applyFogAt(c, fogDepth(dot(worldPos - u_cameraPos, u_cameraForward)));\n" \
    "}\n"

// The sun's shadow at `p` (uv in the map and the depth to compare, biased): 1 lit, 0 in shadow.
// Four hardware 2 x 2 comparisons at the corners of the filter's square, each filtered between
// texels: a smooth penumbra without noise, at the same cost wherever it falls. One comparison
// (BV_SHADOW_ONE_TAP) for a frame running late: a narrower penumbra at a quarter of the cost.
// Shared by the pixel and the vertex stage (small receivers take their shadow per vertex).
#define BV_SHADOW_FILTER_GLSL                                                                      \
    "uniform float u_shadowTexel;\n"                                                              \
    "uniform sampler2DShadow u_shadowMap;\n"                                                      \
    "float sunShadow(vec3 p) {\n"                                                                 \
    "    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n"  \
    "#ifdef BV_SHADOW_ONE_TAP\n"                                                                  \
    "    return texture(u_shadowMap, p);\n"                                                       \
    "#else\n"                                                                                     \
    "    float step = u_shadowTexel * u_shadowSoftness;\n"                                        \
    "    return 0.25 * (texture(u_shadowMap, vec3(p.xy + vec2(-step, -step), p.z)) +\n"           \
    "                   texture(u_shadowMap, vec3(p.xy + vec2(step, -step), p.z)) +\n"            \
    "                   texture(u_shadowMap, vec3(p.xy + vec2(-step, step), p.z)) +\n"            \
    "                   texture(u_shadowMap, vec3(p.xy + vec2(step, step), p.z)));\n"             \
    "#endif\n"                                                                                    \
    "}\n"

// BV_VERTEX_SHADOW replaces BV_SHADOWS: v_shadowPos is written only without it, and it needs
// v_selfShade, which BV_PIXEL_LIGHT leaves out. Dividing the normal by the squared column lengths
// undoes the scale twice, so under a scale of 2 in x the normal's x ends halved, as a stretched
// surface needs. With u_gradientY (0, 2), a vertex at y 0.5 gets grad 0.25: a quarter i_albedo,
// the rest i_albedo2. The slope bias uses a tangent capped at 3, since at ndl 0.05 it would be
// about 20 and detach shadows. Unlit instances zero v_shaded, so no later shadow can darken them.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_albedo;    // linear
layout(location = 8) in vec4 i_albedo2;   // linear, toward the mesh's bottom
layout(location = 9) in vec4 i_emission;  // linear rgb; w: specular
layout(location = 10) in vec4 i_response; // x: rim, y: unlit
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform vec2 u_gradientY;   // the mesh's lowest and highest y
uniform float u_normalOffset;
uniform vec3 u_lightDir;
uniform float u_shadowTexelWorld;
uniform float u_shadowRange;
uniform float u_shadowSoftness;
#ifdef BV_PIXEL_LIGHT
out vec3 v_worldPos;
#endif
#ifdef BV_SHADOWS
out vec3 v_shadowPos;   // in the shadow map: uv and the depth to compare, biased
#endif
#ifdef BV_VERTEX_SHADOW
)" BV_SHADOW_FILTER_GLSL R"(
#endif
#ifdef BV_PIXEL_LIGHT
out vec3 v_normal;
out vec4 v_albedo;
flat out vec4 v_emission;
flat out vec2 v_response;
#else
// Lit per vertex: the faces are flat, so light that depends on the normal is the same over a
// face, and what depends on the eye varies slowly across one. A pixel then only puts the
// shadow in. Colours linear.
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;
uniform vec3 u_lightColor;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec3 u_groundAmbient;
uniform float u_ambient;
uniform float u_doubleSided;
uniform float u_shadowStrength;
uniform float u_exposure;
uniform vec3 u_fogParams;
// A pixel's colour is v_unshaded + shade * v_shaded, shade being 1 in the sun and 0 in full
// shadow: the light is summed here, the pixel only puts the shadow and the fog in.
out vec3 v_unshaded;    // sky, ground bounce, rim, emission and what shadow leaves of the sun
out vec3 v_shaded;      // what shadow takes: the sun's diffuse (as far as u_shadowStrength), its highlight
out float v_selfShade;  // faces turning from the sun are in their own shade
out float v_alpha;
out float v_fog;        // fogDepth() of the vertex
)" BV_FOG_DEPTH_GLSL R"(

// `base`: the vertex's height over the bottom of its mesh, in metres.
void lightVertex(vec3 n, vec3 wp, vec4 albedo, float base) {
    vec3 toEye = u_cameraPos - wp;
    vec3 v = toEye * inversesqrt(max(dot(toEye, toEye), 1e-8));
    if (u_doubleSided > 0.5 && dot(n, v) < 0.0) n = -n;
    v_alpha = albedo.a;
    if (i_response.y > 0.5) {
        v_unshaded = (albedo.rgb + i_emission.rgb) * u_exposure;
        v_shaded = vec3(0.0);
        v_selfShade = 1.0;
        return;
    }
    vec3 l = u_lightDir;
    float ndl = dot(n, l);
    // Wrapped diffuse: light reaches a little past the terminator, so shapes stay soft.
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    vec3 hemi = mix(u_groundAmbient, u_skyTop, n.y * 0.5 + 0.5) * u_ambient;
    float spec = 0.0;
    if (i_emission.w > 0.0) {
        float x = max(dot(n, normalize(l + v)), 0.0);
        float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x32 = x8 * x8 * x8 * x8;
        spec = x32 * x8 * i_emission.w;
    }
    float rimBase = 1.0 - max(dot(n, v), 0.0);
    float rim = rimBase * rimBase * rimBase * i_response.x;
    // Where a thing meets what it stands on, less of the sky reaches it: the lowest hand's
    // breadth of every upright face is shaded, so objects sit on the ground, not over it.
    float upright = 1.0 - abs(n.y);
    float contact = 1.0 - 0.45 * upright * (1.0 - smoothstep(0.0, 0.35, base));
    // The sides of things catch a warm edge of light against the sun, lifting a figure off
    // the ground behind it.
    float edge = rimBase * rimBase * upright * i_response.x * (0.6 + 1.2 * max(dot(-v, l), 0.0));
    vec3 ambient = albedo.rgb * hemi * contact + u_skyHorizon * rim + mix(u_skyHorizon, u_lightColor, 0.5) * edge +
                   i_emission.rgb;
    vec3 direct = albedo.rgb * u_lightColor * diffuse * mix(1.0, contact, 0.6);
    // Shadow takes u_shadowStrength of the diffuse light and the whole highlight.
    v_unshaded = (ambient + direct * (1.0 - u_shadowStrength)) * u_exposure;
    v_shaded = (direct * u_shadowStrength + u_lightColor * spec) * u_exposure;
    v_selfShade = smoothstep(-0.25, 0.15, ndl);
}
#endif
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    mat3 m3 = mat3(m);
    // Inverse-transpose for scaled (unsheared) transforms: R S^-1 n = (R S) (S^-2 n).
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (a_normal / max(s2, vec3(1e-8))));
    vec4 wp = m * vec4(a_position, 1.0);
#ifdef BV_PIXEL_LIGHT
    v_worldPos = wp.xyz;
#endif
    // The gradient is linear in the mesh's height, so per vertex it is exact.
    float grad = clamp((a_position.y - u_gradientY.x) / max(u_gradientY.y - u_gradientY.x, 1e-4), 0.0, 1.0);
#ifdef BV_PIXEL_LIGHT
    v_normal = n;
    v_albedo = mix(i_albedo2, i_albedo, grad);
    v_emission = i_emission;
    v_response = i_response.xy;
#else
    lightVertex(n, wp.xyz, mix(i_albedo2, i_albedo, grad), (a_position.y - u_gradientY.x) * length(m3[1]));
#endif
#if defined(BV_SHADOWS) || defined(BV_VERTEX_SHADOW)
    // Offsetting the lookup along the normal keeps lit faces free of shadow acne; faces tilted
    // from the sun need more depth bias, as the filter reaches further along their slope. Both
    // vary smoothly over a face, so they are worked out here rather than for every pixel.
    float ndl = dot(n, u_lightDir);
    float slope = 1.0 - abs(ndl);
    vec4 lp = u_lightViewProj * vec4(wp.xyz + n * u_normalOffset * (0.3 + slope), 1.0);  // orthographic: w is 1
    float c = clamp(ndl, 0.05, 1.0);
    float tanT = min(sqrt(1.0 - c * c) / c, 3.0);
    float spread = 1.0 + 1.5 * u_shadowSoftness;
    vec3 shadowPos = lp.xyz * 0.5 + 0.5;
    shadowPos.z -= (u_shadowTexelWorld * spread * tanT + 0.015) / u_shadowRange;
#ifdef BV_VERTEX_SHADOW
    // Small on screen: the shadow taken at the corners and blended across the faces costs one
    // lookup per vertex instead of several per pixel (the blend softens it as the wide filter
    // would), and an edge across a thing this small is a few pixels long either way.
    v_selfShade = min(v_selfShade, sunShadow(shadowPos));
#else
    v_shadowPos = shadowPos;
#endif
#endif
    gl_Position = u_viewProj * wp;
#ifndef BV_PIXEL_LIGHT
    v_fog = fogDepth(dot(wp.xyz - u_cameraPos, u_cameraForward));
#endif
}
)";

const char* const kLitFragment = BV_COMMON_GLSL R"(
#ifdef BV_PIXEL_LIGHT
in vec3 v_worldPos;
#endif
#ifdef BV_SHADOWS
in vec3 v_shadowPos;
#endif
#ifdef BV_PIXEL_LIGHT
in vec3 v_normal;
in vec4 v_albedo;
flat in vec4 v_emission;
flat in vec2 v_response;
#else
in vec3 v_unshaded;
in vec3 v_shaded;
in float v_selfShade;
in float v_alpha;
in float v_fog;
#endif
uniform vec3 u_lightDir;        // toward the sun, unit length
uniform vec3 u_lightColor;      // linear, times intensity
uniform vec3 u_skyTop;          // linear
uniform vec3 u_skyHorizon;      // linear
uniform vec3 u_groundAmbient;   // linear
uniform float u_ambient;
uniform float u_shadowStrength;
uniform float u_exposure;
uniform float u_doubleSided;
layout(location = 0) out vec4 o_color;

#ifdef BV_SHADOWS
uniform float u_shadowSoftness;
)" BV_SHADOW_FILTER_GLSL R"(
float shadowFactor() { return sunShadow(v_shadowPos); }
#endif

#ifndef BV_PIXEL_LIGHT
void main() {
    float sh = v_selfShade;
#ifdef BV_SHADOWS
    sh = min(sh, shadowFactor());
#endif
    o_color = vec4(toDisplay(applyFogAt(v_unshaded + v_shaded * sh, v_fog)), v_alpha);
}
#else
// Lit per pixel, for previews (seen large, one at a time).
void main() {
    vec4 albedo = v_albedo;
    vec3 color;
    if (v_response.y > 0.5) {
        color = albedo.rgb + v_emission.rgb;
    } else {
        vec3 n = normalize(v_normal);
        if (u_doubleSided > 0.5 && !gl_FrontFacing) n = -n;
        vec3 l = u_lightDir;
        vec3 toEye = u_cameraPos - v_worldPos;
        vec3 v = toEye * inversesqrt(dot(toEye, toEye));
        float ndl = dot(n, l);
        // Wrapped diffuse: light reaches a little past the terminator, so shapes stay soft.
        float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
        float sh = 1.0;
#ifdef BV_SHADOWS
        if (ndl > -0.25) sh = shadowFactor();
#endif
        // Faces turned from the sun are in their own shade already.
        sh = min(sh, smoothstep(-0.25, 0.15, ndl));
        float lit = diffuse * mix(1.0, sh, u_shadowStrength);
        vec3 hemi = mix(u_groundAmbient, u_skyTop, n.y * 0.5 + 0.5) * u_ambient;
        float spec = 0.0;
        if (v_emission.w > 0.0) {
            // x^40 by squaring: pow() is an exp2 and a log2 per pixel on a software rasteriser.
            float x = max(dot(n, normalize(l + v)), 0.0);
            float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x32 = x8 * x8 * x8 * x8;
            spec = x32 * x8 * v_emission.w * sh;
        }
        float rimBase = 1.0 - max(dot(n, v), 0.0);
        float rim = rimBase * rimBase * rimBase * v_response.x;
        color = albedo.rgb * (hemi + u_lightColor * lit) + u_lightColor * spec + u_skyHorizon * rim + v_emission.rgb;
    }
    color = applyFog(color * u_exposure, v_worldPos);
    o_color = vec4(toDisplay(color), albedo.a);
}
#endif
)";

// Reads position and instance matrix from the same locations as kLitVertex (0 and 3 to 6), so one
// vertex layout can feed both passes. The four vectors are the matrix's columns: with identity
// axes and i_m3 = (5, 0, 0, 1), a vertex at (1, 0, 0) lands at (6, 0, 0) in the world. Any change
// to how kLitVertex places a vertex has to be made here too, or shadows part from the things
// casting them. No bias is added in this pass; the normal offset and depth bias are applied where
// the map is looked up, and a second one here would add to them.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_lightViewProj;
void main() {
    gl_Position = u_lightViewProj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_position, 1.0));
}
)";

// Empty because only depth is wanted: the rasteriser writes the interpolated z without help from
// the shader. With no discard and no write to gl_FragDepth, the depth test can still run before
// this stage. A caster's transparency has no effect here, so it throws a solid shadow.
const char* const kShadowFragment = R"(
void main() {}
)";

// Drawn after the opaque scene at the far plane, so only uncovered pixels pay for it. A view
// ray's direction is affine in screen position, so it is computed per vertex.
const char* const kSkyVertex = R"(
uniform mat3 u_camRotation;
uniform vec2 u_tanHalf;  // tan(fov / 2) * aspect, tan(fov / 2)
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_dir = u_camRotation * vec3(p * u_tanHalf, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalised per pixel, since interpolating between the corners changes its
// length. The blend from horizon to top eases out: at d.y 0.175, t is 0.5 and becomes 0.75, and
// from 0.35 up it stays 1. Every later step is scaled by u_gradient, so at 0 the sky is flat
// u_horizon. The order matters: the land below the horizon is mixed in last, so at full gradient
// it covers haze and sun glow completely from d.y -0.25 down. Looking straight at the sun, the
// glow moves the colour 0.53 of the way to the warm tint. The result is already display-encoded,
// so it gets no toDisplay().
const char* const kSkyFragment = R"(
in vec3 v_dir;
uniform vec3 u_top;      // as picked (sRGB): a blend of picked colours stays clear, not grey
uniform vec3 u_horizon;
uniform float u_gradient;
uniform vec3 u_toSun;    // unit length
layout(location = 0) out vec4 o_color;
void main() {
    vec3 d = v_dir * inversesqrt(dot(v_dir, v_dir));
    float t = clamp(d.y / 0.35, 0.0, 1.0);
    t = 1.0 - (1.0 - t) * (1.0 - t);
    vec3 c = mix(u_horizon, u_top, t * u_gradient);
    // Depth: the zenith a shade deeper, a bright haze lying along the horizon, the sky around
    // the sun warmer and lighter, and below the horizon the far land fading into the haze.
    float up = clamp(d.y, 0.0, 1.0);
    c *= 1.0 - 0.12 * up * up * u_gradient;
    float haze = 1.0 - clamp(abs(d.y) / 0.12, 0.0, 1.0);
    c = mix(c, vec3(1.0), 0.22 * haze * haze * u_gradient);
    float s = max(dot(d, u_toSun), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s32 = s8 * s8 * s8 * s8;
    c = mix(c, vec3(1.0, 0.96, 0.86), (0.18 * s8 + 0.35 * s32) * u_gradient);
    float below = clamp(-d.y / 0.25, 0.0, 1.0);
    c = mix(c, u_horizon * vec3(0.82, 0.86, 0.84), below * u_gradient);
    o_color = vec4(c, 1.0);
}
)";

// There is no model matrix: positions must already be in world space, and they go on unchanged as
// v_worldPos for the fog. The colour is also passed on as picked and made linear only in the
// fragment stage, so a blend across a triangle runs in sRGB. Halfway between black and white it is
// 0.5, squared to 0.25 and encoded back to 0.5. Converting here instead would interpolate linear
// values, and that midpoint would show as about 0.71.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
out vec3 v_worldPos;
void main() {
    v_color = a_color;
    v_worldPos = a_position;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* const kColorFragment = BV_COMMON_GLSL R"(
in vec4 v_color;
in vec3 v_worldPos;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = vec4(toDisplay(applyFog(toLinear(v_color.rgb), v_worldPos)), v_color.a);
}
)";

// i_centerSize.w is the full width of the quad: the corner at (0.5, 0.5) doubles to (1, 1), and
// with a width of 2 and no rotation it sits 1 to the right of and 1 above the centre. That holds
// only while u_camRight and u_camUp are unit vectors at right angles; other lengths would resize
// the quad. A positive angle turns from right toward up. v_uv is taken from the corner before the
// rotation, so the shape drawn by the fragment stage turns with the quad. Locations 3 to 5 carry
// other data than in the lit shaders, so the two need separate vertex layouts.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec3 a_position;   // quad corner in [-0.5, 0.5]
layout(location = 3) in vec4 i_centerSize;
layout(location = 4) in vec4 i_color;
layout(location = 5) in vec4 i_params;     // angle (radians), shape (0 disc, 1 star)
uniform mat4 u_viewProj;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
out vec2 v_uv;
out vec4 v_color;
out float v_shape;
out vec3 v_worldPos;
void main() {
    float c = cos(i_params.x), s = sin(i_params.x);
    vec2 q = a_position.xy * 2.0;
    vec2 r = vec2(c * q.x - s * q.y, s * q.x + c * q.y);
    vec3 wp = i_centerSize.xyz + (u_camRight * r.x + u_camUp * r.y) * (i_centerSize.w * 0.5);
    v_uv = a_position.xy * 2.0;
    v_color = i_color;
    v_shape = i_params.y;
    v_worldPos = wp;
    gl_Position = u_viewProj * vec4(wp, 1.0);
}
)";

// d is 0 at the centre and 1 at the middle of each side, so a disc, opaque to 0.88 and gone at 1,
// just fits the quad. For the star, a is measured from straight up and the outline follows
// |cos(2.5 a)|: 1 at 0, 72 and 144 degrees, the tips, and 0 at 36, where the outline drops to
// 0.48. At plus and minus 180 degrees it is 0 both ways, so no seam shows. abs() also keeps pow()
// off negative bases, where it is undefined. The centre is lifted 1.35 times in linear light,
// about 1.16 on screen. Colour is not multiplied by alpha, so blending has to do that.
const char* const kBillboardFragment = BV_COMMON_GLSL R"(
in vec2 v_uv;
in vec4 v_color;
in float v_shape;
in vec3 v_worldPos;
layout(location = 0) out vec4 o_color;
void main() {
    float d = length(v_uv);
    float edge = 1.0;
    if (v_shape > 0.5) {
        // Five points, one straight up.
        float a = atan(v_uv.x, v_uv.y);
        float k = abs(cos(a * 2.5));
        edge = mix(0.48, 1.0, pow(k, 2.2));
    }
    float alpha = 1.0 - smoothstep(edge - 0.12, edge, d);
    if (alpha <= 0.01) discard;
    // A lighter centre gives each spark some body.
    vec3 c = toLinear(v_color.rgb) * (1.0 + 0.35 * (1.0 - d / edge));
    o_color = vec4(toDisplay(applyFog(c, v_worldPos)), v_color.a * alpha);
}
)";

// Previews: a full-screen triangle for the background gradient (colours premultiplied, since
// the preview is built premultiplied and turned straight at the end) and for that last step.
const char* const kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pairs with kFullscreenVertex, whose triangle reaches v_uv 2 outside the view, so on screen
// v_uv.y runs from 0 at the bottom to 1 at the top. Both uniforms must arrive multiplied by their
// alpha, as nothing here does it. From opaque red (1, 0, 0, 1) to clear (0, 0, 0, 0), the middle
// is (0.5, 0, 0, 0.5), which kUnpremultiplyFragment turns into full red at half alpha, where a
// blend of straight colours would have darkened it. The colours are written without toDisplay(),
// so they have to be display-encoded already.
const char* const kPreviewBackgroundFragment = R"(
in vec2 v_uv;
uniform vec4 u_top;     // premultiplied
uniform vec4 u_bottom;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = mix(u_bottom, u_top, clamp(v_uv.y, 0.0, 1.0));
}
)";

// Anti-aliased edges over a clear background come out of the resolve premultiplied (colour
// times coverage); the UI blends straight alpha, so the colour is divided back out. Without
// it every silhouette would carry a dark fringe.
const char* const kUnpremultiplyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = texture(u_source, v_uv);
    o_color = c.a > 0.002 ? vec4(min(c.rgb / c.a, vec3(1.0)), c.a) : vec4(0.0);
}
)";

// The scene drawn at a lower resolution, scaled up to the window: a rectangle of two
// triangles that only samples, which a software rasteriser can take as a plain filtered copy.
const char* const kUpscaleVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The smoothing comes from the texture's own filter setting: with linear filtering the pixels
// blend, with nearest they show as blocks. The scene shaders have already encoded their colours,
// so this must stay a plain copy; another toDisplay() would lift 0.25 to 0.5. v_uv covers 0 to 1,
// so the scene has to fill the whole texture, or the unused part would be stretched onto the
// window too. kUpscaleVertex numbers its corners in strip order, so it needs a triangle strip of
// exactly four vertices.
const char* const kUpscaleFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_scene, v_uv);
}
)";

#undef BV_COMMON_GLSL
#undef BV_FOG_DEPTH_GLSL
#undef BV_SHADOW_FILTER_GLSL

}  // namespace engine::detail::shaders
