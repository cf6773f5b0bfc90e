/*
 * Renders COVERAGE.TXT from the counts of the four tables. For each table it prints the seasons
 * held, as runs of consecutive seasons followed by the row total. It then groups the counting
 * columns that share the same seasons with a value in every row or in only some rows, and lists
 * each group once. A closing section compares each season's summed player points with its teams'
 * points, for the regular season and the playoffs. Long lists wrap at 96 characters under their
 * first item.
 */
#include "CoverageDocument.h"

#include "DocumentFile.h"
#include "TextColumns.h"

#include <algorithm>
#include <stdexcept>

namespace statdesk::shipped {
namespace {

constexpr size_t kCoverageLineWidth = 96;

// The counting columns by the names of the statistics definitions.
const std::map<int, std::string> kPlayerColumnNames = {
    {6, "G"},    {7, "MIN"},  {8, "FGM"},      {9, "FGA"},      {13, "3PT FGM"}, {14, "3PT FGA"},
    {16, "FTM"}, {17, "FTA"}, {19, "OFF REB"}, {20, "DEF REB"}, {21, "TOT REB"}, {22, "AST"},
    {23, "PF"},  {24, "DQ"},  {25, "ST"},      {26, "TO"},      {27, "BS"},      {45, "PTS"}};

// Each side statistic appears twice, offense at its own field and defense 19 fields later; for
// example, FGM is field 16 and def FGM is field 35. A new map is built on every call.
std::map<int, std::string> teamColumnNames() {
    std::map<int, std::string> names = {
        {5, "G"},         {6, "WON"},        {7, "LOST"},      {9, "HOME WIN"},   {10, "HOME LOSS"},
        {11, "AWAY WIN"}, {12, "AWAY LOSS"}, {13, "NEUT WIN"}, {14, "NEUT LOSS"}, {15, "MIN"}};
    const std::map<int, std::string> side = {{16, "FGM"},     {17, "FGA"}, {21, "3FGM"},    {22, "3FGA"},
                                             {24, "FTM"},     {25, "FTA"}, {27, "OFF REB"}, {28, "DEF REB"},
                                             {29, "TOT REB"}, {30, "AST"}, {31, "PF"},      {32, "ST"},
                                             {33, "TO"},      {34, "BS"}};
    constexpr int kDefOffset = 19;
    for (const auto& [field, name] : side) {
        names[field] = "off " + name;
        names[field + kDefOffset] = "def " + name;
    }
    names[57] = "off TOT PTS";
    names[58] = "def TOT PTS";
    names[59] = "off DQ";
    names[60] = "def DQ";
    return names;
}

// Any name not matched above falls through to the team playoffs title.
const char* tableTitle(const std::string& table) {
    if (table == "players_regular")
        return "PLAYERS - REGULAR SEASON";
    if (table == "players_playoffs")
        return "PLAYERS - PLAYOFFS";
    if (table == "teams_regular")
        return "TEAMS - REGULAR SEASON";
    return "TEAMS - PLAYOFFS";
}

// "1946-47 to 2019-20", "2021-22": one item per run of consecutive seasons.
std::vector<std::string> seasonRanges(const std::vector<int>& seasons) {
    std::vector<std::string> ranges;
    // Seasons must come in ascending order. For example, {1946, 1947, 1948, 1950} gives two items:
    // one range from 1946 to 1948, and 1950 alone.
    for (size_t i = 0; i < seasons.size();) {
        size_t last = i;
        while (last + 1 < seasons.size() && seasons[last + 1] == seasons[last] + 1)
            ++last;
        ranges.push_back(seasonLabel(seasons[i]) + (last > i ? " to " + seasonLabel(seasons[last]) : ""));
        i = last + 1;
    }
    return ranges;
}

// "26,345"
std::string thousands(long long value) {
    // Commas are inserted from the right, so the positions still to come stay valid. For example,
    // "1234567" gets a comma before index 4 and then before index 1, giving "1,234,567".
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return (value < 0 ? "-" : "") + digits;
}

// Items joined by `separator` after `lead`, over as many lines as the width needs; the lines after the first
// are indented as far as the first item.
void addWrapped(DocumentFile& doc, const std::string& lead, const std::vector<std::string>& items,
                const std::string& separator) {
    const std::string indent(lead.size(), ' ');
    std::string line = lead;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string item = items[i] + (i + 1 < items.size() ? separator : "");
        // A line holding only the lead or indent always takes the next item, so an item wider than
        // the line is still placed and cannot stall the loop.
        if (line.size() > indent.size() && line.size() + item.size() > kCoverageLineWidth) {
            doc.add(line);
            line = indent;
        }
        line += item;
    }
    doc.add(line);
}

// The seasons in which one column has a value in every row and in some rows. The defaulted
// comparison gives the equality used to group columns.
struct ColumnSeasons {
    std::vector<int> everyRow, someRows;
    auto operator<=>(const ColumnSeasons&) const = default;
};

void addTable(DocumentFile& doc, const TableCount& table) {
    std::vector<int> seasons;
    int rows = 0;
    for (const auto& [season, count] : table.seasons) {
        seasons.push_back(season);
        rows += count.rows;
    }
    auto heading = seasonRanges(seasons);
    // The row total goes after the last season range of the heading.
    heading.back() += ", " + thousands(rows) + " rows";
    addWrapped(doc, std::string(tableTitle(table.table)) + ": seasons ", heading, ", ");
    // The two branches yield a map object that this reference keeps alive for the rest of the
    // function.
    const auto& names = table.family == Family::Players ? kPlayerColumnNames : teamColumnNames();
    // Columns with the same seasons go together, in column order.
    std::vector<std::pair<ColumnSeasons, std::vector<std::string>>> groups;
    for (const auto& [field, name] : names) {
        ColumnSeasons column;
        for (const auto& [season, count] : table.seasons) {
            const auto held = count.held.find(field);
            const int n = held == count.held.end() ? 0 : held->second;
            // A field missing from `held` counts as 0. A season where the column is never set
            // therefore goes into neither list.
            if (n == count.rows)
                column.everyRow.push_back(season);
            else if (n > 0)
                column.someRows.push_back(season);
        }
        // The search is linear and keeps groups in first-seen order. Since the map iterates by
        // ascending field, each group appears where its lowest column would.
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == column; });
        if (group == groups.end())
            groups.push_back({column, {name}});
        else
            group->second.push_back(name);
    }
    for (const auto& [column, columnNames] : groups) {
        addWrapped(doc, "  ", columnNames, ", ");
        // A column with a value in no season is still listed, with its own line saying so.
        if (column.everyRow.empty() && column.someRows.empty())
            doc.add("      no season");
        if (!column.everyRow.empty())
            addWrapped(doc, "      every row: ", seasonRanges(column.everyRow), ", ");
        if (!column.someRows.empty())
            addWrapped(doc, "      some rows: ", seasonRanges(column.someRows), ", ");
    }
}

