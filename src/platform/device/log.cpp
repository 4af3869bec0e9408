/*
 * Journals each line under one mutex, then decides whether the console sees it too. The four level
 * methods go through add(), which filters by console_ and consoleLevel_, counts a line equal to
 * the last shown one in repeats_, and prints anything else. The pending count comes out before the
 * next different line, or when showRepeats(), setConsole(false) or the destructor asks for it.
 */
#include "platform/device/log.h"

#include <cstdlib>

#include <spdlog/spdlog.h>

namespace eng {

Log::Log() {
    const char* value = std::getenv("PARKING_LOG");
    if (!value) return;
    if (const std::optional<ConsoleSetting> s = consoleSetting(value)) {
        console_ = s->on;
        consoleLevel_ = s->lowest;
    } else {
        // Console settings still have their defaults here, so this warning is shown as well as
        // journaled. It takes the mutex itself, which the constructor does not hold.
        warning("PARKING_LOG=" + std::string(value) + " is not info, warning, error or off: every line is shown");
    }
}

std::optional<Log::ConsoleSetting> Log::consoleSetting(std::string_view value) {
    if (value == "info" || value.empty()) return ConsoleSetting{true, LogLevel::Info};
    if (value == "warning") return ConsoleSetting{true, LogLevel::Warning};
    if (value == "error") return ConsoleSetting{true, LogLevel::Error};
    if (value == "off") return ConsoleSetting{false, LogLevel::Info};
    return std::nullopt;
}

void Log::info(std::string_view text) { add(LogLevel::Info, text, {}); }
void Log::warning(std::string_view text) { add(LogLevel::Warning, text, {}); }
void Log::error(std::string_view text) { add(LogLevel::Error, text, {}); }
void Log::exception(std::string_view text, std::string_view context) { add(LogLevel::Exception, text, context); }

void Log::add(LogLevel level, std::string_view text, std::string_view context) {
    std::lock_guard lock(mutex_);
    journal_.push_back({next_++, level, std::string(text), std::string(context)});
    if (journal_.size() > kJournalSize) journal_.pop_front();
    // Filtered lines leave before the comparison below, so a hidden info line between two equal
    // warnings does not break their run.
    if (!console_ || level < consoleLevel_) return;
    // next_ has already been raised, so it is 1 for the very first line. That line is shown even
    // if it is empty and equals the initial last-line fields.
    if (level == lastLevel_ && text == lastText_ && context == lastContext_ && next_ > 1) {
        ++repeats_;
        return;
    }
    reportRepeats();
    lastLevel_ = level;
    lastText_ = text;
    lastContext_ = context;
    print(level, text, context);
}

// Takes no lock itself: the mutex is not recursive and callers already hold it.
void Log::reportRepeats() {
    if (repeats_ == 0) return;
    spdlog::info("(the line before came {} more {})", repeats_, repeats_ == 1 ? "time" : "times");
    repeats_ = 0;
}

void Log::print(LogLevel level, std::string_view text, std::string_view context) {
    switch (level) {
        // The text goes in as an argument, not as the format string, so braces in it print as they
        // are.
        case LogLevel::Info: spdlog::info("{}", text); break;
        case LogLevel::Warning: spdlog::warn("{}", text); break;
        case LogLevel::Error: spdlog::error("{}", text); break;
        case LogLevel::Exception:
            if (context.empty()) spdlog::error("exception: {}", text);
            else spdlog::error("exception in {}: {}", context, text);
            break;
    }
}

void Log::showRepeats() {
    std::lock_guard lock(mutex_);
    if (!console_) return;
    reportRepeats();
    lastText_.clear();  // other output may follow: the next line shows in full, even the same again
    lastContext_.clear();
    lastLevel_ = LogLevel::Exception;
}

Log::~Log() { showRepeats(); }

std::uint64_t Log::nextSerial() const {
    std::lock_guard lock(mutex_);
    return next_;
}

std::vector<LogLine> Log::linesSince(std::uint64_t serial) const {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> out;
    for (const LogLine& line : journal_)
        if (line.serial >= serial) out.push_back(line);
    return out;
}

// Searches the text but not the context, and only among lines still in the journal.
bool Log::containsSince(std::uint64_t serial, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const LogLine& line : journal_)
        if (line.serial >= serial && line.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::setConsole(bool on) {
    std::lock_guard lock(mutex_);
    // Must come before console_ changes, since showRepeats() prints nothing once the console is
    // off.
    if (console_ && !on) reportRepeats();
    console_ = on;
}

void Log::setConsoleLevel(LogLevel lowest) {
    std::lock_guard lock(mutex_);
    consoleLevel_ = lowest;
}

}  // namespace eng
