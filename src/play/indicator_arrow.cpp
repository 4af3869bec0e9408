/*
 * Looks its target up once in start() and turns towards it on each update; without a target, or
 * with a destroyed one, it stops turning.
 */
#include "play/indicator_arrow.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

void IndicatorArrow::start() { Target = engine().find("ParkingSign"); }

void IndicatorArrow::update() {
    if (Target && !Target->destroyed()) transform().lookAt(Target->transform().position());
}

EXPORT_COMPONENT(IndicatorArrow, [](eng::TypeBuilder<IndicatorArrow>& t) { t.field("Target", &IndicatorArrow::Target); });
