#pragma once

#include "BuildReport.h"
#include "DatasetRows.h"
#include "Directory.h"

#include <filesystem>
#include <vector>

// Player playoff totals after the old dump, from totals_ps.csv: games, minutes, points, field goal and free
// throw attempts, every other statistic missing.
namespace statdesk::dataset {

// The seasons from 2005-06 whose playoff teams the season files list, every one of them with rows; each row
// keyed by the references. What was corrected, left out or left unmatched goes to `report`.
std::vector<DatasetRow> readLatePlayoffTotals(const std::filesystem::path& raw, const Directory& directory,
                                              BuildReport& report);

} // namespace statdesk::dataset
