// The OpenGL 3.3 scene renderer: primitive meshes instanced per material,
// per-pixel sun and ambient light, fog, a patterned ground, a sky, sun
// shadows, and the frame's render targets. What each pass draws is planned
// without GL (draw_plan.h); the shader sources are in scene_shaders.h and
// screen_shaders.h; this class uploads and draws.
//
// A frame: beginFrame (sizes the targets) -> drawScene (every camera in
// depth order into the scene target, at the quality's resolution scale and
// sample count) -> bindOverlayTarget (the window-sized target the overlay
// draws into) -> present (onto the window). With readable frames on (the
// default) the overlay target is a framebuffer of its own that present
// copies onto the window, and readPixels reads the last presented picture
// at any time, so a screenshot between frames works. Off, everything draws
// straight onto the window and readPixels has nothing to read. With a
// presenter (see FramePresenter) each frame is drawn into a texture that
// present hands over, and the frames are readable too.
//
// Supports: box, sphere, cylinder, plane, cone, torus, capsule and quad
// meshes; linear, exponential and squared-exponential fog; sky, solid and
// depth-only camera clears; viewports; orthographic cameras; shadows with
// 1-, 4- or 9-tap filtering; cheap cameras (low detail, drawn every few
// frames: see drawScene). On a software rasteriser, which would make a pass
// wait for a texture drawn in the same frame, the lit passes read the
// shadow map of the frame before and the cheap cameras show their picture
// of the frame before, or two frames before when a presenter shows the
// frames (see renderShadows, drawCachedView and settledAge).
//
// Does not support: mesh or image files (every mesh is a generated
// primitive, every pattern painted); skinned or animated meshes; more
// MSAA samples than the driver offers (llvmpipe: 4).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/gl_api.h"

#include "platform/sdl/camera_view.h"
#include "platform/sdl/draw_plan.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/gl_target.h"
#include "platform/sdl/primitive_mesh.h"
#include "platform/sdl/render_list.h"
#include "platform/render/rendering.h"

namespace eng::sdl {

// How the renderer spends its time: a quality level's settings in its own terms.
struct RenderQuality {
    float resolutionScale = 1;  // the 3D scene renders at this fraction of the window, then scales up
    int msaaSamples = 1;        // multisample anti-aliasing; 1 is off
    bool filterEdges = false;   // smooth edges in the finished picture instead (software rasterisers)
    int shadowMapSize = 0;      // texels a side; 0 is no shadows
    float shadowDistance = 0;   // how far ahead of the main camera shadows reach
    int shadowTaps = 1;         // filtering: 1 texel, 2 x 2 bilinear, or a 3 x 3 box (9)
    bool fog = true;            // fog drawn when the scene asks for it
    static RenderQuality of(const QualityLevel& level);  // a level's settings in the renderer's terms
};

struct RenderStats {  // what the last frame cost, for the statistics panel and benchmarks
    int drawCalls = 0;   // instanced draws in the last frame, shadow pass included
    int instances = 0;   // items drawn, summed over cameras
    int culled = 0;      // items outside a camera's frustum, summed over cameras
    long triangles = 0;  // triangles drawn by the cameras (the shadow pass not counted)
    long shadowTriangles = 0;  // triangles drawn into the shadow map
};

// The GL_RENDERER text names a rasteriser that draws on the CPU (llvmpipe, ...).
bool isSoftwareRasteriser(const std::string& glRenderer);

class GlRenderer {  // draws a RenderList with OpenGL (see above)
public:
    bool init(std::string& error);           // needs a current GL 3.3 core context
    void shutdown();                         // frees GL objects; call while the context lives
    // A software rasteriser pays the whole frame again per sample: there the
    // edge filter takes multisampling's place (see quality()).
    void setQuality(const RenderQuality& quality);
    const RenderQuality& quality() const { return quality_; }  // as drawn: the edge filter may stand for multisampling
    // Keep each shown frame readable (screenshots) at the cost of one
    // window-sized copy a frame; takes effect at the next beginFrame.
    void setReadableFrames(bool on) { readableFrames_ = on; }
    bool readableFrames() const { return readableFrames_ || presenter_; }  // see setReadableFrames() and setPresenter()
    // Frames go onto the window through `presenter` (running, or null for
    // none), from the next beginFrame: each is drawn into a texture of its
    // own, two used in turn, that present() hands over. Always readable.
    void setPresenter(FramePresenter* presenter) { presenter_ = presenter; }
    bool softwareRasteriser() const { return softwareRasteriser_; }  // see isSoftwareRasteriser(); known after init

