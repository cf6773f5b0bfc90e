#pragma once

#include "ReplyLayout.h"

#include <string_view>

namespace statdesk {

// True when the grid shows this reply line of a data row's column as not recorded ("---"): the
// markers of ReplyLayout, read as the column's own format reads the line.
bool isNotRecorded(Family family, int column, std::string_view line);

} // namespace statdesk
