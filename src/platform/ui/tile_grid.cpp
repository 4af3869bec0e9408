#include "platform/ui/tile_grid.h"

#include <algorithm>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace eng {

bool TileGrid::isPortrait() const { return engine().screenWidth() < engine().screenHeight(); }

bool TileGrid::cellOf(const SceneObject& tile, const Rect& page, float scale, Cell& out) const {
    if (!tile.name().starts_with(tilePrefix)) return false;
    int index = -1, count = 0;
    for (const SceneObject* child : gameObject().children()) {
        if (!child->name().starts_with(tilePrefix)) continue;
        if (child == &tile) index = count;
        ++count;
    }
    if (index < 0) return false;
    const bool upright = isPortrait();
    const int cols = std::max(1, upright ? portraitColumns : columns);
    const int rows = (count + cols - 1) / cols;
    // A hair over the least, so rounding never leaves a tile a fraction of a pixel short.
    out.grow = std::max(1.0f, minTilePixels * 1.0001f / std::max(1e-3f, tileSize * scale));
    const float k = scale * out.grow;
    const float size = tileSize * k, step = (tileSize + gap) * k;
    const Vec2 s = (upright ? portraitShift : shift) * scale;
    const float cx = page.x + anchor.x * page.width + s.x, cy = page.y + anchor.y * page.height + s.y;
    const float left = cx - (static_cast<float>(cols) * step - gap * k) * 0.5f;
    const float top = cy + (static_cast<float>(rows) * step - gap * k) * 0.5f;
    const int col = index % cols, row = index / cols;
    out.rect = {left + static_cast<float>(col) * step, top - static_cast<float>(row) * step - size, size, size};
    return true;
}

}  // namespace eng

using eng::TileGrid;

EXPORT_COMPONENT(TileGrid, [](eng::TypeBuilder<TileGrid>& t) {
    t.field("tilePrefix", &TileGrid::tilePrefix);
    t.field("columns", &TileGrid::columns);
    t.field("portraitColumns", &TileGrid::portraitColumns);
    t.field("tileSize", &TileGrid::tileSize);
    t.field("gap", &TileGrid::gap);
    t.field("minTilePixels", &TileGrid::minTilePixels);
    t.field("anchor", &TileGrid::anchor);
    t.field("shift", &TileGrid::shift);
    t.field("portraitShift", &TileGrid::portraitShift);
});
