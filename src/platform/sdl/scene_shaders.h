// The scene renderer's shader programs: the lit surfaces (one body, its
// variants chosen by defines), the shadow pass's depth-only program, the sky
// and the edge filter. The bodies carry no version line: glslSource
// (shader_source.h) puts the dialect's first lines in front.
#pragma once

namespace eng::sdl {

// The lit vertex program's body; the variant's defines go in front (see LitVariant).
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iParams;
layout(location = 12) in vec4 iPatternColor;
layout(location = 13) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowSpace;  // world to shadow-map texture space (0..1 on each axis)
// Only what the variant reads is passed on, and what is one value per
// instance goes flat: a software rasteriser sets up every smooth varying of
// every triangle on the thread that issues the draws.
out vec3 vWorld;
out vec3 vNormal;
#if LOCAL_SPACE
out vec3 vLocal;
out vec3 vLocalNormal;
#endif
flat out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vPatternColor;
flat out vec4 vEmission;
#if SHADOW_TAPS > 0
out vec3 vLight;  // the sun's view is orthographic: w is 1, so three values do
#endif
flat out vec2 vShine;  // the highlight's power and strength
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
#if LOCAL_SPACE
    // Pattern space: world units along the object's own axes, so patterns ride with moving things.
    vec3 d = world.xyz - iModel3.xyz;
    vLocal = vec3(dot(d, normalize(iModel0.xyz)), dot(d, normalize(iModel1.xyz)), dot(d, normalize(iModel2.xyz)));
#if PATTERN == 7
    vLocalNormal = aPosition;  // the soft patch fades by the mesh's own coordinates
#else
    vLocalNormal = aNormal;
#endif
#endif
    vColor = iColor;
    vParams = iParams;
    vPatternColor = iPatternColor;
    vEmission = iEmission;
    vShine = vec2(mix(6.0, 160.0, iParams.z), 0.08 + 0.9 * iParams.z);
#if SHADOW_TAPS > 0
    vLight = (uShadowSpace * world).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

// The lit fragment program's body. Its variants come from the defines put in
// front: PATTERN (0 none, 1 stripes, 2 checker, 3 chevron, 4 grid, 5 dots,
// 6 paving slabs, 7 a soft dark patch: a car's contact shadow), SHADOW_TAPS (0, 1, 4, 9), FOG_MODE (0 off, 1 linear,
// 2 exponential, 3 squared exponential) and SHINY (sky reflections).
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
#if LOCAL_SPACE
in vec3 vLocal;
in vec3 vLocalNormal;
#endif
flat in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vPatternColor;
flat in vec4 vEmission;
#if SHADOW_TAPS > 0
in vec3 vLight;
#endif
flat in vec2 vShine;
out vec4 fragColor;
uniform vec3 uToSun;  // unit length
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec3 uFog;  // density, start, end
uniform int uShadowSize;
uniform sampler2D uShadowMap;

// A value in 0..1 that looks random per point; products and fract only (a
// sine costs a software rasteriser tens of instructions a pixel).
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

// 1 on a band of the given width round each whole number, soft over one pixel.
float band(float x, float width) {
    float d = abs(fract(x + 0.5) - 0.5);
    float w = fwidth(x);
    return 1.0 - smoothstep(width * 0.5 - w, width * 0.5 + w, d);
}

float squareWave(float x) {
    return band(x + 0.25, 0.5);
}

#if PATTERN == 6
// Paving slabs for the ground: 4-unit slabs in two tones, dark joints, a little grain.
float slabs(vec2 p) {
    vec2 slab = p / 4.0;
    vec2 cell = floor(slab);
    float tone = mix(0.93, 1.0, mod(cell.x + cell.y, 2.0)) * mix(0.95, 1.05, hash(cell));
    float joint = max(band(slab.x, 0.02), band(slab.y, 0.02));
    float grain = mix(0.96, 1.04, hash(floor(p * 5.0)));
    return tone * grain * (1.0 - 0.4 * joint);
}
#elif PATTERN > 0
// The share of the pattern colour at this point (0..1).
float patternMask(vec2 q) {
#if PATTERN == 1
    return band(q.x, 0.14);  // thin lines: road markings, a cone's reflective bands
#elif PATTERN == 2
    float a = squareWave(q.x), b = squareWave(q.y);
    return a * (1.0 - b) + b * (1.0 - a);
#elif PATTERN == 3
    return squareWave(q.x + abs(fract(q.y) - 0.5));
#elif PATTERN == 4
    return max(band(q.x, 0.08), band(q.y, 0.08));
#else
    float d = length(fract(q) - 0.5);
    float w = fwidth(q.x);
    return 1.0 - smoothstep(0.25 - w, 0.25 + w, d);
#endif
}
#endif

#if SHADOW_TAPS > 0
// Shadow taps read whole texels, the cheapest lookups for a software
// rasteriser: texelFetch, or where the driver has it textureGather, which
// reads the 2 x 2 texels below a point at once (the 4- and 9-tap filters
// then take one and four reads instead of 4 and 16). The filtering is done
// here, with bilinear weights, and the two ways give the same result.
float shadowTap(ivec2 t, float z) {
    t = clamp(t, ivec2(0), ivec2(uShadowSize - 1));
    return texelFetch(uShadowMap, t, 0).r >= z ? 1.0 : 0.0;
}

#if SHADOW_TAPS >= 4
// Lit (1) or not (0) for the texels i .. i + 1 as textureGather orders
// them: (x, y + 1), (x + 1, y + 1), (x + 1, y), (x, y).
vec4 shadowQuad(ivec2 i, float z) {
#if GATHER
    vec4 depth = textureGather(uShadowMap, (vec2(i) + 1.0) / float(uShadowSize));
    return vec4(greaterThanEqual(depth, vec4(z)));
#else
    return vec4(shadowTap(i + ivec2(0, 1), z), shadowTap(i + ivec2(1, 1), z), shadowTap(i + ivec2(1, 0), z),
                shadowTap(i, z));
#endif
}
#endif

float shadowAt(vec3 n, vec3 toSun) {
    vec3 c = vLight;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float size = float(uShadowSize);
    float z = c.z - (0.5 + 2.0 * (1.0 - max(dot(n, toSun), 0.0))) / size;
#if SHADOW_TAPS >= 4
    vec2 p = c.xy * size - 0.5;
    ivec2 i = ivec2(floor(p));
    vec2 f = p - floor(p);
#endif
#if SHADOW_TAPS >= 9
    // A 3 x 3 texel box, bilinearly weighted at its rim: the 4 x 4 texels
    // from i - 1 to i + 2 as four quads, rows and columns weighted
    // (1 - f, 1, 1, f).
    vec4 lo = shadowQuad(i - 1, z), loRight = shadowQuad(i + ivec2(1, -1), z);
    vec4 hi = shadowQuad(i + ivec2(-1, 1), z), hiRight = shadowQuad(i + 1, z);
    // Each quad's texels (x, y + 1), (x + 1, y + 1), (x + 1, y), (x, y)
    // with their column weights; rows then take theirs.
    vec4 left = vec4(1.0 - f.x, 1.0, 1.0, 1.0 - f.x), right = vec4(1.0, f.x, f.x, 1.0);
    vec4 lowRows = lo * left + loRight * right;    // rows i - 1 (w, z) and i (x, y)
    vec4 highRows = hi * left + hiRight * right;   // rows i + 1 (w, z) and i + 2 (x, y)
    float lit = (lowRows.w + lowRows.z) * (1.0 - f.y) + (lowRows.x + lowRows.y) +
                (highRows.w + highRows.z) + (highRows.x + highRows.y) * f.y;
    lit /= 9.0;
#elif SHADOW_TAPS >= 4
    vec4 q = shadowQuad(i, z);
    float lit = mix(mix(q.w, q.z, f.x), mix(q.x, q.y, f.x), f.y);
#else
    float lit = shadowTap(ivec2(c.xy * size), z);
#endif
    // Fade out towards the edge of the shadowed square instead of a hard border.
    vec2 edge = min(c.xy, 1.0 - c.xy);
    return mix(1.0, lit, smoothstep(0.0, 0.08, min(edge.x, edge.y)));
}
#endif

void main() {
#if PATTERN == 7
    // Full in the middle of the box, fading to nothing at its rim; no light.
    vec2 rim = max(abs(vLocalNormal.xz) * 2.0 - vec2(0.5), 0.0) / 0.5;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.0, 1.0, length(rim))));
