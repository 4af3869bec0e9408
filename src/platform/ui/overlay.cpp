#include "platform/ui/overlay.h"

#include <cmath>

namespace eng {

void Overlay::beginFrame(int screenWidth, int screenHeight) {
    width_ = screenWidth;
    height_ = screenHeight;
    matrix_ = Mat3(1.0f);
}

void Overlay::rotateAroundPivot(float degrees, Vec2 pivot) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    // Column-major: columns are the images of x, y and the translation.
    // (x, y) -> (c x - s y, s x + c y) turns clockwise on a y-down screen.
    const Mat3 toOrigin(1, 0, 0, 0, 1, 0, -pivot.x, -pivot.y, 1);
    const Mat3 rotation(c, s, 0, -s, c, 0, 0, 0, 1);
    const Mat3 back(1, 0, 0, 0, 1, 0, pivot.x, pivot.y, 1);
    matrix_ = back * rotation * toOrigin * matrix_;
}

Vec2 Overlay::apply(const Mat3& m, Vec2 p) {
    const glm::vec3 r = m * glm::vec3(p.x, p.y, 1.0f);
    return {r.x, r.y};
}

Vec2 Overlay::toLocal(Vec2 pointerBottomLeft) const {
    const Vec2 topLeft{pointerBottomLeft.x, static_cast<float>(height_) - pointerBottomLeft.y};
    return apply(glm::inverse(matrix_), topLeft);
}

}  // namespace eng
