#pragma once

#include <string>
#include <string_view>

namespace statdesk::server {

// Why a usage event line is refused before it is stored, or empty when it is taken. The program
// sends its lines in Windows-1252 with control bytes and blanks escaped as %XX, so every byte it
// sends is 0x21-0x7E or 0x80-0xFF; anything else, and any line longer than limit, comes from
// something else.
std::string eventLineRefusal(std::string_view line, size_t limit);

} // namespace statdesk::server
