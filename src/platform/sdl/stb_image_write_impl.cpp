// The browser build has no libstb to link: stb's PNG writer is compiled
// here, once. The desktop build takes it from the system's libstb.
#ifdef __EMSCRIPTEN__
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#endif
