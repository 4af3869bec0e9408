/*
 * Copies an X11 window's pixels into a byte vector by asking the X server for an image and
 * splitting each pixel by the image's colour masks.
 */
#include "platform/sdl/window_contents.h"

#include <string>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace eng::sdl::testing {

namespace {
// A channel's value from the bits of its mask in a pixel (8-bit channels).
unsigned char channel(unsigned long pixel, unsigned long mask) {
    // Mask and pixel shift together until the mask's lowest bit is set: mask 0xff00 with pixel
    // 0x123456 ends as 0xff and 0x1234, giving 0x34. A zero mask gives 0.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        pixel >>= 1;
    }
    return static_cast<unsigned char>(pixel & mask);
}
}  // namespace

bool readWindowContents(SDL_Window* window, int width, int height, std::vector<unsigned char>& rgb, std::string& error) {
    SDL_SysWMinfo wm;
    // SDL checks this version to know the caller's struct layout, so it must be set before the
    // query.
    SDL_VERSION(&wm.version);
    if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) {
        const char* driver = SDL_GetCurrentVideoDriver();
        error = std::string("not an X11 window (video driver '") + (driver ? driver : "none") + "': " + SDL_GetError() + ")";
        return false;
    }
    XImage* image = XGetImage(wm.info.x11.display, wm.info.x11.window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        error = "the X server gives no image of the window";
        return false;
    }
    // Cleared only after the image is in hand, so a false return leaves the caller's vector as it
    // was.
    rgb.clear();
    rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            for (unsigned long mask : {image->red_mask, image->green_mask, image->blue_mask}) rgb.push_back(channel(pixel, mask));
        }
    XDestroyImage(image);
    return true;
}

}  // namespace eng::sdl::testing
