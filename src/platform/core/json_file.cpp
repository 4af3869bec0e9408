/*
 * Loads JSON through a chain of checks: readJsonFile gets the text under a byte limit, then
 * parseJsonText scans its nesting before the parser sees it. The first step that fails fills the
 * error string and ends the chain. jsonExcerpt goes the other way, writing a value back as a short
 * quote for messages. No state is kept between calls.
 */
#include "platform/core/json_file.h"

#include "platform/core/text_file.h"

namespace eng {

namespace {

// Appends `value` to `out` until out holds `budget` characters; false once it is full.
bool appendShort(const nlohmann::json& value, std::string& out, std::size_t budget, int depth) {
    if (out.size() >= budget) return false;
    if (depth > kMaxJsonNesting) {
        // The false returned here ends the whole walk, since each enclosing level passes it
        // straight up; nothing follows the dots and open brackets stay unclosed.
        out += "...";
        return false;
    }
    if (value.is_array() || value.is_object()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            if (object) out += nlohmann::json(it.key()).dump() + ':';
            if (!appendShort(*it, out, budget, depth + 1)) return false;
            if (out.size() >= budget) return false;
        }
        out += object ? '}' : ']';
        return out.size() < budget;
    }
    std::string scalar = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (scalar.size() > budget) scalar.resize(budget);  // excerpt() below cuts it cleanly
    out += scalar;
    return out.size() < budget;
}

}  // namespace

long lineBeyondNesting(std::string_view text, int limit) {
    int depth = 0;
    long line = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string and
            // brackets after it stay ignored.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return line;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error, int maxNesting) {
    if (const long line = lineBeyondNesting(text, maxNesting); line != 0) {
        error = "nests lists and objects deeper than " + std::to_string(maxNesting) + " levels (line " + std::to_string(line) + ")";
        return false;
    }
    try {
        // parse() throws before the assignment happens, so a failed call leaves out as it was.
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = "is not JSON: " + excerpt(e.what(), 160);
        return false;
    }
}

bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error, std::size_t maxBytes) {
    std::string text;
    if (!readTextFile(file, maxBytes, text, error)) return false;
    return parseJsonText(text, out, error);
}

std::string jsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    // One extra character of budget keeps a value longer than maxChars over-length when excerpt()
    // gets it: for 60 the walk goes on to 61.
    appendShort(value, out, maxChars + 1, 0);
    return excerpt(out, maxChars);
}

}  // namespace eng
