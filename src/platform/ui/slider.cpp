#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_type.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene_object.h"

namespace eng {

void Slider::setValue(float v) {
    // The bounds may be given in reverse, and std::clamp needs them in order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    value_ = v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for reversed bounds too: from 10 to 0, value 7 gives -3 / -10 = 0.3. The clamp matters
    // because the public bounds can change after the value was set.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue)); }

Rect Slider::screenRect() const { return eng::screenRect(gameObject()); }

void Slider::awake() { setValue(value_); }

template <>
struct EnumFieldRange<SliderDirection> {  // LeftToRight .. TopToBottom
    static constexpr std::int64_t first = 0, last = 3;
};

// The value is private (it clamps); its designer field goes through here.
struct SliderFields {
    static void describe(TypeBuilder<Slider>& t) {
        t.field("value", &Slider::value_);
        t.field("minValue", &Slider::minValue);
        t.field("maxValue", &Slider::maxValue);
        t.field("wholeNumbers", &Slider::wholeNumbers);
        t.field("direction", &Slider::direction);
        t.field("fillColor", &Slider::fillColor);
        t.field("backgroundColor", &Slider::backgroundColor);
        t.field("showHandle", &Slider::showHandle);
    }
};

}  // namespace eng

using eng::Slider;

EXPORT_COMPONENT(Slider, [](eng::TypeBuilder<Slider>& t) { eng::SliderFields::describe(t); });
