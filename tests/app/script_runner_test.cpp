// The automation script runner, in-process: results and their line numbers,
// the messages of lines that cannot run, paths through reference fields,
// comparisons, expect log, frame counting, quitting and the windowed hooks.
// tests/scripts/engine_commands.script runs every command end to end.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/program_start.h"

namespace {

// Runs small automation scripts on an engine inside the test process and checks the printed
// results and the counts. run makes a new runner for a text, loads it with the fixtures folder for
// its files and drives it to the end; probe does the same after a first line that loads the probe
// scene. The engine belongs to the fixture and outlives the runs, so a test with many cases loads
// the scene again for each. The later tests step the runner themselves, calling next before each
// frame, or finish it early without frames.
const std::string fixtures = std::string(PARKING_TEST_DIR) + "/fixtures/scripts/";

struct ScriptRun {
    std::string output;
    app::ScriptSummary summary;
};

// Holds the engine that the scripts of one test act on. The configuration is a parameter so that a
// derived fixture can point the engine at other assets. The engine is a member and so is built
// before the constructor's body resets the program state and silences the console; no scene is
// loaded by then.
class ScriptRunnerTest : public ::testing::Test {
protected:
    explicit ScriptRunnerTest(eng::EngineConfig config = {}) : engine(config) {
        eng::resetProgramState();
        engine.log().setConsole(false);
    }

    // Runs a script whose first line loads the probe scene; the given text starts at line 2.
    ScriptRun probe(const std::string& text) { return run("scene file probe_scene.json\n" + text); }

    // Each call has its own runner and output stream, so line numbers and counts start afresh
    // while the engine carries on. The runner runs the frames itself here, and the text is taken
    // once it is done.
    ScriptRun run(const std::string& text) {
        std::ostringstream out;
        app::ScriptRunner runner(engine, out);
        runner.loadText(text, fixtures);
        ScriptRun r;
        r.summary = runner.run();
        r.output = out.str();
        return r;
    }

