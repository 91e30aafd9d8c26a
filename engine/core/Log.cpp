/*
 * Hands each log line to the live captures and then, if its level passes the console filter, to
 * stderr. Captures form a linked stack: g_capture is the newest, and previous_ leads to the one
 * that was current when it was made.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
LogLevel g_consoleMinimum = LogLevel::Info;
bool g_consoleEnabled = true;

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    default:
        return "";
    }
}
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Nested captures each get their own copy of the line, whatever the console settings.
    for (LogCapture* c = g_capture; c; c = c->previous_)
        c->lines_.push_back({level, std::string(text)});
    // The text is printed with an explicit length because a string_view need not end in a null.
    if (g_consoleEnabled && level >= g_consoleMinimum)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetConsoleLevel(LogLevel minimum, bool enabled) {
    g_consoleMinimum = minimum;
    g_consoleEnabled = enabled;
}

LogCapture::LogCapture() : previous_(g_capture) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    // Captures end in reverse order of creation.
    g_capture = previous_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts matching lines, not matches: a line holding the text twice adds one.
size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace engine
