/*
 * Draws a text label beside a world object's projected screen point. The camera, font and style
 * are set up once in start(). Each GUI pass first asks textBoxNow() whether the caption may show,
 * which needs play in progress, a visible renderer and no display widget under the text. Both it
 * and onGUI() place the caption with boxAt(), so the area tested and the label drawn start from
 * the same box.
 */
#include "play/caption_script.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/resources.h"
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_transform.h"
#include "play/canvas_controller.h"
#include "play/first_time_hint.h"

void CaptionScript::start() {
    Myfont = engine().resources().loadFont(kFontPath);
    eng::SceneObject* camera = engine().findWithTag("MainCamera");
    // Without a tagged camera this stays null, and textBoxNow() then keeps the caption from being
    // drawn.
    MainCamera = camera ? camera->getComponent<eng::Camera>() : nullptr;
    // Truncated to whole pixels and worked out once: a screen 1920 wide gives 19, and a later
    // resize does not change it.
    Label.fontSize = static_cast<int>(static_cast<float>(engine().screenWidth()) * 0.01f);
    Label.color = {0, 1, 0, 1};
    Label.font = Myfont ? Myfont->path : "";  // the default font when the resource is missing
}

eng::Rect CaptionScript::boxAt(eng::Vec2 screenPoint, float screenWidth, float screenHeight) {
    // The y axis flips here. On a 1920 by 1080 screen a point at y 500 gives a top edge of 1080 -
    // 500 - 64.8 = 515.2 and a box 96 wide and 13.44 high.
    return {screenPoint.x, screenHeight - screenPoint.y - 0.06f * screenHeight, 0.05f * screenWidth,
            0.007f * screenWidth};
}

bool CaptionScript::textBoxNow(eng::Rect& text) const {
    if (!CanvasController::GamePlayEnabled || !MainCamera || !gameObject().activeInHierarchy()) return false;
    const eng::Renderer* renderer = gameObject().getComponent<eng::Renderer>();
    if (!renderer || !renderer->isVisible()) return false;
    const float width = static_cast<float>(engine().screenWidth());
    const float height = static_cast<float>(engine().screenHeight());
    const eng::Vec3 point = MainCamera->worldToScreenPoint(transform().position());
    // The text's extent is worked out from the number of bytes in Name and the font size, not from
    // the box's own width.
    text = FirstTimeHint::textBox(boxAt({point.x, point.y}, width, height), static_cast<int>(Name.size()), Label.fontSize);
    // A caption whose text would cross the display (the clock, a button,
    // the minimap) waits until the camera has moved it clear.
    return !eng::overlapsVisibleWidget(engine(), eng::toTopLeft(text, engine().screenHeight()));
}

void CaptionScript::onGUI() {
    eng::Rect text;
    if (!textBoxNow(text)) return;
    // MainCamera needs no check here, since textBoxNow() returns false when it is null.
    screenPositionV3 = MainCamera->worldToScreenPoint(transform().position());
    screenPositionV2 = {screenPositionV3.x, screenPositionV3.y};
    const eng::Rect box = boxAt(screenPositionV2, static_cast<float>(engine().screenWidth()),
                                static_cast<float>(engine().screenHeight()));
    engine().overlay().label(box, Name, Label);
}

EXPORT_COMPONENT(CaptionScript, [](eng::TypeBuilder<CaptionScript>& t) {
    t.field("MainCamera", &CaptionScript::MainCamera);
    t.field("Name", &CaptionScript::Name);
    t.field("Label", &CaptionScript::Label);
    t.field("screenPositionV3", &CaptionScript::screenPositionV3);
    t.field("screenPositionV2", &CaptionScript::screenPositionV2);
});
