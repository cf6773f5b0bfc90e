#include "EventLine.h"

#include <cstdio>

namespace statdesk::server {

std::string eventLineRefusal(std::string_view line, size_t limit) {
    if (line.empty())
        return "Empty usage event line";
    if (line.size() > limit)
        return "Usage event line over " + std::to_string(limit) + " bytes";
    for (size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte <= 0x20 || byte == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            return "Usage event line with a byte the program never sends (" + std::string(hex) + " at " +
                   std::to_string(i + 1) + ")";
        }
    }
    return {};
}

} // namespace statdesk::server
