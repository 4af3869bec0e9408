// Assets loaded by path, the way the game names them, from the asset folder:
//   materials: "CarMaterials/car_body 1" -> materials/CarMaterials/car_body 1.json
//   fonts:     "Fonts/Squares Bold Free" -> an entry of fonts/fonts.json
// Loaded once and kept for the engine's life, so pointers stay valid. An
// unknown path gives null and one error line in the log per call.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/render/font.h"
#include "platform/render/material.h"
#include "platform/render/resource.h"

namespace eng {

class Log;

class Resources {  // the asset cache: materials and fonts by path, each read once, missing ones remembered
public:
    explicit Resources(std::filesystem::path assetDir, Log* log = nullptr);  // log: null uses the running engine's
    ~Resources();  // frees every cached resource

    Resource* load(std::string_view path);              // any kind; null (and logged) when unknown
    Material* loadMaterial(std::string_view path);      // null (and logged) unless a material
    Font* loadFont(std::string_view path);              // null (and logged) unless a font; "" = the default font
    bool exists(std::string_view path);                 // loads quietly; true when something is there
    const std::filesystem::path& assetDir() const { return assetDir_; }  // where the paths are looked up

private:
    Resource* find(std::string_view path, bool logMissing);  // from the cache, reading it on first use
    std::unique_ptr<Resource> read(const std::string& path, std::string& error);  // null with the reason when it cannot be used
    void readFontTable();  // fonts.json, once
    void logError(const std::string& text);  // to the given log, else the running engine's

    std::filesystem::path assetDir_;  // paths are read below it
    Log* log_;  // not owned; null: the running engine's
    std::map<std::string, std::unique_ptr<Resource>, std::less<>> cache_;  // null entries: known to be missing
    std::map<std::string, nlohmann::json, std::less<>> fontTable_;         // fonts.json entries
    bool fontTableRead_ = false;  // readFontTable has run
};

}  // namespace eng
