#pragma once

#include <string>

namespace statdesk::server {

// How an event store writes the moment an event came.
enum class UtcForm {
    Seconds,      // 2026-05-01T12:00:00Z, the event file's column
    Microseconds, // 2026-05-01 12:00:00.123456+00, a timestamptz literal
};

// The system clock's present moment in UTC.
std::string utcNow(UtcForm form);

} // namespace statdesk::server
