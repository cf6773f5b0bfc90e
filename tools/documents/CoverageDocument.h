#pragma once

#include "DatabaseCoverage.h"

#include <filesystem>

namespace statdesk::shipped {

inline constexpr const char* kCoverageFile = "COVERAGE.TXT";

// COVERAGE.TXT, which the program shows under its data sources: for each table the seasons it holds and,
// column by column, the seasons in which every row or only some rows hold a value; then the seasons whose
// players' points differ from their teams' points.
void writeCoverage(const std::vector<TableCount>& tables, const std::filesystem::path& out);

} // namespace statdesk::shipped
