// The command line: what each option sets, and the messages for bad ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Feeds argument lists straight to the parser and checks the options and the error text it
// returns, without starting an engine or a process. An empty error means the list was accepted, so
// the longer lists assert that before their fields are read; optional fields are then dereferenced
// as they are. Refusals are held to their exact wording in a table, and the usage text is searched
// for option names. No state is shared between the tests.
app::CommandLineResult parse(std::vector<std::string> args) { return app::parseCommandLine(args); }

TEST(CommandLine, NoOptionsRunTheWindowedGameFromSceneZero) {
    const auto r = parse({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.script);
    EXPECT_EQ(r.options.scene, "");
    EXPECT_EQ(r.options.fps, 60);
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
    EXPECT_TRUE(r.options.vsync);
}

TEST(CommandLine, EveryOptionReachesItsField) {
    // Both ways of giving a value are used here: as the next argument (--fps 30) and joined with
    // an equals sign (--asset-dir=/tmp/assets). One value can fill two fields: 800x600 becomes
    // width 800 and height 600.
    const auto r = parse({"--headless", "--script", "a.script", "--data-dir", "/tmp/d", "--fresh-data",
                          "--asset-dir=/tmp/assets", "--fps", "30", "--scene", "GamePlayParkingGame",
                          "--size", "800x600", "--no-vsync", "--fullscreen", "--screenshot", "shot.png",
                          "--remote-config", "http://127.0.0.1:8080/remote.json"});
    ASSERT_EQ(r.error, "");
    const app::CommandLine& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script->string(), "a.script");
    EXPECT_EQ(o.dataDir->string(), "/tmp/d");
    EXPECT_TRUE(o.freshData);
    EXPECT_EQ(o.assetDir->string(), "/tmp/assets");
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.scene, "GamePlayParkingGame");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_FALSE(o.vsync);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.screenshot->string(), "shot.png");
    EXPECT_EQ(*o.remoteConfig, "http://127.0.0.1:8080/remote.json");
    EXPECT_FALSE(o.help);

    // --frames needs a list of its own, because it is refused next to the --script of the list
    // above. The scene stays text even when it is a number: "3" comes back as the string "3".
    const auto frames = parse({"--headless", "--frames=120", "--scene", "3"});
    ASSERT_EQ(frames.error, "");
    EXPECT_EQ(*frames.options.frames, 120);
    EXPECT_EQ(frames.options.scene, "3");
    EXPECT_TRUE(parse({"--help"}).options.help);

    // --vehicle is accepted here because --autoplay names the level; on its own it is refused.
    const auto autoplay = parse({"--headless", "--autoplay", "3", "--vehicle", "2"});
    ASSERT_EQ(autoplay.error, "");
    EXPECT_TRUE(autoplay.options.autoplay);
    EXPECT_EQ(*autoplay.options.level, 3);  // it plays the level as --level would start it
    EXPECT_EQ(*autoplay.options.vehicle, 2);
    EXPECT_FALSE(autoplay.options.keyDriver);
    EXPECT_TRUE(parse({"--autoplay", "1", "--driver", "keys"}).options.keyDriver);
    EXPECT_FALSE(parse({"--autoplay", "1", "--driver=analog"}).options.keyDriver);
}

TEST(CommandLine, BadOptionsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Number cases sit just outside their range where they can: level 25 when 24 is the last,
    // vehicle 0 when 1 is the first, quality 6 when 5 is the highest. In the conflict cases each
    // option is well formed by itself, so only the combination can be what is refused.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--script"}, "--script needs a value"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fps", "0"}, "--fps takes a whole number from 1 to 1000, not '0'"},
        {{"--fps", "fast"}, "--fps takes a whole number from 1 to 1000, not 'fast'"},
        {{"--frames", "-3"}, "--frames takes a whole number of 0 or more, not '-3'"},
        {{"--level", "25"}, "--level takes a whole number from 1 to 24, not '25'"},
        {{"--vehicle", "0"}, "--vehicle takes a whole number from 1 to 5, not '0'"},
        {{"--quality", "6"}, "--quality takes a whole number from 0 to 5, not '6'"},
        {{"--size", "1280"}, "--size takes WIDTHxHEIGHT in pixels, such as 1280x720, not '1280'"},
        {{"--size", "0x720"}, "--size takes WIDTHxHEIGHT in pixels, such as 1280x720, not '0x720'"},
        {{"--script", "a.script", "--frames", "3"}, "--frames does not go with --script: the script decides how many frames run"},
        {{"--autoplay", "0"}, "--autoplay takes a whole number from 1 to 24, not '0'"},
        {{"--script", "a.script", "--autoplay", "1"},
         "--autoplay does not go with --script: a script runs the driver with its autoplay command"},
        {{"--vehicle", "2"}, "--vehicle needs --level or --autoplay"},
        {{"--autoplay", "1", "--driver", "feet"}, "--driver takes keys or analog, not 'feet'"},
        {{"--level", "1", "--driver", "keys"}, "--driver needs --autoplay"},
        {{"--remote-config", "file:///etc/passwd"},
         "--remote-config takes an http or https address, not 'file:///etc/passwd': not an http or https address"},
        {{"--remote-config", "http://127.0.0.1:99999999999/x"},
         "--remote-config takes an http or https address, not 'http://127.0.0.1:99999999999/x': the address's port is not "
         "a number from 1 to 65535"},
        {{"--remote-config", "http://127.0.0.1:0/x"},
         "--remote-config takes an http or https address, not 'http://127.0.0.1:0/x': the address's port is not a number "
         "from 1 to 65535"},
    };
    for (const Case& c : cases) {
        // The trace shows just the first argument, so cases of the same option are told apart by
        // their error text. front() needs at least one argument in each case.
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(parse(c.args).error, c.error);
    }
}

TEST(CommandLine, TheUsageListsEveryOption) {
    // The names are searched for as plain text, so the layout and the descriptions may change
    // freely. A missing name is printed with the failure.
    const std::string text = app::usage();
    for (const char* option : {"--headless", "--script", "--data-dir", "--fresh-data", "--asset-dir", "--fps",
                               "--frames", "--scene", "--size", "--no-vsync", "--fullscreen", "--screenshot", "--level", "--autoplay", "--vehicle", "--quality", "--remote-config", "--driver", "--help"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

}  // namespace
