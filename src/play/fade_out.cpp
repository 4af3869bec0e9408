/*
 * Lowers the fill of an image by a fixed step each frame, then reports the decline to the canvas
 * controller once.
 */
#include "play/fade_out.h"

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "play/canvas_controller.h"

void fade_out::onEnable() {
    fill_amount = 1;
    img = gameObject().getComponent<eng::Image>();
    if (img) img->setFillAmount(1);
    startRoutine("Countdown", Countdown());
}

eng::Routine fade_out::Countdown() {
    // Frames, not seconds: a wait of 0 s is always exactly one frame.
    while (fill_amount > 0) {
        // 1 / 0.003 is about 333.3, so the 334th step is the first to pass zero, and the wait
        // after it delays the decline by one more frame.
        fill_amount -= kStep;
        if (img) img->setFillAmount(fill_amount);
        co_await eng::WaitForSeconds{0};
    }
    if (MainCanvas) MainCanvas->OnGameOverDailog();
    stopAllRoutines();
}

EXPORT_COMPONENT(fade_out, [](eng::TypeBuilder<fade_out>& t) {
    t.field("img", &fade_out::img);
    t.field("fill_amount", &fade_out::fill_amount);
    t.field("MainCanvas", &fade_out::MainCanvas);
});
