/*
 * Passes the persist request from C++ to the page's JavaScript.
 */
#include "platform/store/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

void persistBrowserStorage() {
#ifdef __EMSCRIPTEN__
    // Does nothing if the page defines no hook.
    EM_ASM({ if (Module.parkingPersist) Module.parkingPersist(); });
#endif
}

}  // namespace eng