void addPointsCheck(DocumentFile& doc, const std::string& label, const TableCount& players,
                    const TableCount& teams) {
    std::vector<std::string> differing;
    for (const auto& [season, count] : players.seasons) {
        const auto team = teams.seasons.find(season);
        // A season is skipped when either side has no points or the team table lacks it. The
        // totals are compared as exact doubles.
        if (!count.anyPoints || team == teams.seasons.end() || !team->second.anyPoints ||
            count.points == team->second.points)
            continue;
        // For example, 8000 player points against 8050 team points shows as the season label
        // followed by "8,000 of 8,050".
        differing.push_back(seasonLabel(season) + " " + thousands(static_cast<long long>(count.points)) +
                            " of " + thousands(static_cast<long long>(team->second.points)));
    }
    if (differing.empty())
        doc.add("  " + label + ": every season adds up");
    else
        addWrapped(doc, "  " + label + ": ", differing, "; ");
}

} // namespace

void writeCoverage(const std::vector<TableCount>& tables, const std::filesystem::path& out) {
    // The indexes below assume the order that countDatabase returns: players regular, players
    // playoffs, teams regular, teams playoffs.
    if (tables.size() != 4)
        throw std::logic_error("the coverage needs the four tables");
    DocumentFile doc("DATA COVERAGE");
    doc.add("What each table of the statistics database holds, counted from the database when it was built.");
    doc.add("A column has a value in every row of a season, in some rows only (the league or the source");
    doc.add("recorded it for some players, teams or games), or in none. A missing value shows as \"---\",");
    doc.add("and so does every value computed from it (percentages, per game and per minute figures).");
    for (const auto& table : tables) {
        doc.blank();
        addTable(doc, table);
    }
    doc.blank();
    doc.add("POINTS: the seasons whose players' points do not add up to their teams' points (the players'");
    doc.add("points of the teams'); every other season that both tables hold adds up.");
    addPointsCheck(doc, "Regular season", tables[0], tables[2]);
    addPointsCheck(doc, "Playoffs", tables[1], tables[3]);
    doc.save(out / kCoverageFile);
}

} // namespace statdesk::shipped
