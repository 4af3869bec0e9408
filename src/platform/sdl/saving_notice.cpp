#include "platform/sdl/saving_notice.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/sdl/ui_painter.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text_style.h"

namespace eng::sdl {

void drawSavingNotice(Engine& engine, UiPainter& painter, ImDrawList& list, int width, int height) {
    const std::string text = engine.store().savingNotice();
    if (text.empty()) return;
    // A dark band with amber text, centred low on the screen, clear of the
    // dashboard's pedals in the corners.
    const float boxWidth = std::min(static_cast<float>(width) - 20, 700.0f);
    const float x = (static_cast<float>(width) - boxWidth) * 0.5f;
    const float y = static_cast<float>(height) - 44;
    list.AddRectFilled(ImVec2(x, y), ImVec2(x + boxWidth, y + 30), UiPainter::packColor({0.08f, 0.05f, 0.02f, 0.85f}), 6);
    TextStyle style;
    style.fontSize = 16;
    style.bold = true;
    style.color = {1, 0.72f, 0.25f, 1};
    style.alignment = TextAlign::MiddleCenter;
    painter.textBox(list, {x + 8, y, boxWidth - 16, 30}, text, style);
}

}  // namespace eng::sdl
