#include "hazards/rotors_rotate.h"

#include "platform/core/component_type.h"
#include "platform/core/transform.h"

void RotorsRotate::update() {
    switch (Around) {
        case Around_X: transform().rotate({speed, 0, 0}); break;
        case Around_Y: transform().rotate({0, speed, 0}); break;
        case Around_Z: transform().rotate({0, 0, speed}); break;
        default: break;
    }
}

// Any 32-bit value: the axes are 0 to 2, and any other value turns nothing
// (update's default case), as the rotor is meant to behave.
template <>
struct eng::EnumFieldRange<RotorsRotate::RotateAround> {
    static constexpr std::int64_t first = INT32_MIN, last = INT32_MAX;
};

EXPORT_COMPONENT(RotorsRotate, [](eng::TypeBuilder<RotorsRotate>& t) {
    t.field("speed", &RotorsRotate::speed);
    t.field("Around", &RotorsRotate::Around);
});
