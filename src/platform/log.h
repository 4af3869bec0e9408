// The engine's log: info, warning, error and exception lines.
//
// Every line goes to the console through spdlog and into an in-memory
// journal, so tests and the script runner can read what was said.
// Safe to call from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
    std::uint64_t serial = 0;  // position in the whole run, starting at 0
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;  // name of the scene object an exception concerns, or ""
};

class Log {
public:
    void info(std::string_view text);                                      // an ordinary diagnostic
    void warning(std::string_view text);                                   // something odd, play goes on
    void error(std::string_view text);                                     // something failed, play goes on
    void exception(std::string_view text, std::string_view context = {});  // a caught error of an outside call

    std::uint64_t nextSerial() const;                                // serial the next line will get
    std::vector<LogLine> linesSince(std::uint64_t serial) const;    // journal lines with serial >= the given one
    bool containsSince(std::uint64_t serial, std::string_view text) const;  // any line since then containing text
    void setConsole(bool on);                                        // echo to the console (on by default)

private:
    void add(LogLevel level, std::string_view text, std::string_view context);

    static constexpr std::size_t kJournalSize = 20000;  // oldest lines are dropped beyond this
    mutable std::mutex mutex_;
    std::deque<LogLine> journal_;
    std::uint64_t next_ = 0;
    bool console_ = true;
};

}  // namespace eng
