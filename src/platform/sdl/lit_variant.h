// Which build of the lit program an item is drawn with. A software
// rasteriser runs both sides of every branch, so each combination of
// pattern, shadow filter, fog and shine is a program of its own, compiled on
// first use; the draw planner picks an item's variant and sorts by it, the
// renderer turns it into the program's defines. Packed into one int, the
// key of the renderer's program table and of the planner's sort.
#pragma once

namespace eng::sdl {

struct LitVariant {
    int pattern = 0;     // SurfacePattern, 0..7
    int shadowTaps = 0;  // 0 (no shadow), 1, 4 or 9 texels read per pixel
    int fogMode = 0;     // 0 off, 1 linear, 2 exponential, 3 squared exponential
    bool shiny = false;  // the sky reflects in it

    int code() const {
        const int taps = shadowTaps >= 9 ? 3 : shadowTaps >= 4 ? 2 : shadowTaps >= 1 ? 1 : 0;
        return pattern | taps << 3 | fogMode << 5 | (shiny ? 1 : 0) << 7;
    }
    static LitVariant of(int code) {
        constexpr int kTaps[] = {0, 1, 4, 9};
        return {code & 7, kTaps[(code >> 3) & 3], (code >> 5) & 3, ((code >> 7) & 1) != 0};
    }
};

}  // namespace eng::sdl
