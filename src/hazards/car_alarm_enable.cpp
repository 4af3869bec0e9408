/*
 * Collisions only raise AlarmEnabled; update does the rest, enabling the sound source, adding up
 * the time and switching both off at the end. The source is looked up on each use, and without one
 * the timer still runs.
 */
#include "hazards/car_alarm_enable.h"

#include "play/level_tags.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/scene_object.h"

eng::AudioSource* CarAlarmEnable::siren() const { return gameObject().getComponent<eng::AudioSource>(); }

void CarAlarmEnable::start() {
    AlarmEnabled = false;
    if (!siren())
        engine().log().warning("CarAlarmEnable: '" + gameObject().name() + "' has no AudioSource; its alarm is silent");
}

void CarAlarmEnable::onCollisionEnter(const eng::Collision& collision) {
    if (level::isPlayer(collision.gameObject())) AlarmEnabled = true;
}

void CarAlarmEnable::update() {
    if (!AlarmEnabled) return;
    eng::AudioSource* sound = siren();
    if (sound && !sound->enabled()) sound->setEnabled(true);
    // The frame that finds the time full adds none: with half-second frames, twelve reach 6.0 and
    // the thirteenth ends the alarm and zeroes the time for the next hit.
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
