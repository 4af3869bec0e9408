// The progress store's folder in a web page lives in the browser's
// IndexedDB (Emscripten's IDBFS, mounted by the page before the game
// starts). A save is in the browser's storage only once the folder has
// been copied there: persistBrowserStorage() asks the page for that copy
// (the page runs one at a time and coalesces the rest).
#pragma once

namespace eng {

void persistBrowserStorage();  // after a save the store reports done; nothing outside a browser build

}  // namespace eng
