/*
 * Carries no behaviour, only registers the reason text as a field.
 */
#include "hazards/fail_zone.h"

#include "platform/core/component_type.h"

EXPORT_COMPONENT(FailZone, [](eng::TypeBuilder<FailZone>& t) { t.field("reason", &FailZone::reason); });
