# The browser build (the "web" preset, emcc's toolchain): one program of
# WebAssembly for WebGL 2, linked against the libraries scripts/web-libs
# built for it under build/web-libs/prefix. No tests or benchmarks here: the
# browser test drives this program from make test (scripts/web-test).
#
# Single-threaded: the store's checkpoint worker stays off, the stand-in
# networks run their due jobs inside settle(), the sound bank renders on the
# frame thread and the remote settings come through the browser's fetch.
# So the page needs no cross-origin isolation.
set(PARKING_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH "Where scripts/web-libs put the libraries")
if(NOT EXISTS "${PARKING_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in ${PARKING_WEB_PREFIX}: run scripts/web-libs (make web does)")
endif()

# Coroutines hand over with tail calls (symmetric transfer).
# clang 14 finds the coroutine traits in std::experimental (web/compat/coroutine) and says so for every coroutine.
add_compile_options(-Wall -Wextra -Wno-pedantic -Wno-deprecated-experimental-coroutine -fwasm-exceptions -mtail-call)
set(web_include "${PARKING_WEB_PREFIX}/include")

file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/vehicle/*.cpp
  ${CMAKE_SOURCE_DIR}/src/play/*.cpp ${CMAKE_SOURCE_DIR}/src/controls/*.cpp
  ${CMAKE_SOURCE_DIR}/src/hazards/*.cpp ${CMAKE_SOURCE_DIR}/src/menus/*.cpp
  ${CMAKE_SOURCE_DIR}/src/ads/*.cpp ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
# A page has no sockets of its own: the remote settings go through the
# browser's fetch (browser_http_client.cpp), not the socket and TLS client.
list(FILTER web_sources EXCLUDE REGEX "/src/platform/sdk/http_connection\\.cpp$")



add_executable(parking ${web_sources})
target_include_directories(parking PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(parking SYSTEM BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/web/compat)
target_include_directories(parking SYSTEM PRIVATE ${web_include} ${web_include}/SDL2 ${web_include}/bullet
  ${web_include}/imgui ${web_include}/imgui/backends ${web_include}/stb)
target_compile_definitions(parking PRIVATE GLM_FORCE_XYZW_ONLY PARKING_SINGLE_THREAD=1
  SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY IMGUI_IMPL_OPENGL_ES3)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/core/asset_folder.cpp
  PROPERTIES COMPILE_DEFINITIONS "PARKING_ASSET_DIR=\"/assets\";PARKING_INSTALLED_ASSET_DIR=\"../share/parking\"")

set(dejavu /usr/share/fonts/truetype/dejavu)
target_link_directories(parking PRIVATE ${PARKING_WEB_PREFIX}/lib)
target_link_libraries(parking PRIVATE SDL2 imgui BulletDynamics BulletCollision LinearMath sqlite3 idbfs.js)
# The shell page and its script are our own (web/): emcc writes only the
# program (parking.js, parking.wasm) and the packed assets (parking.data).
target_link_options(parking PRIVATE
  -fwasm-exceptions -mtail-call
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFETCH=1 -sEXIT_RUNTIME=0 -sMODULARIZE=0
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS','addRunDependency','removeRunDependency']"
  # What SDL's own JavaScript calls (emcc's SDL port would add these; a file, as CMake mangles the $).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-library-functions.json
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # The fonts the assets name, at the paths they name (fonts-dejavu-core).
  "SHELL:--preload-file ${dejavu}/DejaVuSans.ttf@${dejavu}/DejaVuSans.ttf"
  "SHELL:--preload-file ${dejavu}/DejaVuSans-Bold.ttf@${dejavu}/DejaVuSans-Bold.ttf")
set_target_properties(parking PROPERTIES SUFFIX ".js")
# The desktop's HttpClient keeps the request in flight; the page's has none.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/sdk/browser_http_client.cpp
  PROPERTIES COMPILE_OPTIONS -Wno-unused-private-field)
