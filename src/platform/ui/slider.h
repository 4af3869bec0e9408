// A slider widget, drawn as a bar: the part from the start to the value is
// filled. Setting the value clamps it into [minValue, maxValue] (and rounds
// it with wholeNumbers).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };  // where the fill starts and which way it grows

class Slider : public Component {  // a value between two bounds, drawn as a filled bar on a canvas
public:
    float minValue = 0;  // the value of an empty bar
    float maxValue = 1;  // the value of a full bar
    bool wholeNumbers = false;  // values are rounded to whole numbers
    SliderDirection direction = SliderDirection::LeftToRight;  // where the fill grows (scene files: 0..3)
    Color fillColor{0.2f, 0.75f, 0.25f, 1};  // the filled part
    Color backgroundColor{0.15f, 0.15f, 0.15f, 0.8f};  // the rest of the bar
    bool showHandle = false;       // draws a knob at the value

    float value() const { return value_; }  // between min and max
    void setValue(float v);        // clamped (and rounded with wholeNumbers)
    float normalizedValue() const; // 0..1 between min and max (0 when they are equal)
    void setNormalizedValue(float t);  // sets the value at that share of the way from min to max
    Rect screenRect() const;       // bottom-left origin pixels

    void awake() override;         // brings a designer's value into range

private:
    friend struct SliderFields;
    float value_ = 0;  // see value()
};

}  // namespace eng
