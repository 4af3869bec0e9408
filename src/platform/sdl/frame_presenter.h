// Shows finished frames on the window from a thread of its own.
//
// A software rasteriser such as llvmpipe starts drawing a frame's pixels
// only when the thread that issues the GL calls flushes, and the swap waits
// until they are drawn: issuing and drawing take turns, each idle while the
// other works. With the presenter the game draws each frame into a texture
// and hands it over with a fence; the presenter's thread, with a GL context
// of its own that shares the game's textures, waits for the fence, puts the
// texture on the window and swaps, while the game issues the next frame.
//
// At most one frame waits to be shown: show() first waits until the frame
// before is on the window, so two textures used in turn are enough. A
// texture a frame drew is therefore read two frames later at the earliest
// without waiting for the rasteriser (see GlRenderer::settledAge).
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <SDL.h>
#include "platform/sdl/gl_api.h"

#include "platform/sdl/gl_program.h"

namespace eng::sdl {

class FramePresenter {
public:
    FramePresenter() = default;  // not running until start()
    ~FramePresenter();  // stops the thread if still running
    FramePresenter(const FramePresenter&) = delete;  // owns a thread and a GL context: never copied
    FramePresenter& operator=(const FramePresenter&) = delete;  // nor assigned

#ifdef PARKING_SINGLE_THREAD
    static constexpr bool available() { return false; }  // the browser shows the canvas itself, with no threads
#else
    static constexpr bool available() { return true; }  // a build with threads can start one
#endif

    // Makes the presenter's context, sharing the objects of `context`, which
    // must be current on the calling thread and stays so; starts the thread.
    // False, with the reason, when the driver gives no second context.
    bool start(SDL_Window* window, SDL_GLContext context, bool vsync, std::string& error);
    // Waits until every frame handed over is on the window, ends the thread
    // and frees its context. Call while the game's context still lives.
    void stop();
    bool running() const { return thread_.joinable(); }  // between start() and stop()

    // Hands over a frame whose GL commands have all been issued on the
    // calling thread: `texture` holds it, `width` x `height` pixels, the
    // window's drawable size. Flushes, then waits until the frame before is
    // on the window.
    void show(GLuint texture, int width, int height);
    // The same for a frame in two parts (see kComposeFragment): `scene`,
    // any size, scaled onto the window, and `overlay`, `width` x `height`,
    // over it.
    void showComposed(GLuint scene, GLuint overlay, int width, int height);
    // Waits until every frame handed over is on the window.
    void waitUntilShown();

private:
    struct Frame {  // a frame handed over
        GLuint texture = 0;        // 0: none
        GLuint overlay = 0;        // composed frames: put over `texture`, which is scaled up
        int width = 0, height = 0;  // pixels
        GLsync drawn = nullptr;     // signalled once the game's context has drawn it
    };
    void run();                    // the presenter's thread
    void put(const Frame& frame);  // one frame onto the window, on the presenter's thread
    bool idle() const { return next_.texture == 0 && !showing_; }  // every frame handed over is shown; lock held

    SDL_Window* window_ = nullptr;     // the game's window
    SDL_GLContext context_ = nullptr;  // the presenter's own; current on its thread only
    bool vsync_ = false;               // swaps wait for the display
    std::thread thread_;               // runs run(); not joinable: stopped
    std::mutex mutex_;                 // guards next_, showing_ and stopping_
    std::condition_variable changed_;  // a frame was handed over or shown, or the thread is to stop
    Frame next_;                       // handed over, not yet taken
    bool showing_ = false;             // the thread has taken a frame and not yet swapped it
    bool stopping_ = false;            // stop() asks the thread to end
    void handOver(const Frame& frame);  // flushed, fenced, queued
    GlProgram copyProgram_;  // draws the frame's texture; shared by both contexts
    GlProgram composeProgram_;  // draws a composed frame; shared too
    GLuint scaledSampler_ = 0;  // a composed frame's scene: filtered, clamped
    GLuint sampler_ = 0;     // nearest texels, clamped; shared too
    GLuint vao_ = 0;         // the presenter's context's own, for the attribute-less triangle
};

}  // namespace eng::sdl
