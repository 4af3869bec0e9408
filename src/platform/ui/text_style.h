// How text looks: the nine alignments of a text box and the style of
// overlay labels and buttons. Font sizes are pixels; a font is named by its
// resource path ("Fonts/Squares Bold Free"), "" meaning the default font.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/field_value.h"
#include "platform/core/math.h"

namespace eng {

// Where text sits inside its rectangle. Scene files write the names
// ("MiddleCenter") or the numbers 0..8.
enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

const char* textAlignName(TextAlign align);           // "MiddleCenter", ...
bool textAlignFromName(const std::string& name, TextAlign& out);  // false when unknown
inline int textAlignColumn(TextAlign a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
inline int textAlignRow(TextAlign a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// The style of an overlay label or button.
struct TextStyle {
    int fontSize = 14;                        // pixels; 0 = the backend's default size
    Color color{1, 1, 1, 1};                  // the normal text colour
    TextAlign alignment = TextAlign::UpperLeft;  // where the text sits in its rectangle
    bool bold = false;  // the bold face of the font
    std::string font;                         // resource path; "" = default font
    bool wordWrap = false;                    // break lines at the rectangle's width
};

template <>
struct FieldValue<TextAlign, void> {  // scene files: a name ("MiddleCenter") or 0..8
    static constexpr bool isReference = false;  // a plain value
    static void read(TextAlign& v, const nlohmann::json& j, ReferenceResolver&);  // anything else throws FieldError
    static nlohmann::json write(TextAlign v) { return textAlignName(v); }  // the name, never the number
};

// In scene files: {"fontSize": 20, "color": "#00ff00", "alignment": "MiddleCenter",
// "bold": true, "font": "Fonts/Squares Bold Free", "wordWrap": false}; every key optional.
template <>
struct FieldValue<TextStyle, void> {
    static constexpr bool isReference = false;  // a plain value
    static void read(TextStyle& v, const nlohmann::json& j, ReferenceResolver& r);  // unknown keys and bad values throw FieldError
    static nlohmann::json write(const TextStyle& v);  // every key written
};

}  // namespace eng
