#pragma once

#include "ReplyLayout.h"

#include <QString>

#include <span>
#include <string_view>
#include <vector>

namespace statdesk {

// The rows of a result as a chart reads them: whose row it is, its season, and the value of every
// column (NaN where the grid shows "---" and in columns that hold no number).
struct ChartRow {
    QString name;               // the player, or the team
    QString height;             // a player's: two players of one name mostly differ in it
    QString teams;              // team codes: "HOU, POR" for a season with two teams
    int season = 0;             // first calendar year, 1995 for 1995-96; 0 when the year text is no season
    std::vector<double> values; // by column number
    std::vector<double> fields; // the numbers by reply field as sent, missing markers kept
};

ChartRow chartRow(Family family, std::span<const std::string_view> fields);

// One row per player (or team) and season, in the order they first appear: a player who played for
// several teams in a season gets one row whose values are computed from his summed totals, as the
// service computes every row's (every number of a row is a total or computed from the totals).
// A row without a height (it reads "-999") is taken for the player of its name whose height is known.
std::vector<ChartRow> combineSeasons(Family family, std::vector<ChartRow> rows);

// "1995-96" for 1995; "1999-00" for 1999.
QString seasonLabel(int season);

struct ChartPoint {
    double season;
    double value;
    int row; // index into the rows charted
};

// One player's (or team's) line; a season without a value breaks it, so it is drawn in pieces.
struct ChartLine {
    QString name; // with the height where another player of the result has the same name
    std::vector<std::vector<ChartPoint>> pieces;
};

struct ChartPlan {
    // At most this many players or teams get a line each; more make a scatter of every row.
    static constexpr int kMostLines = 12;
    bool lines = false;
    std::vector<ChartLine> byName; // lines, in the order the players first appear in the result
    std::vector<ChartPoint> scatter;
};

// What a chart of column draws for rows (one per player and season, see combineSeasons): rows
// without a season or a value give no point.
ChartPlan planChart(const std::vector<ChartRow>& rows, int column);

} // namespace statdesk
