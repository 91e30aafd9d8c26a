// The renderer's shader sources. Written to the common ground of GLSL 3.30 core and
// GLSL ES 3.00 (explicit attribute locations, in/out, texture(), fwidth()), so the same text
// runs on a phone once the header line is swapped.
#pragma once

namespace engine::desktop::shaders {

// Lit meshes: the sun (a directional light) and a hemisphere ambient, blended from the ground's
// colour for faces looking down to the sky's for faces looking up; the material's colour, or the
// vertex's own as far as its alpha says, with the renderer's tint over both (a hit flash lights a
// model's own-coloured parts too), times the texture; a rim light on faces turning away
// from the eye; fog by depth along the view last. The light is worked out per vertex (the same
// as per pixel on flat faces, and the models are low and faceted), so few values are carried to
// each pixel: a software rasteriser pays for every one. Built with TEXTURED defined for
// materials that have a texture, and without, so an untextured pixel samples nothing; and with
// INSTANCED for many opaque copies of one mesh in a single draw.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef INSTANCED
// Many copies of one mesh in one draw: what sets each apart comes with the instance.
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iTint;
layout(location = 13) in vec4 iRim;
#define MODEL iModel
#define NORMAL_MATRIX iNormalMatrix
#define COLOR iColor
#define TINT iTint
#define RIM iRim
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec4 uTint; // mixed over the colour by its alpha
uniform vec4 uRim; // colour times the material's strength; w: the width's power
#define MODEL uModel
#define NORMAL_MATRIX uNormalMatrix
#define COLOR uColor
#define TINT uTint
#define RIM uRim
#endif
uniform mat4 uViewProjection;
uniform vec3 uLightDirection; // the way the light shines
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
out vec3 vLit;
out float vDepth;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 world = MODEL * vec4(aPosition, 1.0);
    vec3 n = normalize(NORMAL_MATRIX * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uLightColor * diffuse;
    float facing = max(dot(n, normalize(uCameraPosition - world.xyz)), 0.0);
    vec3 albedo = mix(mix(COLOR.rgb, aColor.rgb, aColor.a), TINT.rgb, TINT.a);
    vLit = albedo * light + RIM.rgb * pow(1.0 - facing, RIM.w);
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
    vDepth = gl_Position.w;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vLit;
in float vDepth;
#ifdef INSTANCED
const vec4 uColor = vec4(1.0); // only opaque meshes are drawn so
#else
uniform vec4 uColor;
#endif
uniform vec3 uFog; // start, 1 / (end - start), the most it covers
uniform vec3 uFogColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
#else
    const vec4 texel = vec4(1.0);
#endif
    float fog = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(vLit * texel.rgb, uFogColor, fog), uColor.a * texel.a);
}
)";

// The sky: a grid of cells over the whole view at the far plane, each vertex coloured by how
// high the view direction through it points, so a pixel only blends its corners' colours.
// The grid comes from the vertex numbers alone: six per cell, kSkyColumns x kSkyRows cells.
inline constexpr int kSkyColumns = 4;
inline constexpr int kSkyRows = 24;
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform float uSkyCurve;
uniform vec2 uSkyCells; // columns, rows
out vec3 vColor;
const vec2 kCorners[6] = vec2[6](vec2(0, 0), vec2(0, 1), vec2(1, 1), vec2(0, 0), vec2(1, 1),
                                 vec2(1, 0));
void main() {
    int cell = gl_VertexID / 6;
    int columns = int(uSkyCells.x);
    vec2 grid = vec2(float(cell % columns), float(cell / columns)) + kCorners[gl_VertexID % 6];
    vec2 p = grid / uSkyCells * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    float h = normalize(far.xyz / far.w - uCameraPosition).y;
    float t = pow(abs(h), uSkyCurve);
    vColor = h >= 0.0 ? mix(uSkyHorizon, uSkyTop, t) : mix(uSkyHorizon, uSkyBottom, t);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// The world's picture stretched over the screen: one triangle over the whole view.
inline constexpr const char* kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uWorld;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uWorld, vUv).rgb, 1.0);
}
)";

// Soft round quads (camera-facing particles, blob shadows lying on the ground): each vertex's
// colour, fading out from `uInnerEdge` of the radius to its edge.
inline constexpr const char* kSoftQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSoftQuadFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform float uInnerEdge;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(uInnerEdge, 1.0, r));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// UI: tinted pictures (or flat colour), distance-field text, and shaped images: a rounded
// rectangle (local point from its centre, half size, corner radius) whose edge is smoothed over
// a pixel or faded over a blur width, for rounded panels and shadows. Built once per kind with
// TEXT, or with TEXTURED and SHAPED as the kind needs, so a pixel pays for its own kind alone.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aEdge;
uniform mat4 uProjection;
out vec4 vColor;
#if defined(TEXTURED) || defined(TEXT)
out vec2 vUv;
#endif
#ifdef SHAPED
out vec4 vShape;
out vec2 vEdge;
#endif
void main() {
    vColor = aColor;
#if defined(TEXTURED) || defined(TEXT)
    vUv = aUv;
#endif
#ifdef SHAPED
    vShape = aShape;
    vEdge = aEdge;
#endif
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec4 vColor;
#if defined(TEXTURED) || defined(TEXT)
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SHAPED
in vec4 vShape; // xy: the point from the shape's centre, zw: its half size
in vec2 vEdge;  // x: corner radius, y: blur width (0: a crisp edge)
#endif
out vec4 fragColor;
#ifdef TEXT
// The rim ends about two pixels of the 48-pixel bake outside the glyph's edge (field value 0.5).
const float kRimEdge = 0.33;
const float kRimAlpha = 0.6;
#endif
void main() {
#ifdef TEXT
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.75, 1.0 / 255.0);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    // A soft dark rim keeps light text readable over a light ground or a bright button.
    float rim = smoothstep(kRimEdge - w, kRimEdge + w, d) * kRimAlpha * (1.0 - fill);
    float a = fill + rim;
    vec3 rgb = a > 0.0 ? vColor.rgb * (fill / a) : vColor.rgb;
    fragColor = vec4(rgb, vColor.a * a);
#else
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
#ifdef SHAPED
    vec2 q = abs(vShape.xy) - vShape.zw + vEdge.x;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vEdge.x;
    float w = max(vEdge.y, fwidth(d));
    c.a *= 1.0 - smoothstep(-0.5 * w, 0.5 * w, d);
#endif
    fragColor = c;
#endif
}
)";

} // namespace engine::desktop::shaders
