// The OpenGL functions every GL file of the window uses. On the desktop they
// come from libepoxy (OpenGL 3.3 core); in the browser build from WebGL 2,
// which is OpenGL ES 3.0: the few calls ES lacks are switched where they
// are made, and the shaders' dialect where they are compiled (GlProgram).
#pragma once

#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng::sdl {

#ifdef __EMSCRIPTEN__
inline constexpr int kGlContextProfile = 0x0004;   // SDL_GL_CONTEXT_PROFILE_ES: WebGL 2
inline constexpr int kGlContextMinorVersion = 0;   // ES 3.0
inline constexpr const char* kOverlayGlslVersion = "#version 300 es";
inline bool glContextIsRecentEnough() { return true; }  // SDL made a WebGL 2 context or none
#else
inline constexpr int kGlContextProfile = 0x0001;   // SDL_GL_CONTEXT_PROFILE_CORE
inline constexpr int kGlContextMinorVersion = 3;   // 3.3
inline constexpr const char* kOverlayGlslVersion = "#version 330 core";
inline bool glContextIsRecentEnough() { return epoxy_gl_version() >= 33; }
#endif

// GL_RENDERER's text for the context in use. A browser reports "WebKit
// WebGL" there; the page's own name for the device underneath (SwiftShader,
// a GPU) comes from WEBGL_debug_renderer_info where the browser offers it.
std::string glRendererName();

}  // namespace eng::sdl
