// Resources loaded by path. (Placeholder; filled in with the rendering work.)
#pragma once

#include <filesystem>

namespace eng {

class Resources {
public:
    explicit Resources(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {}

private:
    std::filesystem::path assetDir_;
};

}  // namespace eng
