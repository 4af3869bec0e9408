// The renderer's last steps: the overlay's target (kept while what it
// draws has not changed), putting the scene and the overlay together, the
// hand-over to the window or the presenter thread, and reading a frame back
// for a screenshot.
#include "platform/sdl/gl_renderer.h"

#include <cstring>
#include <utility>

namespace eng::sdl {

bool GlRenderer::bindOverlayTarget(std::uint64_t content) {
    if (composed_) {
        if (content != 0 && content == overlayContent_) return false;
        // The kept overlay may be on the window still: draw into the other.
        std::swap(overlay_, overlayShown_);
        ensureTarget(overlay_, windowWidth_, windowHeight_, 1, false, true);
        overlayContent_ = content;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, overlay_.fbo);
    glViewport(0, 0, windowWidth_, windowHeight_);
    if (composed_) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    return true;
}

void GlRenderer::compose(const GlTarget& into) {
    glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
    composeProgram_.use();
    composeProgram_.set("uScene", 0);
    composeProgram_.set("uOverlay", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, overlay_.color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    drawScreenTriangle(scene_.color, {0, 0, into.width, into.height});
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::present() {
    if (composed_) {
        presenter_->showComposed(scene_.color, overlay_.color, overlay_.width, overlay_.height);
    } else if (presenter_) {
        presenter_->show(overlay_.color, overlay_.width, overlay_.height);
    } else if (overlay_.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, overlay_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, windowWidth_, windowHeight_, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    presented_ = true;
}

bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!presented_ || !overlay_.fbo) return false;
    width = overlay_.width;
    height = overlay_.height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height));
    GLuint from = overlay_.fbo;
    if (composed_) {
        // The window's picture exists only on the window: put it together again.
        ensureTarget(readBack_, width, height, 1, false);
        compose(readBack_);
        from = readBack_.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; image files start at the top.
    rgba.resize(raw.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace eng::sdl
