// The automation script's language: a script is lines of words; a line's
// first word names its command. This is what every command shares: the
// words of a line, numbers, values (JSON or a bare word) and how two values
// compare. What the commands do is in script_context.h.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::script {

// A line that cannot be run; the message says why.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A line with the wrong words for its command: the runner adds the usage.
struct UsageError : ScriptError {
    UsageError() : ScriptError("") {}
};

struct Token {
    std::string text;   // without the quotes, escapes resolved
    std::size_t begin;  // offsets in the line
    std::size_t end;
    bool quoted;
};

struct Line {
    int number = 0;
    std::string text;
    std::vector<Token> tokens;
    std::string error;  // a tokenising problem, reported when the line runs

    std::size_t size() const { return tokens.size(); }
    const std::string& operator[](std::size_t i) const { return tokens.at(i).text; }
    // The line's own text from token i to the last token, as written.
    std::string from(std::size_t i) const {
        if (i >= tokens.size()) return "";
        return text.substr(tokens[i].begin, tokens.back().end - tokens[i].begin);
    }
    std::string code() const { return tokens.empty() ? "" : from(0); }  // without the comment
};

// Words are split at blanks. "Double quotes" hold blanks, and the escapes
// backslash-quote and backslash-backslash. A # outside quotes starts a comment.
Line tokenise(int number, std::string text);

// "Type.member" or "Type.member[3]", as a word (not a quoted string).
bool isMemberName(const Token& t);
// The optional object before a Type.member word: given when the word
// after it is the Type.member.
bool objectGiven(const Line& l, std::size_t at);
// "Type.field" or "Type.field[3]" taken apart; a ScriptError when it is neither.
void splitMember(const std::string& typeAndMember, std::string& type, std::string& member, std::optional<int>& index);

std::optional<double> toNumber(const std::string& s);      // nullopt unless the whole word is a finite number
std::optional<long long> toInteger(const std::string& s);  // nullopt unless the whole word is a whole number
// A word as a number; `what` names it in the error.
double number(const std::string& s, const char* what);
int integer(const std::string& s, const char* what, long long min = std::numeric_limits<int>::min(),
            long long max = std::numeric_limits<int>::max());
bool parseBool(const std::string& s);  // true or false, nothing else

// A value as the script writes it from word i on: JSON (3, 2.5, true, null,
// "text", [1, 2, 3]), or a single bare word taken as a string.
nlohmann::json value(const Line& l, std::size_t i);
// A string argument: a quoted string, or the rest of the line as written.
std::string text(const Line& l, std::size_t i);

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

std::optional<Op> comparison(const std::string& s);  // ==, !=, <, <=, >, >=
Op comparisonAt(const Line& l, std::size_t i);       // word i as a comparison, or a ScriptError
// actual OP expected. Numbers are equal within float precision (fields hold
// floats, scripts write decimals); lists compare element by element; only
// numbers and strings have an order. A ScriptError for values of two kinds.
bool compare(const nlohmann::json& actual, Op op, const nlohmann::json& expected);

}  // namespace app::script
