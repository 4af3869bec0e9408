// Fonts for the overlay and the widgets, baked by Dear ImGui at the pixel
// sizes actually asked for, so text stays crisp at every window size.
//
// A size asked for during a frame that is not baked yet draws scaled from
// the nearest baked size for that frame; the atlas is rebuilt with the new
// size before the next one. Sizes round to a few steps to keep the atlas small.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct ImFont;

namespace eng {
class Log;
}

namespace eng::sdl {

// Bakes each font file at the sizes the game asks for into ImGui's one atlas; a size not baked yet
// draws with the nearest baked one until the next rebuild.
class FontCache {
public:
    explicit FontCache(Log& log) : log_(log) {}  // unreadable font files are logged here
    // The font file (TTF) at about this pixel size; null only if no font at all could load.
    ImFont* get(const std::string& file, float pixelSize);
    bool rebuildIfNeeded();        // between frames: bakes new sizes; true when the atlas changed
    void setDefault(const std::string& file) { defaultFile_ = file; }  // used when a file fails to load
    static float bakedSize(float pixelSize);  // the step a size is baked at (6 to 160 pixels)

private:
    struct Entry {  // one (file, size) in the atlas
        ImFont* font = nullptr;      // null until the next rebuild bakes it
        std::uint64_t lastUse = 0;   // clock_ at its last get, for dropping the size unused longest
    };
    const std::vector<unsigned char>* fileData(const std::string& file);  // read once; null when unreadable (logged once)

    Log& log_;                 // unreadable files, a failed atlas build
    std::string defaultFile_;  // stands in for a file that cannot be read
    std::map<std::pair<std::string, int>, Entry> fonts_;  // (file, baked size in tenths)
    std::map<std::string, std::vector<unsigned char>> data_;  // TTF bytes by file; empty when unreadable
    bool dirty_ = true;        // a size is asked for that is not baked: rebuild between frames
    std::uint64_t clock_ = 0;  // counts get() calls: the age of a size
    static constexpr std::size_t kMaxSizes = 28;  // the least recently used size goes beyond this
};

}  // namespace eng::sdl
