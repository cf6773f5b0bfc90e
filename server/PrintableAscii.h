#pragma once

#include <string_view>

namespace statdesk::server {

// Every byte is printable ASCII, blank included: such text passes any database encoding and shows
// as it is in a message.
bool printableAscii(std::string_view text);

} // namespace statdesk::server
