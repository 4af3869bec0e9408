// The scene-wide look that the renderer reads every frame: fog, ambient
// light, the sun and the sky, and the graphics quality level.
//
// Six quality levels, 0 "Very Low" to 5 "Ultra"; each says how the
// renderer spends its time (resolution, shadows, anti-aliasing). The
// default level is 5; a window opened before anyone chose a level picks one
// for the machine (startQualityFor in sdl/game_window.h). Headless runs keep
// the values and draw nothing.
#pragma once

#include <array>
#include <string>

#include "platform/core/math.h"

namespace eng {

enum class FogMode { Linear, Exponential, ExponentialSquared };  // how fog thickens with distance

struct FogSettings {  // the scene's fog, as the renderer applies it
    bool enabled = false;  // no fog unless a scene asks
    FogMode mode = FogMode::ExponentialSquared;  // see FogMode
    Color color{0.5f, 0.55f, 0.6f, 1};  // what far objects fade to
    float density = 0.01f;   // Exponential and ExponentialSquared
    float start = 0;         // Linear: distance where fog begins
    float end = 300;         // Linear: distance of full fog
};

struct QualityLevel {  // what one graphics quality level draws
    const char* name;        // "Very Low" ... "Ultra"
    float resolutionScale;   // of the window's pixels drawn by the 3D pass, 0..1
    bool shadows;            // the sun casts shadows
    int shadowMapSize;       // pixels along a side of the shadow map
    float shadowDistance;    // shadows end this far from the camera
    int antiAliasing;        // samples per pixel: 0 (off), 2, 4, 8
    bool fog;                // fog is drawn (when the scene asks for it)
    int shadowFilter = 1;    // shadow-map reads per pixel: 1 (hard edge), 4 (bilinear), 9 (soft 3 x 3)
};

// Each level down is a real saving on a software rasteriser, where every
// pixel costs CPU time: Ultra pays for 4x multisampling and soft shadow
// edges; Very High halves the samples; High drops multisampling; Medium,
// the default of such machines, keeps full resolution and smoothed
// shadows from a small map; Low drops the sun shadows and draws fewer
// pixels; Very Low draws a quarter of them and no fog. Every level keeps the
// cars' contact shadows (they are part of the cars).
inline constexpr int kQualityLevelCount = 6;
inline constexpr std::array<QualityLevel, kQualityLevelCount> kQualityLevels{{  // from Very Low (0) to Ultra (5)
    {"Very Low", 0.5f, false, 0, 0, 0, false, 1},
    {"Low", 0.75f, false, 0, 0, 0, true, 1},
    {"Medium", 1.0f, true, 1024, 40, 0, true, 4},
    {"High", 1.0f, true, 2048, 60, 0, true, 4},
    {"Very High", 1.0f, true, 2048, 80, 2, true, 4},
    {"Ultra", 1.0f, true, 2048, 100, 4, true, 9},
}};

class Rendering {  // the renderer's settings: the scene's look (fog, light, sky) and the quality level
public:
    FogSettings fog;                              // off unless a scene switches it on
    Color ambientLight{0.45f, 0.47f, 0.52f, 1};   // light from every side
    float ambientIntensity = 1;                   // multiplies ambientLight
    Vec3 sunDirection{-0.35f, -0.8f, 0.5f};       // the way the sunlight travels (need not be unit length)
    Color sunColor{1, 0.96f, 0.88f, 1};  // a warm white
    float sunIntensity = 1;  // multiplies sunColor
    Color skyColor{0.52f, 0.72f, 0.92f, 1};       // behind everything, for cameras that clear to the sky
    Color horizonColor{0.82f, 0.87f, 0.92f, 1};   // the sky's colour at the horizon

    int qualityLevel() const { return quality_; }            // 0..5
    // Chooses a level; out-of-range values are clamped. applyExpensiveChanges
    // is kept for the renderer (resizing shadow maps and the like at once);
    // the headless run only records it.
    void setQualityLevel(int level, bool applyExpensiveChanges = true);
    bool lastChangeApplied() const { return applyExpensive_; }  // the flag of the last setQualityLevel
    const QualityLevel& quality() const { return kQualityLevels[quality_]; }  // the current level's settings
    static const char* qualityName(int level);               // "Very Low" .. "Ultra", "" out of range
    std::uint64_t qualityVersion() const { return qualityVersion_; }  // bumped by every change; renderers compare it

    // Auto quality: a window measures its frames and chooses the level and a
    // factor on its resolution scale itself (AutoQuality). A window turns it
    // on when nobody chose a level on a software rasteriser; a level the
    // player chooses turns it off.
    bool autoQuality() const { return auto_; }
    void setAutoQuality(bool on);
    // The auto choice, made by the window: sets the level like
    // setQualityLevel (once per change) and keeps auto on. `resolutionFactor`
    // (0..1] multiplies the level's resolution scale.
    void setAutoChoice(int level, float resolutionFactor);
    float resolutionFactor() const { return factor_; }  // 1 unless auto chose less

    void resetSceneLook();                        // fog, light and sky back to the defaults (at a scene load)

private:
    int quality_ = kQualityLevelCount - 1;  // Ultra until someone chooses
    bool applyExpensive_ = true;  // see lastChangeApplied()
    std::uint64_t qualityVersion_ = 0;  // see qualityVersion()
    bool auto_ = false;   // see autoQuality()
    float factor_ = 1;    // see resolutionFactor()
};

}  // namespace eng
