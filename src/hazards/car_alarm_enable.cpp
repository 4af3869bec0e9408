#include "hazards/car_alarm_enable.h"

#include "hazards/hazard_tags.h"
#include "platform/audio_source.h"
#include "platform/collider.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"

eng::AudioSource* CarAlarmEnable::siren() const { return gameObject().getComponent<eng::AudioSource>(); }

void CarAlarmEnable::start() {
    AlarmEnabled = false;
    if (!siren())
        engine().log().warning("CarAlarmEnable: '" + gameObject().name() + "' has no AudioSource; its alarm is silent");
}

void CarAlarmEnable::onCollisionEnter(const eng::Collision& collision) {
    if (hazards::isPlayer(collision.gameObject())) AlarmEnabled = true;
}

void CarAlarmEnable::update() {
    if (!AlarmEnabled) return;
    eng::AudioSource* sound = siren();
    if (sound && !sound->enabled()) sound->setEnabled(true);
    if (time < kAlarmSeconds) {
        time += engine().time().deltaTime();
    } else {
        AlarmEnabled = false;
        if (sound) sound->setEnabled(false);
        time = 0;
    }
}

EXPORT_COMPONENT(CarAlarmEnable, [](eng::TypeBuilder<CarAlarmEnable>& t) {
    t.field("AlarmEnabled", &CarAlarmEnable::AlarmEnabled);
    t.field("time", &CarAlarmEnable::time);
});