#else
    vec3 n = normalize(vNormal);
    vec3 base = vColor.rgb;
#if PATTERN == 6
    base *= slabs(vWorld.xz);
#elif PATTERN > 0
    // Paint on the face's own plane. Upward faces take x across, z along; side
    // faces take the height first, so stripes run round walls and cones as bands.
    vec3 an = abs(vLocalNormal);
    vec2 q = an.y >= an.x && an.y >= an.z ? vLocal.xz : (an.x >= an.z ? vLocal.yz : vLocal.yx);
    base = mix(base, vPatternColor.rgb, patternMask(q * vParams.y) * vPatternColor.a);
#endif
    float shininess = vParams.z, metallic = vParams.w;
    vec3 toSun = uToSun;
    vec3 toEye = normalize(uCamera - vWorld);
    float facing = dot(n, toSun);
    float diffuse = max(facing, 0.0);
#if SHADOW_TAPS > 0
    float shadow = shadowAt(n, toSun);
#else
    float shadow = 1.0;
#endif
    // The highlight's power of the half-way cosine c without pow (an
    // exponential and a logarithm a pixel): c^p is exp(p ln c), about
    // exp(-p (1 - c)) where it shows, and (1 - p (1 - c) / 8)^8 is that
    // to within a few hundredths, in three products.
    float spread = max(1.0 - (1.0 - max(dot(n, normalize(toSun + toEye)), 0.0)) * vShine.x * 0.125, 0.0);
    spread *= spread;
    spread *= spread;
    float highlight = spread * spread * vShine.y;
    vec3 highlightColour = mix(uSunColor, uSunColor * base * 1.5, metallic);
    // Sky light from above, less from the ground: shapes read even in shade.
    vec3 ambient = uAmbient * mix(0.55, 1.05, n.y * 0.5 + 0.5);
    vec3 colour = base * (1.0 - 0.5 * metallic) * (ambient + uSunColor * diffuse * shadow);
    colour += highlightColour * highlight * shadow * step(0.0, facing);
