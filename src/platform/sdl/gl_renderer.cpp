// [SECTION] Shaders
// [SECTION] Set-up and targets
// [SECTION] Batching
// [SECTION] Passes
// [SECTION] Presenting and reading back
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/screen_shaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace eng::sdl {

namespace {

// [SECTION] Shaders

// The lit vertex program's body; the variant's defines go in front (see litDefines).
constexpr const char* kLitVertex = R"(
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
constexpr const char* kLitFragment = R"(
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

constexpr const char* kDepthVertex = R"(#version 330 core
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

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A full-screen triangle. The view ray (far point minus near point) is an
// affine function of the screen position for perspective and orthographic
// cameras alike, so each corner's ray interpolates exactly and the fragment
// only normalises it: a software rasteriser shades every sky pixel.
constexpr const char* kSkyVertex = R"(#version 330 core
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

constexpr const char* kSkyFragment = R"(#version 330 core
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
constexpr const char* kEdgeFilterFragment = R"(#version 330 core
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

// The defines of a lit variant, for both of its programs; `gather`: the
// driver has textureGather.
std::string litDefines(int variant, bool gather) {
    const int taps[] = {0, 1, 4, 9};
    const int pattern = variant & 7;
    const bool local = (pattern >= 1 && pattern <= 5) || pattern == 7;
    return std::string("#version 330 core\n") + (gather ? "#extension GL_ARB_texture_gather : enable\n" : "") +
           "#define GATHER " + (gather ? "1" : "0") + "\n#define PATTERN " + std::to_string(pattern) +
           "\n#define LOCAL_SPACE " + std::to_string(local ? 1 : 0) + "\n#define SHADOW_TAPS " +
           std::to_string(taps[(variant >> 3) & 3]) + "\n#define FOG_MODE " + std::to_string((variant >> 5) & 3) +
           "\n#define SHINY " + std::to_string((variant >> 7) & 1) + "\n";
}

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

void copyColor(float* to, Color c) {
    to[0] = c.r;
    to[1] = c.g;
    to[2] = c.b;
    to[3] = c.a;
}

}  // namespace

// [SECTION] Set-up and targets

namespace {
// The bound texture as a pass target's: one level, edges clamped, the given filter.
void setTargetSampling(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}
}  // namespace

RenderQuality RenderQuality::of(const QualityLevel& level) {
    RenderQuality q;
    q.resolutionScale = level.resolutionScale;
    q.msaaSamples = std::max(1, level.antiAliasing);
    q.shadowMapSize = level.shadows ? level.shadowMapSize : 0;
    q.shadowDistance = level.shadowDistance;
    q.shadowTaps = level.shadowFilter >= 9 ? 9 : level.shadowFilter >= 4 ? 4 : 1;
    q.fog = level.fog;
    return q;
}

void GlRenderer::setQuality(const RenderQuality& quality) {
    quality_ = quality;
    if (softwareRasteriser_ && quality_.msaaSamples > 1) {
        quality_.msaaSamples = 1;
        quality_.filterEdges = true;
    }
}

bool GlRenderer::init(std::string& error) {
#ifdef __EMSCRIPTEN__
    gather_ = false;  // WebGL 2 (ES 3.0) has no textureGather
#else
    gather_ = epoxy_gl_version() >= 40 || epoxy_has_gl_extension("GL_ARB_texture_gather");
#endif
    auto plain = std::make_unique<GlProgram>();
    if (!plain->load(litDefines(0, gather_) + kLitVertex, litDefines(0, gather_) + kLitFragment, error)) return false;
    litPrograms_[0] = std::move(plain);
    if (!depthProgram_.load(kDepthVertex, kDepthFragment, error)) return false;
    if (!skyProgram_.load(kSkyVertex, kSkyFragment, error)) return false;
    if (!edgeFilterProgram_.load(kScreenVertex, kEdgeFilterFragment, error)) return false;
    if (!copyProgram_.load(kScreenVertex, kCopyFragment, error)) return false;
    softwareRasteriser_ = isSoftwareRasteriser(glRendererName());
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    glGenBuffers(1, &instanceBuffer_);
    uploadMeshes();
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void GlRenderer::shutdown() {
    for (auto& [variant, program] : litPrograms_)
        if (program) program->unload();
    litPrograms_.clear();
    depthProgram_.unload();
    skyProgram_.unload();
    edgeFilterProgram_.unload();
    copyProgram_.unload();
    for (GpuMesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = {};
    }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    instanceBuffer_ = emptyVao_ = 0;
    freeTarget(scene_);
    freeTarget(resolve_);
    freeTarget(overlay_);
    freeTarget(overlayShown_);
    for (auto& [key, view] : cachedViews_)
        for (CachedPicture& picture : view.pictures) freeTarget(picture.target);
    cachedViews_.clear();
    ensureShadowMap(0);
    presented_ = false;
}

namespace {

// Every shape's mesh in each cut (see GlRenderer::MeshCut), built once on first use.
const MeshData& cachedMesh(MeshPrimitive shape, int cut) {
    using Cuts = std::array<std::array<MeshData, kMeshPrimitiveCount>, GlRenderer::kCutCount>;
    static const Cuts meshes = [] {
        Cuts all;
        for (int i = 0; i < kMeshPrimitiveCount; ++i) {
            const auto primitive = static_cast<MeshPrimitive>(i);
            all[GlRenderer::kNear][i] = buildMesh(primitive);
            all[GlRenderer::kFar][i] = buildFarMesh(primitive);
            all[GlRenderer::kDistant][i] = buildDistantMesh(primitive);
        }
        return all;
    }();
    return meshes[static_cast<std::size_t>(cut)][static_cast<std::size_t>(shape)];
}

}  // namespace

const MeshData& GlRenderer::meshData(MeshPrimitive shape) { return cachedMesh(shape, kNear); }

void GlRenderer::uploadMeshes() {
    for (int i = 0; i < kCutCount * kMeshPrimitiveCount; ++i) {
        const auto shape = static_cast<MeshPrimitive>(i % kMeshPrimitiveCount);
        const MeshData& data = cachedMesh(shape, i / kMeshPrimitiveCount);
        if (data.vertices.empty()) continue;
        GpuMesh& m = meshes_[static_cast<std::size_t>(i)];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        for (GLuint a = 3; a <= 13; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(0);
}

void GlRenderer::pointInstanceAttributes(std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t base = firstInstance * sizeof(Instance);
    auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              at(offsetof(Instance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              at(offsetof(Instance, normal) + c * 3 * sizeof(float)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, params)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, patternColor)));
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, emission)));
}

