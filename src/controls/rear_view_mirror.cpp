#include "controls/rear_view_mirror.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/widget_viewport.h"

void RearViewMirror::onEnable() { showFrame(true); }

void RearViewMirror::onDisable() {
    showFrame(false);
    drawing = false;
}

void RearViewMirror::showFrame(bool on) {
    if (Frame && !Frame->destroyed()) Frame->setActive(on);
}

void RearViewMirror::lateUpdate() {
    eng::Camera* camera = gameObject().getComponent<eng::Camera>();
    if (!Player || Player->destroyed() || !Player->activeInHierarchy()) Player = engine().findWithTag("Player");
    drawing = camera && Player && Frame && Frame->activeInHierarchy();
    if (camera) camera->setEnabled(drawing);
    if (!drawing) return;

    const eng::Transform& car = Player->transform();
    transform().setPositionAndRotation(car.transformPoint(mount), car.rotation() * eng::fromEuler({pitch, 180, 0}));

    eng::fitCameraToWidget(*camera, *Frame, border);
}

EXPORT_COMPONENT(RearViewMirror, [](eng::TypeBuilder<RearViewMirror>& t) {
    t.field("Frame", &RearViewMirror::Frame);
    t.field("border", &RearViewMirror::border);
    t.field("mount", &RearViewMirror::mount);
    t.field("pitch", &RearViewMirror::pitch);
    t.field("Player", &RearViewMirror::Player);
    t.field("drawing", &RearViewMirror::drawing);
});
