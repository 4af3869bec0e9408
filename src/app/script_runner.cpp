// [SECTION] Lines and tokens
// [SECTION] Numbers, values and comparisons
// [SECTION] The runner's state
// [SECTION] Finding objects, components and fields
// [SECTION] Commands: time and scenes
// [SECTION] Commands: the store
// [SECTION] Commands: operations and widgets
// [SECTION] Commands: input
// [SECTION] Commands: test set-up
// [SECTION] Commands: expectations
// [SECTION] Commands: the screen
// [SECTION] The command table and the run
#include "app/script_runner.h"

#include <map>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "platform/ui/button.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/sdk/outside_services.h"
#include "platform/core/field_value.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/core/scene_file.h"
#include "platform/core/text_file.h"
#include "platform/ui/text.h"
#include "platform/ui/key_navigation.h"
#include "platform/ui/ui_input.h"

namespace app {

using nlohmann::json;

namespace {

// A line that cannot be run; the message says why.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A line with the wrong words for its command: the runner adds the usage.
struct UsageError : ScriptError {
    // The message stays empty because runLine catches this type ahead of std::exception and prints
    // the command's usage text instead.
    UsageError() : ScriptError("") {}
};

// [SECTION] Lines and tokens

struct Token {
    std::string text;   // without the quotes, escapes resolved
    std::size_t begin;  // offsets in the line
    std::size_t end;
    // Set even for an empty string, so that value() and text() can tell quoted text from a bare
    // word, and so that a quoted "A.b" is taken as an object name, not as a member.
    bool quoted;
};

struct Line {
    int number = 0;
    std::string text;
    std::vector<Token> tokens;
    std::string error;  // a tokenising problem, reported when the line runs