    eng::Engine engine;
};

TEST_F(ScriptRunnerTest, ResultsCarryLineNumbersAndTheSummaryCountsThem) {
    const ScriptRun r = probe(
        "# a comment, then a blank line\n"
        "\n"
        "expect field ScriptProbe.count == 0\n"
        "expect field ScriptProbe.count == 5   # wrong on purpose\n"
        "frobnicate\n"
        "expect active Probe true\n");
    EXPECT_NE(r.output.find("line 4: passed: expect field ScriptProbe.count == 0\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 5: FAILED: expect field ScriptProbe.count == 5 (is 0)\n"), std::string::npos) << r.output;
    // Matched only up to the first commands, so adding a command further down the list does not
    // break this.
    EXPECT_NE(r.output.find("line 6: ERROR: unknown command 'frobnicate' (commands: fps, scene,"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 7: passed: expect active Probe true\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.summary.passed, 2);
    EXPECT_EQ(r.summary.failed, 1);
    EXPECT_EQ(r.summary.errors, 1);
    EXPECT_FALSE(r.summary.ok());
    // The part about lines that could not be run is there because of the one error; a script
    // without errors ends after the failed count.
    EXPECT_TRUE(r.output.ends_with("2 passed, 1 failed, 1 line could not be run\n")) << r.output;
}

TEST_F(ScriptRunnerTest, AScriptWithOnlyPassingLinesIsOk) {
    const ScriptRun r = probe("expect scene ScriptProbeScene\n");
    EXPECT_TRUE(r.summary.ok());
    EXPECT_TRUE(r.output.ends_with("1 passed, 0 failed\n")) << r.output;
}

// Lines that cannot be run: each gives an error naming the problem, on its
// own line number, and the script goes on.
TEST_F(ScriptRunnerTest, LinesThatCannotRunSayWhy) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each message is matched as the start of the error text, so what follows it is free to
    // change. Some cases sit right at a limit: targets has 2 elements, so index 2 is the first one
    // past its end, and 60000001 is one frame more than allowed. 3000000000 is a whole number but
    // does not fit in an int, and gets the message with the range.
    const Case cases[] = {
        {"frmes 3", "unknown command 'frmes'"},
        {"click Nowhere", "no object 'Nowhere'"},
        {"click Canvas/Nowhere", "no object 'Canvas/Nowhere'"},
        {"click Probe", "the object 'Probe' has no Button"},
        {"call NoSuchType.Go", "unknown component type 'NoSuchType'"},
        {"call Probe ScriptProbe.Missing", "ScriptProbe has no public operation 'Missing'"},
        {"call ScriptProbe.Add", "ScriptProbe.Add takes an int argument"},
        {"call ScriptProbe.Increment 3", "ScriptProbe.Increment takes no argument"},
        {"call ScriptProbe.Add many", "the argument must be a whole number"},
        {"call ScriptProbe.Fail", "ScriptProbe.Fail failed: ScriptProbe main was asked to fail"},
        {"call Marker ScriptProbe.Increment", "the object 'Marker' has no ScriptProbe"},
        {"expect active @ScriptProbe.label true", "ScriptProbe.label does not refer to an object"},
        {"expect active @ScriptProbe.targets[5] true", "'@ScriptProbe.targets[5]' refers to nothing"},
        {"expect active Sleeping@ScriptProbe.target true", "'Sleeping@ScriptProbe.target' refers to nothing"},
        {"expect active @ScriptProbe.target/Nope true", "'Probe/Hidden/Deep' has no child 'Nope'"},
        {"expect active @ScriptProbe.nope true", "ScriptProbe has no field 'nope'"},
        {"expect active @ScriptProbe true", "'ScriptProbe' is not Type.member"},
        {"expect active Probe maybe", "expected true or false, not 'maybe'"},
        {"expect field ScriptProbe.nope == 1", "ScriptProbe has no field 'nope'"},
        {"expect field ScriptProbe.count == \"0\"", "cannot compare a number (0) with a string (\"0\")"},
        {"expect field ScriptProbe.pointerHeld < true", "true or false has no order: use == or !="},
        {"expect field ScriptProbe.count ~ 0", "'~' is not a comparison: use ==, !=, <, <=, > or >="},
        {"expect field ScriptProbe.count == hello world", "cannot read the value 'hello world'"},
        {"expect field ScriptProbe.count[0] == 1", "ScriptProbe.count[0]: the field is not a list"},
        {"expect field ScriptProbe.targets[2] == null", "ScriptProbe.targets[2]: the list has 2 elements"},
        {"expect text Probe == \"x\"", "the object 'Probe' has no Text"},
        {"expect static ScriptProbe.count == 0", "ScriptProbe.count is not a class-level field"},
        {"set static ScriptProbe.enabled true", "ScriptProbe.enabled is not a class-level field"},
        {"set field ScriptProbe.count \"x\"", "ScriptProbe.count: expected a whole number, got \"x\""},
        {"set field ScriptProbe.enabled 1", "ScriptProbe.enabled takes true or false"},
        {"set field ScriptProbe.target Nowhere", "no object 'Nowhere'"},
        {"set field ScriptProbe.target ./Nope", "no object at './Nope' from 'Probe'"},
        {"set field ScriptProbe.display Marker", "ScriptProbe.display: the object 'Marker' has no component of the field's type"},
        {"set field ScriptProbe.targets[0] Probe", "ScriptProbe.targets[0]: set the whole list, as [a, b, c]"},
        {"store set int level x", "an int value must be a whole number"},
        {"store set int level 3000000000", "an int value must be a whole number from -2147483648 to 2147483647"},
        {"store frob", "usage: store set int KEY N"},
        {"scene 9", "no scene with build index 9 (the build order has 4)"},
        {"scene Nowhere", "no scene named 'Nowhere' in the build order"},
        {"scene file missing.json", "cannot load the scene file: "},
        {"frames -1", "the frame count must be a whole number from 0"},
        {"frames 2147483647", "the frame count must be a whole number from 0 to 60000000, not '2147483647'"},
        {"frames 60000001", "the frame count must be a whole number from 0 to 60000000"},
        {"frames", "usage: frames N"},
        {"seconds soon", "the time must be a number, not 'soon'"},
        {"fps 0", "fps must be above 0 and at most 1000"},
        {"touch 1 moved 0 0", "touch 1 is not down"},
        {"touch 1 pressed 0 0", "usage: touch ID began|moved|stationary|ended|canceled X Y"},
        {"pointer down 10", "usage: pointer down|move|up X Y"},
        {"pointer down ten 10", "x must be a number, not 'ten'"},
        {"drive gas 2", "gas goes from 0 to 1"},
        {"drive steer -1.5", "steer goes from -1 to 1"},
        {"drive throttle 1", "unknown control 'throttle'"},
        {"drive gas", "usage: drive"},
        {"teleport Marker 1 2", "usage: teleport OBJECT X Y Z [YAW]"},
        {"teleport Marker to Nowhere", "no object 'Nowhere'"},
        {"key", "usage: key back"},
        {"expect log \"no closing quote", "a string has no closing quote"},
        {"expect frobs", "usage: expect store int|string KEY OP VALUE"},
        {"screen 0 10", "the width must be a whole number from 1 to 16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // All cases share one engine, so the process-wide state is reset before each to keep the
        // earlier lines out of it.
        eng::resetProgramState();
        const ScriptRun r = probe(c.line);
        // A line that cannot run counts as one error and not also as a failure, so the other two
        // counts must stay at 0. The scene line gives no count of its own.
        EXPECT_EQ(r.summary.errors, 1) << r.output;
        EXPECT_EQ(r.summary.passed + r.summary.failed, 0) << r.output;
        EXPECT_NE(r.output.find(std::string("line 2: ERROR: ") + c.message), std::string::npos) << r.output;
    }
}

TEST_F(ScriptRunnerTest, FailedExpectationsShowWhatWasFound) {
    struct Case {
        const char* line;
        const char* detail;
    };
    // Some details show how absent things read: a store key never set is 0 as an int and "" as a
    // string, and a scene loaded from a file has index -1. Deep is reported apart from Hidden
    // because it is inactive only through its parent. A reference is shown as the path of its
    // object.
    const Case cases[] = {
        {"expect field ScriptProbe.count == 5", "(is 0)"},
        {"expect field ScriptProbe.label == \"other\"", "(is \"main\")"},
        {"expect field ScriptProbe.target == null", "(is \"Probe/Hidden/Deep\")"},
        {"expect active Probe/Hidden true", "(it is inactive)"},
        {"expect active Probe/Hidden/Deep true", "(a parent is inactive)"},
        {"expect active Probe false", "(it is active)"},
        {"expect text Canvas/Counter == \"count 1\"", "(is \"count 0\")"},
        {"expect store int Nothing == 1", "(is 0)"},
        {"expect store string Nothing != \"\"", "(is \"\")"},
        {"expect log \"never said\"", "(no log line with this text since the previous expect log)"},
        {"expect scene 2", "(the scene is -1 \"ScriptProbeScene\")"},
        {"expect position Marker 0 0 0", "(it is at 1 0 0)"},
        {"expect quit", "(the game has not asked to quit)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptRun r = probe(c.line);
        EXPECT_EQ(r.summary.failed, 1) << r.output;
        EXPECT_EQ(r.summary.errors, 0) << r.output;
        // The result repeats the script line as written and then adds what was found in brackets.
        EXPECT_NE(r.output.find(std::string("line 2: FAILED: ") + c.line + " " + c.detail), std::string::npos) << r.output;
    }
}

// Floats held in fields compare with decimals as written; lists compare
// element by element; null matches an empty reference.
TEST_F(ScriptRunnerTest, ComparisonsFollowTheValueKinds) {
    struct Case {
        const char* expectation;
        bool holds;
    };
    // The gas cases guard against a rounding trap: 0.1 held as a float is about 0.1000000015, so
    // comparing it directly with the double 0.1 would make == false and > true. Strings are
    // ordered by their letters, so "main" comes before "n", and a bare word counts as text. Lists
    // of different lengths are unequal even when the shared elements match, as with [0, 0] and [0,
    // 0, 0].
    const Case cases[] = {
        {"ScriptProbe.gas == 0.1", true},  {"ScriptProbe.gas <= 0.1", true},   {"ScriptProbe.gas >= 0.1", true},
        {"ScriptProbe.gas < 0.1", false},  {"ScriptProbe.gas > 0.1", false},   {"ScriptProbe.gas != 0.1", false},
        {"ScriptProbe.gas < 0.11", true},  {"ScriptProbe.gas > 0.09", true},   {"ScriptProbe.count == 0", true},
        {"ScriptProbe.count == 0.0", true}, {"ScriptProbe.label < \"n\"", true}, {"ScriptProbe.label >= \"n\"", false},
        {"ScriptProbe.label == main", true}, {"ScriptProbe.pointerPosition == [0, 0]", true},
        {"ScriptProbe.pointerPosition != [0, 1]", true}, {"ScriptProbe.pointerPosition == [0, 0, 0]", false},
        {"ScriptProbe.targets == [\"Canvas/Counter\", \"Canvas/PressMe\"]", true},
        {"ScriptProbe.targets[1] == \"Canvas/PressMe\"", true}, {"ScriptProbe.display != null", true},
        {"ScriptProbe.enabled == true", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectation);
        const ScriptRun r = probe(std::string("set field ScriptProbe.gas 0.1\nexpect field ") + c.expectation + "\n");
        EXPECT_EQ(r.summary.errors, 0) << r.output;
        // With no errors allowed above, a count of 0 means that the expectation was read properly
        // and found false.
        EXPECT_EQ(r.summary.passed, c.holds ? 1 : 0) << r.output;
    }
    // The probe on Sleeping has nothing in its target, unlike the main one, whose target is
    // Probe/Hidden/Deep.
    const ScriptRun nullRef = probe("expect field Sleeping ScriptProbe.target == null\n");
    EXPECT_EQ(nullRef.summary.passed, 1) << nullRef.output;
}

TEST_F(ScriptRunnerTest, QuotedTextKeepsBlanksAndHashesAndABareRestIsText) {
    // The backslashes are halved by C++ first, so the script itself reads "a # b \"c\"" with one
    // backslash before each inner quote. The hash within the quotes is text, while the one after
    // them starts a comment. The object name may be quoted too.
    const ScriptRun r = probe(
        "store set string Motto \"a # b \\\"c\\\"\"   # the comment goes\n"
        "store set string Plain two plain words\n"
        "expect store string Motto == \"a # b \\\"c\\\"\"\n"
        "expect store string Plain == \"two plain words\"\n"
        "set field Probe ScriptProbe.label \"with blank\"\n"
        "set field \"Probe\" ScriptProbe.count 4\n"
        "expect field ScriptProbe.label == \"with blank\"\n"
        "expect field ScriptProbe.count == 4\n");
    // Only the four expect lines are counted; store and set lines that succeed add nothing.
    EXPECT_EQ(r.summary.passed, 4) << r.output;
    EXPECT_TRUE(r.summary.ok()) << r.output;
}

TEST_F(ScriptRunnerTest, ReferencePathsReachWhatAFieldPointsAt) {
    // The lines build on each other, so their order matters. Clicking targets[1], which is
    // Canvas/PressMe, raises the count to 1, and so the text behind display reads "count 1" later
    // on. The target is then moved to Canvas/Counter through targets[0], before the list itself is
    // replaced by Marker and Goal. The last two lines use the new list: Marker is put where Goal
    // stands, at 4 0.5 -2.
    const ScriptRun r = probe(
        "expect active @ScriptProbe.target false\n"                 // Probe/Hidden/Deep, under an inactive parent
        "expect active Probe@ScriptProbe.targets[0] true\n"
        "expect text @ScriptProbe.display == \"count 0\"\n"         // a component reference names its object
        "click @ScriptProbe.targets[1]\n"
        "expect field ScriptProbe.count == 1\n"
        "set field ScriptProbe.target ./Child\n"                   // relative to the probe's object
        "expect field ScriptProbe.target == \"Probe/Child\"\n"
        "set field ScriptProbe.target @ScriptProbe.targets[0]\n"
        "expect field ScriptProbe.target == \"Canvas/Counter\"\n"
        "expect field @ScriptProbe.display Text.text == \"count 1\"\n"
        "set field ScriptProbe.targets [\"Marker\", \"Goal\"]\n"
        "teleport @ScriptProbe.targets[0] to @ScriptProbe.targets[1]\n"
        "expect position Marker 4 0.5 -2\n");
    EXPECT_TRUE(r.summary.ok()) << r.output;
    EXPECT_EQ(r.summary.passed, 8) << r.output;
}

TEST_F(ScriptRunnerTest, ExpectLogLooksOnlySinceThePreviousExpectLog) {
    // Written before the runner exists, to show that the search begins with the script and not
    // with the start of the log.
    engine.log().info("ScriptProbe said before the script");
    const ScriptRun r = probe(
        "expect log \"before the script\"\n"          // 2: fails, older than the script
        "call ScriptProbe.Increment\n"
        "expect log \"main Increment: count 1\"\n"    // 4: passes
        "expect log \"main Increment: count 1\"\n"    // 5: fails, already looked at
        "call ScriptProbe.Add 2\n"
        "call ScriptProbe.Increment\n"
        "expect log \"Add: count 3\"\n"               // 8: passes, though more was said after it
        "expect log Increment\n");                    // 9: fails: the mark moved past count 4 too
    EXPECT_NE(r.output.find("line 2: FAILED"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 4: passed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 5: FAILED"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 8: passed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 9: FAILED"), std::string::npos) << r.output;
}

TEST_F(ScriptRunnerTest, FramesAndSecondsFollowTheFrameTime) {
    // Worked through: the scene line runs frame 1. One second at 50 frames a second adds 50,
    // giving 51. 0.001 seconds is 0.05 of a frame and is rounded up to one, giving 52. 2.5 seconds
    // at 60 adds 150, giving 202.
    const ScriptRun r = probe(
        "expect field ScriptProbe.frames == 1\n"   // the scene line runs one frame
        "frames 0\n"
        "expect field ScriptProbe.frames == 1\n"
        "fps 50\n"
        "seconds 1\n"
        "expect field ScriptProbe.frames == 51\n"
        "seconds 0.001\n"                          // a part of a frame is a whole frame
        "expect field ScriptProbe.frames == 52\n"
        "fps 60\n"
        "seconds 2.5\n"
        "expect field ScriptProbe.frames == 202\n");
    EXPECT_TRUE(r.summary.ok()) << r.output;
    EXPECT_EQ(r.summary.passed, 5) << r.output;
    // The clock adds up the same steps: one frame at the starting rate of 60, one second, one
    // frame of 0.02 seconds at 50 and then 2.5 seconds. The tolerance allows for the rounding of
    // many small additions.
    EXPECT_NEAR(engine.time().time(), 1.0 / 60 + 1 + 0.02 + 2.5, 1e-4);
}

TEST_F(ScriptRunnerTest, NoFrameRunsOnceTheGameHasQuit) {
    // Quitting stops the lines that need frames, here frames and scene, but not the expectations.
    // The last line shows that the count is still 1, the frame run by the scene line, so neither
    // refused line ran one.
    const ScriptRun r = probe(
        "call ScriptProbe.Quit\n"
        "frames 5\n"
        "scene 0\n"
        "expect quit\n"
        "expect field ScriptProbe.frames == 1\n");
    EXPECT_NE(r.output.find("line 3: ERROR: the game has quit (exit code 0); no more frames run"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 4: ERROR: the game has quit"), std::string::npos) << r.output;
    EXPECT_EQ(r.summary.errors, 2);
    EXPECT_EQ(r.summary.passed, 2) << r.output;
}

// Uses an asset folder whose build order holds a scene that cannot be loaded. config is static
// because it is called to make the base's argument, before any part of this object has been built.
class BadBuildSceneTest : public ScriptRunnerTest {
protected:
    BadBuildSceneTest() : ScriptRunnerTest(config()) {}
    static eng::EngineConfig config() {
        eng::EngineConfig c;
        c.assetDir = fixtures + "bad_assets";
        return c;
    }
};

TEST_F(BadBuildSceneTest, ABadSceneIsAnErrorNamingFileObjectAndFieldAndTheGameQuits) {
    const ScriptRun r = run("scene Broken\nframes 1\nexpect scene 0\n");
    // Only the first line of output is searched, so that the file, the object and the field must
    // all be named in the one error and not spread over several.
    const auto line1 = r.output.substr(0, r.output.find('\n'));
    EXPECT_NE(line1.find("line 1: ERROR: cannot load scene Broken: "), std::string::npos) << r.output;
    EXPECT_NE(line1.find("broken.json: object 'Panel': field 'ScriptProbe.count': expected a whole number"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 2: ERROR: the game has quit (exit code 2)"), std::string::npos) << r.output;
    // The expectation still runs after the quit and comes out as failed, not as an error, since
    // the broken scene never became the current one.
    EXPECT_NE(r.output.find("line 3: FAILED"), std::string::npos) << r.output;
    EXPECT_EQ(engine.exitCode(), 2);
}

TEST_F(ScriptRunnerTest, ABadSceneFileIsAnErrorNamingFileObjectAndField) {
    // Loads by file name, not through the build order. Here the fixture names a field the
    // component does not have, while the broken build scene gives a known field a value of the
    // wrong kind. The odd spelling in the message is the fixture's own.
    const ScriptRun r = run("scene file bad_field.json\n");
    EXPECT_NE(r.output.find("line 1: ERROR: cannot load the scene file: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("bad_field.json: object 'Probe': unknown field 'ScriptProbe.cuont'"), std::string::npos) << r.output;
}

// A backend with its own loop calls next() before each frame.
TEST_F(ScriptRunnerTest, StepwiseRunningHandsOutOneFrameAtATime) {
    std::ostringstream out;
    app::ScriptRunner runner(engine, out);
    runner.loadText("scene file probe_scene.json\nframes 3\nexpect field ScriptProbe.frames == 4\n", fixtures);
    int frames = 0;
    // next runs the lines that need no frame and returns true when a frame is due; the caller then
    // runs it with the runner's frame time. The expectation after frames 3 is handled in the call
    // that returns false, so leaving the loop means the whole script has been run.
    while (runner.next()) {
        engine.runFrame(runner.frameTime());
        ++frames;
    }
    // One frame for the scene line and three for the frames command.
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(runner.finished());
    EXPECT_TRUE(runner.summary().ok()) << out.str();
}

TEST_F(ScriptRunnerTest, FinishingWithoutFramesRunsTheRestAndFailsWhatNeedsFrames) {
    std::ostringstream out;
    app::ScriptRunner runner(engine, out);
    runner.loadText("scene file probe_scene.json\nframes 5\nexpect field ScriptProbe.frames == 2\nframes 1\n", fixtures);
    // Stops in the middle of a command: the first frame belongs to the scene line and the second
    // is one of the five, which leaves 4 to go. The counter is tested first, so next is not called
    // a third time and no further frame is handed out.
    for (int i = 0; i < 2 && runner.next(); ++i) engine.runFrame(runner.frameTime());
    runner.finishWithoutFrames("the window was closed");
    EXPECT_TRUE(runner.finished());
    EXPECT_NE(out.str().find("line 2: ERROR: the window was closed with 4 frames of the command to go"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("line 3: passed"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("line 4: ERROR: the window was closed; no more frames run"), std::string::npos) << out.str();
    // The command that was cut off and the one that never began count as one error each, and any
    // error makes the exit code 1.
    EXPECT_EQ(runner.summary().errors, 2);
    EXPECT_EQ(runner.exitCode(), 1);
}

TEST_F(ScriptRunnerTest, ScreenshotsAreSkippedHeadlessAndTakenThroughTheWindowedHook) {
    const ScriptRun headless = probe("screenshot shot.png\n");
    EXPECT_NE(headless.output.find("line 2: skipped: screenshot needs the windowed backend"), std::string::npos);
    // A skipped line is counted in the summary but does not make the script fail, so the same
    // script can run with or without a window.
    EXPECT_TRUE(headless.summary.ok());
    EXPECT_TRUE(headless.output.ends_with("0 passed, 0 failed, 1 skipped\n")) << headless.output;

    std::vector<std::string> taken;
    std::ostringstream out;
    app::ScriptRunner runner(engine, out);
    // Setting the hook is what makes the runner act as windowed. It gets the file name from the
    // script line, and returning false reports that the picture could not be written.
    runner.setWindowed([&taken](const std::string& file) {
        taken.push_back(file);
        return file != "bad.png";
    });
    // No scene line is put in front here, so the numbers start at 1 with the first screenshot.
    runner.loadText("screenshot a.png\nscreenshot bad.png\nscreen 640 480\n", fixtures);
    while (runner.next()) engine.runFrame(runner.frameTime());
    EXPECT_EQ(taken, (std::vector<std::string>{"a.png", "bad.png"}));
    EXPECT_NE(out.str().find("line 2: ERROR: cannot write the screenshot 'bad.png'"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("line 3: skipped: the window decides the screen size"), std::string::npos) << out.str();
    // The skipped screen line asked for 640, so the width must still be the one the engine started
    // with.
    EXPECT_EQ(engine.screenWidth(), 1280);
}

TEST_F(ScriptRunnerTest, AMissingScriptFileIsAnError) {
    std::ostringstream out;
    app::ScriptRunner runner(engine, out);
    EXPECT_FALSE(runner.loadFile(fixtures + "no_such.script"));
    // The failed load is remembered as an error, so a caller that ignores the result of loadFile
    // still gets a failing summary from run and not an empty, passing one.
    EXPECT_EQ(runner.run().errors, 1);
    EXPECT_NE(out.str().find("cannot read the script"), std::string::npos);
}

}  // namespace
