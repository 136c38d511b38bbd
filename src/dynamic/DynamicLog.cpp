#include "dynamic/DynamicLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kMessageRoom = 256;
constexpr size_t kLineRoom = 512;
constexpr const char* kLogName = "testDemoLog";

std::atomic<DynamicLogClock> g_clock{nullptr};

// Appends what fits of text, keeping the line at most kLineRoom - 1 characters.
void Append(char* line, size_t& len, const char* text) {
    const size_t room = kLineRoom - 1 - len;
    size_t n = std::strlen(text);
    if (n > room) n = room;
    std::memcpy(line + len, text, n);
    len += n;
    line[len] = '\0';
}

}  // namespace

void SetDynamicLogClock(DynamicLogClock clock) { g_clock.store(clock, std::memory_order_relaxed); }

void DynamicLog(DynamicLogLevel level, const char* format, ...) {
    char message[kMessageRoom];
    va_list args;
    va_start(args, format);
    const int rc = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (rc < 0) message[0] = '\0';

    const DynamicLogClock clock = g_clock.load(std::memory_order_relaxed);
    const std::time_t now = clock != nullptr ? clock() : std::time(nullptr);
    std::tm local{};
    char line[kLineRoom] = {};
    size_t len = 0;
    if (localtime_r(&now, &local) != nullptr) len = std::strftime(line, sizeof line, "[%Y-%m-%d %X]", &local);
    line[len] = '\0';
    Append(line, len, level == DynamicLogLevel::Error ? " [TEST] [ERROR   ] " : " [TEST] [DEBUG   ] ");
    Append(line, len, "# DEMO # ");
    Append(line, len, message);
    Append(line, len, "\n");

    // O_NOFOLLOW: a planted link never redirects the line into another file.
    const int fd = ::open(kLogName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    // One write keeps lines of concurrent callers whole.
    const ssize_t written = ::write(fd, line, len);
    (void)written;
    ::close(fd);
}