#if SHINY
    // Shiny and metal surfaces pick up the sky, most at grazing angles.
    vec3 r = reflect(-toEye, n);
    vec3 sky = mix(uSkyHorizon, uSkyTop, clamp(r.y, 0.0, 1.0));
    float grazing = 1.0 - max(dot(n, toEye), 0.0), grazing2 = grazing * grazing;
    float fresnel = grazing2 * grazing2;
    colour += sky * base * metallic * 0.6 + sky * fresnel * shininess * 0.25;
#endif
    colour += vEmission.rgb;
#if FOG_MODE > 0
    float d = length(uCamera - vWorld);
#if FOG_MODE == 1
    float f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
#elif FOG_MODE == 2
    float f = exp(-uFog.x * d);
#else
    float f = exp(-(uFog.x * d) * (uFog.x * d));
#endif
    colour = mix(uFogColor, colour, f);
#endif
    fragColor = vec4(colour, vColor.a);
#endif
}
)";

// Writes only a depth for each vertex, through the same instance matrix as kLitVertex. Attributes
// 0 and 3 to 6 keep that program's locations, so one set of vertex and instance data can feed
// both; if they moved in one body alone, shadows would come from the wrong columns.
// uViewProjection has to describe the same view as the lit program's uShadowSpace, which lands in
// 0..1 where this one gives -1..1. With the default depth range a clip depth of 0.2 is stored as
// 0.6, and shadowAt compares that number with its own z.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Nothing to compute: the rasteriser stores the fragment's depth by itself, and with no output
// declared the pass needs no colour target. Since nothing is discarded and neither colour nor
// alpha is read, whatever is drawn with this program casts a full, solid shadow, a
// half-transparent instance included. Leaving something out of the shadows is therefore up to the
// code that issues the draws.
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// A full-screen triangle. The view ray (far point minus near point) is an
// affine function of the screen position for perspective and orthographic
// cameras alike, so each corner's ray interpolates exactly and the fragment
// only normalises it: a software rasteriser shades every sky pixel.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
void main() {
    vec3 ray = normalize(vRay);
    float up = ray.y;
    vec3 colour = up > 0.0 ? mix(uHorizon, uTop, sqrt(up)) : mix(uHorizon, uHorizon * 0.8, clamp(-up * 4.0, 0.0, 1.0));
    // The disc and its glow without pow: s^900 is exp(900 ln s), and near the
    // sun ln s is s - 1; the glow's s^12 is three products.
    float sun = max(dot(ray, -uSunDirection), 0.0);
    float sun4 = sun * sun;
    sun4 *= sun4;
    colour += uSunColor * (exp(900.0 * (sun - 1.0)) * 1.2 + sun4 * sun4 * sun4 * 0.12);
    fragColor = vec4(colour, 1.0);
}
)";

// Smooths the stair steps along edges in the finished picture: the contrast
// of the four diagonal neighbours gives the edge's direction, and the pixel
// is blended with samples along it, unless that leaves the local range
// (which would blur a detail across the edge). One pass in place of
// multisampling, which costs a software rasteriser the frame again per sample.
inline constexpr const char* kEdgeFilterFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
uniform vec2 uTexel;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 centre = texture(uScene, vUv).rgb;
    float nw = luma(textureOffset(uScene, vUv, ivec2(-1, 1)).rgb);
    float ne = luma(textureOffset(uScene, vUv, ivec2(1, 1)).rgb);
    float sw = luma(textureOffset(uScene, vUv, ivec2(-1, -1)).rgb);
    float se = luma(textureOffset(uScene, vUv, ivec2(1, -1)).rgb);
    float m = luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 inner = 0.5 * (texture(uScene, vUv - dir / 6.0).rgb + texture(uScene, vUv + dir / 6.0).rgb);
    vec3 outer = 0.5 * inner + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    float lOuter = luma(outer);
    vec3 smoothed = lOuter < lo || lOuter > hi ? inner : outer;
    // Flat areas keep their pixel: no blur where there is no edge.
    fragColor = vec4(hi - lo < max(1.0 / 24.0, hi * 0.125) ? centre : smoothed, 1.0);
}
)";

}  // namespace eng::sdl
