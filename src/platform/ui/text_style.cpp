/*
 * Converts alignments and text styles to and from JSON. Alignments are written as names and read
 * as names or numbers, both resting on one table of names. A style is read key by key over the
 * values it already has, so a partial object changes only the keys it names.
 */
#include "platform/ui/text_style.h"

namespace eng {

namespace {
// Indexed by the enum's value, so the order must match TextAlign exactly; a new alignment also
// needs the bounds of 9 and 8 below changed.
constexpr const char* kAlignNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
}

const char* textAlignName(TextAlign align) {
    const int i = static_cast<int>(align);
    // A value outside the enum gets a valid name instead of reading past the table.
    return i >= 0 && i < 9 ? kAlignNames[i] : "UpperLeft";
}

// The match is exact, including case, and out stays untouched when nothing matches.
bool textAlignFromName(const std::string& name, TextAlign& out) {
    for (int i = 0; i < 9; ++i)
        if (name == kAlignNames[i]) {
            out = static_cast<TextAlign>(i);
            return true;
        }
    return false;
}

void FieldValue<TextAlign, void>::read(TextAlign& v, const nlohmann::json& j, ReferenceResolver&) {
    // The number 4 gives MiddleCenter. A JSON 4.0 is not an integer and falls through to the error
    // below.
    if (j.is_number_integer()) {
        const int i = j.get<int>();
        if (i < 0 || i > 8) fieldTypeError("an alignment 0..8", j);
        v = static_cast<TextAlign>(i);
        return;
    }
    if (!j.is_string() || !textAlignFromName(j.get<std::string>(), v))
        fieldTypeError("an alignment such as \"MiddleCenter\"", j);
}

void FieldValue<TextStyle, void>::read(TextStyle& v, const nlohmann::json& j, ReferenceResolver& r) {
    if (!j.is_object()) fieldTypeError("a text style {\"fontSize\": ..., \"color\": ...}", j);
    // Keys read before a bad one have already been stored in v when the error is thrown.
    for (const auto& [key, value] : j.items()) {
        if (key == "fontSize") FieldValue<int>::read(v.fontSize, value, r);
        else if (key == "color") FieldValue<Color>::read(v.color, value, r);
        else if (key == "alignment") FieldValue<TextAlign>::read(v.alignment, value, r);
        else if (key == "bold") FieldValue<bool>::read(v.bold, value, r);
        else if (key == "font") FieldValue<std::string>::read(v.font, value, r);
        else if (key == "wordWrap") FieldValue<bool>::read(v.wordWrap, value, r);
        else throw FieldError("unknown text style key '" + key + "'");
    }
}

nlohmann::json FieldValue<TextStyle, void>::write(const TextStyle& v) {
    return {{"fontSize", v.fontSize},  {"color", FieldValue<Color>::write(v.color)},
            {"alignment", textAlignName(v.alignment)}, {"bold", v.bold},
            {"font", v.font},          {"wordWrap", v.wordWrap}};
}

}  // namespace eng
