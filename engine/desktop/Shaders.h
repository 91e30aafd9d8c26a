// The renderer's shader sources. Written to the common ground of GLSL 3.30 core and
// GLSL ES 3.00 (explicit attribute locations, in/out, texture(), fwidth()), so the same text
// runs on a phone once the header line is swapped.
#pragma once

namespace engine::desktop::shaders {

// Lit meshes: a directional light and an ambient term; the material's colour (and texture).
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uLightDirection; // the way the light shines
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec4 base = uColor * texture(uTexture, vUv);
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

// Camera-facing particle quads with a soft round edge.
inline constexpr const char* kParticleVertex = R"(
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

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// UI: tinted pictures (a white texel when there is none) and distance-field text.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aText;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vText;
void main() {
    vUv = aUv;
    vColor = aColor;
    vText = aText;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vText;
uniform sampler2D uTexture;
out vec4 fragColor;
// The rim ends about two pixels of the 48-pixel bake outside the glyph's edge (field value 0.5).
const float kRimEdge = 0.33;
const float kRimAlpha = 0.6;
void main() {
    if (vText > 0.5) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.75, 1.0 / 255.0);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        // A soft dark rim keeps light text readable over a light ground or a bright button.
        float rim = smoothstep(kRimEdge - w, kRimEdge + w, d) * kRimAlpha * (1.0 - fill);
        float a = fill + rim;
        vec3 rgb = a > 0.0 ? vColor.rgb * (fill / a) : vColor.rgb;
        fragColor = vec4(rgb, vColor.a * a);
    } else {
        fragColor = vColor * texture(uTexture, vUv);
    }
}
)";

} // namespace engine::desktop::shaders
