#include "play/indicator_arrow.h"

#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

void IndicatorArrow::start() { Target = engine().find("ParkingSign"); }

void IndicatorArrow::update() {
    if (Target && !Target->destroyed()) transform().lookAt(Target->transform().position());
}

EXPORT_COMPONENT(IndicatorArrow, [](eng::TypeBuilder<IndicatorArrow>& t) { t.field("Target", &IndicatorArrow::Target); });
