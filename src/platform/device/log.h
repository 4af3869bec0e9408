// The engine's log: info, warning, error and exception lines.
//
// Every line goes into an in-memory journal, so tests and the script runner
// can read what was said, and to the console through spdlog. On the console
// a line said again and again (a trigger reporting every physics step)
// shows once, with the count of repeats when something else is said.
// The environment variable PARKING_LOG sets what a new log shows there:
// "info" (every line, the default), "warning", "error" or "off"; the test
// runs set "warning", so a test that wants the info lines asks for them.
// Safe to call from any thread.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error, Exception };  // in rising order of gravity

struct LogLine {  // one line of the journal
    std::uint64_t serial = 0;  // position in the whole run, starting at 0
    LogLevel level = LogLevel::Info;  // how grave
    std::string text;  // as written, without level or time
    std::string context;  // name of the scene object an exception concerns, or ""
};

class Log {  // the game's log: a bounded journal that tests read, echoed to the console
public:
    void info(std::string_view text);                                      // an ordinary diagnostic
    void warning(std::string_view text);                                   // something odd, play goes on
    void error(std::string_view text);                                     // something failed, play goes on
    void exception(std::string_view text, std::string_view context = {});  // a caught error of an outside call

    std::uint64_t nextSerial() const;                                // serial the next line will get
    std::vector<LogLine> linesSince(std::uint64_t serial) const;    // journal lines with serial >= the given one
    bool containsSince(std::uint64_t serial, std::string_view text) const;  // any line since then containing text
    void setConsole(bool on);                                        // echo to the console (on by default)
    void setConsoleLevel(LogLevel lowest);                           // lines below it stay in the journal only
    void showRepeats();                                              // shows the count of repeats now (before other output)
    Log();                                                           // the console as PARKING_LOG says
    ~Log();                                                          // shows repeats not yet shown

    // What a PARKING_LOG value asks of the console; null: unknown.
    struct ConsoleSetting {
        bool on = true;                        // echo at all
        LogLevel lowest = LogLevel::Info;      // the lowest level shown
    };
    static std::optional<ConsoleSetting> consoleSetting(std::string_view value);  // "info", "warning", "error" or "off"

private:
    void add(LogLevel level, std::string_view text, std::string_view context);  // journals and, when shown, prints
    void print(LogLevel level, std::string_view text, std::string_view context);  // to the console, folding repeats of the same line
    void reportRepeats();  // under the mutex


    static constexpr std::size_t kJournalSize = 20000;  // oldest lines are dropped beyond this
    mutable std::mutex mutex_;  // lines come from the checkpoint worker too
    std::deque<LogLine> journal_;  // the last kJournalSize lines
    std::uint64_t next_ = 0;  // see nextSerial()
    bool console_ = true;  // see setConsole()
    LogLevel consoleLevel_ = LogLevel::Info;  // lines below it are not echoed
    LogLevel lastLevel_ = LogLevel::Info;  // the last line shown on the console
    std::string lastText_, lastContext_;  // the last line shown, to spot repeats
    std::uint64_t repeats_ = 0;            // times it came again since it was shown
};

}  // namespace eng
