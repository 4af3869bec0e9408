// Resources by path: materials and fonts from the asset folder, unknown
// paths, and the device services.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/headless_device.h"
#include "platform/device/log.h"
#include "platform/render/resources.h"

namespace {

struct ResourcesTest : ::testing::Test {
    ResourcesTest() { engine.log().setConsole(false); }
    eng::Engine engine;  // the game's own asset folder
    eng::Resources& resources() { return engine.resources(); }
    std::size_t errorsSince(std::uint64_t serial) {
        std::size_t n = 0;
        for (const auto& line : engine.log().linesSince(serial)) n += line.level == eng::LogLevel::Error;
        return n;
    }
};

TEST_F(ResourcesTest, TheGamesMaterialsLoadOnceAndTheCarPaintsDiffer) {
    eng::Material* red = resources().loadMaterial("CarMaterials/car_body 1");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->name, "car_body 1");
    EXPECT_NEAR(red->color.r, 0xc0 / 255.0f, 1e-6f);
    EXPECT_NEAR(red->color.g, 0x18 / 255.0f, 1e-6f);
    EXPECT_EQ(resources().loadMaterial("CarMaterials/car_body 1"), red);  // cached

    std::set<std::tuple<float, float, float>> paints;
    for (int i = 1; i <= 8; ++i) {
        const std::string path = "CarMaterials/car_body " + std::to_string(i);
        SCOPED_TRACE(path);
        eng::Material* m = resources().loadMaterial(path);
        ASSERT_NE(m, nullptr);
        paints.insert({m->color.r, m->color.g, m->color.b});
    }
    EXPECT_EQ(paints.size(), 8u);
    for (const char* path : {"Materials/RingNormal", "Materials/NextRing", "Materials/Ground", "Materials/Asphalt",
                             "Materials/Cone", "Materials/Concrete", "Materials/Glass", "Materials/Tyre",
                             "Materials/Light"})
        EXPECT_NE(resources().loadMaterial(path), nullptr) << path;
    EXPECT_LT(resources().loadMaterial("Materials/Glass")->color.a, 1);
}

TEST_F(ResourcesTest, UnknownOrUnsafePathsGiveNullAndOneErrorLine) {
    for (const char* path : {"Materials/NoSuchThing", "../assets/materials/Materials/Cone", "/etc/passwd", ""}) {
        SCOPED_TRACE(path);
        const auto since = engine.log().nextSerial();
        EXPECT_EQ(resources().load(path), nullptr);
        EXPECT_EQ(errorsSince(since), 1u);
    }
    const auto since = engine.log().nextSerial();
    EXPECT_EQ(resources().loadMaterial("Fonts/Squares Bold Free"), nullptr);  // a font, not a material
    EXPECT_TRUE(engine.log().containsSince(since, "is not a material"));
    EXPECT_FALSE(resources().exists("Materials/NoSuchThing"));
}

TEST_F(ResourcesTest, TheGamesFontMapsToAnInstalledTrueTypeFile) {
    eng::Font* font = resources().loadFont("Fonts/Squares Bold Free");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->bold);
    EXPECT_EQ(font->file.extension(), ".ttf");
    EXPECT_TRUE(std::filesystem::exists(font->file)) << font->file;
    EXPECT_NE(dynamic_cast<eng::Font*>(resources().load("Fonts/Squares Bold Free")), nullptr);
    ASSERT_NE(resources().loadFont(""), nullptr);  // the default font
    EXPECT_EQ(resources().loadFont("")->path, eng::kDefaultFontPath);
}

TEST_F(ResourcesTest, ABrokenMaterialFileIsAnErrorNamingTheKey) {
    const auto dir = std::filesystem::temp_directory_path() / ("parking-resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "materials");
    std::ofstream(dir / "materials" / "Bad.json") << R"({"color": "#12", "metallic": 0.5})";
    std::ofstream(dir / "materials" / "Odd.json") << R"({"colour": "#121212"})";
    eng::Resources own(dir, &engine.log());
    const auto since = engine.log().nextSerial();
    EXPECT_EQ(own.loadMaterial("Bad"), nullptr);
    EXPECT_TRUE(engine.log().containsSince(since, "'color'"));
    EXPECT_EQ(own.loadMaterial("Odd"), nullptr);
    EXPECT_TRUE(engine.log().containsSince(since, "'colour'"));
    std::filesystem::remove_all(dir);
}

TEST_F(ResourcesTest, ADeepOrUnreadableFileIsOneShortErrorAndTheDefaults) {
    const auto dir = std::filesystem::temp_directory_path() / ("parking-resources-deep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "materials");
    std::filesystem::create_directories(dir / "fonts");
    // A colour 50,000 lists deep, and one 60 deep (under the limit) whose quote must stay short all the same.
    std::ofstream(dir / "materials" / "Deep.json") << "{\"color\": " << std::string(50000, '[') << std::string(50000, ']') << "}";
    std::ofstream(dir / "materials" / "Nested.json") << "{\"color\": " << std::string(60, '[') << std::string(60, ']') << "}";
    ASSERT_EQ(::mkfifo((dir / "fonts" / "fonts.json").c_str(), 0600), 0);
    eng::Resources own(dir, &engine.log());
    const auto start = engine.log().nextSerial();
    own.loadFont("");  // a FIFO for the font table does not hang the start: the renderer's built-in face serves
    EXPECT_TRUE(engine.log().containsSince(start, "fonts.json: bad font table, the default face is used: is not a regular file"));
    for (const char* name : {"Deep", "Nested"}) {
        SCOPED_TRACE(name);
        const auto since = engine.log().nextSerial();
        EXPECT_EQ(own.loadMaterial(name), nullptr);
        const auto lines = engine.log().linesSince(since);
        ASSERT_FALSE(lines.empty());
        EXPECT_LT(lines.front().text.size(), 400u) << lines.front().text;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(ResourcesTest, TheHeadlessDeviceLogsAndRecordsRequests) {
    auto& device = static_cast<eng::HeadlessDevice&>(engine.device());
    const auto since = engine.log().nextSerial();
    device.vibrate();
    device.openURL("https://play.google.com/store/apps/details?id=" + device.applicationIdentifier());
    EXPECT_EQ(device.vibrations(), 1);
    ASSERT_EQ(device.openedUrls().size(), 1u);
    EXPECT_EQ(device.openedUrls()[0], "https://play.google.com/store/apps/details?id=com.kato.carparking");
    EXPECT_TRUE(engine.log().containsSince(since, "vibrate"));
    EXPECT_TRUE(engine.log().containsSince(since, "open URL https://play.google.com/"));
    EXPECT_EQ(device.productName(), "Car Parking");

    EXPECT_FALSE(engine.quitRequested());
    device.quit();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitCode(), 0);
}

}  // namespace