    std::size_t size() const { return tokens.size(); }
    // at() makes a missing word throw std::out_of_range, which runLine reports as an error of the
    // line. Handlers still test size() first, so that the writer of the script gets the usage text
    // instead.
    const std::string& operator[](std::size_t i) const { return tokens.at(i).text; }
    // The line's own text from token i to the last token, as written.
    std::string from(std::size_t i) const {
        // Works on offsets, not on the token texts, so quotes, escapes and the blanks between
        // words survive. A comment lies behind the last token's end and drops out: for the line `a
        // "b c"  # x`, from(0) is `a  "b c"`.
        if (i >= tokens.size()) return "";
        return text.substr(tokens[i].begin, tokens.back().end - tokens[i].begin);
    }
    std::string code() const { return tokens.empty() ? "" : from(0); }  // without the comment
};

// Words are split at blanks. "Double quotes" hold blanks, and the escapes
// backslash-quote and backslash-backslash. A # outside quotes starts a comment.
Line tokenise(int number, std::string text) {
    Line line;
    line.number = number;
    line.text = std::move(text);
    // The loop has to read line.text, because the parameter has just been moved from. Token
    // offsets refer to this string too.
    const std::string& s = line.text;
    std::size_t i = 0;
    while (i < s.size()) {
        // The cast is needed here and in the other character tests: a byte above 127 can be a
        // negative char, for which isspace is undefined.
        if (std::isspace(static_cast<unsigned char>(s[i]))) { ++i; continue; }
        // Tested just where a token could start, so a # inside a word is an ordinary character:
        // `a#b` is one token, while `a #b` is the token `a` and a comment.
        if (s[i] == '#') break;
        Token t{"", i, i, false};
        // A quote opens a string only at the start of a token. `"a b"c` gives the two tokens `a b`
        // and `c`, whereas `x"a b"` is split at its blank into `x"a` and `b"`.
        if (s[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    const char c = s[i + 1];
                    // n and t stand for newline and tab; any other character after a backslash
                    // stands for itself, which covers the quote and the backslash. A backslash
                    // that ends the line has no partner and is kept as it is by the last branch.
                    t.text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
                    i += 2;
                } else if (s[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    t.text += s[i++];
                }
            }
            // Recorded instead of thrown, so that the rest of the script still loads and the
            // message appears in its place when the run reaches this line.
            if (!closed) line.error = "a string has no closing quote";
        } else {
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) t.text += s[i++];
        }
        t.end = i;
        line.tokens.push_back(std::move(t));
    }
    return line;
}

// "Type.member" or "Type.member[3]", as a word (not a quoted string).
bool isMemberName(const Token& t) {
    // Decides whether a word is the member or the object before it, so it has to be strict. `A.b`
    // and `A.b[3]` pass; `A.b.c` fails because a dot follows the second identifier, and `A.b[]`
    // because nothing stands between the brackets.
    if (t.quoted) return false;
    const std::string& s = t.text;
    // Moves i past one identifier and returns false if none starts there. A digit cannot come
    // first, which keeps a number such as 1.5 from passing for a member name.
    auto identifier = [&s](std::size_t& i) {
        const std::size_t start = i;
        if (i >= s.size() || !(std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_')) return false;
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
        return i > start;
    };
    std::size_t i = 0;
    if (!identifier(i) || i >= s.size() || s[i] != '.') return false;
    ++i;
    if (!identifier(i)) return false;
    if (i == s.size()) return true;
    if (s[i] != '[' || s.back() != ']' || i + 2 >= s.size()) return false;
    for (std::size_t k = i + 1; k + 1 < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    return true;
}

// [SECTION] Numbers, values and comparisons

std::optional<double> toNumber(const std::string& s) {
    double v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // The whole text must be used up, so "3x" and "3 " are refused. from_chars also reads "inf"
    // and "nan", which the isfinite test keeps out; the range checks of the commands can therefore
    // rely on an ordinary number.
    if (ec != std::errc() || ptr != end || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> toInteger(const std::string& s) {
    long long v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // "3.0" is not an integer here, since reading stops at the dot and ptr falls short of the end.
    // A number too big for long long sets ec and is refused as well.
    if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
    return v;
}

double number(const std::string& s, const char* what) {
    if (auto v = toNumber(s)) return *v;
    throw ScriptError(std::string(what) + " must be a number, not '" + s + "'");
}

// Reads as long long and compares before narrowing, so 3000000000 is reported as out of range and
// does not wrap round. The limits a caller passes must lie within int for the final cast to be
// exact.
int integer(const std::string& s, const char* what, long long min = std::numeric_limits<int>::min(),
            long long max = std::numeric_limits<int>::max()) {
    const auto v = toInteger(s);
    if (!v || *v < min || *v > max)
        throw ScriptError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", not '" + s + "'");
    return static_cast<int>(*v);
}

// A value as the script writes it: JSON (3, 2.5, true, null, "text",
// [1, 2, 3]), or a single bare word taken as a string.
json value(const Line& l, std::size_t i) {
    if (i >= l.size()) throw UsageError();
    // A lone quoted token skips the JSON parser, so it follows the escape rules of tokenise. `"5"`
    // is thus a string, while a bare 5 goes on to the parser and becomes a number.
    if (l.size() == i + 1 && l.tokens[i].quoted) return l[i];
    const std::string raw = l.from(i);
    try {
        // Parses the rest of the line as one text, because a list such as `[1, 2, 3]` was split
        // into three tokens at its blanks. A parse failure is not yet an error: a single word like
        // `hello` is still accepted below, while `hello world` is not.
        return json::parse(raw);
    } catch (const json::exception&) {
    }
    if (l.size() == i + 1) return l[i];
    throw ScriptError("cannot read the value '" + raw + "': write a number, true, false, null, \"text\" or a list [x, y, z]");
}

// A string argument: a quoted string, or the rest of the line as written.
std::string text(const Line& l, std::size_t i) {
    if (i >= l.size()) throw UsageError();
    // Unlike value(), this never parses: 5 stays the text "5" and true the text "true". If more
    // than one token is left, the quotes are part of the result, so `"a" b` keeps them.
    if (l.size() == i + 1 && l.tokens[i].quoted) return l[i];
    return l.from(i);
}

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

std::optional<Op> comparison(const std::string& s) {
    if (s == "==") return Op::Eq;
    if (s == "!=") return Op::Ne;
    if (s == "<") return Op::Lt;
    if (s == "<=") return Op::Le;
    if (s == ">") return Op::Gt;
    if (s == ">=") return Op::Ge;
    return std::nullopt;
}

Op comparisonAt(const Line& l, std::size_t i) {
    // A missing operator brings up the usage text; a wrong one is named in the error.
    if (i >= l.size()) throw UsageError();
    if (auto op = comparison(l[i])) return *op;
    throw ScriptError("'" + l[i] + "' is not a comparison: use ==, !=, <, <=, > or >=");
}

const char* kindOf(const json& j) {
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_boolean()) return "true or false";
    if (j.is_array()) return "a list";
    if (j.is_null()) return "null";
    return "an object";
}

// Fields hold floats, scripts write decimals: equal within float precision.
bool nearlyEqual(double a, double b) { return std::abs(a - b) <= 1e-5 * std::max({1.0, std::abs(a), std::abs(b)}); }

bool equalValues(const json& a, const json& b) {
    // Numbers are compared as doubles whatever their JSON type. The allowed difference is 0.00001
    // up to a magnitude of 1 and grows with the larger value above that: 0.02 at 2000. A float
    // field set to 0.1 reads back slightly off and still equals the script's 0.1.
    if (a.is_number() && b.is_number()) return nearlyEqual(a.get<double>(), b.get<double>());
    // Lists are walked element by element so that the float tolerance reaches the numbers inside
    // them, nested lists included; JSON's own == would demand exact values.
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!equalValues(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

bool compare(const json& actual, Op op, const json& expected) {
    // Kinds that do not match are a mistake in the script and throw, where returning false would
    // let a != pass by accident. Numbers are tested apart because integers and floats have
    // different JSON types. Null goes with anything, so a reference can be checked with == null or
    // != null.
    const bool sameKind = (actual.is_number() && expected.is_number()) || actual.type() == expected.type() ||
                          actual.is_null() || expected.is_null();
    if (!sameKind)
        throw ScriptError(std::string("cannot compare ") + kindOf(actual) + " (" + actual.dump() + ") with " +
                          kindOf(expected) + " (" + expected.dump() + ")");
    // Equality comes first because it works for all kinds; what follows handles just the kinds
    // that have an order.
    if (op == Op::Eq) return equalValues(actual, expected);
    if (op == Op::Ne) return !equalValues(actual, expected);
    if (actual.is_number() && expected.is_number()) {
        const double a = actual.get<double>(), b = expected.get<double>();
        // The tolerance applies to the ordering too, so that < and >= stay exact opposites. With
        // 3.000001 against 3 the values count as equal: > is false, while >= and <= are both true.
        const bool eq = nearlyEqual(a, b);
        switch (op) {
            case Op::Lt: return a < b && !eq;
            case Op::Le: return a < b || eq;
            case Op::Gt: return a > b && !eq;
            default: return a > b || eq;
        }
    }
    // Strings are ordered character by character, not as numbers: "10" is less than "9".
    if (actual.is_string() && expected.is_string()) {
        const auto& a = actual.get_ref<const std::string&>();
        const auto& b = expected.get_ref<const std::string&>();
        switch (op) {
            case Op::Lt: return a < b;
            case Op::Le: return a <= b;
            case Op::Gt: return a > b;
            default: return a >= b;
        }
    }
    // Reached for lists, booleans, objects and null with one of the four ordering operators.
    throw ScriptError(std::string(kindOf(actual)) + " has no order: use == or !=");
}

bool parseBool(const std::string& s) {
    if (s == "true") return true;
    if (s == "false") return false;
    throw ScriptError("expected true or false, not '" + s + "'");
}

}  // namespace

// [SECTION] The runner's state

struct ScriptRunner::Impl {
    using Handler = void (Impl::*)(const Line&);
    struct Command {
        const char* name;
        Handler run;
        const char* usage;
    };
    // Declared without a size, which is why runLine is defined after the table: its loops over the
    // array need to know the bound.
    static const Command kCommands[];

    // A field as a script names it: Type.field[index] on a component, or
    // a class-level field. A null info is the "enabled" flag every
    // component has.
    struct FieldRef {
        std::string name;  // as the script wrote it
        // Null for a class-level field. Such a reference must have an info, since without one get
        // and set go to the component itself.
        eng::Component* component = nullptr;
        const eng::FieldInfo* info = nullptr;
        std::optional<int> index;
    };

    // Object paths in values resolve at once, relative to the component's
    // object when they start with ".".
    struct Resolver : eng::ReferenceResolver {
        Impl& impl;
        // The object that relative paths start from; null when a class-level field is being set,
        // which makes relativeObject throw.
        eng::SceneObject* from;
        Resolver(Impl& i, eng::SceneObject* f) : impl(i), from(f) {}
        void resolve(const std::string& path, std::function<void(eng::SceneObject*)> assign) override {
            // The path is looked up before assign is called, so one that leads nowhere throws and
            // leaves the reference unassigned.
            assign(path.starts_with(".") ? impl.relativeObject(from, path) : &impl.object(path));
        }
    };

    Impl(eng::Engine& e, std::ostream& o) : engine(e), out(o) {}

    eng::Engine& engine;
    std::ostream& out;
    std::vector<Line> lines;
    // The next line to run. It moves on before the line is executed, so a line that fails is not
    // tried again.
    std::size_t cursor = 0;
    std::filesystem::path baseDir;
    float frameTime = 1.0f / 60.0f;
    bool windowed = false;
    std::function<bool(const std::string&)> screenshot;

    // While this is above 0, next() hands out frames and starts no further line. Commands that
    // wait set it through owe().
    long long framesOwed = 0;  // frames the current command still waits for
    int framesLine = 0;        // the line that asked for them
    bool frameHanded = false;  // next() returned true and the frame has not been accounted for
    bool done = false;
    std::string noFrames;      // why frames can no longer run; "" while they can
    std::uint64_t logMark = 0; // expect log looks at lines from here on
    eng::DriveInput drive;
    std::vector<std::string> tappedKeys;  // released after the next frame
    std::unique_ptr<Autoplay> autoplay;   // while an autoplay command runs
    // Points into lines, so that vector must not be changed while an autoplay command runs.
    const Line* autoplayLine = nullptr;
    ScriptSummary summary;

    void say(const Line& l, const std::string& what) { out << "line " << l.number << ": " << what << '\n'; }
    void error(const Line& l, const std::string& what) {
        ++summary.errors;
        say(l, "ERROR: " + what);
    }
    void skip(const Line& l, const std::string& what) {
        ++summary.skipped;
        say(l, "skipped: " + what);
    }
    // For expectations that could be evaluated. One that turns out false counts as failed, while a
    // line that could not be run at all goes through error() and is counted apart.
    void result(const Line& l, bool ok, const std::string& detail) {
        if (ok) {
            ++summary.passed;
            say(l, "passed: " + l.code());
        } else {
            ++summary.failed;
            say(l, "FAILED: " + l.code() + " (" + detail + ")");
        }
    }

    // Once the game has asked to quit, no frame runs any more.
    bool noteQuit() {
        // Returns true at most once, on the first sight of the quit, so that afterFrame announces
        // it a single time. It also returns false if another reason is already noted, which is
        // then kept.
        if (!engine.quitRequested() || !noFrames.empty()) return false;
        noFrames = "the game has quit (exit code " + std::to_string(engine.exitCode()) + ")";
        return true;
    }
    void requireFrames() {
        // A quit may have been requested by the line just before, with no frame in between to
        // notice it. After `call ScriptProbe.Quit`, a `frames 10` therefore fails here and is
        // counted as an error.
        noteQuit();
        if (!noFrames.empty()) throw ScriptError(noFrames + "; no more frames run");
    }
    void owe(const Line& l, long long frames) {
        // Runs nothing itself: next() hands the frames out once the command has returned. With 0
        // frames the next line follows at once, but the mark for `expect no log` has still moved.
        // Commands call this last, so a line that throws leaves no frames owed.
        framesOwed = frames;
        framesLine = l.number;
        frameMark = engine.log().nextSerial();  // expect no log looks from here
    }

    // [SECTION] Finding objects, components and fields

    const eng::ComponentType& componentType(const std::string& name) {
        if (const eng::ComponentType* t = eng::ComponentRegistry::instance().find(name)) return *t;
        throw ScriptError("unknown component type '" + name + "'");
    }

    eng::Component& componentOn(eng::SceneObject& o, const eng::ComponentType& type) {
        if (eng::Component* c = o.getComponent(type)) return *c;
        throw ScriptError("the object '" + eng::objectPath(&o) + "' has no " + type.name);
    }

    // The first component of a kind: on an active object if there is one.
    eng::Component& firstComponent(const eng::ComponentType& type) {
        if (eng::Component* c = engine.findComponent(type, false)) return *c;
        if (eng::Component* c = engine.findComponent(type, true)) return *c;
        throw ScriptError("no " + type.name + " in the loaded scenes");
    }

    // "Type.field" or "Type.field[3]".
    static void splitMember(const std::string& typeAndMember, std::string& type, std::string& member, std::optional<int>& index) {
        const auto dot = typeAndMember.find('.');
        // Refuses a missing dot and an empty name on either side of the first dot.
        if (dot == std::string::npos || dot == 0 || dot + 1 == typeAndMember.size())
            throw ScriptError("'" + typeAndMember + "' is not Type.member");
        type = typeAndMember.substr(0, dot);
        member = typeAndMember.substr(dot + 1);
        index.reset();
        if (const auto open = member.find('['); open != std::string::npos) {
            if (member.back() != ']') throw ScriptError("'" + typeAndMember + "': an index is written [N]");
            // For `Car.wheels[2]` the member is first `wheels[2]`, with the bracket at 6 and a
            // length of 9, so one character from position 7 is read: the index 2. Empty brackets
            // and negative numbers are refused by integer(), and get() relies on the index not
            // being negative.
            index = integer(member.substr(open + 1, member.size() - open - 2), "an index", 0);
            member.resize(open);
        }
    }

    // An object by path from a root ("KatoCanvas/PauseMenu"), by bare name,
    // or through a reference field ("KatoCanvas@CanvasController.pauseMenu",
    // "@StarsAndRewards.Stars[1]", optionally followed by "/Child").
    eng::SceneObject& object(const std::string& path) {
        const auto at = path.find('@');
        if (at == std::string::npos) {
            if (eng::SceneObject* o = engine.findByPath(path)) return *o;
            throw ScriptError("no object '" + path + "'");
        }
        const std::string owner = path.substr(0, at);
        std::string rest = path.substr(at + 1);
        std::string child;
        if (const auto slash = rest.find('/'); slash != std::string::npos) {
            child = rest.substr(slash + 1);
            rest.resize(slash);
        }
        std::string typeName, fieldName;
        std::optional<int> index;
        splitMember(rest, typeName, fieldName, index);
        const eng::ComponentType& type = componentType(typeName);
        // The owner is everything before the first @, so it has none itself and the recursive call
        // ends in the plain path look-up. With an empty owner, the first component of the type in
        // the loaded scenes is used.
        eng::Component& c = owner.empty() ? firstComponent(type) : componentOn(object(owner), type);
        const eng::FieldInfo* field = type.findField(fieldName);
        if (!field) throw ScriptError(type.name + " has no field '" + fieldName + "'");
        // Fields that cannot refer to an object have no such function, and calling it empty would
        // throw something less clear.
        if (!field->referenced) throw ScriptError(type.name + "." + fieldName + " does not refer to an object");
        // Without an index, element 0 is asked for, so a list field may be named without brackets
        // to get its first object.
        eng::SceneObject* o = field->referenced(&c, index.value_or(0));
        if (!o) throw ScriptError("'" + path + "' refers to nothing");
        if (child.empty()) return *o;
        if (eng::SceneObject* below = o->findChild(child)) return *below;
        throw ScriptError("'" + eng::objectPath(o) + "' has no child '" + child + "'");
    }

    // Takes one step off the front of the path per turn. `../../A/B` goes up twice and then hands
    // `A/B` to findChild in one piece, so dots are understood at the start of a path but not
    // behind a name.
    eng::SceneObject* relativeObject(eng::SceneObject* from, const std::string& path) {
        if (!from) throw ScriptError("a class-level field has no object for the relative path '" + path + "'");
        eng::SceneObject* at = from;
        std::string_view rest = path;
        while (!rest.empty()) {
            if (rest.starts_with("../")) { at = at->parent(); rest.remove_prefix(3); }
            else if (rest == "..") { at = at->parent(); rest = {}; }
            else if (rest.starts_with("./")) { rest.remove_prefix(2); }
            else if (rest == ".") { rest = {}; }
            else { at = at->findChild(rest); break; }
            // Going up from a root gives null; leaving the loop here keeps the next turn from
            // using it.
            if (!at) break;
        }
        if (!at) throw ScriptError("no object at '" + path + "' from '" + eng::objectPath(from) + "'");
        return at;
    }

    FieldRef field(const std::string& typeAndMember, eng::Component* component, const eng::ComponentType& type,
                   const std::string& fieldName, std::optional<int> index) {
        FieldRef f;
        f.name = typeAndMember;
        f.component = component;
        f.index = index;
        f.info = type.findField(fieldName);
        // The type's own fields are asked first, so a type that registers an `enabled` of its own
        // gets that one. Otherwise the name passes with a null info and stands for the component's
        // flag.
        if (!f.info && fieldName != "enabled") throw ScriptError(type.name + " has no field '" + fieldName + "'");
        return f;
    }

    // A field on the component of an object, or (no object) on the first
    // component of that kind.
    FieldRef componentField(const std::string* objectPath, const std::string& typeAndMember) {
        std::string typeName, fieldName;
        std::optional<int> index;
        splitMember(typeAndMember, typeName, fieldName, index);
        const eng::ComponentType& type = componentType(typeName);
        eng::Component& c = objectPath ? componentOn(object(*objectPath), type) : firstComponent(type);
        return field(typeAndMember, &c, type, fieldName, index);
    }

    FieldRef staticField(const std::string& typeAndMember) {
        std::string typeName, fieldName;
        std::optional<int> index;
        splitMember(typeAndMember, typeName, fieldName, index);
        const eng::ComponentType& type = componentType(typeName);
        FieldRef f = field(typeAndMember, nullptr, type, fieldName, index);
        // The test for a null info catches `enabled`, which needs a component and so cannot be
        // class-level.
        if (!f.info || !f.info->isStatic) throw ScriptError(typeAndMember + " is not a class-level field");
        return f;
    }

    json get(const FieldRef& f) {
        // The whole field is read first and the element picked from it afterwards. Index 3 of a
        // list with three elements is an error, not null, so a wrong index cannot satisfy an
        // expectation.
        json v = f.info ? f.info->get(f.component) : json(f.component->enabled());
        if (!f.index) return v;
        if (!v.is_array()) throw ScriptError(f.name + ": the field is not a list");
        if (*f.index >= static_cast<int>(v.size()))
            throw ScriptError(f.name + ": the list has " + std::to_string(v.size()) + " elements");
        return v[static_cast<std::size_t>(*f.index)];
    }

    void set(const FieldRef& f, const json& v) {
        // Elements can be read one by one but not written: the field's setter takes the complete
        // value.
        if (f.index) throw ScriptError(f.name + ": set the whole list, as [a, b, c]");
        if (!f.info) {
            if (!v.is_boolean()) throw ScriptError(f.name + " takes true or false");
            f.component->setEnabled(v.get<bool>());
            return;
        }
        // Lives only for this call; references in the value are therefore resolved before set
        // returns.
        Resolver resolver(*this, f.component ? &f.component->gameObject() : nullptr);
        try {
            f.info->set(f.component, v, resolver);
        } catch (const eng::FieldError& e) {
            throw ScriptError(f.name + ": " + e.what());
        }
    }

    // The optional object before a Type.member word: given when the word
    // after it is the Type.member.
    bool objectGiven(const Line& l, std::size_t at) const { return at + 1 < l.size() && isMemberName(l.tokens[at + 1]); }

    // [SECTION] Commands: time and scenes

    void cmdFps(const Line& l) {
        if (l.size() != 2) throw UsageError();
        const double fps = number(l[1], "fps");
        // Zero has to be refused because the next line divides by it, and the frame time is itself
        // a divisor when seconds are turned into frames.
        if (fps <= 0 || fps > 1000) throw ScriptError("fps must be above 0 and at most 1000");
        frameTime = static_cast<float>(1.0 / fps);
    }

    void cmdScene(const Line& l) {
        // Tests for three words, so `scene file` with two still loads a scene whose name is
        // "file".
        if (l.size() == 3 && l[1] == "file") {
            requireFrames();
            std::filesystem::path file = l[2];
            // Relative paths start at the script's own folder, not at the working directory.
            if (file.is_relative()) file = baseDir / file;
            try {
                engine.loadSceneFile(file);
            } catch (const eng::SceneError& e) {
                throw ScriptError(std::string("cannot load the scene file: ") + e.what());
            }
            // One frame of the new scene runs before the next line of the script, as it also does
            // after a load from the build order.
            owe(l, 1);
            return;
        }
        if (l.size() != 2) throw UsageError();
        requireFrames();
        int index = -1;
        // A word that is a whole number is taken as a build index, so a scene whose name consists
        // of digits cannot be reached by that name. The range is checked on the long long, before
        // it is narrowed to int.
        if (auto n = toInteger(l[1])) {
            if (*n < 0 || *n >= engine.sceneCount())
                throw ScriptError("no scene with build index " + l[1] + " (the build order has " +
                                  std::to_string(engine.sceneCount()) + ")");
            index = static_cast<int>(*n);
        } else {
            index = engine.sceneIndex(l[1]);
            if (index < 0) throw ScriptError("no scene named '" + l[1] + "' in the build order");
        }
        // Taken before loading, so that the search for a reason sees just the lines this load has
        // logged. If several are errors, the last one is reported.
        const std::uint64_t mark = engine.log().nextSerial();
        if (!engine.loadSceneNow(index)) {
            std::string why = "see the log";
            for (const eng::LogLine& line : engine.log().linesSince(mark))
                if (line.level == eng::LogLevel::Error) why = line.text;
            // The message thrown below starts with the same words, which would otherwise appear
            // twice.
            if (why.starts_with("cannot load scene: ")) why.erase(0, std::string_view("cannot load scene: ").size());
            throw ScriptError("cannot load scene " + l[1] + ": " + why);
        }
        owe(l, 1);
    }

    void cmdFrames(const Line& l) {
        if (l.size() != 2) throw UsageError();
        const int n = integer(l[1], "the frame count", 0, 60'000'000);  // as many as `seconds` allows at 60 frames a second
        requireFrames();
        owe(l, n);
    }

    // The count is rounded up: at 60 frames a second, 0.06 s is 3.6 frames and runs 4. For 0 s the
    // small allowance gives a value just below zero, which rounds up to 0, so no frame runs.
    void cmdSeconds(const Line& l) {
        if (l.size() != 2) throw UsageError();
        const double s = number(l[1], "the time");
        if (s < 0 || s > 1e6) throw ScriptError("the time must be from 0 to 1000000 seconds");
        requireFrames();
        // Whole frames; a part of a frame counts as one, but not the float
        // rounding of the frame time (1 s at 50 frames a second is 50).
        owe(l, static_cast<long long>(std::ceil(s / frameTime - 1e-3)));
    }

    // [SECTION] Commands: the store

    void cmdStore(const Line& l) {
        eng::ProgressStore& store = engine.store();
        if (l.size() == 2 && l[1] == "save") {
            store.save();
            return;
        }
        if (l.size() < 4 || (l[2] != "int" && l[2] != "string")) throw UsageError();
        const bool isInt = l[2] == "int";
        // For a string, everything after the key belongs to the value; an int must be a single
        // word.
        const std::string& key = l[3];
        if (l[1] == "set") {
            if (l.size() < 5) throw UsageError();
            if (isInt) {
                if (l.size() != 5) throw UsageError();
                store.setInt(key, integer(l[4], "an int value"));
            } else {
                store.setString(key, text(l, 4));
            }
        } else if (l[1] == "get" && l.size() == 4) {
            // A string is printed as JSON, with quotes and escapes, so that an empty value or one
            // with blanks at its ends can be recognised.
            say(l, key + " = " + (isInt ? std::to_string(store.getInt(key)) : json(store.getString(key)).dump()));
        } else {
            throw UsageError();
        }
    }

    // [SECTION] Commands: operations and widgets

    void cmdCall(const Line& l) {
        if (l.size() < 2 || l.size() > 4) throw UsageError();
        // `call Car Motor.Start 3` has a member name as its third word, so Car is the object and 3
        // the argument. In `call Motor.Start 3` the third word is no member name, so the call goes
        // to the first Motor and 3 is again the argument.
        const bool hasObject = objectGiven(l, 1);
        const std::size_t memberAt = hasObject ? 2 : 1;
        if (memberAt >= l.size()) throw UsageError();
        std::string typeName, opName;
        std::optional<int> index;
        splitMember(l[memberAt], typeName, opName, index);
        if (index) throw ScriptError("an operation takes no index");
        const eng::ComponentType& type = componentType(typeName);
        eng::Component& c = hasObject ? componentOn(object(l[1]), type) : firstComponent(type);
        const eng::OperationInfo* op = type.findOperation(opName);
        if (!op) throw ScriptError(type.name + " has no public operation '" + opName + "'");
        const bool argGiven = memberAt + 1 < l.size();
        // Both mismatches are errors: a forgotten argument does not silently become 0, and a
        // superfluous one is not dropped.
        if (op->takesInt && !argGiven) throw ScriptError(type.name + "." + opName + " takes an int argument");
        if (!op->takesInt && argGiven) throw ScriptError(type.name + "." + opName + " takes no argument");
        const int arg = argGiven ? integer(l[memberAt + 1], "the argument") : 0;
        // An exception out of the operation becomes an error of this line, with the operation's
        // name in front, and the script goes on.
        try {
            op->call(c, arg);
        } catch (const std::exception& e) {
            throw ScriptError(type.name + "." + opName + " failed: " + e.what());
        }
    }

    void cmdClick(const Line& l) {
        if (l.size() != 2) throw UsageError();
        eng::SceneObject& o = object(l[1]);
        auto* button = o.getComponent<eng::Button>();
        if (!button) throw ScriptError("the object '" + eng::objectPath(&o) + "' has no Button");
        // A refused press is just noted and counts neither as an error nor as a failure, because a
        // script may click a disabled button on purpose and check the effect afterwards.
        if (!button->press()) say(l, "the button does not take presses now; nothing happened");
    }

    // [SECTION] Commands: input

    void cmdKey(const Line& l) {
        eng::Input& in = engine.input();
        // Only the two-word form is special: `key back down` is treated like any other key named
        // "back".
        if (l.size() == 2 && l[1] == "back") {
            in.pressBack();
        } else if (l.size() == 2) {
            in.keyDown(l[1]);
            // The key stays down until afterFrame releases it, so exactly one frame sees it held.
            // Releasing it here would end the press before any frame had run.
            tappedKeys.push_back(l[1]);
        } else if (l.size() == 3 && l[2] == "down") {
            in.keyDown(l[1]);
        } else if (l.size() == 3 && l[2] == "up") {
            in.keyUp(l[1]);
        } else {
            throw UsageError();
        }
    }

    void cmdFocus(const Line& l) {
        if (l.size() != 2 || l[1] != "lost") throw UsageError();
        engine.input().loseFocus();  // as the window does when another window takes the focus
    }

    // Also serves as the word count check of its callers: the two numbers must be the last words
    // of the line.
    static eng::Vec2 position(const Line& l, std::size_t i) {
        if (i + 2 != l.size()) throw UsageError();
        return {static_cast<float>(number(l[i], "x")), static_cast<float>(number(l[i + 1], "y"))};
    }

    void cmdPointer(const Line& l) {
        if (l.size() < 2) throw UsageError();
        eng::Input& in = engine.input();
        const eng::Vec2 p = position(l, 2);
        if (l[1] == "down") in.pointerDown(0, p);
        else if (l[1] == "move") in.pointerMove(p);
        else if (l[1] == "up") in.pointerUp(0, p);
        else throw UsageError();
    }

    void cmdTouch(const Line& l) {
        if (l.size() != 5) throw UsageError();
        const int id = integer(l[1], "the touch id", 0, 99);
        const eng::Vec2 p = position(l, 3);
        // Works on a copy and hands the whole list back at the end, so a line that fails half-way
        // leaves the current touches as they were.
        std::vector<eng::Touch> touches = engine.input().touches();
        auto it = std::find_if(touches.begin(), touches.end(), [id](const eng::Touch& t) { return t.fingerId == id; });
        const std::string& phase = l[2];
        if (phase == "began") {
            // A touch that has ended or was cancelled may still be in the list. Its id can be used
            // again: the old entry is removed first, so that no two entries share an id.
            if (it != touches.end() && it->phase != eng::TouchPhase::Ended && it->phase != eng::TouchPhase::Canceled)
                throw ScriptError("touch " + l[1] + " is already down");
            if (it != touches.end()) touches.erase(it);
            touches.push_back({id, eng::TouchPhase::Began, p, {0, 0}});
        } else if (phase == "moved" || phase == "stationary" || phase == "ended" || phase == "canceled") {
            if (it == touches.end()) throw ScriptError("touch " + l[1] + " is not down");
            // Has to come before the position is overwritten. A touch that goes from 10 10 to 14 9
            // gets the delta 4 -1.
            it->deltaPosition = p - it->position;
            it->position = p;
            it->phase = phase == "moved" ? eng::TouchPhase::Moved
                      : phase == "stationary" ? eng::TouchPhase::Stationary
                      : phase == "ended" ? eng::TouchPhase::Ended
                                         : eng::TouchPhase::Canceled;
        } else {
            throw UsageError();
        }
        engine.input().setTouches(std::move(touches));
    }

    void cmdDrive(const Line& l) {
        if (l.size() == 2 && l[1] == "off") {
            drive = {};
            engine.input().clearDrive();
            return;
        }
        // Controls and values come in pairs after the command word, so the number of words must be
        // odd: `drive gas 1 steer 0.5` has five.
        if (l.size() < 3 || l.size() % 2 == 0) throw UsageError();
        // Starts from the controls held so far, so after `drive gas 1` a later `drive steer 0.5`
        // keeps the gas. The copy is stored after the last pair has been checked; a bad one leaves
        // the controls unchanged.
        eng::DriveInput d = drive;
        for (std::size_t i = 1; i + 1 < l.size(); i += 2) {
            const float v = static_cast<float>(number(l[i + 1], l[i].c_str()));
            const bool isSteer = l[i] == "steer";
            if ((isSteer && (v < -1 || v > 1)) || (!isSteer && (v < 0 || v > 1)))
                throw ScriptError(l[i] + (isSteer ? " goes from -1 to 1" : " goes from 0 to 1"));
            if (l[i] == "gas") d.gas = v;
            else if (l[i] == "brake") d.brake = v;
            else if (l[i] == "handbrake") d.handbrake = v;
            else if (isSteer) d.steer = v;
            else throw ScriptError("unknown control '" + l[i] + "': use gas, brake, handbrake or steer");
        }
        drive = d;
        engine.input().setDrive(drive);
    }

    // [SECTION] Commands: test set-up

    void cmdTeleport(const Line& l) {
        if (l.size() < 3) throw UsageError();
        eng::SceneObject& o = object(l[1]);
        eng::Vec3 p;
        // The position of the optional yaw: word 4 after `to OBJECT`, word 5 after three
        // coordinates.
        std::size_t yawAt;
        if (l[2] == "to") {
            if (l.size() != 4 && l.size() != 5) throw UsageError();
            p = object(l[3]).transform().position();
            yawAt = 4;
        } else {
            if (l.size() != 5 && l.size() != 6) throw UsageError();
            p = {static_cast<float>(number(l[2], "x")), static_cast<float>(number(l[3], "y")),
                 static_cast<float>(number(l[4], "z"))};
            yawAt = 5;
        }
        // With a yaw the rotation is replaced as a whole, with pitch and roll at 0. Without one,
        // just the position is set.
        if (yawAt < l.size())
            o.transform().setPositionAndRotation(p, eng::fromEuler({0, static_cast<float>(number(l[yawAt], "the yaw")), 0}));
        else
            o.transform().setPosition(p);
        // A teleported body arrives at rest.
        if (auto* body = o.getComponent<eng::Rigidbody>()) {
            body->setVelocity({0, 0, 0});
            body->setAngularVelocity({0, 0, 0});
        }
    }

    // The main camera leaves whatever drives it (the chase camera and its
    // helpers are switched off) and looks from a fixed pose: a view from
    // above for pictures of a whole course.
    void cmdCamera(const Line& l) {
        if (l.size() != 6) throw UsageError();
        eng::Camera* camera = eng::Camera::mainCamera(engine);
        if (!camera) throw ScriptError("no main camera (an active object tagged MainCamera with a Camera)");
        // This covers every other component on the camera's object, not just those that move it.
        // Nothing in this command switches them on again; a script can do so with `set field` and
        // the name `enabled`.
        for (const auto& c : camera->gameObject().components())
            if (c.get() != camera) c->setEnabled(false);
        const eng::Vec3 p{static_cast<float>(number(l[1], "x")), static_cast<float>(number(l[2], "y")),
                          static_cast<float>(number(l[3], "z"))};
        const float pitch = static_cast<float>(number(l[4], "the pitch"));
        const float yaw = static_cast<float>(number(l[5], "the yaw"));
        camera->transform().setPositionAndRotation(p, eng::fromEuler({pitch, yaw, 0}));
    }

    void cmdSet(const Line& l) {
        if (l.size() < 4) throw UsageError();
        if (l[1] == "static") {
            set(staticField(l[2]), value(l, 3));
        } else if (l[1] == "field") {
            const bool hasObject = objectGiven(l, 2);
            // Counts from the word after `field`: in `set field Car Motor.power 5` the member is
            // word 3 and the value starts at word 4; without the object both move one to the left.
            const std::size_t memberAt = hasObject ? 3 : 2;
            if (memberAt + 1 >= l.size()) throw UsageError();
            set(componentField(hasObject ? &l[2] : nullptr, l[memberAt]), value(l, memberAt + 1));
        } else {
            throw UsageError();
        }
    }

    // [SECTION] Commands: expectations

    void expectCompare(const Line& l, const json& actual, std::size_t opAt) {
        const Op op = comparisonAt(l, opAt);
        const json expected = value(l, opAt + 1);
        result(l, compare(actual, op, expected), "is " + actual.dump());
    }

    void cmdExpect(const Line& l) {
        if (l.size() < 2) throw UsageError();
        // Has to come before the branches below: the plain `log` branch would take `expect log
        // order A B` as a search for the text "order A B".
        if (expectAdsOrLogs(l)) return;
        const std::string& what = l[1];
        if (what == "store") {
            if (l.size() < 6 || (l[2] != "int" && l[2] != "string")) throw UsageError();
            const bool isInt = l[2] == "int";
            const json actual = isInt ? json(engine.store().getInt(l[3])) : json(engine.store().getString(l[3]));
            const Op op = comparisonAt(l, 4);
            // The expected string is taken as written, not parsed as JSON, so `== 5` compares with
            // the text "5". A parsed number would be of another kind than the stored string and
            // make compare throw.
            const json expected = isInt ? json(integer(l[5], "an int value")) : json(text(l, 5));
            if (isInt && l.size() != 6) throw UsageError();
            result(l, compare(actual, op, expected), "is " + actual.dump());
        } else if (what == "active") {
            if (l.size() != 4) throw UsageError();
            eng::SceneObject& o = object(l[2]);
            const bool want = parseBool(l[3]);
            const bool is = o.activeInHierarchy();
            // An object can be switched on itself and still be inactive through a parent; the
            // message says which of the two it is.
            std::string detail = is ? "it is active" : o.activeSelf() ? "a parent is inactive" : "it is inactive";
            result(l, is == want, detail);
        } else if (what == "text") {
            if (l.size() < 5) throw UsageError();
            eng::SceneObject& o = object(l[2]);
            auto* t = o.getComponent<eng::Text>();
            if (!t) throw ScriptError("the object '" + eng::objectPath(&o) + "' has no Text");
            const Op op = comparisonAt(l, 3);
            // Widget text is compared as a string, whatever it looks like, so < and > follow the
            // order of characters here.
            const json actual = t->text;
            result(l, compare(actual, op, json(text(l, 4))), "is " + actual.dump());
        } else if (what == "field") {
            const bool hasObject = objectGiven(l, 2);
            const std::size_t memberAt = hasObject ? 3 : 2;
            if (memberAt + 2 >= l.size()) throw UsageError();
            expectCompare(l, get(componentField(hasObject ? &l[2] : nullptr, l[memberAt])), memberAt + 1);
        } else if (what == "static") {
            if (l.size() < 5) throw UsageError();
            expectCompare(l, get(staticField(l[2])), 3);
        } else if (what == "log") {
            const std::string wanted = text(l, 2);
            // The mark then moves to the end of the log whether or not the text was found. A
            // second `expect log` with the same text needs a new line, and two texts from the same
            // stretch of log have to be checked with `expect log order`.
            const bool found = engine.log().containsSince(logMark, wanted);
            logMark = engine.log().nextSerial();
            result(l, found, "no log line with this text since the previous expect log");
        } else if (what == "scene") {
            if (l.size() != 3) throw UsageError();
            const int index = engine.activeSceneIndex();
            const std::string& name = engine.activeSceneName();
            // Follows the same rule as the scene command: a whole number is a build index, any
            // other word a name.
            const bool ok = toInteger(l[2]) ? index == integer(l[2], "a build index") : name == l[2];
            result(l, ok, "the scene is " + std::to_string(index) + " \"" + name + "\"");
        } else if (what == "position") {
            if (l.size() != 6 && l.size() != 7) throw UsageError();
            eng::SceneObject& o = object(l[2]);
            const eng::Vec3 want{static_cast<float>(number(l[3], "x")), static_cast<float>(number(l[4], "y")),
                                 static_cast<float>(number(l[5], "z"))};
            // This is a limit on the straight distance, not on each axis: an object off by 0.008
            // in both x and y is about 0.0113 away and fails with the default of 0.01.
            const double tolerance = l.size() == 7 ? number(l[6], "the tolerance") : 0.01;
            const eng::Vec3 p = o.transform().position();
            std::ostringstream at;
            at << "it is at " << p.x << " " << p.y << " " << p.z;
            result(l, glm::length(p - want) <= tolerance, at.str());
        } else if (what == "quit") {
            if (l.size() != 2) throw UsageError();
            result(l, engine.quitRequested(), "the game has not asked to quit");
        } else {
            throw UsageError();
        }
    }

    // [SECTION] Commands: the autoplay driver

    void cmdAutoplay(const Line& l) {
        if (l.size() != 1) throw UsageError();
        requireFrames();
        // Kept because the result is reported many frames after this handler has returned. The
        // reference stays good since the line lives in the runner's own list.
        autoplayLine = &l;
        autoplay = std::make_unique<Autoplay>(engine, out);
        // The driver gives up on its own before these frames run out.
        owe(l, static_cast<long long>(std::ceil((Autoplay::kTimeLimitSeconds + 10) / frameTime)));
    }

    // Before a frame of the autoplay command: the driver sets the controls;
    // once it knows the outcome the command ends with it.
    void driveAutoplay() {
        // The driver is asked only while a frame can still follow, because what it sets is meant
        // for that frame. If it answers true, the command goes on.
        if (framesOwed > 0 && noFrames.empty() && autoplay->beforeFrame()) return;
        // Also reached when the driver has finished by itself, so this relies on giveUp leaving an
        // outcome that is already known as it is.
        autoplay->giveUp(noFrames.empty() ? "the command ran out of frames" : noFrames);
        const AutoplayOutcome& o = autoplay->outcome();
        result(*autoplayLine, o.result == AutoplayResult::Won, o.describe());
        // The outcome is a reference into the driver, so the driver may go only after the result
        // has been written. Clearing the frames left over lets the next line run at once.
        autoplay.reset();
        framesOwed = 0;
    }

    // [SECTION] Commands: the screen

    void cmdScreenshot(const Line& l) {
        if (l.size() != 2) throw UsageError();
        // Without a window the line is counted as skipped, so the same script can run with both
        // backends without failing.
        if (!windowed) {
            skip(l, "screenshot needs the windowed backend");
            return;
        }
        // A window set up without a screenshot function and a function that reports failure end in
        // the same error.
        if (!screenshot || !screenshot(l[1])) throw ScriptError("cannot write the screenshot '" + l[1] + "'");
    }

    void cmdScreen(const Line& l) {
        if (l.size() != 3) throw UsageError();
        // The numbers are checked before the windowed case is skipped, so a malformed line is an
        // error with either backend.
        const int w = integer(l[1], "the width", 1, 16384);
        const int h = integer(l[2], "the height", 1, 16384);
        if (windowed) {
            skip(l, "the window decides the screen size");
            return;
        }
        engine.setScreenSize(w, h);
    }

    // [SECTION] Commands: the stand-in ad networks and the log

    std::uint64_t frameMark = 0;                      // where the last frame command began, in the log
    std::map<std::string, std::uint64_t> logMarks;    // mark NAME

    void cmdAds(const Line& l) {
        eng::sdk::OutsideServices& services = engine.outside();
        if (l.size() == 3 && (l[1] == "fill" || l[1] == "errors")) {
            if (l[2] != "on" && l[2] != "off") throw UsageError();
            const bool on = l[2] == "on";
            if (l[1] == "fill") services.setFill(on);
            else services.setRaiseErrors(on);
            return;
        }
        static const std::map<std::string, eng::sdk::AdAction> kActions{{"finish", eng::sdk::AdAction::Finish},
                                                                         {"skip", eng::sdk::AdAction::Skip},
                                                                         {"fail", eng::sdk::AdAction::Fail},
                                                                         {"close", eng::sdk::AdAction::Close}};
        // The table is searched only if there are exactly two words; any other count gives the end
        // iterator and so the usage text.
        const auto action = l.size() == 2 ? kActions.find(l[1]) : kActions.end();
        if (action == kActions.end()) throw UsageError();
        // The network answers on its own thread: the ad's end reaches the game in the next frame.
        if (!services.act(action->second)) throw ScriptError("no advertisement covers the screen");
    }

    void cmdMark(const Line& l) {
        if (l.size() != 2) throw UsageError();
        // Using a name again moves its mark to the present end of the log.
        logMarks[l[1]] = engine.log().nextSerial();
    }

    // expect ad WHICH shown|hidden, expect no log TEXT [since NAME], expect log order A B ...;
    // false for the other expectations.
    bool expectAdsOrLogs(const Line& l) {
        if (l[1] == "ad") {
            if (l.size() != 4 || (l[3] != "shown" && l[3] != "hidden")) throw UsageError();
            const eng::sdk::AdScreen screen = engine.outside().screen();
            bool shown = false;
            if (l[2] == "top" || l[2] == "medium") {
                const auto size = l[2] == "top" ? eng::sdk::AdSize::Banner : eng::sdk::AdSize::MediumRectangle;
                for (const auto& b : screen.banners) shown |= b.size == size;
            } else if (l[2] == "interstitial" || l[2] == "rewarded") {
                // False as well when no advertisement covers the screen, which is why the next
                // line tests for one again. Without that test, `interstitial` would compare false
                // with false and count as shown on an empty screen.
                const bool rewarded = screen.fullScreen && screen.fullScreen->kind == eng::sdk::FullScreenKind::RewardedVideo;
                shown = screen.fullScreen && (l[2] == "rewarded") == rewarded;
            } else {
                throw UsageError();
            }
            result(l, shown == (l[3] == "shown"), shown ? "it is shown" : "it is hidden");
            return true;
        }
        if (l[1] == "no") {
            if (l.size() < 4 || l[2] != "log") throw UsageError();
            // By default the search starts where the last command that waited for frames began, so
            // it covers the lines logged during those frames and since. It leaves the mark of
            // `expect log` where it is.
            std::uint64_t from = frameMark;
            std::string wanted;
            // This form has exactly six words, so a text with blanks must be quoted. In any other
            // form the rest of the line is the text, the word "since" included.
            if (l.size() == 6 && l[4] == "since") {
                const auto mark = logMarks.find(l[5]);
                if (mark == logMarks.end()) throw ScriptError("no mark '" + l[5] + "'");
                from = mark->second;
                wanted = l[3];
            } else {
                wanted = text(l, 3);
            }
            std::string found;
            for (const eng::LogLine& line : engine.log().linesSince(from))
                if (found.empty() && line.text.find(wanted) != std::string::npos) found = line.text;
            result(l, found.empty(), "logged: " + found);
            return true;
        }
        // Needs at least one text; `expect log order` alone falls through to a plain search for
        // the word "order".
        if (l[1] == "log" && l.size() >= 4 && l[2] == "order") {
            std::size_t next = 3;
            std::string missing;
            // Each log line can satisfy one text at most, and lines that match nothing may lie
            // between. For the texts A and B, the lines "x A", "y", "z B" succeed, while a single
            // line "A B" accounts for A alone.
            for (const eng::LogLine& line : engine.log().linesSince(logMark))
                if (next < l.size() && line.text.find(l[next]) != std::string::npos) ++next;
            if (next < l.size()) missing = l[next];
            // The mark moves on after a failure too, as it does for the plain `expect log`.
            logMark = engine.log().nextSerial();
            result(l, missing.empty(), "no \"" + missing + "\" after the lines before it");
            return true;
        }
        return false;
    }

    // [SECTION] The command table and the run

    void runLine(const Line& l);  // after the command table

    void afterFrame() {
        // The frame that saw these keys held is over, so they go up now, ahead of any line that
        // runs next.
        for (const std::string& key : tappedKeys) engine.input().keyUp(key);
        tappedKeys.clear();
        // A quit during a frame is a note, not an error: the frames left are dropped and the
        // script goes on with its next line, so expectations after it still run. If `frames 10`
        // meets the quit in its fourth frame, the note names 6 frames.
        if (noteQuit()) {
            out << "line " << framesLine << ": " << noFrames;
            if (framesOwed > 0) out << ", " << framesOwed << " frames before the end of the command";
            out << '\n';
            framesOwed = 0;
        }
    }

    // Returns true when the caller has to run one frame and then call again, false at the end of
    // the script. The frame is accounted for at the start of the following call, because it has
    // not run yet when this one returns.
    bool next() {
        if (frameHanded) {
            frameHanded = false;
            afterFrame();
        }
        for (;;) {
            // Comes before the test of framesOwed because the end of an autoplay sets that to 0,
            // which lets the next line run within this same call.
            if (autoplay) driveAutoplay();
            if (framesOwed > 0) break;
            if (cursor >= lines.size()) {
                done = true;
                return false;
            }
            runLine(lines[cursor++]);
        }
        --framesOwed;
        frameHanded = true;
        return true;
    }
};

// A new command needs its handler and an entry here; the usage errors and the list of known
// commands are built from this table. Names must differ, since the search in runLine would use the
// last of two equal ones.
const ScriptRunner::Impl::Command ScriptRunner::Impl::kCommands[] = {
    {"fps", &Impl::cmdFps, "fps N"},
    {"scene", &Impl::cmdScene, "scene INDEX | scene NAME | scene file PATH"},
    {"frames", &Impl::cmdFrames, "frames N"},
    {"seconds", &Impl::cmdSeconds, "seconds S"},
    {"store", &Impl::cmdStore, "store set int KEY N | store set string KEY TEXT | store get int|string KEY | store save"},
    {"call", &Impl::cmdCall, "call [OBJECT] Type.Operation [INT]"},
    {"click", &Impl::cmdClick, "click OBJECT"},
    {"key", &Impl::cmdKey, "key back | key NAME | key NAME down|up"},
    {"focus", &Impl::cmdFocus, "focus lost"},
    {"pointer", &Impl::cmdPointer, "pointer down|move|up X Y"},
    {"touch", &Impl::cmdTouch, "touch ID began|moved|stationary|ended|canceled X Y"},
    {"drive", &Impl::cmdDrive, "drive [gas G] [brake B] [handbrake H] [steer S] | drive off"},
    {"teleport", &Impl::cmdTeleport, "teleport OBJECT X Y Z [YAW] | teleport OBJECT to OBJECT [YAW]"},
    {"camera", &Impl::cmdCamera, "camera X Y Z PITCH YAW"},
    {"set", &Impl::cmdSet, "set static Type.field VALUE | set field [OBJECT] Type.field VALUE"},
    {"expect", &Impl::cmdExpect,
     "expect store int|string KEY OP VALUE | expect active OBJECT true|false | expect text OBJECT OP TEXT | "
     "expect field [OBJECT] Type.field OP VALUE | expect static Type.field OP VALUE | expect log TEXT | "
     "expect log order TEXT TEXT ... | expect no log TEXT [since MARK] | expect ad top|medium|interstitial|rewarded shown|hidden | "
     "expect position OBJECT X Y Z [TOLERANCE] | expect scene INDEX|NAME | expect quit"},
    {"autoplay", &Impl::cmdAutoplay, "autoplay"},
    {"screenshot", &Impl::cmdScreenshot, "screenshot FILE"},
    {"screen", &Impl::cmdScreen, "screen WIDTH HEIGHT"},
    {"ads", &Impl::cmdAds, "ads fill on|off | ads errors on|off | ads finish|skip|fail|close"},
    {"mark", &Impl::cmdMark, "mark NAME"},
};

void ScriptRunner::Impl::runLine(const Line& l) {
    // Blank lines and lines with just a comment have no tokens and are passed over without
    // counting.
    if (l.tokens.empty() && l.error.empty()) return;
    // A line with an open string is not executed at all, since its last word may have swallowed
    // the rest of the command.
    if (!l.error.empty()) {
        error(l, l.error);
        return;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (l[0] == c.name) command = &c;
    if (!command) {
        std::string names;
        for (const Command& c : kCommands) names += std::string(names.empty() ? "" : ", ") + c.name;
        error(l, "unknown command '" + l[0] + "' (commands: " + names + ")");
        return;
    }
    // An exception ends this line but not the script: it is counted, and the run goes on with the
    // line after it.
    try {
        (this->*command->run)(l);
    } catch (const UsageError&) {
        error(l, std::string("usage: ") + command->usage);
    } catch (const std::exception& e) {
        error(l, e.what());
    }
}

ScriptRunner::ScriptRunner(eng::Engine& engine, std::ostream& out) : impl_(std::make_unique<Impl>(engine, out)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which only this source
// file has.
ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::loadFile(const std::filesystem::path& file, std::string* error) {
    // The same rules as for scene files: a regular file of a sane size, so
    // a folder or /dev/zero is a clear error, not an empty run or a hang.
    constexpr std::size_t kMaxScriptBytes = 1024 * 1024;
    std::string text, why;
    if (!eng::readTextFile(file, kMaxScriptBytes, text, why)) {
        const std::string message = "cannot read the script " + eng::printablePath(file) + ": " + why;
        // The message goes either to the caller or to the output, not to both; the error is
        // counted in both cases.
        if (error) *error = message;
        else impl_->out << message << '\n';
        // loadText leaves the summary alone, so this error survives the call below and shows in
        // the final count. For the same reason the counts of several scripts add up.
        ++impl_->summary.errors;
        // Replaces the lines of a script loaded earlier, so a run after a failed load does not
        // execute the old one.
        loadText("", file.parent_path());
        return false;
    }
    loadText(text, file.parent_path());
    return true;
}

void ScriptRunner::loadText(std::string_view text, std::filesystem::path baseDir) {
    Impl& s = *impl_;
    s.lines.clear();
    std::size_t start = 0;
    int number = 1;
    // The <= lets an empty text, or the end after a final newline, give one more empty line, which
    // runs as nothing. For "a\nb" start goes 0, 2, 4 and the loop ends after two lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        // Takes off the carriage return of files with Windows line ends, which would otherwise
        // remain at the end of the stored line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank and comment lines are numbered too, so the numbers in the messages agree with
        // those in an editor.
        s.lines.push_back(tokenise(number++, std::move(line)));
        start = end + 1;
    }
    s.cursor = 0;
    s.done = false;
    s.framesOwed = 0;
    s.frameHanded = false;
    s.baseDir = std::move(baseDir);
    // What was logged before the script was loaded cannot satisfy its first `expect log`.
    s.logMark = s.engine.log().nextSerial();
}

void ScriptRunner::setFrameTime(float seconds) {
    // Zero, negative values and NaN are ignored, because the commands that wait for a time divide
    // by the frame time. A later `fps` line in the script replaces what is set here.
    if (seconds > 0) impl_->frameTime = seconds;
}

float ScriptRunner::frameTime() const { return impl_->frameTime; }

void ScriptRunner::setWindowed(std::function<bool(const std::string&)> screenshot) {
    impl_->windowed = true;
    impl_->screenshot = std::move(screenshot);
}

ScriptSummary ScriptRunner::run() {
    Impl& s = *impl_;
    while (s.next()) {
        // Pointer and key changes made by the lines just run reach the buttons before the frame. A
        // caller that uses next() directly has to run the frame itself between two calls.
        eng::dispatchPointerToButtons(s.engine);
        eng::dispatchKeysToButtons(s.engine);
        s.engine.runFrame(s.frameTime);
    }
    printSummary();
    return s.summary;
}

bool ScriptRunner::next() { return impl_->next(); }

// For a caller that can run no more frames. The rest of the script is still executed: lines that
// need frames fail with the reason, while expectations and other commands work as before.
void ScriptRunner::finishWithoutFrames(const std::string& reason) {
    Impl& s = *impl_;
    if (s.done) return;
    if (s.frameHanded) {
        // The last frame handed out has run, so its keys are released and a quit during it is
        // noted before anything else.
        s.frameHanded = false;
        s.afterFrame();
    }
    // A quit noted by afterFrame explains more than the caller's reason and is kept.
    if (s.noFrames.empty()) s.noFrames = reason;
    // Must follow the line above: with a reason set, the driver gives up and the autoplay line
    // gets its result. That also clears the frames it was owed, so the same line is not reported
    // again below.
    if (s.autoplay) s.driveAutoplay();
    if (s.framesOwed > 0) {
        // A wait that was cut short is an error, unlike a quit noted by afterFrame, which has
        // already set the owed frames to 0.
        ++s.summary.errors;
        s.out << "line " << s.framesLine << ": ERROR: " << s.noFrames << " with " << s.framesOwed
              << " frames of the command to go\n";
        s.framesOwed = 0;
    }
    while (s.cursor < s.lines.size()) s.runLine(s.lines[s.cursor++]);
    // From here on a second call returns at once, so no line runs twice.
    s.done = true;
}

bool ScriptRunner::finished() const { return impl_->done; }

const ScriptSummary& ScriptRunner::summary() const { return impl_->summary; }

void ScriptRunner::printSummary() {
    const ScriptSummary& r = impl_->summary;
    impl_->out << r.passed << " passed, " << r.failed << " failed";
    // Lines that could not be run and skipped lines are named only if there were some: "3 passed,
    // 1 failed, 1 line could not be run".
    if (r.errors > 0) impl_->out << ", " << r.errors << (r.errors == 1 ? " line" : " lines") << " could not be run";
    if (r.skipped > 0) impl_->out << ", " << r.skipped << " skipped";
    impl_->out << '\n';
}

}  // namespace app
