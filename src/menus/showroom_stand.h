// Puts a showroom vehicle back on its stand once a drive-out is over. The
// drive-out leaves the vehicle wherever it stopped and the showroom view
// takes over again; from that frame this component, on the vehicle, eases
// it back to the pose it rested in before the drive-out (half the remaining
// way every kReturnHalfLife seconds, held at rest), so the camera's glide
// ends on the vehicle standing on its stand. While the vehicle stands, the
// component only follows its resting pose; it never moves a vehicle that is
// being driven.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

class ShowroomStand : public eng::Component {
public:
    static constexpr float kReturnHalfLife = 0.15f;  // seconds
    static constexpr float kSettled = 0.1f;          // metres: this close, it is set down on the stand

    void start() override;   // the stand's pose
    void update() override;  // follows the resting pose, or the way back after a drive-out

    bool returning() const { return phase_ == Phase::Returning; }

private:
    enum class Phase { Standing, Away, Returning };
    bool atStand() const;    // set down at the stand's pose
    void stepBack();

    Phase phase_ = Phase::Standing;
    eng::Vec3 standPosition_{0};
    eng::Quat standRotation_{1, 0, 0, 0};
};
