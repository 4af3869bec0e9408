#include "platform/sdl/font_cache.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <imgui.h>

#include "platform/device/log.h"

namespace eng::sdl {

float FontCache::bakedSize(float pixelSize) {
    // Bigger text is drawn scaled up from 160: the atlas must fit one texture.
    const float s = std::clamp(pixelSize, 6.0f, 160.0f);
    // The steps widen with size: 45 is baked at 46, and 150 at 152.
    if (s <= 32) return std::round(s);
    if (s <= 64) return std::round(s / 2) * 2;
    if (s <= 128) return std::round(s / 4) * 4;
    return std::round(s / 8) * 8;
}

const std::vector<unsigned char>* FontCache::fileData(const std::string& file) {
    auto it = data_.find(file);
    if (it == data_.end()) {
        // One read of the whole file (a font is hundreds of kilobytes).
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        std::vector<unsigned char> bytes;
        // The file was opened at its end, so the position is its size; a file that did not open
        // gives -1 and is left empty.
        if (const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1; size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            in.seekg(0);
            if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
        }
        if (bytes.empty()) log_.error("font file cannot be read: " + file);
        // Failures are stored too, as empty bytes, so a bad file is neither read nor logged again.
        // Map entries do not move, so returned pointers survive later insertions.
        it = data_.emplace(file, std::move(bytes)).first;
    }
    return it->second.empty() ? nullptr : &it->second;
}

ImFont* FontCache::get(const std::string& requested, float pixelSize) {
    ++clock_;
    std::string file = requested;
    if (!fileData(file)) file = defaultFile_;
    // Whole tenths make an exact map key: 18 pixels becomes 180.
    const int tenths = static_cast<int>(std::lround(bakedSize(pixelSize) * 10));
    const auto key = std::make_pair(file, tenths);
    auto it = fonts_.find(key);
    if (it != fonts_.end() && it->second.font) {
        it->second.lastUse = clock_;
        return it->second.font;
    }
    if (it == fonts_.end()) {
        fonts_.emplace(key, Entry{nullptr, clock_});
        dirty_ = true;
    }
    // Not baked yet: the nearest baked size of the same file, else anything.
    ImFont* best = nullptr;
    int bestDistance = 1 << 30;
    for (const auto& [k, e] : fonts_) {
        if (!e.font) continue;
        // Baked sizes span at most 1600 tenths, so the penalty makes any size of the same file
        // beat every other file.
        const int d = std::abs(k.second - tenths) + (k.first == file ? 0 : 100000);
        if (d < bestDistance) {
            bestDistance = d;
            best = e.font;
        }
    }
    if (!best && ImGui::GetCurrentContext()) best = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    return best;
}

bool FontCache::rebuildIfNeeded() {
    if (!dirty_) return false;
    dirty_ = false;
    // Keep the atlas small: forget the sizes unused the longest.
    while (fonts_.size() > kMaxSizes) {
        // The sizes asked for last carry the highest clock and are dropped last.
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        fonts_.erase(oldest);
    }
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    // Nothing asked for yet: bake the default file at 16 pixels.
    if (fonts_.empty() && fileData(defaultFile_)) fonts_.emplace(std::make_pair(defaultFile_, 160), Entry{nullptr, clock_});
    for (auto& [key, entry] : fonts_) {
        entry.font = nullptr;
        const std::vector<unsigned char>* bytes = fileData(key.first);
        if (!bytes) continue;
        ImFontConfig config;
        // The bytes belong to data_; an owning atlas would free them itself.
        config.FontDataOwnedByAtlas = false;
        config.OversampleH = 2;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        entry.font = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(bytes->data()),
                                                static_cast<int>(bytes->size()), static_cast<float>(key.second) / 10.0f,
                                                &config, atlas.GetGlyphRangesDefault());
    }
    if (atlas.Fonts.empty()) atlas.AddFontDefault();  // no TTF at all: ImGui's own bitmap font still writes
    if (!atlas.Build()) {
        log_.error("font atlas cannot be built; falling back to the built-in font");
        atlas.Clear();
        // Clear has destroyed these fonts, so the pointers must go before get can return one.
        for (auto& [key, entry] : fonts_) entry.font = nullptr;
        atlas.AddFontDefault();
        atlas.Build();
    }
    return true;
}

}  // namespace eng::sdl