void GlRenderer::freeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color && t.colorIsTexture) glDeleteTextures(1, &t.color);
    else if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void GlRenderer::ensureTarget(Target& t, int width, int height, int samples, bool withDepth, bool colorTexture) {
    colorTexture = colorTexture && samples == 1;
    if (t.fbo && t.width == width && t.height == height && t.samples == samples && (t.depth != 0) == withDepth &&
        t.colorIsTexture == colorTexture)
        return;
    freeTarget(t);
    t.width = width;
    t.height = height;
    t.samples = samples;
    t.colorIsTexture = colorTexture;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (colorTexture) {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        setTargetSampling(GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete && samples > 1) {
        // A driver that refuses this many samples still draws without them.
        maxSamples_ = 1;
        ensureTarget(t, width, height, 1, withDepth, colorTexture);
    }
}

void GlRenderer::ensureShadowMap(int size) {
    // Each map is read settledAge() frames after it is drawn, and drawn again
    // once that frame is surely drawn too.
    const std::size_t count = std::max<std::size_t>(1, 2 * settledAge());
    if (size == shadowSize_ && (size <= 0 || shadowMaps_.size() == count)) return;
    for (ShadowMap& map : shadowMaps_) {
        if (map.fbo) glDeleteFramebuffers(1, &map.fbo);
        if (map.texture) glDeleteTextures(1, &map.texture);
    }
    shadowMaps_.clear();
    shadowRead_ = nullptr;
    shadowSize_ = size;
    if (size <= 0) return;
    shadowMaps_.resize(count);
    for (ShadowMap& map : shadowMaps_) {
        glGenTextures(1, &map.texture);
        glBindTexture(GL_TEXTURE_2D, map.texture);
        // 16 bits hold the light's depth range to millimetres and halve what the
        // shadow pass writes and the lit pass reads. (A hardware comparison
        // sampler was tried in place of the hand-filtered taps: no gain that the
        // loaded machine could show, and grainier soft edges.)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
        setTargetSampling(GL_NEAREST);
        glGenFramebuffers(1, &map.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
#ifdef __EMSCRIPTEN__
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
#else
        glDrawBuffer(GL_NONE);
#endif
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::beginFrame(int windowWidth, int windowHeight) {
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    const float scale = std::clamp(quality_.resolutionScale, 0.1f, 1.0f);
    sceneWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth_) * scale)));
    sceneHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight_) * scale)));
    // More samples than the driver has would leave the target incomplete: take what there is.
    const int samples = std::clamp(quality_.msaaSamples, 1, std::max(1, maxSamples_));
    // At full scale without multisampling or the edge filter the scene draws
    // straight into the overlay target.
    const bool direct =
        !quality_.filterEdges && samples == 1 && sceneWidth_ == windowWidth_ && sceneHeight_ == windowHeight_;
    if (presenter_) {
        // The frame before may still be on its way to the window: this one
        // goes into the other texture.
        std::swap(overlay_, overlayShown_);
        ensureTarget(overlay_, windowWidth_, windowHeight_, 1, direct, true);
    } else if (readableFrames_) {
        ensureTarget(overlay_, windowWidth_, windowHeight_, 1, direct);
    } else {
        // The window itself is the overlay target: no copy at present, which
        // on a software rasteriser costs as much as a tenth of the frame.
        freeTarget(overlay_);
        overlay_.width = windowWidth_;
        overlay_.height = windowHeight_;
    }
    if (direct) {
        freeTarget(scene_);
        freeTarget(resolve_);
    } else {
        ensureTarget(scene_, sceneWidth_, sceneHeight_, samples, true, quality_.filterEdges);
        const bool needsResolve = samples > 1 && (sceneWidth_ != windowWidth_ || sceneHeight_ != windowHeight_);
        if (needsResolve) ensureTarget(resolve_, sceneWidth_, sceneHeight_, 1, false);
        else freeTarget(resolve_);
    }
    ensureShadowMap(quality_.shadowMapSize);
    ++frame_;
    stats_ = {};
}

