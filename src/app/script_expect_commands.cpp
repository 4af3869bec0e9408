// [SECTION] The kinds of expectation
// [SECTION] Values: the store, objects and fields
// [SECTION] The log, the scene, the car, the game and the ads
#include <sstream>
#include <string>

#include "app/script_context.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/sdk/outside_services.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"

namespace app::script {

using nlohmann::json;

// [SECTION] The kinds of expectation

// expect WHAT ...: the second word picks the kind; every kind checks the
// rest of its line itself.
void ScriptContext::cmdExpect(const Line& l) {
    using Kind = void (ScriptContext::*)(const Line&);
    // The static table is built on the first call and kept. Its key is the second word, so "expect
    // no log TEXT" arrives under "no" and expectNoLog has to check for "log" itself. A handler
    // gets the whole line: the command is still word 0 and the kind word 1, and its own words
    // start at 2.
    static const std::map<std::string, Kind> kKinds{
        {"store", &ScriptContext::expectStore},   {"active", &ScriptContext::expectActive},
        {"text", &ScriptContext::expectText},     {"field", &ScriptContext::expectField},
        {"static", &ScriptContext::expectStatic}, {"log", &ScriptContext::expectLog},
        {"no", &ScriptContext::expectNoLog},      {"scene", &ScriptContext::expectScene},
        {"position", &ScriptContext::expectPosition}, {"quit", &ScriptContext::expectQuit},
        {"ad", &ScriptContext::expectAd},
    };
    // Without this check a bare "expect" would reach tokens.at(1) and throw std::out_of_range
    // instead of a UsageError.
    if (l.size() < 2) throw UsageError();
    const auto kind = kKinds.find(l[1]);
    if (kind == kKinds.end()) throw UsageError();
    (this->*kind->second)(l);
}

// Shared end of expectField and expectStatic. The operator is word opAt and the value runs from
// the next word to the end of the line, so a list with blanks such as [1, 2, 3] fits. The caller
// has already read actual, so a failed lookup is reported ahead of a bad operator.
void ScriptContext::expectCompare(const Line& l, const json& actual, std::size_t opAt) {
    const Op op = comparisonAt(l, opAt);
    const json expected = value(l, opAt + 1);
    result(l, compare(actual, op, expected), "is " + actual.dump());
}

// [SECTION] Values: the store, objects and fields

void ScriptContext::expectStore(const Line& l) {
    if (l.size() < 6 || (l[2] != "int" && l[2] != "string")) throw UsageError();
    const bool isInt = l[2] == "int";
    const json actual = isInt ? json(engine.store().getInt(l[3])) : json(engine.store().getString(l[3]));
    const Op op = comparisonAt(l, 4);
    // The string form reads its value with text, not value: "== 3" is compared with the string
    // "3", not the number. Both sides therefore have the same kind, and compare cannot reject them
    // as a mismatch.
    const json expected = isInt ? json(integer(l[5], "an int value")) : json(text(l, 5));
    // Further words after an int are an error, while after a string they are part of the string.
    if (isInt && l.size() != 6) throw UsageError();
    result(l, compare(actual, op, expected), "is " + actual.dump());
}

// Compares with the state in the hierarchy, not the object's own flag: an object that is switched
// on under an inactive parent counts as inactive.
void ScriptContext::expectActive(const Line& l) {
    if (l.size() != 4) throw UsageError();
    eng::SceneObject& o = lookup.object(l[2]);
    const bool want = parseBool(l[3]);
    const bool is = o.activeInHierarchy();
    // The order of the tests matters: once the object is known to be inactive in the hierarchy,
    // its own flag being on leaves a parent as the cause.
    std::string detail = is ? "it is active" : o.activeSelf() ? "a parent is inactive" : "it is inactive";
    result(l, is == want, detail);
}

void ScriptContext::expectText(const Line& l) {
    if (l.size() < 5) throw UsageError();
    eng::SceneObject& o = lookup.object(l[2]);
    auto* t = o.getComponent<eng::Text>();
    if (!t) throw ScriptError("the object '" + eng::objectPath(&o) + "' has no Text");
    const Op op = comparisonAt(l, 3);
    const json actual = t->text;
    // Both sides are strings, so < and > go character by character: "10" < "9" holds because '1'
    // comes before '9'.
    result(l, compare(actual, op, json(text(l, 4))), "is " + actual.dump());
}

void ScriptContext::expectField(const Line& l) {
    // In "expect field Type.member == 3" the word after l[2] is "==", no member name, so l[2] is
    // itself the member. With an object in front, the member moves to word 3.
    const bool hasObject = objectGiven(l, 2);
    const std::size_t memberAt = hasObject ? 3 : 2;
    // An operator and at least one word of value must follow the member: five words without an
    // object, six with one.
    if (memberAt + 2 >= l.size()) throw UsageError();
    expectCompare(l, lookup.get(lookup.componentField(hasObject ? &l[2] : nullptr, l[memberAt])), memberAt + 1);
}

void ScriptContext::expectStatic(const Line& l) {
    if (l.size() < 5) throw UsageError();
    expectCompare(l, lookup.get(lookup.staticField(l[2])), 3);
}

// [SECTION] The log, the scene, the car, the game and the ads

// expect log TEXT, or expect log order A B ...: each after the one before,
// since the previous expect log.
void ScriptContext::expectLog(const Line& l) {
    // The order form needs at least one text. "expect log order" alone falls through and looks for
    // the word "order".
    if (l.size() >= 4 && l[2] == "order") {
        std::size_t next = 3;
        std::string missing;
        // One pass with next as a cursor on the awaited text. A log line moves it by one at most,
        // so two texts need two lines even when a single line holds both. For A B, the lines B, A,
        // B match: the first B is passed over while A is awaited.
        for (const eng::LogLine& line : engine.log().linesSince(logMark))
            if (next < l.size() && line.text.find(l[next]) != std::string::npos) ++next;
        if (next < l.size()) missing = l[next];
        // The mark moves whether or not the texts were found, so the next expect log sees just the
        // lines logged from here on.
        logMark = engine.log().nextSerial();
        result(l, missing.empty(), "no \"" + missing + "\" after the lines before it");
        return;
    }
    const std::string wanted = text(l, 2);
    const bool found = engine.log().containsSince(logMark, wanted);
    logMark = engine.log().nextSerial();
    result(l, found, "no log line with this text since the previous expect log");
}

// expect no log TEXT: not since the last frame command began; expect no
// log TEXT since NAME: not since mark NAME.
void ScriptContext::expectNoLog(const Line& l) {
    if (l.size() < 4 || l[2] != "log") throw UsageError();
    std::uint64_t from = frameMark;
    std::string wanted;
    // The since form has exactly six words. A text with blanks must be quoted to count as one;
    // unquoted, "a b since NAME" makes seven words and is searched for as a whole.
    if (l.size() == 6 && l[4] == "since") {
        const auto mark = logMarks.find(l[5]);
        if (mark == logMarks.end()) throw ScriptError("no mark '" + l[5] + "'");
        from = mark->second;
        wanted = l[3];
    } else {
        wanted = text(l, 3);
    }
    // Keeps the first matching line in full for the report and ignores later ones.
    std::string found;
    for (const eng::LogLine& line : engine.log().linesSince(from))
        if (found.empty() && line.text.find(wanted) != std::string::npos) found = line.text;
    result(l, found.empty(), "logged: " + found);
}

void ScriptContext::expectScene(const Line& l) {
    if (l.size() != 3) throw UsageError();
    const int index = engine.activeSceneIndex();
    const std::string& name = engine.activeSceneName();
    // A word that reads as a whole number is taken as a build index, so a scene named with digits
    // alone cannot be asked for by name. A number beyond int is an error, not a mismatch.
    const bool ok = toInteger(l[2]) ? index == integer(l[2], "a build index") : name == l[2];
    result(l, ok, "the scene is " + std::to_string(index) + " \"" + name + "\"");
}

void ScriptContext::expectPosition(const Line& l) {
    if (l.size() != 6 && l.size() != 7) throw UsageError();
    eng::SceneObject& o = lookup.object(l[2]);
    const eng::Vec3 want{static_cast<float>(number(l[3], "x")), static_cast<float>(number(l[4], "y")),
                         static_cast<float>(number(l[5], "z"))};
    // The tolerance is a distance, not a limit per axis: being off by 0.01 on both x and y gives
    // about 0.014 and fails the default.
    const double tolerance = l.size() == 7 ? number(l[6], "the tolerance") : 0.01;
    const eng::Vec3 p = o.transform().position();
    std::ostringstream at;
    at << "it is at " << p.x << " " << p.y << " " << p.z;
    result(l, glm::length(p - want) <= tolerance, at.str());
}

void ScriptContext::expectQuit(const Line& l) {
    if (l.size() != 2) throw UsageError();
    result(l, engine.quitRequested(), "the game has not asked to quit");
}

// expect ad top|medium|interstitial|rewarded shown|hidden, on the stand-in networks' screen.
void ScriptContext::expectAd(const Line& l) {
    if (l.size() != 4 || (l[3] != "shown" && l[3] != "hidden")) throw UsageError();
    const eng::sdk::AdScreen screen = engine.outside().screen();
    bool shown = false;
    if (l[2] == "top" || l[2] == "medium") {
        const auto size = l[2] == "top" ? eng::sdk::AdSize::Banner : eng::sdk::AdSize::MediumRectangle;
        for (const auto& b : screen.banners) shown |= b.size == size;
    } else if (l[2] == "interstitial" || l[2] == "rewarded") {
        const bool rewarded = screen.fullScreen && screen.fullScreen->kind == eng::sdk::FullScreenKind::RewardedVideo;
        // The full-screen test is repeated because rewarded is also false when no such ad is up;
        // without it, "interstitial" would read as shown on an empty screen. A full-screen ad of a
        // kind other than RewardedVideo counts as an interstitial.
        shown = screen.fullScreen && (l[2] == "rewarded") == rewarded;
    } else {
        throw UsageError();
    }
    result(l, shown == (l[3] == "shown"), shown ? "it is shown" : "it is hidden");
}

}  // namespace app::script
