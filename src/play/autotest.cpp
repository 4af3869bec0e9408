/*
 * Appends a text to a widget from a routine that start() launches, pausing after each character.
 */
#include "play/autotest.h"

#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/ui/text.h"

CLASS_FIELD(autotest, abc);

void autotest::start() { startRoutine("autostringfn", autostringfn()); }

eng::Routine autotest::autostringfn() {
    // The routine types from its own copy, so assigning abc midway does not disturb the loop.
    const std::string message = abc;
    for (const char c : message) {
        if (AutoText) AutoText->text += c;
        co_await eng::WaitForSeconds{0.1f};
    }
}

EXPORT_COMPONENT(autotest, [](eng::TypeBuilder<autotest>& t) {
    t.field("AutoText", &autotest::AutoText);
});
