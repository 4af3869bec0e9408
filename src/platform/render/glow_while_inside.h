// Paint that lights up while an object stands inside an area: the parking
// box's lines glow when the player's car is in the box. Each late tick it
// looks for the first active object with `tag` and, while that object's
// position lies inside the rectangle of `size` (x by z, centred on this
// object, in its own frame), gives the listed renderers `glowMaterial`;
// otherwise they keep the material they had.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Material;
class Renderer;

class GlowWhileInside : public Component {  // swaps renderers to a glowing material while a tagged object stands in an area
public:
    // Designer fields.
    std::vector<Renderer*> renderers;    // what glows
    Material* glowMaterial = nullptr;    // their look while inside
    std::string tag = "Player";          // who is looked for
    Vec2 size{2.9f, 5.4f};               // the area, x by z, in this object's frame

    bool inside() const { return inside_; }  // the object was inside at the last late tick

    void start() override;               // remembers the renderers' own materials
    void lateUpdate() override;  // checks the first tagged object and swaps the materials when inside changes

private:
    std::vector<Material*> plain_;       // each renderer's own material
    bool inside_ = false;                // see inside(); a change swaps the materials
};

}  // namespace eng
