/*
 * Turns a path into a cached font or material. A request goes through find(), which on the first
 * use of a path calls read() and keeps the outcome, null included. read() looks in the font table
 * first, which it loads on its first call, and then for a JSON file below the materials folder.
 * The typed loaders check the kind of what came back and log a mismatch themselves.
 */
#include "platform/render/resources.h"

#include <fstream>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/json_file.h"
#include "platform/core/text_file.h"
#include "platform/device/log.h"

namespace eng {

namespace {
// Resource paths come from scene files: keep them inside the asset folder.
bool safePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    std::size_t start = 0;
    // Runs once more when start equals the length, so a trailing slash yields an empty last part:
    // "a/" leaves start at 2 of 2 and is refused, as are "a//b" and "a/../b".
    while (start <= path.size()) {
        const std::size_t slash = path.find_first_of("/\\", start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == ".." || part.empty()) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path.find('\0') == std::string_view::npos;
}
}  // namespace

Resources::Resources(std::filesystem::path assetDir, Log* log) : assetDir_(std::move(assetDir)), log_(log) {}

Resources::~Resources() = default;

void Resources::logError(const std::string& text) {
    if (log_) log_->error(text);
    else if (Engine::exists()) Engine::current().log().error(text);
}

void Resources::readFontTable() {
    // Set before the file is opened, so a missing or broken table is not tried again.
    fontTableRead_ = true;
    const auto file = assetDir_ / "fonts" / "fonts.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;  // no fonts: every font path is unknown
    try {
        nlohmann::json j;
        std::string error;
        if (!readJsonFile(file, j, error)) throw std::runtime_error(error);
        if (!j.is_object()) throw std::runtime_error("expected an object of font entries");
        for (const auto& [name, entry] : j.items()) {
            if (name == "comment") continue;
            if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string())
                throw std::runtime_error("font '" + name + "' needs a \"file\"");
            fontTable_[name] = entry;
        }
    } catch (const std::exception& e) {
        logError(printablePath(file) + ": bad font table, the default face is used: " + e.what());
        // One bad entry drops the whole table, including the entries already copied from it.
        fontTable_.clear();
    }
}

std::unique_ptr<Resource> Resources::read(const std::string& path, std::string& error) {
    if (!fontTableRead_) readFontTable();
    if (auto it = fontTable_.find(path); it != fontTable_.end()) {
        auto font = std::make_unique<Font>();
        font->path = path;
        std::filesystem::path ttf = it->second["file"].get<std::string>();
        if (ttf.is_relative()) ttf = assetDir_ / "fonts" / ttf;
        font->file = ttf;
        font->bold = it->second.value("bold", false);
        // A missing file still gives a Font, which find() then caches, so this is logged once per
        // path.
        if (!std::filesystem::exists(ttf))
            logError("font \"" + path + "\": file " + ttf.string() + " is missing; the default face is used");
        return font;
    }
    if (!safePath(path)) {
        error = "not a resource path";
        return nullptr;
    }
    const auto file = assetDir_ / "materials" / (path + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        error = "not found";
        return nullptr;
    }
    nlohmann::json j;
    if (!readJsonFile(file, j, error)) {
        error = printablePath(file) + ": " + error;
        return nullptr;
    }
    try {
        auto material = std::make_unique<Material>();
        material->path = path;
        // The last part of the path: "CarMaterials/car_body 1" gives "car_body 1".
        material->name = std::filesystem::path(path).filename().string();
        material->readJson(j);
        return material;
    } catch (const std::exception& e) {
        error = printablePath(file) + ": " + excerpt(e.what(), 200);
        return nullptr;
    }
}

Resource* Resources::find(std::string_view path, bool logMissing) {
    auto it = cache_.find(path);
    if (it == cache_.end()) {
        std::string error;
        auto loaded = read(std::string(path), error);
        // These two texts must match the ones read() sets word for word; they mark paths with
        // nothing usable behind them, which exists() can ask about without a log line.
        if (!loaded && !error.empty() && error != "not found" && error != "not a resource path")
            logError("resource \"" + std::string(path) + "\": " + error);  // a broken file: said once
        // A failed read is stored as null, so later calls skip the disk and a file added
        // afterwards is not picked up.
        it = cache_.emplace(std::string(path), std::move(loaded)).first;
    }
    if (!it->second && logMissing) logError("resource not found: \"" + std::string(path) + "\"");
    return it->second.get();
}

Resource* Resources::load(std::string_view path) { return find(path, true); }

Material* Resources::loadMaterial(std::string_view path) {
    // Passing false keeps find() from logging a missing path, which is reported below instead;
    // casting a null r gives null too, so one test covers both a missing resource and one of
    // another kind.
    Resource* r = find(path, false);
    auto* m = dynamic_cast<Material*>(r);
    if (!m) logError(r ? "resource \"" + std::string(path) + "\" is not a material"
                       : "resource not found: \"" + std::string(path) + "\"");
    return m;
}

Font* Resources::loadFont(std::string_view path) {
    const std::string_view name = path.empty() ? std::string_view(kDefaultFontPath) : path;
    Resource* r = find(name, false);
    auto* f = dynamic_cast<Font*>(r);
    if (!f) logError(r ? "resource \"" + std::string(name) + "\" is not a font"
                       : "resource not found: \"" + std::string(name) + "\"");
    return f;
}

bool Resources::exists(std::string_view path) { return find(path, false) != nullptr; }

}  // namespace eng
