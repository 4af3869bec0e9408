/*
 * Creates, reuses and deletes the framebuffers that passes draw into. The fields of a GlTarget
 * double as the key of what was last built: a request that matches them returns at once, and one
 * that differs frees the old objects and builds new ones. A zero GL name means that object does
 * not exist, so an empty target goes through the same path as a stale one. Remaking discards the
 * old picture.
 */
#include "platform/sdl/gl_target.h"

namespace eng::sdl {

void setTargetSampling(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

void freeTarget(GlTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color && t.colorIsTexture) glDeleteTextures(1, &t.color);
    else if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroing the names makes a second free harmless and the next ensureTarget build afresh.
    t = {};
}

bool ensureTarget(GlTarget& t, int width, int height, int samples, bool withDepth, bool colorTexture) {
    // Settled before the comparison below, so a request for 4 samples and a texture matches the
    // renderbuffer target it produced instead of remaking it each time.
    colorTexture = colorTexture && samples == 1;
    if (t.fbo && t.width == width && t.height == height && t.samples == samples && (t.depth != 0) == withDepth &&
        t.colorIsTexture == colorTexture)
        return true;
    freeTarget(t);
    t.width = width;
    t.height = height;
    t.samples = samples;
    t.colorIsTexture = colorTexture;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (colorTexture) {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        setTargetSampling(GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Only a rebuild changes the framebuffer binding, leaving 0 bound; the early return leaves it
    // alone, so callers bind the target themselves afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete || samples <= 1) return true;
    // A driver that refuses this many samples still draws without them.
    ensureTarget(t, width, height, 1, withDepth, colorTexture);
    return false;
}

}  // namespace eng::sdl
