/*
 * Exports both marker components under their own types, with empty builder callbacks that describe
 * no fields.
 */
#include "vehicle/view_markers.h"

#include "platform/core/component_type.h"

using vehicle::CockpitViewMarker;
using vehicle::WheelViewMarker;
EXPORT_COMPONENT(CockpitViewMarker, [](eng::TypeBuilder<CockpitViewMarker>&) {});
EXPORT_COMPONENT(WheelViewMarker, [](eng::TypeBuilder<WheelViewMarker>&) {});
