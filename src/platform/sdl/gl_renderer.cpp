// [SECTION] Shader variants
// [SECTION] Set-up and targets
// [SECTION] Instances and programs
// [SECTION] Passes
#include "platform/sdl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/lit_variant.h"
#include "platform/sdl/scene_shaders.h"
#include "platform/sdl/screen_shaders.h"
#include "platform/sdl/shader_source.h"

namespace eng::sdl {

namespace {

// [SECTION] Shader variants

// The source of a lit variant's program, vertex or fragment `body`;
// `gather`: the driver has textureGather.
std::string litSource(const char* body, int variant, bool gather) {
    const LitVariant v = LitVariant::of(variant);
    const bool local = (v.pattern >= 1 && v.pattern <= 5) || v.pattern == 7;
    const std::string defines = std::string("#define GATHER ") + (gather ? "1" : "0") + "\n#define PATTERN " +
                                std::to_string(v.pattern) + "\n#define LOCAL_SPACE " + (local ? "1" : "0") +
                                "\n#define SHADOW_TAPS " + std::to_string(v.shadowTaps) + "\n#define FOG_MODE " +
                                std::to_string(v.fogMode) + "\n#define SHINY " + (v.shiny ? "1" : "0") + "\n";
    return glslSource(body, gather ? "#extension GL_ARB_texture_gather : enable\n" : "", defines);
}

// Drops the alpha: the colour uniforms are vec3.
Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

// [SECTION] Set-up and targets

RenderQuality RenderQuality::of(const QualityLevel& level) {
    // Turns a quality level into values the renderer can use as they are: a sample count of at
    // least 1, a shadow map size where 0 means no shadows, and one of the tap counts the shaders
    // know.
    RenderQuality q;
    q.resolutionScale = level.resolutionScale;
    q.msaaSamples = std::max(1, level.antiAliasing);
    // Size 0 makes ensureShadowMap() hold no map, and drawScene() then skips the shadow pass.
    q.shadowMapSize = level.shadows ? level.shadowMapSize : 0;
    q.shadowDistance = level.shadowDistance;
    // Rounds down to a supported filter: 12 gives 9 taps, 8 gives 4, and 3 or 0 gives 1.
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
    if (!plain->load(litSource(kLitVertex, 0, gather_), litSource(kLitFragment, 0, gather_), error)) return false;
    litPrograms_[0] = std::move(plain);
    if (!depthProgram_.load(glslSource(kDepthVertex), glslSource(kDepthFragment), error)) return false;
    if (!skyProgram_.load(glslSource(kSkyVertex), glslSource(kSkyFragment), error)) return false;
    if (!edgeFilterProgram_.load(glslSource(kScreenVertex), glslSource(kEdgeFilterFragment), error)) return false;
    if (!copyProgram_.load(glslSource(kScreenVertex), glslSource(kCopyFragment), error)) return false;
    if (!composeProgram_.load(glslSource(kScreenVertex), glslSource(kComposeFragment), error)) return false;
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
    composeProgram_.unload();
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
    freeTarget(sceneShown_);
    freeTarget(readBack_);
    overlayContent_ = 0;
    for (auto& [key, view] : cachedViews_)
        for (CachedPicture& picture : view.pictures) freeTarget(picture.target);
    cachedViews_.clear();
    ensureShadowMap(0);
    presented_ = false;
}

void GlRenderer::uploadMeshes() {
    for (int i = 0; i < kCutCount * kMeshPrimitiveCount; ++i) {
        const auto shape = static_cast<MeshPrimitive>(i % kMeshPrimitiveCount);
        const MeshData& data = cutMesh(shape, i / kMeshPrimitiveCount);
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
    const std::size_t base = firstInstance * sizeof(DrawInstance);
    auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              at(offsetof(DrawInstance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              at(offsetof(DrawInstance, normal) + c * 3 * sizeof(float)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance), at(offsetof(DrawInstance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance), at(offsetof(DrawInstance, params)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance), at(offsetof(DrawInstance, patternColor)));
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance), at(offsetof(DrawInstance, emission)));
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
    const bool composed = presenter_ && !direct && samples == 1 && !quality_.filterEdges;
    // Between the two ways the targets change roles: none may still be on its way to the window.
    if (composed != composed_) presenter_->waitUntilShown();
    composed_ = composed;
    if (composed_) {
        // The overlay target is swapped only when the overlay changes (see
        // bindOverlayTarget); the scene goes into the texture the frame
        // before did not use.
        std::swap(scene_, sceneShown_);
        ensureTarget(scene_, sceneWidth_, sceneHeight_, 1, true, true);
        ensureTarget(overlay_, windowWidth_, windowHeight_, 1, false, true);
    } else if (presenter_) {
        // The frame before may still be on its way to the window: this one
        // goes into the other texture.
        overlayContent_ = 0;
        freeTarget(sceneShown_);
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
    } else if (!composed_) {
        // Single-sampled, the scene is a texture that one textured triangle
        // scales onto the frame (see drawScene).
        if (!ensureTarget(scene_, sceneWidth_, sceneHeight_, samples, true, true)) maxSamples_ = 1;
        const bool needsResolve = samples > 1 && (sceneWidth_ != windowWidth_ || sceneHeight_ != windowHeight_);
        if (needsResolve) ensureTarget(resolve_, sceneWidth_, sceneHeight_, 1, false);
        else freeTarget(resolve_);
    }
    ensureShadowMap(quality_.shadowMapSize);
    ++frame_;
    stats_ = {};
}

// [SECTION] Instances and programs

void GlRenderer::uploadInstances() {
    if (plan_.instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = plan_.instances.size() * sizeof(DrawInstance);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Orphan the old storage: the previous pass may still be reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), plan_.instances.data());
}

GlProgram& GlRenderer::litProgram(int variant) {
    auto it = litPrograms_.find(variant);
    if (it == litPrograms_.end()) {
        auto program = std::make_unique<GlProgram>();
        std::string error;
        if (!program->load(litSource(kLitVertex, variant, gather_), litSource(kLitFragment, variant, gather_), error)) {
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

// Hands over the messages gathered so far and leaves the list empty, so each is reported once.
std::vector<std::string> GlRenderer::takeErrors() { return std::exchange(errors_, {}); }

void GlRenderer::drawRuns(const DrawRun* first, const DrawRun* last, bool shadowPass) {
    bool blending = false;
    int current = -1;
    for (const DrawRun* r = first; r != last; ++r) {
        const DrawRun& run = *r;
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
    const ShadowView sunView = shadowViewOf(main, list.light.sunDirection, quality_.shadowDistance, shadowSize_);
    const std::size_t count = shadowMaps_.size();
    shadowDrawn_ = (shadowDrawn_ + 1) % count;
    ShadowMap& map = shadowMaps_[shadowDrawn_];
    map.lightViewProjection = sunView.lightViewProjection;
    map.centre = sunView.centre;
    map.sun = sunView.sun;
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
    planner_.planShadows(list, shadowCullOf(sunView, main), plan_);
    uploadInstances();
    drawRuns(plan_.runs.data(), plan_.runs.data() + plan_.runs.size(), true);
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
    // The lit programs read the sun's shadows when this frame has a map to read.
    const int shadowTaps = shadowRead_ ? std::max(1, quality_.shadowTaps) : 0;
    planner_.planCamera(list, camera, shadowTaps, plan_);
    stats_.culled += plan_.culled;
    uploadInstances();
    pass_ = {viewProjection, camera.position, &light};
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowRead_ ? shadowRead_->texture : 0);
    // Opaque things, then the sky behind them, then see-through things over both.
    const DrawRun* begin = plan_.runs.data();
    const DrawRun* end = begin + plan_.runs.size();
    const DrawRun* blended = std::find_if(begin, end, [](const DrawRun& r) { return r.blended; });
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
    // Switching the depth test on also matters for writing: without it GL writes no depth at all.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
}
// Goes back to GL's defaults for these three, as the shadow blits and the overlay drawing that
// follow do not want a depth test or culling from the world.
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
    // A composed frame takes it into the scaled scene, at the scene's size.
    glBindFramebuffer(GL_FRAMEBUFFER, composed_ ? scene_.fbo : overlay_.fbo);
    const PixelRect& onto = composed_ ? drawn : onWindow;
    const bool same = drawn.width == onto.width && drawn.height == onto.height;
    drawPicture(shown->target.color, onto, same ? GL_NEAREST : GL_LINEAR);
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

    const GlTarget& target = scene_.fbo ? scene_ : overlay_;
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
    if (composed_) {
        // scaled up by the presenter, under the overlay
    } else if (quality_.filterEdges) {
        filterEdges();
    } else if (scene_.colorIsTexture) {
        // A textured triangle, not a scaled blit: llvmpipe runs a filtered
        // blit through its blitter on this thread, with a fresh mapping of
        // the target each time, at twice the CPU of the draw.
        glBindFramebuffer(GL_FRAMEBUFFER, overlay_.fbo);
        const bool same = sceneWidth_ == windowWidth_ && sceneHeight_ == windowHeight_;
        drawPicture(scene_.color, {0, 0, windowWidth_, windowHeight_}, same ? GL_NEAREST : GL_LINEAR);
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

}  // namespace eng::sdl
