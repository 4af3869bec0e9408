// The layers as a test: every `#include "..."` under src/ is checked against
// the rule table src/layers.txt, and each include that crosses a forbidden
// arrow is reported with its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace layers_test {

namespace fs = std::filesystem;

// One "FROM: TO ..." row of the table, with its line for messages.
struct LayerRule {
    std::string from;                  // a folder or a file under src/
    std::vector<std::string> allowed;  // folders or files it may include
    int line = 0;
};

// True when path is the prefix itself or lies below the folder it names.
bool holds(const std::string& prefix, const std::string& path) {
    return path == prefix || (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
                              path[prefix.size()] == '/');
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The parsed table; parse errors name the table's line.
class LayerRules {
public:
    LayerRules(std::istream& in, std::string name) : name_(std::move(name)) {
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) parseLine(text.substr(0, text.find('#')), n);
    }

    const std::vector<std::string>& errors() const { return errors_; }

    // The rule of the longest FROM holding the file, or null.
    const LayerRule* ruleFor(const std::string& file) const {
        const LayerRule* best = nullptr;
        for (const LayerRule& r : rules_)
            if (holds(r.from, file) && (!best || r.from.size() > best->from.size())) best = &r;
        return best;
    }

    static bool allows(const LayerRule& rule, const std::string& target) {
        return std::any_of(rule.allowed.begin(), rule.allowed.end(),
                           [&](const std::string& a) { return holds(a, target); });
    }

    // What is wrong with one file's includes (paths under src/).
    std::vector<std::string> check(const std::string& file, std::istream& source) const {
        static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
        std::vector<std::string> faults;
        const LayerRule* rule = ruleFor(file);
        if (!rule) {
            faults.push_back("src/" + file + ": no row of " + name_ + " holds this file");
            return faults;
        }
        std::string text;
        std::smatch m;
        for (int n = 1; std::getline(source, text); ++n) {
            if (!std::regex_search(text, m, include) || allows(*rule, m[1])) continue;
            faults.push_back("src/" + file + ":" + std::to_string(n) + ": includes \"" + m[1].str() + "\", which " +
                             rule->from + " may not include (" + name_ + ":" + std::to_string(rule->line) + ")");
        }
        return faults;
    }

private:
    std::vector<std::string> expand(const std::vector<std::string>& items, int line) {
        std::vector<std::string> out;
        for (const std::string& w : items) {
            if (w[0] != '@') {
                out.push_back(w);
                continue;
            }
            auto g = groups_.find(w);
            if (g == groups_.end()) errors_.push_back(name_ + ":" + std::to_string(line) + ": unknown group " + w);
            else out.insert(out.end(), g->second.begin(), g->second.end());
        }
        return out;
    }

    void parseLine(const std::string& text, int line) {
        if (words(text).empty()) return;
        std::size_t eq = text.find('='), colon = text.find(':');
        if (eq != std::string::npos) {
            std::vector<std::string> lhs = words(text.substr(0, eq));
            if (lhs.size() == 1 && lhs[0][0] == '@') {
                groups_[lhs[0]] = expand(words(text.substr(eq + 1)), line);
                return;
            }
        } else if (colon != std::string::npos) {
            std::vector<std::string> allowed = expand(words(text.substr(colon + 1)), line);
            for (const std::string& from : expand(words(text.substr(0, colon)), line))
                rules_.push_back({from, allowed, line});
            return;
        }
        errors_.push_back(name_ + ":" + std::to_string(line) + ": neither \"FROM: TO\" nor \"@group = ...\"");
    }

    std::string name_;
    std::map<std::string, std::vector<std::string>> groups_;
    std::vector<LayerRule> rules_;
    std::vector<std::string> errors_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// A small table in the shape of the real one.
const char* kTable = R"(
@engine = platform/core platform/physics
@game = play hazards
platform/core: platform/core        # the lowest room
platform/physics: @engine
platform/core/engine.cpp: @engine   # the context owns every room
vehicle: @engine vehicle
@game: @game vehicle @engine
)";

TEST(Layers, TheCheckerFindsForbiddenIncludesAndOnlyThose) {
    std::istringstream table(kTable);
    LayerRules rules(table, "rules");
    ASSERT_EQ(joined(rules.errors()), "");

    struct Case {
        const char* file;
        const char* source;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"platform/core/scene.cpp", "#include \"platform/core/engine.h\"\n#include <vector>\n", {}},
        {"platform/core/scene.cpp", "\n#include \"play/game.h\"\n",
         {"src/platform/core/scene.cpp:2: includes \"play/game.h\", which platform/core may not include (rules:4)"}},
        // a room after core is closed to it; the one file with its own row may
        {"platform/core/scene.h", "#include \"platform/physics/world.h\"\n",
         {"src/platform/core/scene.h:1: includes \"platform/physics/world.h\", which platform/core may not include "
          "(rules:4)"}},
        {"platform/core/engine.cpp", "#include \"platform/physics/world.h\"\n", {}},
        {"platform/core/engine.cpp", "#include \"vehicle/car.h\"\n",
         {"src/platform/core/engine.cpp:1: includes \"vehicle/car.h\", which platform/core/engine.cpp may not "
          "include (rules:6)"}},
        // a folder is a whole path part: platform/core_extra is not platform/core
        {"platform/core/scene.cpp", "#include \"platform/core_extra/x.h\"\n",
         {"src/platform/core/scene.cpp:1: includes \"platform/core_extra/x.h\", which platform/core may not include "
          "(rules:4)"}},
        // only directives count, with any spacing; comments and strings do not
        {"vehicle/car.cpp",
         "  #  include   \"hazards/cone.h\"\n// #include \"play/x.h\"\nauto s = \"#include \\\"play/y.h\\\"\";\n",
         {"src/vehicle/car.cpp:1: includes \"hazards/cone.h\", which vehicle may not include (rules:7)"}},
        {"hazards/cone.cpp", "#include \"play/game.h\"\n#include \"vehicle/car.h\"\n#include \"platform/core/x.h\"\n",
         {}},
        {"menus/menu.cpp", "", {"src/menus/menu.cpp: no row of rules holds this file"}},
    };
    for (const Case& c : cases) {
        std::istringstream source(c.source);
        EXPECT_EQ(joined(rules.check(c.file, source)), joined(c.faults)) << c.file << ":\n" << c.source;
    }
}

TEST(Layers, ABadTableSaysWhereItIsBad) {
    std::istringstream table("@a = x\nx: @b\njust words\n\n# fine\n");
    LayerRules rules(table, "t");
    EXPECT_EQ(joined(rules.errors()), "t:2: unknown group @b\nt:3: neither \"FROM: TO\" nor \"@group = ...\"\n");
}

TEST(Layers, EveryIncludeUnderSrcFollowsTheTable) {
    const fs::path src = fs::path(PARKING_TEST_DIR).parent_path() / "src";
    std::ifstream table(src / "layers.txt");
    ASSERT_TRUE(table) << "cannot read " << (src / "layers.txt");
    LayerRules rules(table, "src/layers.txt");
    ASSERT_EQ(joined(rules.errors()), "");

    std::vector<std::string> faults;
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream source(e.path());
        std::vector<std::string> f = rules.check(fs::relative(e.path(), src).generic_string(), source);
        faults.insert(faults.end(), f.begin(), f.end());
        ++files;
    }
    std::sort(faults.begin(), faults.end());
    EXPECT_GT(files, 100);  // the walk found the sources
    EXPECT_EQ(joined(faults), "");
}

}  // namespace layers_test
