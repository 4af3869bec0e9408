// Scene files that cannot be used: every cause ends the load with one
// SceneError naming the file, the object and the field, quoting at most a
// short excerpt, and leaves nothing of the scene behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/device/log.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(PARKING_TEST_DIR) / "fixtures" / "scene_files";

// The message of the failed load, or "" (and a test failure) when it loaded.
std::string loadError(const fs::path& file) {
    // Every call gets its own engine, so the check for leftover roots sees only what this one load
    // did. It is declared outside the try block because the handler still reads its scene.
    eng::Engine engine;
    engine.log().setConsole(false);
    try {
        engine.loadSceneFile(file);
        // This failure does not stop the function, so the caller still gets a string to search.
        // Exceptions other than SceneError are not caught here and fail the calling test.
        ADD_FAILURE() << file << " loaded";
    } catch (const eng::SceneError& e) {
        EXPECT_TRUE(engine.activeScene().roots.empty()) << file << ": a failed load leaves nothing behind";
        return e.what();
    }
    return "";
}

// One row of the table below. The mentions are looked up one by one, so their order within the
// message is not checked.
struct BadFile {
    const char* file;
    std::vector<std::string> mentions;  // what the one message must say
};

TEST(BadSceneFiles, EachCauseIsOneMessageNamingFileObjectAndField) {
    using namespace std::string_literals;
    // A cycle is reported by the file that closes it: cycle_a.json includes cycle_b.json, whose
    // object 'B' leads back to cycle_a.json, so the message opens with cycle_b.json. The NUL in a
    // path has to appear as the two characters \0. The include_twice.json row is split in two so
    // that whatever stands between the pieces is left open. Number rows sit just outside their
    // range, such as 4 where 0 to 3 is allowed, or 1e+39 where a float ends near 3.4e38.
    const BadFile cases[] = {
        {"huge_number.json", {"huge_number.json: ", "number overflow"}},
        {"include_not_string.json", {"include_not_string.json: object 'Holder': 'include' must be a file path"}},
        {"name_not_string.json", {"name_not_string.json: 'name' must be a string"}},
        {"self_include.json", {"'include' makes a cycle: self_include.json -> self_include.json"}},
        {"cycle_a.json", {"cycle_b.json: object 'B': 'include' makes a cycle: cycle_a.json -> cycle_b.json -> cycle_a.json"}},
        {"prefab_cycle.json", {"prefab_self.json: object 'Self': 'prefab' makes a cycle: prefab_self.json -> prefab_self.json"}},
        {"deep_nesting.json", {"deep_nesting.json:1: lists and objects nest deeper than 64 levels"}},
        {"include_absolute.json", {"'include' path '/dev/zero' leaves the asset folder"}},
        {"prefab_climbs_out.json", {"'prefab' path '../../../../../../../../etc/passwd' leaves the asset folder"}},
        {"include_nul.json", {"'include' path 'parts/real.json\\0.png' holds a NUL character"}},
        {"include_folder.json", {"parts: is a folder, not a file"}},
        {"include_missing.json", {"include_missing.json: object 'Holder': 'include' path 'parts/gone.json' names a file that is missing"}},
        {"prefab_missing.json", {"prefab_missing.json: object 'Holder': 'prefab' path 'parts/no_such_prefab.json' names a file that is missing"}},
        {"include_twice.json", {"include_twice.json: object 'Level': 'include' 'real.json' is included a second time under the same parent (first by ", "include_twice.json)"}},
        {"long_bad_value.json", {"long_bad_value.json: object 'A': 'position': expected [x, y, z], got [1,2,3,\"the designer", "..."}},
        {"float_overflow.json", {"object 'A': field 'Rigidbody.mass': expected a number within float range, got 1e+39"}},
        {"int_overflow.json", {"field 'Text.fontSize': expected a whole number from -2147483648 to 2147483647"}},
        {"enum_above_range.json", {"object 'A': field 'Slider.direction': expected a whole number from 0 to 3, got 4"}},
        {"enum_below_range.json", {"object 'A': field 'SceneLook.fogMode': expected a whole number from 0 to 2, got -1"}},
    };
    for (const BadFile& c : cases) {
        const std::string message = loadError(kFixtures / c.file);
        for (const std::string& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << c.file << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.file << ": one line";
        EXPECT_LT(message.size(), 400u) << c.file << ": a short excerpt, not the value: " << message;
    }
}

// Causes that need the file system's help: a FIFO, an oversized file, a
// chain of includes past the limit, made in a scratch folder.
class SceneFileSystemCases : public ::testing::Test {
protected:
    // Clearing the folder first matters when an earlier run with the same process id left files
    // behind: mkfifo, for one, fails if its name already exists.
    SceneFileSystemCases() : dir(fs::temp_directory_path() / ("parking_scene_file_test_" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // remove_all deletes symbolic links themselves and does not follow them, so the links into the
    // game's asset folder made by the last test go away without touching the assets.
    ~SceneFileSystemCases() override { fs::remove_all(dir); }

    // The temporary stream closes at the end of its statement, so the text is in the file before
    // the path is returned. Writing an existing name replaces its content, which later tests use
    // to change a file between loads.
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    fs::path dir;
};

TEST_F(SceneFileSystemCases, OnlyRegularFilesUnderTheSizeLimitAreRead) {
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    // The FIFO is tried twice, once reached through an include and once as the scene itself,
    // because both ways in must refuse it without waiting for a writer.
    const fs::path fifo = write("fifo_include.json", R"({ "objects": [ { "include": "pipe.json" } ] })");
    EXPECT_NE(loadError(fifo).find("pipe.json: is not a regular file"), std::string::npos) << loadError(fifo);
    EXPECT_NE(loadError(dir / "pipe.json").find("is not a regular file"), std::string::npos);

    // Over 4 MB of blanks around an otherwise good scene.
    const fs::path big = write("big.json", R"({ "objects": [] })" + std::string(4 * 1024 * 1024, ' '));
    // The scene is 17 bytes and the blanks 4194304, so the file is only just too large. Trailing
    // blanks are valid JSON, which leaves size as the only cause.
    EXPECT_NE(loadError(big).find("big.json: is larger than the limit of 4 MB"), std::string::npos) << loadError(big);
}

TEST_F(SceneFileSystemCases, IncludesAndPrefabsShareOneDepthLimit) {
    // chain_0 includes chain_1, which holds a prefab chain_2, and so on:
    // 16 files open at once load, the 17th is refused.
    const auto makeChain = [&](int files) {
        // Even files are scenes that pull in the next file as a prefab, and odd files are single
        // objects that include the next one as a scene. Neither kind alone comes near the limit,
        // so the depth must be counted across both.
        for (int i = 0; i < files; ++i) {
            const std::string next = "chain_" + std::to_string(i + 1) + ".json";
            std::string text;
            // The last file must have the form its parent expects: a bare object when its index is
            // odd, as it is then reached as a prefab, and an objects list when even. With 16 files
            // the leaf is chain_15, a bare object.
            if (i + 1 == files) text = i % 2 ? R"({ "name": "Leaf" })" : R"({ "objects": [ { "name": "Leaf" } ] })";
            else if (i % 2) text = R"({ "name": "P)" + std::to_string(i) + R"(", "children": [ { "include": ")" + next + R"(" } ] })";
            else text = R"({ "objects": [ { "prefab": ")" + next + R"(" } ] })";
            write("chain_" + std::to_string(i) + ".json", text);
        }
    };
    makeChain(16);
    {
        eng::Engine engine;
        engine.log().setConsole(false);
        EXPECT_NO_THROW(engine.loadSceneFile(dir / "chain_0.json"));
        // Finding the leaf shows that the load went through all 16 files and did not quietly stop
        // early.
        EXPECT_NE(engine.find("Leaf"), nullptr);
    }
    // The same names are rewritten, so chain_15 changes from the leaf into a file that includes
    // chain_16.
    makeChain(17);
    EXPECT_NE(loadError(dir / "chain_0.json").find("includes and prefabs nest deeper than 16 files"), std::string::npos)
        << loadError(dir / "chain_0.json");
}

TEST_F(SceneFileSystemCases, APrefabUsedTwiceSideBySideIsNoCycle) {
    write("cone.json", R"({ "object": { "name": "Cone" } })");
    const fs::path scene = write("twice.json", R"({ "objects": [ { "prefab": "cone.json", "name": "One" },
                                                                 { "prefab": "cone.json", "name": "Two" } ] })");
    eng::Engine engine;
    engine.log().setConsole(false);
    engine.loadSceneFile(scene);
    // The name beside the prefab key replaces 'Cone' from the file, so each instance is found by
    // its own name. A file forms a cycle only when it is reached from inside itself, not when
    // siblings use it in turn.
    EXPECT_NE(engine.find("One"), nullptr);
    EXPECT_NE(engine.find("Two"), nullptr);
}

TEST_F(SceneFileSystemCases, InstancesOfOnePrefabKeepTheirOwnOverridesAndALaterLoadRereadsIt) {
    write("cone.json", R"({ "object": { "name": "Cone", "children": [ { "name": "Body" } ] } })");
    // 'Two' has no overrides and follows 'One', so a change made to a shared copy of the prefab
    // instead of the instance would show up in it.
    const fs::path scene = write("three.json", R"({ "objects": [
        { "prefab": "cone.json", "name": "One", "overrides": { "Body": { "active": false } } },
        { "prefab": "cone.json", "name": "Two" },
        { "prefab": "cone.json", "name": "Three", "overrides": { "Body": { "name": "Top" } } } ] })");
    eng::Engine engine;
    engine.log().setConsole(false);
    engine.loadSceneFile(scene);
    // The child as found below the instance, switched off or not.
    auto child = [&engine](const char* root, const char* name) {
        eng::SceneObject* r = engine.find(root);
        // A missing root gives null instead of a crash. The engine is captured by reference, so
        // the same helper also looks into the scene of the second load.
        return r ? r->findChild(name) : nullptr;
    };
    // This has to be an ASSERT, since the next line dereferences the result.
    ASSERT_NE(child("One", "Body"), nullptr);
    EXPECT_FALSE(child("One", "Body")->activeSelf());
    ASSERT_NE(child("Two", "Body"), nullptr);
    EXPECT_TRUE(child("Two", "Body")->activeSelf()) << "the first instance's override leaked";
    EXPECT_NE(child("Three", "Top"), nullptr);
    EXPECT_EQ(child("Two", "Top"), nullptr);

    // Path and engine stay the same and only the content changes, so prefab text kept from the
    // first load would lack 'Light'.
    write("cone.json", R"({ "object": { "name": "Cone", "children": [ { "name": "Body" }, { "name": "Light" } ] } })");
    engine.loadSceneFile(scene);
    EXPECT_NE(child("Two", "Light"), nullptr) << "the next load used the old file";
}

