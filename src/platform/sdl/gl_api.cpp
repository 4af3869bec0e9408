/*
 * Reads the renderer's name from the current GL context and, in the browser, appends the unmasked
 * device name in brackets when the extension yields one.
 */
#include "platform/sdl/gl_api.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#endif

namespace eng::sdl {

std::string glRendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string text = name ? name : "";
#ifdef __EMSCRIPTEN__
    auto* unmasked = reinterpret_cast<char*>(EM_ASM_INT({
        const gl = GL.currentContext && GL.currentContext.GLctx;
        const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        const name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : null;
        return name ? allocateUTF8(name) : 0;
    }));
    if (unmasked) {
        text += std::string(" (") + unmasked + ")";
        // allocateUTF8 took this copy from the C heap, so it is freed here once appended.
        std::free(unmasked);
    }
#endif
    return text;
}

}  // namespace eng::sdl
