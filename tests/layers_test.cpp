// The layers as a test: every `#include "..."` under src/ is checked against
// the rule table src/layers.txt, and each include that crosses a forbidden
// arrow is reported with its file and line. So is every `#include <...>` of
// a library the table keeps in its rooms, and every rule that no include
// needs, so the table says what the code does and no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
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

// True when a library's header pattern names the header: "SDL*" any header
// starting with SDL, "sqlite3.h" that one only.
bool namesHeader(const std::string& pattern, const std::string& header) {
    if (!pattern.empty() && pattern.back() == '*') return header.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return header == pattern;
}

// The parsed table; parse errors name the table's line.
class LayerRules {
public:
    LayerRules(std::istream& in, std::string name) : name_(std::move(name)) {
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) parseLine(text.substr(0, text.find('#')), n);
    }

    // The rules' entries that no include checked so far needed, one line each.
    std::vector<std::string> unused() const {
        std::vector<std::string> out;
        for (const LayerRule& r : rules_)
            for (const std::string& a : r.allowed)
                if (!used_.count({&r, a}))
                    out.push_back(name_ + ":" + std::to_string(r.line) + ": " + r.from + " may include " + a +
                                  ", which none of its files includes");
        return out;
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

    // The library ("<sdl>") whose headers include this one, or "" for a
    // header the table leaves free (the standard library, glm, json, ...).
    std::string libraryOf(const std::string& header) const {
        for (const auto& [library, patterns] : libraries_)
            for (const std::string& p : patterns)
                if (namesHeader(p, header)) return library;
        return "";
    }

    // What is wrong with one file's includes (paths under src/); notes
    // which entries of its rule the includes need.
    std::vector<std::string> check(const std::string& file, std::istream& source) {
        static const std::regex include(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
        std::vector<std::string> faults;
        const LayerRule* rule = ruleFor(file);
        if (!rule) {
            faults.push_back("src/" + file + ": no row of " + name_ + " holds this file");
            return faults;
        }
        std::string text;
        std::smatch m;
        for (int n = 1; std::getline(source, text); ++n) {
            if (!std::regex_search(text, m, include)) continue;
            const bool quoted = m[1] == "\"";
            const std::string target = quoted ? m[2].str() : libraryOf(m[2]);
            if (target.empty()) continue;
            bool allowed = false;
            for (const std::string& a : rule->allowed)
                if (holds(a, target)) {
                    used_.insert({rule, a});
                    allowed = true;
                }
            if (allowed) continue;
            std::string shown(1, quoted ? '"' : '<');
            if (quoted) shown.append(target).push_back('"');
            else shown.append(m[2].str()).append("> (").append(target).push_back(')');
            faults.push_back("src/" + file + ":" + std::to_string(n) + ": includes " + shown + ", which " +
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
            if (lhs.size() == 1 && lhs[0].front() == '<' && lhs[0].back() == '>') {
                libraries_[lhs[0]] = words(text.substr(eq + 1));
                return;
            }
        } else if (colon != std::string::npos) {
            std::vector<std::string> allowed = expand(words(text.substr(colon + 1)), line);
            for (const std::string& from : expand(words(text.substr(0, colon)), line))
                rules_.push_back({from, allowed, line});
            return;
        }
        errors_.push_back(name_ + ":" + std::to_string(line) + ": neither \"FROM: TO\", \"@group = ...\" nor \"<library> = ...\"");
    }

    std::string name_;
    std::map<std::string, std::vector<std::string>> groups_;
    std::map<std::string, std::vector<std::string>> libraries_;  // "<sdl>" -> its header patterns
    std::vector<LayerRule> rules_;
    std::set<std::pair<const LayerRule*, std::string>> used_;  // entries some include needed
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
<bullet> = btBulletDynamicsCommon.h Bullet*
platform/physics/world.cpp: platform/core <bullet>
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
        // a library the table names stays in the rows that list it; other headers are free
        {"platform/physics/world.cpp", "#include <btBulletDynamicsCommon.h>\n#include <BulletDynamics/x.h>\n", {}},
        {"vehicle/car.cpp", "#include <vector>\n#include <glm/glm.hpp>\n#include <BulletDynamics/x.h>\n",
         {"src/vehicle/car.cpp:3: includes <BulletDynamics/x.h> (<bullet>), which vehicle may not include (rules:7)"}},
    };
    for (const Case& c : cases) {
        std::istringstream source(c.source);
        EXPECT_EQ(joined(rules.check(c.file, source)), joined(c.faults)) << c.file << ":\n" << c.source;
    }
}

TEST(Layers, ABadTableSaysWhereItIsBad) {
    std::istringstream table("@a = x\nx: @b\njust words\n\n# fine\n");
    LayerRules rules(table, "t");
    EXPECT_EQ(joined(rules.errors()),
              "t:2: unknown group @b\nt:3: neither \"FROM: TO\", \"@group = ...\" nor \"<library> = ...\"\n");
}

TEST(Layers, ARuleThatNoIncludeNeedsIsReported) {
    std::istringstream table("a: a b c/x.h <lib>\n<lib> = lib.h\nb: b\nc: c\n");
    LayerRules rules(table, "t");
    ASSERT_EQ(joined(rules.errors()), "");
    std::istringstream a("#include \"a/y.h\"\n#include \"c/x.h\"\n#include <vector>\n");
    std::istringstream c("#include <lib.h>\n");  // not allowed in c, and no use of a's <lib>
    EXPECT_EQ(joined(rules.check("a/one.cpp", a)), "");
    EXPECT_EQ(joined(rules.check("c/one.cpp", c)),
              "src/c/one.cpp:1: includes <lib.h> (<lib>), which c may not include (t:4)\n");
    EXPECT_EQ(joined(rules.unused()),
              "t:1: a may include b, which none of its files includes\n"
              "t:1: a may include <lib>, which none of its files includes\n"
              "t:3: b may include b, which none of its files includes\n"
              "t:4: c may include c, which none of its files includes\n");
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
    EXPECT_EQ(joined(rules.unused()), "");
}

}  // namespace layers_test