// [SECTION] Batching

bool GlRenderer::visible(const CameraDesc& camera, const DrawItem& item) {
    const Frustum f = frustumOf(camera.projection * camera.view);
    const MeshData& mesh = meshData(item.shape);
    return intersects(f, item.world, mesh.boundsMin, mesh.boundsMax);
}

void GlRenderer::buildRuns(const RenderList& list, const Frustum* cull, const Vec3* eye, bool lowDetail,
                           std::vector<Run>& runs) {
    const bool shadowPass = eye == nullptr;
    // A low-detail view leaves out whatever is smaller than this in every direction.
    constexpr float kSmallPart = 0.5f;
    runs.clear();
    order_.clear();
    const auto& items = list.items;
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const bool blended = item.color.a < 0.999f;
        if (shadowPass && (!item.castsShadow || blended)) continue;
        if (item.color.a <= 0.001f) continue;
        if (cull) {
            const MeshData& mesh = meshData(item.shape);
            Vec3 lo, hi;
            worldBounds(item.world, mesh.boundsMin, mesh.boundsMax, lo, hi);
            if (!intersects(*cull, lo, hi)) {
                if (!shadowPass) ++stats_.culled;
                continue;
            }
            if (lowDetail) {
                const Vec3 extent = hi - lo;
                if (std::max({extent.x, extent.y, extent.z}) < kSmallPart) continue;
            }
            if (shadowPass) {
                // The shadow of a thing standing on the ground reaches its
                // height over the sun's steepness along the sunlight.
                const float height = hi.y - lo.y + 1.0f;
                const Vec3 reach = shadowSun_ * (height / std::max(-shadowSun_.y, 0.2f));
                if (!intersects(shadowReceivers_, glm::min(lo, lo + reach), glm::max(hi, hi + reach))) continue;
            }
        }
        order_.push_back(i);
    }
    // Past this distance (and in the shadow map) the car parts take their far
    // cut, and rims, a few pixels inside their tyres, are left out; past the
    // second, where a car is a few dozen pixels long, their distant cut.
    constexpr float kFarFrom = 16.0f, kDistantFrom = 40.0f;
    // The round shapes take theirs past this many times their radius, where
    // they span a few dozen pixels.
    constexpr float kFarRadii = 40.0f;
    meshOf_.resize(items.size());
    std::size_t kept = 0;
    for (std::uint32_t i : order_) {
        const DrawItem& it = items[i];
        const int shape = static_cast<int>(it.shape);
        const bool carPart = shape >= static_cast<int>(MeshPrimitive::CarCompact);
        bool far = shadowPass || lowDetail, distant = false;
        if (!shadowPass) {
            const Vec3 d = Vec3(it.world[3]) - *eye;
            float reach = kFarFrom;
            if (!carPart) {
                const MeshData& mesh = meshData(it.shape);
                const Vec3 extent = mesh.boundsMax - mesh.boundsMin;
                const float radius = 0.5f * std::max({glm::length(Vec3(it.world[0])) * extent.x,
                                                      glm::length(Vec3(it.world[1])) * extent.y,
                                                      glm::length(Vec3(it.world[2])) * extent.z});
                reach = kFarRadii * radius;
            }
            far = far || glm::dot(d, d) > reach * reach;
            distant = carPart && glm::dot(d, d) > kDistantFrom * kDistantFrom;
        }
        if (far && it.shape == MeshPrimitive::Rim) continue;
        const int cut = distant ? kDistant : far ? kFar : kNear;
        int mesh = shape + cut * kMeshPrimitiveCount;
        while (mesh >= kMeshPrimitiveCount && meshes_[static_cast<std::size_t>(mesh)].vao == 0) mesh -= kMeshPrimitiveCount;
        meshOf_[i] = mesh;
        order_[kept++] = i;
    }
    order_.resize(kept);
    auto mirrored = [&](std::uint32_t i) { return glm::determinant(Mat3(items[i].world)) < 0; };
    // A low-detail view keeps the variants of the others (each new one costs a compile).
    auto variant = [&](std::uint32_t i) { return shadowPass ? 0 : litVariant(items[i], list.light); };
    auto key = [&](std::uint32_t i) {
        const DrawItem& it = items[i];
        return std::make_tuple(it.color.a < 0.999f, variant(i), meshOf_[i], mirrored(i), it.materialKey);
    };
    std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });

    instances_.resize(order_.size());
    for (std::size_t n = 0; n < order_.size(); ++n) {
        const DrawItem& it = items[order_[n]];
        Instance& inst = instances_[n];
        std::memcpy(inst.model, &it.world[0][0], sizeof inst.model);
        const Mat3 normal = glm::inverseTranspose(Mat3(it.world));
        std::memcpy(inst.normal, &normal[0][0], sizeof inst.normal);
        copyColor(inst.color, it.color);
        inst.params[0] = static_cast<float>(static_cast<int>(it.pattern));
        inst.params[1] = it.patternScale;
        inst.params[2] = std::clamp(it.shininess, 0.0f, 1.0f);
        inst.params[3] = std::clamp(it.metallic, 0.0f, 1.0f);
        copyColor(inst.patternColor, it.patternColor);
        copyColor(inst.emission, it.emission);
        inst.emission[3] = it.receivesShadow ? 1.0f : 0.0f;
        const bool blended = it.color.a < 0.999f;
        const bool mir = mirrored(order_[n]);
        const int v = variant(order_[n]);
        const int mesh = meshOf_[order_[n]];
        if (runs.empty() || runs.back().mesh != mesh || runs.back().mirrored != mir ||
            runs.back().blended != blended || runs.back().variant != v ||
            items[order_[runs.back().first]].materialKey != it.materialKey) {
            runs.push_back({mesh, mir, blended, v, n, 0});
        }
        ++runs.back().count;
    }
    if (instances_.empty()) return;
    if (eye) {
        // Whatever covers first: a software rasteriser then skips shading the
        // pixels that things drawn later would have painted over. Things
        // with some height go nearest first (a run's distance is its nearest
        // instance's); then the flat plates they stand on, the highest first:
        // markings before the road, the road before the ground.
        std::vector<RunOrder>& orders = runOrder_;
        orders.assign(runs.size(), {});
        for (std::size_t k = 0; k < runs.size(); ++k) {
            RunOrder& o = orders[k];
            o.flat = true;
            o.top = -1e30f;
            o.distance = 1e30f;
            for (std::size_t n = runs[k].first; n < runs[k].first + runs[k].count; ++n) {
                const DrawItem& it = items[order_[n]];
                const Vec3 d = Vec3(it.world[3]) - *eye;
                o.distance = std::min(o.distance, glm::dot(d, d));
                o.flat = o.flat && it.flat;
                o.top = std::max(o.top, it.top);
            }
        }
        auto before = [](const RunOrder& a, const RunOrder& b) {
            if (a.flat != b.flat) return !a.flat;
            if (a.flat && a.top != b.top) return a.top > b.top;
            return a.distance < b.distance;
        };
        std::vector<std::size_t> idx(runs.size());
        for (std::size_t k = 0; k < idx.size(); ++k) idx[k] = k;
        std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
            if (runs[a].blended != runs[b].blended) return !runs[a].blended;
            return !runs[a].blended && before(orders[a], orders[b]);
        });
        std::vector<Run> sorted;
        sorted.reserve(runs.size());
        for (std::size_t k : idx) sorted.push_back(runs[k]);
        runs.swap(sorted);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Orphan the old storage: the previous pass may still be reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

