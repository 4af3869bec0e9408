/*
 * Stores each line in a bounded journal and echoes it to spdlog while the console is on. The level
 * methods all go through add(), and readers take a serial from nextSerial() and later ask for what
 * came after it. One mutex guards the journal, the counter and the console switch.
 */
#include "platform/log.h"

#include <spdlog/spdlog.h>

namespace eng {

void Log::info(std::string_view text) { add(LogLevel::Info, text, {}); }
void Log::warning(std::string_view text) { add(LogLevel::Warning, text, {}); }
void Log::error(std::string_view text) { add(LogLevel::Error, text, {}); }
void Log::exception(std::string_view text, std::string_view context) { add(LogLevel::Exception, text, context); }

void Log::add(LogLevel level, std::string_view text, std::string_view context) {
    // Copied under the lock so that printing can happen outside it. Lines from several threads may
    // therefore reach the console in another order than their serials.
    bool console;
    {
        std::lock_guard lock(mutex_);
        journal_.push_back({next_++, level, std::string(text), std::string(context)});
        if (journal_.size() > kJournalSize) journal_.pop_front();
        console = console_;
    }
    if (!console) return;
    switch (level) {
        case LogLevel::Info: spdlog::info("{}", text); break;
        case LogLevel::Warning: spdlog::warn("{}", text); break;
        case LogLevel::Error: spdlog::error("{}", text); break;
        case LogLevel::Exception:
            if (context.empty()) spdlog::error("exception: {}", text);
            else spdlog::error("exception in {}: {}", context, text);
            break;
    }
}

std::uint64_t Log::nextSerial() const {
    std::lock_guard lock(mutex_);
    return next_;
}

// Returns copies, so the caller can read them without the lock while new lines arrive.
std::vector<LogLine> Log::linesSince(std::uint64_t serial) const {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> out;
    for (const LogLine& line : journal_)
        if (line.serial >= serial) out.push_back(line);
    return out;
}

bool Log::containsSince(std::uint64_t serial, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const LogLine& line : journal_)
        if (line.serial >= serial && line.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::setConsole(bool on) {
    std::lock_guard lock(mutex_);
    console_ = on;
}

}  // namespace eng
