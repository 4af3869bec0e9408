/*
 * Plays a named clip through the AudioSource on the same object, which is looked up anew at each
 * click, so a source added later is picked up.
 */
#include "menus/gui_sounds.h"

#include "platform/audio/audio_source.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"

void GUISounds::ButtonClicked() {
    eng::AudioSource* source = gameObject().getComponent<eng::AudioSource>();
    if (!source) {
        // A designer forgot the source: the buttons still work, silently.
        if (!warned_) engine().log().warning("GUISounds on '" + gameObject().name() + "': no AudioSource on the object; the click stays silent");
        warned_ = true;
        return;
    }
    // Assigned on each click, so a changed ButtonClick takes effect at the next one.
    source->clip = ButtonClick;
    source->Play();
}

EXPORT_COMPONENT(GUISounds, [](eng::TypeBuilder<GUISounds>& t) {
    t.field("ButtonClick", &GUISounds::ButtonClick);
    t.operation("ButtonClicked", &GUISounds::ButtonClicked);
});
