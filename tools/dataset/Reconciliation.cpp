#include "Reconciliation.h"

#include <cstdio>
#include <map>

namespace statdesk::dataset {
namespace {

constexpr int kPlayerPoints = 45, kTeamPoints = 57;

std::map<int, double> pointsBySeason(const Dataset& dataset, int field) {
    std::map<int, double> sums;
    for (const auto& r : dataset.rows) {
        const double v = r.row.value[static_cast<size_t>(field)];
        if (!isMissingValue(dataset.family, field, v))
            sums[r.seasonStart] += v;
    }
    return sums;
}

} // namespace

std::vector<SeasonPoints> unreconciledSeasons(const Dataset& players, const Dataset& teams) {
    const auto teamPoints = pointsBySeason(teams, kTeamPoints);
    std::vector<SeasonPoints> out;
    for (const auto& [season, points] : pointsBySeason(players, kPlayerPoints)) {
        const auto team = teamPoints.find(season);
        if (team != teamPoints.end() && team->second != points)
            out.push_back({season, points, team->second});
    }
    return out;
}

std::string reconciliationLine(const Dataset& players, const SeasonPoints& season) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %d-%02d: players %.0f points, teams %.0f (%+.0f)",
                  players.table.c_str(), season.seasonStart, (season.seasonStart + 1) % 100, season.players,
                  season.teams, season.players - season.teams);
    return text;
}

} // namespace statdesk::dataset
