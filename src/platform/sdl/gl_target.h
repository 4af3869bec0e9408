// A framebuffer to draw into with its colour and depth storage, made and
// remade by its size, sample count and kind.
#pragma once

#include "platform/sdl/gl_api.h"

namespace eng::sdl {

struct GlTarget {
    GLuint fbo = 0, color = 0, depth = 0;  // 0 fbo: the window, or nothing made
    int width = 0, height = 0, samples = 0;  // pixels; samples 1 is no multisampling
    bool colorIsTexture = false;  // colour is a texture (a later pass reads it), not a renderbuffer
};

// (Re)makes the target only when its size, samples or kind change; a colour
// texture (single-sampled only) can be read by a later pass. False when the
// driver refused that many samples: the target is then made without them.
bool ensureTarget(GlTarget& t, int width, int height, int samples, bool withDepth, bool colorTexture = false);
void freeTarget(GlTarget& t);  // deletes its GL objects; an empty target is fine
// The bound texture as a pass target's: one level, edges clamped, the given filter.
void setTargetSampling(GLint filter);

}  // namespace eng::sdl
