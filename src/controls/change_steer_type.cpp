/*
 * Keeps the steering choice in two forms that are written together: the number in Type and the
 * shared string behind ControlType.
 */
#include "controls/change_steer_type.h"

#include "platform/core/component_type.h"

void ChangeSteerType::start() {
    ControlType = vehicle::controls::kSchemeWheel;
    Type = 1;
}

void ChangeSteerType::ChangeControls() {
    // From 1 this goes to 2 and from 2 back to 1; a Type still at 0 goes to 1, which is the wheel.
    if (Type <= 1) Type = Type + 1;
    else Type = 1;
    ControlType = Type == 2 ? vehicle::controls::kSchemeButtons : vehicle::controls::kSchemeWheel;
}

EXPORT_COMPONENT(ChangeSteerType, [](eng::TypeBuilder<ChangeSteerType>& t) {
    t.staticField("ControlType", &vehicle::controls::steeringScheme);
    t.field("Type", &ChangeSteerType::Type);
    t.operation("ChangeControls", &ChangeSteerType::ChangeControls);
});
