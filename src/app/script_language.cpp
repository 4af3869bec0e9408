// [SECTION] Lines and tokens
// [SECTION] Numbers and words
// [SECTION] Values and comparisons
#include "app/script_language.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace app::script {

using nlohmann::json;

// [SECTION] Lines and tokens

Line tokenise(int number, std::string text) {
    // Splits the text in one pass and throws nothing for a malformed string: the problem goes into
    // line.error. Each token keeps its resolved text and its offsets in the original, because
    // from() cuts raw text out of the line by them.
    Line line;
    line.number = number;
    line.text = std::move(text);
    // Refers to the line's own copy, since the parameter has been moved from by now.
    const std::string& s = line.text;
    std::size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) { ++i; continue; }
        // Tested where a word would start, so a#b stays one word, while "a #b" ends after a.
        if (s[i] == '#') break;
        // begin is the position of the opening quote and end will be just past the closing one, so
        // from() returns a quoted word with its quotes, as the JSON parser needs.
        Token t{"", i, i, false};
        if (s[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                // The bound check leaves a backslash at the very end of the line as plain text,
                // and the string is then reported as unclosed. An escaped quote is consumed here
                // and so does not close the string.
                if (s[i] == '\\' && i + 1 < s.size()) {
                    const char c = s[i + 1];
                    // Beyond n and t, an escaped character stands for itself, which covers the
                    // quote and the backslash.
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
            if (!closed) line.error = "a string has no closing quote";
        } else {
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) t.text += s[i++];
        }
        t.end = i;
        line.tokens.push_back(std::move(t));
    }
    return line;
}

bool isMemberName(const Token& t) {
    if (t.quoted) return false;
    const std::string& s = t.text;
    // Moves i past one identifier, or returns false where none starts. A digit cannot start one,
    // so 2.5 is not mistaken for a member name.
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
    // Rejects empty brackets: in A.b[] the bracket is at 3 and the size is 5, so 3 + 2 reaches the
    // end. A.b[3], with size 6, passes on to the digit check.
    if (s[i] != '[' || s.back() != ']' || i + 2 >= s.size()) return false;
    for (std::size_t k = i + 1; k + 1 < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    return true;
}

bool objectGiven(const Line& l, std::size_t at) { return at + 1 < l.size() && isMemberName(l.tokens[at + 1]); }

void splitMember(const std::string& typeAndMember, std::string& type, std::string& member, std::optional<int>& index) {
    // Looser than isMemberName: it wants a dot with something on both sides and does not check the
    // characters of the names.
    const auto dot = typeAndMember.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == typeAndMember.size())
        throw ScriptError("'" + typeAndMember + "' is not Type.member");
    type = typeAndMember.substr(0, dot);
    member = typeAndMember.substr(dot + 1);
    index.reset();
    if (const auto open = member.find('['); open != std::string::npos) {
        if (member.back() != ']') throw ScriptError("'" + typeAndMember + "': an index is written [N]");
        // For Stars[1] the bracket is at 5 and the size is 8, so one character from position 6 is
        // read. Empty brackets give an empty string, which integer refuses, as it does a negative
        // index; callers need not test for one.
        index = integer(member.substr(open + 1, member.size() - open - 2), "an index", 0);
        member.resize(open);
    }
}

// [SECTION] Numbers and words

std::optional<double> toNumber(const std::string& s) {
    double v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // from_chars stops at the first character it cannot use, so ptr must have reached the end:
    // "3x" is refused. It also reads "inf" and "nan", which the finite check turns away.
    if (ec != std::errc() || ptr != end || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> toInteger(const std::string& s) {
    long long v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // The same whole-word rule makes "2.5" fail here, as reading stops at the dot.
    if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
    return v;
}

double number(const std::string& s, const char* what) {
    if (auto v = toNumber(s)) return *v;
    throw ScriptError(std::string(what) + " must be a number, not '" + s + "'");
}

int integer(const std::string& s, const char* what, long long min, long long max) {
    const auto v = toInteger(s);
    // The value is held as a long long, so one beyond int is caught by the range instead of being
    // cut off. A caller's min and max must lie within int for the cast below to keep the value.
    if (!v || *v < min || *v > max)
        throw ScriptError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", not '" + s + "'");
    return static_cast<int>(*v);
}

bool parseBool(const std::string& s) {
    if (s == "true") return true;
    if (s == "false") return false;
    throw ScriptError("expected true or false, not '" + s + "'");
}

// [SECTION] Values and comparisons

json value(const Line& l, std::size_t i) {
    if (i >= l.size()) throw UsageError();
    // Returned before JSON is tried, so that a quoted "3" stays a string and the script's own
    // escapes apply.
    if (l.size() == i + 1 && l.tokens[i].quoted) return l[i];
    // Parsing needs the raw text: a list is split at its blanks into several tokens, and quotes
    // inside it must survive. A trailing comment is left out, as the text ends with the last
    // token.
    const std::string raw = l.from(i);
    try {
        return json::parse(raw);
    } catch (const json::exception&) {
    }
    // A lone word that is not JSON, such as idle, is a string. With several words the same failure
    // is an error.
    if (l.size() == i + 1) return l[i];
    throw ScriptError("cannot read the value '" + raw + "': write a number, true, false, null, \"text\" or a list [x, y, z]");
}

std::string text(const Line& l, std::size_t i) {
    if (i >= l.size()) throw UsageError();
    // Quotes are removed when the quoted string is the last word; if more words follow, the rest
    // is returned with its quotes.
    if (l.size() == i + 1 && l.tokens[i].quoted) return l[i];
    return l.from(i);
}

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
    if (i >= l.size()) throw UsageError();
    if (auto op = comparison(l[i])) return *op;
    throw ScriptError("'" + l[i] + "' is not a comparison: use ==, !=, <, <=, > or >=");
}

namespace {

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

// Lists recurse, so numbers inside them get the same tolerance. Elements of different kinds are
// merely unequal here; the error for mixed kinds comes from compare and concerns the outermost
// values.
bool equalValues(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return nearlyEqual(a.get<double>(), b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!equalValues(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

}  // namespace

bool compare(const json& actual, Op op, const json& expected) {
    // JSON keeps integers and floats as separate types, hence the number test beside the type
    // test. Null is let through with any kind so that == null and != null can be asked of every
    // value.
    const bool sameKind = (actual.is_number() && expected.is_number()) || actual.type() == expected.type() ||
                          actual.is_null() || expected.is_null();
    if (!sameKind)
        throw ScriptError(std::string("cannot compare ") + kindOf(actual) + " (" + actual.dump() + ") with " +
                          kindOf(expected) + " (" + expected.dump() + ")");
    if (op == Op::Eq) return equalValues(actual, expected);
    if (op == Op::Ne) return !equalValues(actual, expected);
    if (actual.is_number() && expected.is_number()) {
        const double a = actual.get<double>(), b = expected.get<double>();
        // Near-equality is worked into the order as well, so <= agrees with == and < excludes it.
        // The tolerance grows with the size of the values: around 1000 it is about 0.01, so
        // 1000.005 is neither above nor below 1000.
        const bool eq = nearlyEqual(a, b);
        switch (op) {
            case Op::Lt: return a < b && !eq;
            case Op::Le: return a < b || eq;
            case Op::Gt: return a > b && !eq;
            // Eq and Ne have returned above, which leaves Ge for the default, here and in the
            // string switch.
            default: return a > b || eq;
        }
    }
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
    throw ScriptError(std::string(kindOf(actual)) + " has no order: use == or !=");
}

}  // namespace app::script
