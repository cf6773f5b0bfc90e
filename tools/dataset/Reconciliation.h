#pragma once

#include "DatasetRows.h"

#include <string>
#include <vector>

// The players' points of a season summed against their teams' points summed (regular season or playoffs).
namespace statdesk::dataset {

struct SeasonPoints {
    int seasonStart;
    double players, teams;
};

// Seasons whose points both datasets hold (some row of the season has them) and whose two sums differ;
// missing values count as none.
std::vector<SeasonPoints> unreconciledSeasons(const Dataset& players, const Dataset& teams);

// "players_playoffs 1953-54: players 3637 points, teams 1846 (+1791)"
std::string reconciliationLine(const Dataset& players, const SeasonPoints& season);

} // namespace statdesk::dataset