int GlRenderer::litVariant(const DrawItem& item, const SceneLight& light) const {
    const int pattern = static_cast<int>(item.pattern);
    int taps = 0;
    if (shadowRead_ && item.receivesShadow) taps = quality_.shadowTaps >= 9 ? 3 : quality_.shadowTaps >= 4 ? 2 : 1;
    const FogSettings& fog = light.fog;
    const int fogMode = !fog.enabled ? 0 : fog.mode == FogMode::Linear ? 1 : fog.mode == FogMode::Exponential ? 2 : 3;
    const bool shiny = item.metallic + item.shininess > 0.35f;
    return pattern | taps << 3 | fogMode << 5 | (shiny ? 1 : 0) << 7;
}

GlProgram& GlRenderer::litProgram(int variant) {
    auto it = litPrograms_.find(variant);
    if (it == litPrograms_.end()) {
        auto program = std::make_unique<GlProgram>();
        std::string error;
        const std::string defines = litDefines(variant, gather_);
        if (!program->load(defines + kLitVertex, defines + kLitFragment, error)) {
            errors_.push_back("shader variant " + std::to_string(variant) + ": " + error);
            program.reset();
        }
        it = litPrograms_.emplace(variant, std::move(program)).first;
    }
    return it->second ? *it->second : *litPrograms_.at(0);
}

