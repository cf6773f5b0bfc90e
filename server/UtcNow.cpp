#include "UtcNow.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace statdesk::server {

std::string utcNow(UtcForm form) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[48];
    if (form == UtcForm::Seconds) {
        const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
        return std::string(text, length);
    }
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    std::snprintf(text + length, sizeof text - length, ".%06lld+00", static_cast<long long>(micros));
    return text;
}

} // namespace statdesk::server