    void beginFrame(int windowWidth, int windowHeight);  // sizes the targets for the window and quality
    // Clears to the sky when there is no camera. A camera drawn only every few
    // frames keeps its picture in a target of its own, put over the frame
    // after the cameras drawn every frame (it is meant for the top one: a map).
    void drawScene(const RenderList& list);
    // Binds the window-sized target, viewport set, for the overlay's draw;
    // false when there is nothing to draw: a frame composed from a scaled
    // scene and an overlay of its own (see composed()) keeps the overlay
    // of the frame before while `content` (a digest of what the overlay
    // draws; 0: unknown) stays the same.
    bool bindOverlayTarget(std::uint64_t content = 0);
    // This frame's scene is drawn at a lower resolution and the presenter
    // scales it up under the overlay in the one pass that puts the frame on
    // the window (otherwise the scene is scaled onto the overlay target and
    // the presenter copies that). Known after beginFrame.
    bool composed() const { return composed_; }
    void present();                          // the overlay target onto the window: copied (readable frames) or handed to the presenter
    // The last presented picture, rows top first, RGBA. False before any
    // frame and when frames are not kept readable.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    const RenderStats& stats() const { return stats_; }  // the last frame's, reset by beginFrame
    std::vector<std::string> takeErrors();   // shader variants that failed to build since the last call

private:
    struct GpuMesh {  // one primitive's buffers on the GPU
        GLuint vao = 0, vbo = 0, ibo = 0;  // vertex layout, vertices, triangle indices; 0: none uploaded
        GLsizei indexCount = 0;            // three per triangle
    };
    // One of the sun's depth maps, drawn in turn. A software rasteriser makes
    // a pass that reads a texture it is still drawing wait until everything
    // queued so far is drawn; so there the lit passes read a map drawn
    // settledAge() frames before while this frame's is drawn (see renderShadows).
    struct ShadowMap {
        GLuint fbo = 0, texture = 0;
        Mat4 lightViewProjection{1};  // world to the map's clip space, as it was drawn
        Vec3 centre{0, 0, 0};         // the middle of its shadowed square
        Vec3 sun{0, -1, 0};           // the sunlight's way when it was drawn
        std::uint64_t drawnAt = 0;    // the frame it was drawn in; 0: never
        std::uint64_t world = 0;      // the RenderList::world it shows
    };
    // A picture of a camera drawn every few frames.
    struct CachedPicture {
        GlTarget target;
        std::uint64_t drawnAt = 0;  // the frame it was last drawn in; 0: never
        std::uint64_t shownAt = 0;  // the frame it was last put over; 0: never
    };
    // The pictures of a camera drawn every few frames, kept between refreshes.
    // Like the shadow maps, on a software rasteriser a frame shows the newest
    // picture that is surely drawn while a new one is drawn into a picture no
    // frame still being drawn touches: three are enough for a refresh every
    // second frame with frames two deep (see settledAge).
    struct CachedView {
        std::array<CachedPicture, 3> pictures;
        bool used = false;  // a camera of this frame's list has it
    };
    // What a camera pass sets on every lit program it uses.
    struct PassUniforms {
        Mat4 viewProjection{1};  // world to clip space
        Vec3 camera{0, 0, 0};    // the eye, for highlights and fog
        const SceneLight* light = nullptr;  // the list's light; set for the pass
    };