void GlRenderer::setPassUniforms(GlProgram& program) {
    const SceneLight& light = *pass_.light;
    const Vec3 sun = glm::length(light.sunDirection) > 1e-4f ? glm::normalize(light.sunDirection) : Vec3(0, -1, 0);
    program.set("uViewProjection", pass_.viewProjection);
    // Clip space (-1..1) to the shadow map's texture space (0..1).
    const Mat4 toTexture = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    program.set("uShadowSpace", toTexture * (shadowRead_ ? shadowRead_->lightViewProjection : Mat4(1)));
    program.set("uToSun", -sun);
    program.set("uSunColor", rgb(light.sunColor));
    program.set("uAmbient", rgb(light.ambient));
    program.set("uSkyTop", rgb(light.skyTop));
    program.set("uSkyHorizon", rgb(light.fog.enabled ? light.fog.color : light.skyHorizon));
    program.set("uCamera", pass_.camera);
    program.set("uFogColor", rgb(light.fog.color));
    program.set("uFog", Vec3(light.fog.density, light.fog.start, light.fog.end));
    program.set("uShadowSize", std::max(1, shadowSize_));
    program.set("uShadowMap", 0);
}

std::vector<std::string> GlRenderer::takeErrors() { return std::exchange(errors_, {}); }

void GlRenderer::drawRuns(const Run* first, const Run* last, bool shadowPass) {
    bool blending = false;
    int current = -1;
    for (const Run* r = first; r != last; ++r) {
        const Run& run = *r;
        if (!shadowPass && run.variant != current) {
            current = run.variant;
            GlProgram& program = litProgram(current);
            program.use();
            setPassUniforms(program);
        }
        const GpuMesh& mesh = meshes_[static_cast<std::size_t>(run.mesh)];
        glBindVertexArray(mesh.vao);
        pointInstanceAttributes(run.first);
        if (!shadowPass) {
            // Our views wind front faces clockwise; a mirroring world matrix or a
            // mirror camera turns them round, and both together turn them back.
            glFrontFace(run.mirrored != viewMirrored_ ? GL_CCW : GL_CW);
            if (run.blended != blending) {
                blending = run.blended;
                if (blending) {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
            }
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.count));
        ++stats_.drawCalls;
        if (!shadowPass) {
            stats_.instances += static_cast<int>(run.count);
            stats_.triangles += static_cast<long>(mesh.indexCount / 3) * static_cast<long>(run.count);
        } else {
            stats_.shadowTriangles += static_cast<long>(mesh.indexCount / 3) * static_cast<long>(run.count);
        }
    }
    if (blending) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
}

