/*
 * Reads both balances out of label texts once at start, then works out the number from elapsed
 * time in each update and draws it through the overlay, in the place and style of the hidden
 * label. `shown` doubles as the running flag: below 0, update and onGUI do nothing and the label
 * shows itself.
 */
#include "play/coin_count_up.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_style.h"

namespace {

// The whole string must be a number: an empty text, or one like "1,200", is refused.
bool readInt(const std::string& s, int& out) {
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size();
}

}  // namespace

void CoinCountUp::start() {
    text_ = gameObject().getComponent<eng::Text>();
    shown = -1;
    // With either number unreadable, or no gain to show, the label stays visible and no count
    // begins.
    if (!text_ || !From || !readInt(From->text, from_) || !readInt(text_->text, to_) || to_ <= from_) return;
    since_ = 0;
    shown = from_;
    text_->setEnabled(false);
}

void CoinCountUp::update() {
    if (shown < 0) return;
    since_ += engine().time().deltaTime();
    const float t = std::min(since_ / seconds, 1.0f);
    // The cast drops the fraction: from 100 to 250, t = 0.5 draws 175.
    shown = from_ + static_cast<int>(static_cast<float>(to_ - from_) * t);
    if (t >= 1) {
        shown = -1;
        if (text_) text_->setEnabled(true);
    }
}

void CoinCountUp::onGUI() {
    if (shown < 0 || !text_) return;
    eng::TextStyle style;
    style.fontSize = static_cast<int>(text_->pixelFontSize());
    style.color = text_->color;
    style.alignment = text_->alignment;
    style.bold = text_->bold;
    style.font = text_->font;
    engine().overlay().label(eng::toTopLeft(eng::screenRect(gameObject()), engine().screenHeight()), std::to_string(shown),
                             style);
}

void CoinCountUp::onDisable() {
    shown = -1;
    if (text_) text_->setEnabled(true);
}

EXPORT_COMPONENT(CoinCountUp, [](eng::TypeBuilder<CoinCountUp>& t) {
    t.field("From", &CoinCountUp::From);
    t.field("seconds", &CoinCountUp::seconds);
    t.field("shown", &CoinCountUp::shown);
});