    void uploadMeshes();  // every primitive in each cut, once at init
    // The bound vertex array's instance attributes, from the given instance of instanceBuffer_ on.
    void pointInstanceAttributes(std::size_t firstInstance);
    void ensureShadowMap(int size);  // (re)makes the depth textures only when their size or number changes
    // How many frames old a picture this renderer drew must be before a pass
    // reads it without waiting for the rasteriser: 0 on a graphics card,
    // which orders that itself; on a software rasteriser 1 (the swap waited
    // for the frame before), or 2 with a presenter (the frame before may
    // still be being drawn).
    std::uint64_t settledAge() const { return !softwareRasteriser_ ? 0 : presenter_ ? 2 : 1; }
    void uploadInstances();  // plan_'s instances into instanceBuffer_
    void drawRuns(const DrawRun* first, const DrawRun* last, bool shadowPass);  // one instanced draw per run
    GlProgram& litProgram(int variant);      // built on first use (see LitVariant); the plain variant if that fails
    void setPassUniforms(GlProgram& program);  // the camera's matrices and the light, from pass_
    void renderShadows(const RenderList& list, const CameraDesc& main);  // the sun's depth map around the main camera
    // One camera into the bound target's viewport: clear, opaque runs, the sky, then blended runs.
    void renderCamera(const RenderList& list, const CameraDesc& camera, const PixelRect& viewport);
    // A camera drawn every few frames: redrawn into its own target when due, then put over the picture.
    void drawCachedView(const RenderList& list, const CameraDesc& camera);
    void drawSky(const Mat4& viewProjection, const SceneLight& light);  // one full-screen triangle at the far plane
    void compose(const GlTarget& into);  // scene_ scaled up under overlay_, into a window-sized target
    void filterEdges();  // the scene texture onto the overlay target through the edge filter
    // A colour texture into a rectangle of the bound target, drawn (not blitted) with the given filter.
    void drawPicture(GLuint texture, const PixelRect& onto, GLint filter);
    // The post passes' full-screen triangle into a rectangle of the bound
    // target, through the program in use, reading `texture` on unit 0;
    // no depth test, blending or culling.
    void drawScreenTriangle(GLuint texture, const PixelRect& onto);

    RenderQuality quality_;  // see setQuality()
    std::map<int, std::unique_ptr<GlProgram>> litPrograms_;  // by LitVariant code
    GlProgram depthProgram_, skyProgram_, edgeFilterProgram_, copyProgram_;  // the shadow pass's, the sky's, the edge filter's, drawPicture's
    PassUniforms pass_;  // of the camera pass being drawn
    std::vector<std::string> errors_;  // see takeErrors()
    std::array<GpuMesh, kCutCount * kMeshPrimitiveCount> meshes_{};  // every shape in each cut; no buffers where it has none
    GLuint instanceBuffer_ = 0;  // the instances of a pass, streamed each draw
    std::size_t instanceCapacity_ = 0;  // bytes of instanceBuffer_; doubles as needed
    GLuint emptyVao_ = 0;  // for the full-screen triangles (the sky, the post passes), which have no vertex data
    GlTarget scene_, resolve_, overlay_;  // 3D scene (scaled, multisampled), its resolve when scaled, window-sized overlay
    std::vector<ShadowMap> shadowMaps_;  // drawn in turn, 2 x settledAge() of them (at least one)
    int shadowSize_ = 0;  // texels a side of each; 0: none made
    std::size_t shadowDrawn_ = 0;  // the map drawn last
    const ShadowMap* shadowRead_ = nullptr;  // the map this frame's lit passes read; null: no sun shadows
    std::map<std::uintptr_t, CachedView> cachedViews_;  // by camera key; dropped when its camera leaves the list
    std::uint64_t frame_ = 0;  // frames begun, for the cached views' refresh
    bool viewMirrored_ = false;   // the camera being drawn is a mirror
    GLint maxSamples_ = 1;  // the driver's MSAA limit
    bool softwareRasteriser_ = false;  // GL_RENDERER names one: see isSoftwareRasteriser()
    bool gather_ = false;  // the driver has textureGather: the shadow filters read 2 x 2 texels at once
    int windowWidth_ = 0, windowHeight_ = 0;  // from beginFrame
    int sceneWidth_ = 0, sceneHeight_ = 0;  // the window size times the resolution scale
    bool presented_ = false;  // a frame reached the window: readPixels has something to read
    bool readableFrames_ = true;  // see setReadableFrames(); off, overlay_ is the window (framebuffer 0)
    FramePresenter* presenter_ = nullptr;  // see setPresenter()
    GlTarget overlayShown_;  // with a presenter: the frame before, which it may still be showing
    GlTarget sceneShown_;    // composed frames: the scene of the frame before, likewise
    GlTarget readBack_;      // composed frames: put together here for readPixels
    GlProgram composeProgram_;  // the presenter's composing pass, for readPixels
    bool composed_ = false;  // see composed()
    std::uint64_t overlayContent_ = 0;  // composed frames: what overlay_ shows; 0: nothing kept
    DrawPlanner planner_;  // works out each pass's runs and instances
    DrawPlan plan_;  // of the pass being drawn
    RenderStats stats_;  // see stats()
};

}  // namespace eng::sdl
