// The table of store keys in docs/store-keys.md against src/keys/store_keys.h:
// every key of the header has its row, with the same type and absent value,
// and every row names a key of the header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "keys/store_keys.h"

namespace {

namespace fs = std::filesystem;

// Both sides are brought to one shape, a map from key name to type and absent value, and compared
// as text. tableOf reads the markdown by way of cells and trimmed, while rowOf spells a header
// entry the way the table writes it. differences walks both maps and returns one line per
// mismatch, so an empty result means agreement. The tests run this on the real document and on a
// small made-up table, and check separately the names that the key functions build.
struct Row {
    std::string type;    // "int" or "string"
    std::string absent;  // as the table writes it: 0 or ""
};

// Strips spaces only, not tabs. A blank string returns early, because substr would throw when
// given npos as its start.
std::string trimmed(const std::string& s) {
    const auto from = s.find_first_not_of(' ');
    if (from == std::string::npos) return "";
    return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// The line must not be empty, since substr(1) drops its leading bar. The closing bar adds no cell:
// "| `Coins` | int | 0 | none |" gives four.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) out.push_back(trimmed(cell));
    return out;
}

// The rows of the table under the "| key | type | absent | meaning |" header, by key.
std::map<std::string, Row> tableOf(std::istream& doc) {
    std::map<std::string, Row> rows;
    bool inTable = false;
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("| key | type | absent |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) continue;
        // The first line that is not a row ends the reading, so later tables in the document are
        // ignored.
        if (line.empty() || line[0] != '|') break;
        const std::vector<std::string> c = cells(line);
        // The length check makes the two backquotes separate characters before both are cut off.
        if (c.size() < 3 || c[0].size() < 2 || c[0].front() != '`' || c[0].back() != '`') {
            // The bad row is kept under its own text, so differences reports it as an unknown key
            // instead of losing it.
            rows["unreadable row: " + line] = {};
            continue;
        }
        // A key listed twice keeps its last row.
        rows[c[0].substr(1, c[0].size() - 2)] = {c[1], c[2]};
    }
    return rows;
}

Row rowOf(keys::KeyType type, std::string_view absent) {
    if (type == keys::KeyType::Int) return {"int", std::string(absent)};
    // An empty absent string becomes two quote marks, matching the table's cell.
    std::string quoted(1, '"');
    quoted.append(absent).push_back('"');
    return {"string", quoted};
}

// What differs, one line per key.
std::string differences(const std::map<std::string, Row>& table) {
    std::map<std::string, Row> header;
    for (const keys::StoreKey& k : keys::kAll) header[std::string(k.name)] = rowOf(k.type, k.absent);
    for (const keys::KeyFamily& f : keys::kFamilies)
        header[std::string(f.prefix) + std::string(f.part) + std::string(f.suffix)] = rowOf(f.type, f.absent);

    std::string out;
    for (const auto& [name, want] : header) {
        auto row = table.find(name);
        if (row == table.end()) out += "\"" + name + "\": in store_keys.h, missing from docs/store-keys.md\n";
        else if (row->second.type != want.type || row->second.absent != want.absent)
            out += "\"" + name + "\": store_keys.h says " + want.type + " absent " + want.absent +
                   ", docs/store-keys.md says " + row->second.type + " absent " + row->second.absent + "\n";
    }
    for (const auto& [name, row] : table)
        if (!header.count(name)) out += "\"" + name + "\": in docs/store-keys.md, not a key of store_keys.h\n";
    return out;
}

TEST(StoreKeys, TheTableMatchesTheHeader) {
    const fs::path doc = fs::path(PARKING_TEST_DIR).parent_path() / "docs" / "store-keys.md";
    std::ifstream in(doc);
    ASSERT_TRUE(in) << "cannot read " << doc;
    EXPECT_EQ(differences(tableOf(in)), "");
}

// The tiny table is compared with the full header, so many other keys are reported missing too;
// each expected line is therefore searched for within the result.
TEST(StoreKeys, TheComparisonNamesTheKeyThatDiffers) {
    std::istringstream doc(
        "| key | type | absent | meaning |\n|---|---|---|---|\n"
        "| `EarnedCoins` | string | \"\" | coins |\n| `Coins` | int | 0 | none |\n");
    const std::string d = differences(tableOf(doc));
    EXPECT_NE(d.find("\"EarnedCoins\": store_keys.h says int absent 0, docs/store-keys.md says string absent \"\"\n"),
              std::string::npos) << d;
    EXPECT_NE(d.find("\"Coins\": in docs/store-keys.md, not a key of store_keys.h\n"), std::string::npos) << d;
    EXPECT_NE(d.find("\"level\": in store_keys.h, missing from docs/store-keys.md\n"), std::string::npos) << d;
}

TEST(StoreKeys, FamiliesSpellTheirKeys) {
    EXPECT_EQ(keys::BestTime(3), "BestTimeL3");
    EXPECT_EQ(keys::TruckAvialable(2), "Truck2Avialable");
    EXPECT_EQ(keys::PlaneAvailable(1), "Plane1Available");
    EXPECT_EQ(keys::Bind("Gas"), "BindGas");
}

}  // namespace
