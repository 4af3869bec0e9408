// An image widget: its rectangle painted in a colour, with a drawn icon
// ("sprite") or plain, and optionally only partly filled (gauges, the
// countdown ring, loading bars).
//
// Fill methods: Horizontal fills from the left (fillOrigin 0) or the right
// (1); Vertical from the bottom (0) or the top (1); Radial360 sweeps round
// the centre starting at the bottom (0), right (1), top (2) or left (3),
// clockwise unless fillClockwise is false.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/field_value.h"
#include "platform/core/math.h"

namespace eng {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };  // how fillAmount shows: not at all, a bar, or a clock-hand sweep

template <>
struct FieldValue<FillMethod, void> {  // scene files: "none", "horizontal", "vertical", "radial360"
    static constexpr bool isReference = false;  // a plain value
    static void read(FillMethod& v, const nlohmann::json& j, ReferenceResolver&);  // one of the four names, else FieldError
    static nlohmann::json write(FillMethod v);  // the name as scene files write it
};

class Image : public Component {  // a coloured rectangle or icon on a canvas, optionally filled only in part
public:
    Color color{1, 1, 1, 1};  // tint of the icon or colour of the rectangle
    // The drawn icon, by its declared name: "" (plain rectangle), "heart",
    // "star", "lock", "gear", "steering_wheel", "circle", "ring", "arrow",
    // "gear_shift", "check", "coin", "rounded" (rounded box). Any other name
    // draws plain (the windowed backend logs it once).
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;  // None: always drawn whole
    int fillOrigin = 0;  // where the fill starts: bars 0 left/bottom, 1 right/top; radial 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;  // direction of a radial sweep
    bool preserveAspect = false;   // draw the icon square inside the rectangle
    bool raycastTarget = true;     // catches clicks (and keeps them from widgets below)

    float fillAmount() const { return fillAmount_; }   // 0..1
    void setFillAmount(float amount);                   // clamped to 0..1
    Rect screenRect() const;                            // bottom-left origin pixels

    void awake() override { setFillAmount(fillAmount_); }  // brings a designer's value into range

private:
    friend struct ImageFields;
    float fillAmount_ = 1;  // see fillAmount()
};

}  // namespace eng
