/*
 * Copies what one frame needs from the live scenes into a RenderList. Each loaded scene is walked
 * from its roots, with world matrices multiplied on the way down, and an enabled Renderer met in
 * an active branch becomes one DrawItem. Cameras and light follow as plain values, with the
 * light's intensities and the quality level's fog switch already worked in. Material and camera
 * addresses go along as identity keys.
 */
#include "platform/sdl/scene_gather.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/rendering.h"
#include "platform/core/scene_object.h"

namespace eng::sdl {

namespace {

const Color kNoMaterialGrey{0.62f, 0.62f, 0.64f, 1};

Mat4 localMatrix(const Transform& t) {
    // Applies scale first, then rotation, then translation, as the matrices work from the right.
    return glm::scale(glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()), t.localScale());
}

// How tall a primitive's box stands in the world.
float worldHeight(const Mat4& world, const Bounds& local) {
    const Vec3 half = (local.max - local.min) * 0.5f;
    // Sums each local axis's share of world y, so tilt counts: a box with local halves of 0.5,
    // scaled to 4 x 0.02 x 4, is 0.02 high lying down and 4 standing on edge.
    return 2 * (std::abs(world[0][1]) * half.x + std::abs(world[1][1]) * half.y + std::abs(world[2][1]) * half.z);
}

constexpr float kFlatPlate = 0.05f;  // metres: a box less tall than this is a plate

void addItem(const SceneObject& object, const Renderer& r, const Mat4& objectWorld, std::vector<DrawItem>& out) {
    DrawItem item;
    item.shape = r.mesh;
    // The offset by center comes outside the scaling, so size does not stretch it.
    item.world = glm::scale(glm::translate(objectWorld, r.center), r.size);
    item.castsShadow = r.castShadows;
    item.receivesShadow = r.receiveShadows;
    if (const Material* m = r.material) {
        item.materialKey = reinterpret_cast<std::uintptr_t>(m);
        item.color = m->color;
        item.pattern = surfacePatternFromName(m->pattern);
        item.patternColor = m->patternColor;
        item.patternScale = m->patternScale;
        item.shininess = m->shininess;
        item.metallic = m->metallic;
        item.emission = m->emission;
    } else {
        item.color = kNoMaterialGrey;
    }
    // The ground shows paving unless its material paints something else.
    const bool ground = object.compareTag("Ground");
    // An unknown pattern name also reads as None, so on the ground it shows slabs.
    if (item.pattern == SurfacePattern::None && ground) item.pattern = SurfacePattern::Slabs;
    const Bounds local = primitiveBounds(r.mesh);
    const float height = worldHeight(item.world, local);
    item.flat = ground || height < kFlatPlate;
    item.top = (item.world * Vec4(local.center(), 1)).y + height * 0.5f;
    // The ground and flat plates (road surfaces, markings) shade nothing worth
    // a shadow map's time: only things with some height cast.
    if (item.flat) item.castsShadow = false;
    out.push_back(item);
}

// Depth first, world matrices built on the way down, inactive subtrees skipped.
void walk(const SceneObject& object, const Mat4& parentWorld, std::vector<DrawItem>& out) {
    // Returning here drops the children too, whereas a disabled Renderer in the loop below drops
    // only itself.
    if (!object.activeSelf() || object.destroyed()) return;
    const Mat4 world = parentWorld * localMatrix(object.transform());
    for (const auto& c : object.components())
        if (const auto* r = dynamic_cast<const Renderer*>(c.get()); r && r->enabled()) addItem(object, *r, world, out);
    for (const SceneObject* child : object.children()) walk(*child, world, out);
}

}  // namespace

SurfacePattern surfacePatternFromName(const std::string& name) {
    if (name == "stripes") return SurfacePattern::Stripes;
    if (name == "checker") return SurfacePattern::Checker;
    if (name == "chevron") return SurfacePattern::Chevron;
    if (name == "grid") return SurfacePattern::Grid;
    if (name == "dots") return SurfacePattern::Dots;
    if (name == "slabs") return SurfacePattern::Slabs;
    if (name == "shadow") return SurfacePattern::Shadow;
    return SurfacePattern::None;
}

void gatherRenderList(Engine& engine, RenderList& out, Vec3 shake) {
    out.items.clear();
    out.cameras.clear();
    out.world = engine.sceneUnloads();
    for (Scene* scene : engine.loadedScenes())
        for (const SceneObject* root : scene->rootList()) walk(*root, Mat4(1), out.items);

    const Camera* main = Camera::mainCamera(engine);
    for (const Camera* cam : Camera::allCameras(engine)) {
        CameraDesc d;
        // Moving the world by -shake equals moving the camera by +shake: with shake (0, 0.1, 0) a
        // point at height 1 is seen as if at 0.9. position gets the same offset; forward needs
        // none, as shake does not turn the camera.
        d.view = cam->viewMatrix() * glm::translate(Mat4(1), -shake);
        d.projection = cam->projectionMatrix();
        d.position = cam->transform().position() + shake;
        d.forward = cam->transform().forward();
        d.viewport = cam->rect;
        d.clear = cam->clearFlags;
        d.background = cam->clearColor;
        d.main = cam == main;
        d.lowDetail = cam->lowDetail;
        // An interval of 0 or less becomes 1, which is every frame.
        d.refreshInterval = std::max(1, cam->refreshInterval);
        d.key = reinterpret_cast<std::uintptr_t>(cam);
        d.mirrored = cam->mirrored;
        out.cameras.push_back(d);
    }

    const Rendering& look = engine.rendering();
    SceneLight& light = out.light;
    light.sunDirection = look.sunDirection;
    light.sunColor = {look.sunColor.r * look.sunIntensity, look.sunColor.g * look.sunIntensity,
                      look.sunColor.b * look.sunIntensity, 1};
    light.ambient = {look.ambientLight.r * look.ambientIntensity, look.ambientLight.g * look.ambientIntensity,
                     look.ambientLight.b * look.ambientIntensity, 1};
    light.fog = look.fog;
    // Has to follow the copy of look.fog, which would otherwise put the scene's own switch back.
    light.fog.enabled = look.fog.enabled && look.quality().fog;
    light.skyTop = look.skyColor;
    light.skyHorizon = look.horizonColor;
}

}  // namespace eng::sdl
