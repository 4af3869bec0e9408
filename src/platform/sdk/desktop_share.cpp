/*
 * Leads from the plugin interfaces to one DesktopShare: openClass() gives a class handle, its
 * instance() gives an object, and ShareOnClick on that ends in share(). Both adapters hold a plain
 * reference, so the DesktopShare must outlive them.
 */
#include "platform/sdk/desktop_share.h"

#include "platform/device/log.h"

namespace eng::sdk {

namespace {

class Plugin : public SharePluginObject {
public:
    explicit Plugin(DesktopShare& owner) : owner_(owner) {}
    void ShareOnClick(const std::string& text) override { owner_.share(text); }

private:
    DesktopShare& owner_;
};

class PluginClass : public SharePluginClass {
public:
    explicit PluginClass(DesktopShare& owner) : owner_(owner) {}
    std::shared_ptr<SharePluginObject> instance() override { return std::make_shared<Plugin>(owner_); }

private:
    DesktopShare& owner_;
};

// One log line for a text of several lines.
std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

}  // namespace

std::shared_ptr<SharePluginClass> DesktopShare::openClass() { return std::make_shared<PluginClass>(*this); }

void DesktopShare::share(const std::string& text) {
    // Recorded first, so the text is kept even if the clipboard function throws. The clipboard
    // gets the real line feeds; only the log line has them escaped.
    shared_.push_back(text);
    if (clipboard_) clipboard_(text);
    log_.info("share " + oneLine(text));
}

}  // namespace eng::sdk
