/*
 * Copies a single value, the field of view, from the assigned camera on each update; if either
 * camera is absent the last value stays.
 */
#include "controls/copy_orignal_camera.h"

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

void copyOrignalCamera::update() {
    eng::Camera* own = gameObject().getComponent<eng::Camera>();
    if (!own || !orignalCamera) return;
    own->fieldOfView = orignalCamera->fieldOfView;
}

EXPORT_COMPONENT(copyOrignalCamera, [](eng::TypeBuilder<copyOrignalCamera>& t) {
    t.field("orignalCamera", &copyOrignalCamera::orignalCamera);
});
