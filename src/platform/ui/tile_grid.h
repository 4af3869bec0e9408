// Lays a page of tiles out in a grid that re-flows with the screen's shape:
// the page's children whose names start with tilePrefix, in child order,
// fill `columns` columns on a landscape screen and portraitColumns on one
// held upright, rows as many as needed. The grid is centred on the page's
// point `anchor` moved by `shift` (portraitShift upright), in canvas pixels.
// A tile is tileSize canvas pixels across, grown so that it is never under
// minTilePixels screen pixels; gaps and the tile's own contents grow with it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class SceneObject;

class TileGrid : public Component {  // places a page's tiles in rows and columns by the screen's shape
public:
    std::string tilePrefix = "Level";
    int columns = 6;
    int portraitColumns = 3;
    float tileSize = 124;  // canvas pixels
    float gap = 18;        // canvas pixels between tiles
    float minTilePixels = 120;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 shift{0, 0};
    Vec2 portraitShift{0, 0};

    struct Cell {
        Rect rect;    // screen pixels, bottom-left origin
        float grow;   // the tile's contents scale by this over the canvas scale
    };
    // Where the tile goes in a page laid out at `page` with canvas scale
    // `scale`, or nothing when the object is not one of this grid's tiles.
    bool cellOf(const SceneObject& tile, const Rect& page, float scale, Cell& out) const;
    bool isPortrait() const;
};

}  // namespace eng
