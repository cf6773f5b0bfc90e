#include "PrintableAscii.h"

#include <algorithm>

namespace statdesk::server {

bool printableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

} // namespace statdesk::server