// [SECTION] Passes

void GlRenderer::renderShadows(const RenderList& list, const CameraDesc& main) {
    const float range = std::max(quality_.shadowDistance, 5.0f);
    const float radius = range * 0.5f;
    Vec3 sun = list.light.sunDirection;
    if (glm::length(sun) < 1e-4f) sun = {0, -1, 0};
    sun = glm::normalize(sun);
    // Centre the shadowed square a little ahead of the camera, where the player looks.
    Vec3 ahead = main.forward;
    ahead.y = 0;
    if (glm::length(ahead) > 1e-3f) ahead = glm::normalize(ahead);
    Vec3 centre = main.position + ahead * (radius * 0.6f);
    const Vec3 up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const float distance = range * 2.0f;
    Mat4 view = glm::lookAt(centre - sun * distance, centre, up);
    // Snap to whole texels so the shadows do not crawl as the camera moves.
    const float texel = 2 * radius / static_cast<float>(shadowSize_);
    Vec4 origin = view * Vec4(centre, 1);
    const Vec2 snapped{std::floor(origin.x / texel) * texel, std::floor(origin.y / texel) * texel};
    view = glm::translate(Mat4(1), Vec3(snapped.x - origin.x, snapped.y - origin.y, 0)) * view;
    const Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, distance * 2.0f);
    const std::size_t count = shadowMaps_.size();
    shadowDrawn_ = (shadowDrawn_ + 1) % count;
    ShadowMap& map = shadowMaps_[shadowDrawn_];
    map.lightViewProjection = projection * view;
    map.centre = centre;
    map.sun = sun;
    map.drawnAt = frame_;
    map.world = list.world;

    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depthProgram_.use();
    depthProgram_.set("uViewProjection", map.lightViewProjection);
    // What the main camera sees up to where the shadows end.
    shadowSun_ = sun;
    shadowReceivers_ = frustumOf(main.projection * main.view);
    const Vec3 forward = glm::length(main.forward) > 1e-4f ? glm::normalize(main.forward) : Vec3(0, 0, 1);
    shadowReceivers_.planes[5] = Vec4(-forward, glm::dot(forward, main.position) + range);
    const Frustum f = frustumOf(map.lightViewProjection);
    buildRuns(list, &f, nullptr, false, runs_);
    drawRuns(runs_.data(), runs_.data() + runs_.size(), true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    // A software rasteriser would hold the first lit pass that reads this
    // map until it is drawn, so there the lit passes read the one drawn
    // settledAge() frames ago (one or two), if it shows the same world from
    // nearly the same place: still shapes cast the very same shadows, moving
    // ones cast theirs from a frame or two before. After a camera cut, a new
    // sun or a new scene they wait once.
    const std::uint64_t age = settledAge();
    const ShadowMap& before = shadowMaps_[(shadowDrawn_ + count - age % count) % count];
    constexpr float kReuseDistance = 2;  // metres the shadowed square may have moved
    const bool reuse = age > 0 && before.drawnAt != 0 && before.drawnAt + age == frame_ &&
                       before.world == map.world && before.sun == map.sun &&
                       glm::distance(before.centre, map.centre) < kReuseDistance;
    shadowRead_ = reuse ? &before : &map;
}

