#pragma once

#include "BuildReport.h"
#include "DerivedValues.h"
#include "Directory.h"
#include "PlayoffBoxScores.h"

#include <filesystem>
#include <string>
#include <vector>

// The old dump's player playoff totals, 1949-50 to 2004-05, each row keyed by the references.
namespace statdesk::dataset {

struct DumpPlayoffRow {
    int seasonStart;
    std::string key; // empty where no roster answers
    stats::StatRow
        row; // texts and counting fields; a field the dump leaves 0 in a whole league-season is missing
};

// The box scores' players join the reference rosters, so that a row the dump files under another name or
// key still finds its player; what was corrected or left unmatched goes to `report`.
std::vector<DumpPlayoffRow> readPlayoffDump(const std::filesystem::path& raw, const Directory& directory,
                                            const PlayoffBoxScores& boxScores, BuildReport& report);

// A player playoff row with its texts filled and every number missing.
stats::StatRow playoffPlayerRow(int start, const std::string& league, const std::string& name,
                                const std::string& code, const std::string& teamName,
                                const std::optional<std::string>& height);

} // namespace statdesk::dataset
