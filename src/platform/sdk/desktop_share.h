// The desktop's stand-in for the share plugin: the shared text goes to the
// clipboard (when the windowed backend has given a way to it), and an info
// line "share <text>" (line feeds shown as \n) says what was shared. Every
// text is also recorded, for tests and scripts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/share_plugin.h"

namespace eng {
class Log;
}

namespace eng::sdk {

// Owns the recorded texts; the plugin handles it gives out share through it.
class DesktopShare {
public:
    explicit DesktopShare(Log& log) : log_(log) {}  // the log gets the "share <text>" line

    std::shared_ptr<SharePluginClass> openClass();                                 // a fresh handle on the plugin class
    void setClipboard(std::function<void(const std::string&)> put) { clipboard_ = std::move(put); }  // null: no clipboard
    const std::vector<std::string>& shared() const { return shared_; }             // every text, in order
    void share(const std::string& text);                                           // what ShareOnClick does

private:
    Log& log_;                                            // for the "share" info line
    std::function<void(const std::string&)> clipboard_;  // puts a text on the clipboard; null without a window
    std::vector<std::string> shared_;                    // every text shared so far, as it was given
};

}  // namespace eng::sdk