void GlRenderer::drawSky(const Mat4& viewProjection, const SceneLight& light) {
    // On the far plane exactly, where nothing else was drawn; depth clamping
    // keeps the far plane from clipping it away.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
#ifndef __EMSCRIPTEN__
    glEnable(GL_DEPTH_CLAMP);  // WebGL 2 has none: the sky's depth of exactly 1 is kept anyway
#endif
    glDisable(GL_CULL_FACE);
    skyProgram_.use();
    skyProgram_.set("uInverseViewProjection", glm::inverse(viewProjection));
    const Color horizon = light.fog.enabled ? light.fog.color : light.skyHorizon;
    skyProgram_.set("uTop", rgb(light.skyTop));
    skyProgram_.set("uHorizon", rgb(horizon));
    Vec3 sun = glm::length(light.sunDirection) > 1e-4f ? glm::normalize(light.sunDirection) : Vec3(0, -1, 0);
    skyProgram_.set("uSunDirection", sun);
    skyProgram_.set("uSunColor", rgb(light.sunColor));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
#ifndef __EMSCRIPTEN__
    glDisable(GL_DEPTH_CLAMP);
#endif
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GlRenderer::renderCamera(const RenderList& list, const CameraDesc& camera, const PixelRect& vp) {
    if (vp.width <= 0 || vp.height <= 0) return;
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    const Mat4 viewProjection = camera.projection * camera.view;
    const SceneLight& light = list.light;
    viewMirrored_ = camera.mirrored;
    switch (camera.clear) {
    case CameraClear::Sky:
        glClear(GL_DEPTH_BUFFER_BIT);  // the sky fills what the opaque things leave, after them
        break;
    case CameraClear::SolidColor:
        glClearColor(camera.background.r, camera.background.g, camera.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }
    const Frustum f = frustumOf(viewProjection);
    buildRuns(list, &f, &camera.position, camera.lowDetail, runs_);
    pass_ = {viewProjection, camera.position, &light};
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowRead_ ? shadowRead_->texture : 0);
    // Opaque things, then the sky behind them, then see-through things over both.
    const Run* begin = runs_.data();
    const Run* end = begin + runs_.size();
    const Run* blended = std::find_if(begin, end, [](const Run& r) { return r.blended; });
    drawRuns(begin, blended, false);
    if (camera.clear == CameraClear::Sky) drawSky(viewProjection, light);
    drawRuns(blended, end, false);
    viewMirrored_ = false;
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_SCISSOR_TEST);
}

namespace {
// The state every camera pass starts from.
void beginCameraPasses() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
}
void endCameraPasses() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}
}  // namespace

void GlRenderer::drawCachedView(const RenderList& list, const CameraDesc& camera) {
    const PixelRect onWindow = viewportPixels(camera.viewport, windowWidth_, windowHeight_);
    const PixelRect drawn = viewportPixels(camera.viewport, sceneWidth_, sceneHeight_);
    if (onWindow.width <= 0 || onWindow.height <= 0 || drawn.width <= 0 || drawn.height <= 0) return;
    CachedView& view = cachedViews_[camera.key];
    view.used = true;
    const std::uint64_t age = settledAge();
    const auto fits = [&](const CachedPicture& p) {
        return p.target.fbo && p.target.width == drawn.width && p.target.height == drawn.height;
    };
    // The newest picture of the view's size, and the newest of those surely drawn.
    const auto newest = [&](bool settledOnly) {
        CachedPicture* found = nullptr;
        for (CachedPicture& p : view.pictures)
            if (fits(p) && (!settledOnly || p.drawnAt + age <= frame_) && (!found || p.drawnAt > found->drawnAt))
                found = &p;
        return found;
    };
    const CachedPicture* latest = newest(false);
    if (!latest || frame_ - latest->drawnAt >= static_cast<std::uint64_t>(camera.refreshInterval)) {
        // Into the oldest picture that no frame still being drawn touches and
        // that is not the one to show; with none free the refresh waits a frame.
        const CachedPicture* shown = newest(true);
        CachedPicture* into = nullptr;
        for (CachedPicture& p : view.pictures)
            if (&p != shown && std::max(p.drawnAt, p.shownAt) + age <= frame_ && (!into || p.drawnAt < into->drawnAt))
                into = &p;
        if (into) {
            ensureTarget(into->target, drawn.width, drawn.height, 1, true, true);
            glBindFramebuffer(GL_FRAMEBUFFER, into->target.fbo);
            beginCameraPasses();
            renderCamera(list, camera, {0, 0, drawn.width, drawn.height});
            endCameraPasses();
            into->drawnAt = frame_;
        }
    }
    // A picture drawn in this frame only when there is no other (the first
    // frame, a new size): showing it waits for it once.
    CachedPicture* shown = newest(true);
    if (!shown) shown = newest(false);
    if (!shown) return;
    shown->shownAt = frame_;
    glBindFramebuffer(GL_FRAMEBUFFER, overlay_.fbo);
    const bool same = drawn.width == onWindow.width && drawn.height == onWindow.height;
    drawPicture(shown->target.color, onWindow, same ? GL_NEAREST : GL_LINEAR);
}

