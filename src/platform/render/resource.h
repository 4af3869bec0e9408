// What Resources hands out: a loaded asset with the path it was loaded by.
// Test the kind with dynamic_cast (a path may name a font, not a material).
#pragma once

#include <string>

namespace eng {

class Resource {  // something the asset cache hands out (a material, a font)
public:
    virtual ~Resource() = default;  // the cache owns resources through this base
    std::string path;   // as loaded: "CarMaterials/car_body 1", "Fonts/Squares Bold Free"
};

}  // namespace eng