// Every input that ever upset the scene loader's fuzz target, loaded the
// way the target loads it: from a scratch folder whose prefabs/ and
// gameplay/ lead to the game's own. A clean load or a SceneError passes.
TEST_F(SceneFileSystemCases, FuzzFindingsLoadCleanlyOrFailWithASceneError) {
    std::error_code ec;
    for (const char* room : {"prefabs", "gameplay"})
        fs::create_directory_symlink(fs::path(PARKING_ASSET_DIR) / "scenes" / room, dir / room, ec);
    const fs::path findings = fs::path(PARKING_TEST_DIR) / "fixtures" / "fuzz" / "scene_file";
    // Stops with a clear failure before the directory iterator, which would throw on a missing
    // folder.
    ASSERT_TRUE(fs::is_directory(findings));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(findings))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified. One engine loads all the inputs in turn, so a fixed order
    // makes a failure that depends on an earlier input repeatable.
    std::sort(files.begin(), files.end());
    eng::Engine engine;
    engine.log().setConsole(false);
    for (const fs::path& finding : files) {
        // Every finding lands on the same name, so overwriting must be allowed or the second copy
        // would fail.
        fs::copy_file(finding, dir / "input.json", fs::copy_options::overwrite_existing);
        try {
            engine.loadSceneFile(dir / "input.json");
        } catch (const eng::SceneError& e) {
            // The error has to name the file that was loaded, which is the copy. The original
            // finding is printed on failure to show which input it was.
            EXPECT_NE(std::string(e.what()).find("input.json"), std::string::npos) << finding << ": " << e.what();
        }
    }
}

}  // namespace
