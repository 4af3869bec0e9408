#include "platform/sdl/frame_presenter.h"

#include <utility>

#include "platform/sdl/screen_shaders.h"
#include "platform/sdl/shader_source.h"

namespace eng::sdl {

FramePresenter::~FramePresenter() { stop(); }

bool FramePresenter::start(SDL_Window* window, SDL_GLContext context, bool vsync, std::string& error) {
    stop();
    // Programs and samplers are shared between the contexts: made here, in
    // the game's context, where a failure can still be reported.
    if (!copyProgram_.load(glslSource(kScreenVertex), glslSource(kCopyFragment), error)) return false;
    if (!composeProgram_.load(glslSource(kScreenVertex), glslSource(kComposeFragment), error)) {
        copyProgram_.unload();
        return false;
    }
    composeProgram_.use();
    composeProgram_.set("uScene", 0);
    composeProgram_.set("uOverlay", 1);
    glUseProgram(0);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext own = SDL_GL_CreateContext(window);  // current on this thread now
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_MakeCurrent(window, context);
    if (!own) {
        error = SDL_GetError();
        copyProgram_.unload();
        composeProgram_.unload();
        return false;
    }
    glGenSamplers(1, &scaledSampler_);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);  // frames are the drawable's size
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    window_ = window;
    context_ = own;
    vsync_ = vsync;
    stopping_ = false;
    next_ = {};
    showing_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void FramePresenter::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    glDeleteSamplers(1, &sampler_);
    glDeleteSamplers(1, &scaledSampler_);
    sampler_ = scaledSampler_ = 0;
    copyProgram_.unload();
    composeProgram_.unload();
}

void FramePresenter::show(GLuint texture, int width, int height) { handOver({texture, 0, width, height}); }

void FramePresenter::showComposed(GLuint scene, GLuint overlay, int width, int height) {
    handOver({scene, overlay, width, height});
}

void FramePresenter::handOver(const Frame& frame) {
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the rasteriser starts on the frame now, and the fence can signal
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return idle(); });
    next_ = frame;
    next_.drawn = drawn;
    lock.unlock();
    changed_.notify_all();
}

void FramePresenter::waitUntilShown() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return idle(); });
}

void FramePresenter::run() {
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);  // under Xvfb it cannot be set; harmless
    glGenVertexArrays(1, &vao_);  // vertex arrays are the one kind of object a context keeps to itself
    for (;;) {
        Frame frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return next_.texture != 0 || stopping_; });
            if (next_.texture == 0) break;  // stopping, and nothing is left to show
            frame = std::exchange(next_, {});
            showing_ = true;
        }
        put(frame);
        {
            std::lock_guard lock(mutex_);
            showing_ = false;
        }
        changed_.notify_all();
    }
    glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
    SDL_GL_MakeCurrent(window_, nullptr);
}

void FramePresenter::put(const Frame& frame) {
    // The game's context draws the frame on the rasteriser's threads: wait for them.
    while (glClientWaitSync(frame.drawn, 0, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(frame.drawn);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // Textures are bound again each frame: that makes their new contents visible here.
    if (frame.overlay) {
        composeProgram_.use();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, frame.overlay);
        glBindSampler(1, sampler_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, frame.texture);
        glBindSampler(0, scaledSampler_);
    } else {
        copyProgram_.use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, frame.texture);
        glBindSampler(0, sampler_);
    }
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    SDL_GL_SwapWindow(window_);
}

}  // namespace eng::sdl