void GlRenderer::drawPicture(GLuint texture, const PixelRect& onto, GLint filter) {
    copyProgram_.use();
    copyProgram_.set("uPicture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    drawScreenTriangle(texture, onto);
}

void GlRenderer::drawScreenTriangle(GLuint texture, const PixelRect& onto) {
    glViewport(onto.x, onto.y, onto.width, onto.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::drawScene(const RenderList& list) {
    shadowRead_ = nullptr;
    const CameraDesc* main = nullptr;
    for (const CameraDesc& c : list.cameras)
        if (c.main) { main = &c; break; }
    if (!main && !list.cameras.empty()) main = &list.cameras.front();
    if (main && shadowSize_ > 0 && !list.items.empty()) renderShadows(list, *main);

    const Target& target = scene_.fbo ? scene_ : overlay_;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    beginCameraPasses();
    if (list.cameras.empty()) {
        // Nothing looks at the world: show the sky colour, like an empty camera-less screen.
        const Color c = list.light.skyHorizon;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Whatever no camera covers stays black.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const CameraDesc& c : list.cameras)
            if (c.refreshInterval <= 1) renderCamera(list, c, viewportPixels(c.viewport, sceneWidth_, sceneHeight_));
    }
    endCameraPasses();

    // Down-sample, resolve or filter onto the window-sized target.
    if (quality_.filterEdges) {
        filterEdges();
    } else if (scene_.fbo) {
        GLuint from = scene_.fbo;
        if (resolve_.fbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
            glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            from = resolve_.fbo;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, overlay_.fbo);
        const bool same = sceneWidth_ == windowWidth_ && sceneHeight_ == windowHeight_;
        glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
    }
    // The cameras drawn every few frames go over the picture, in their order.
    for (auto& [key, view] : cachedViews_) view.used = false;
    for (const CameraDesc& c : list.cameras)
        if (c.refreshInterval > 1) drawCachedView(list, c);
    for (auto it = cachedViews_.begin(); it != cachedViews_.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        for (CachedPicture& picture : it->second.pictures) freeTarget(picture.target);
        it = cachedViews_.erase(it);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::filterEdges() {
    glBindFramebuffer(GL_FRAMEBUFFER, overlay_.fbo);
    edgeFilterProgram_.use();
    edgeFilterProgram_.set("uScene", 0);
    edgeFilterProgram_.set("uTexel", Vec2(1.0f / static_cast<float>(sceneWidth_), 1.0f / static_cast<float>(sceneHeight_)));
    drawScreenTriangle(scene_.color, {0, 0, windowWidth_, windowHeight_});
}

bool isSoftwareRasteriser(const std::string& glRenderer) {
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
        if (glRenderer.find(software) != std::string::npos) return true;
    return false;
}

// [SECTION] Presenting and reading back

void GlRenderer::bindOverlayTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, overlay_.fbo);
    glViewport(0, 0, windowWidth_, windowHeight_);
}

void GlRenderer::present() {
    if (presenter_) {
        presenter_->show(overlay_.color, overlay_.width, overlay_.height);
    } else if (overlay_.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, overlay_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, windowWidth_, windowHeight_, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    presented_ = true;
}

bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!presented_ || !overlay_.fbo) return false;
    width = overlay_.width;
    height = overlay_.height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, overlay_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; image files start at the top.
    rgba.resize(raw.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace eng::sdl
