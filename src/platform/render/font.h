// A font resource: a name the game loads by path, and the TrueType file
// that a windowed backend draws it with. The mapping is assets/fonts/fonts.json:
//
//   { "Fonts/Squares Bold Free": { "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
//                                  "bold": true } }
//
// A relative file is taken from the assets/fonts/ folder.
#pragma once

#include <filesystem>

#include "platform/render/resource.h"

namespace eng {

class Font : public Resource {  // a font of fonts.json: the file a backend draws text with
public:
    std::filesystem::path file;  // the TTF to draw with
    bool bold = false;           // the face is bold already
};

inline constexpr const char* kDefaultFontPath = "Fonts/Default";  // what "" stands for in text styles

}  // namespace eng
