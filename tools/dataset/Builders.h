#pragma once

#include "BuildReport.h"
#include "CsvTable.h"
#include "DatasetRows.h"
#include "Directory.h"
#include "PlayoffBoxScores.h"

#include <filesystem>

// One builder per stored dataset; each returns finished rows. The player builders note in `report` what they
// corrected about who is who, and what they could not match.
namespace statdesk::dataset {

Dataset buildPlayersRegular(const std::filesystem::path& raw, const Directory& directory,
                            BuildReport& report);
Dataset buildTeamsRegular(const std::filesystem::path& raw, const Directory& directory);
Dataset buildPlayersPlayoffs(const std::filesystem::path& raw, const Directory& directory,
                             const PlayoffBoxScores& boxScores, BuildReport& report);
Dataset buildTeamsPlayoffs(const std::filesystem::path& raw, const Directory& directory,
                           const PlayoffBoxScores& boxScores, const Dataset& playersPlayoffs,
                           const Dataset& teamsRegular);

// Player rows of one table of season totals: drops the "TOT" rows of traded players; each player keyed by the
// references (his name and height theirs), what was corrected or left unmatched noted in `report`.
std::vector<DatasetRow> playerTotalsRows(const CsvTable& totals, const Directory& directory,
                                         BuildReport* report = nullptr);

} // namespace statdesk::dataset
