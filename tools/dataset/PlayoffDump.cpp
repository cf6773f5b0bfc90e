#include "PlayoffDump.h"

#include "CsvTable.h"
#include "RawFiles.h"
#include "Seasons.h"
#include "TextFit.h"

#include <algorithm>
#include <map>

namespace statdesk::dataset {
namespace {

using Rosters = std::map<std::pair<int, std::string>, Roster>;

// The players of each team's playoff box scores.
Rosters boxScoreRosters(const PlayoffBoxScores& boxScores) {
    Rosters rosters;
    for (const auto& line : boxScores.players())
        rosters[{line.seasonStart, line.team}].push_back(rosterEntry(line.playerId, line.name, {}));
    return rosters;
}

std::string lowerTrimmed(std::string id) {
    while (!id.empty() && id.back() == ' ')
        id.pop_back();
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
    return id;
}

// The team's rosters (references and box scores) first, then the whole season's.
KeyFound dumpKey(const PlayerKeys& players, const Rosters& boxRosters, int start, const std::string& code,
                 const std::string& name, const std::string& sourceKey) {
    Roster roster = players.roster(start, code);
    if (const auto box = boxRosters.find({start, code}); box != boxRosters.end())
        roster.insert(roster.end(), box->second.begin(), box->second.end());
    if (auto found = matchPlayer(roster, RosterScope::Team, name, {}, sourceKey); found.key)
        return found;
    Roster season = players.season(start);
    for (auto it = boxRosters.lower_bound({start, ""}); it != boxRosters.end() && it->first.first == start;
         ++it)
        season.insert(season.end(), it->second.begin(), it->second.end());
    auto found = matchPlayer(season, RosterScope::Season, name, {}, sourceKey);
    if (found.key)
        found.how = KeyMatch::SeasonWide;
    return found;
}

void noteIdentity(BuildReport& report, const KeyFound& found, const std::string& sourceKey,
                  const std::string& sourceName, const std::string& name, const std::string& code,
                  int start) {
    const std::string source = "dump " + sourceKey + " \"" + sourceName + "\"";
    if (!found.key)
        report.note("players_playoffs: no reference key for " + source + " (" + code + " " +
                    seasonText(start) + "): the dump's name, no height");
    else if (*found.key != sourceKey || name != sourceName)
        report.note("players_playoffs: " + source + " is " + *found.key + " \"" + name + "\"" +
                    (found.how == KeyMatch::SeasonWide
                         ? " (by season: " + code + " " + seasonText(start) + ")"
                         : ""));
}

// The dump writes 0 where a league did not record a statistic; a field that is 0 in every row of a
// league-season is taken as not recorded.
void blankAllZeroFields(std::vector<DumpPlayoffRow>& rows, const std::vector<int>& fields) {
    std::map<std::pair<std::string, int>, std::map<int, double>> sums;
    for (const auto& r : rows) {
        for (int f : fields) {
            const double v = r.row.value[static_cast<size_t>(f)];
            sums[{r.row.text[1], r.seasonStart}][f] += v == kPlayerMissing ? 0 : v;
        }
    }
    for (auto& r : rows) {
        for (int f : fields) {
            if (sums[{r.row.text[1], r.seasonStart}][f] == 0)
                r.row.value[static_cast<size_t>(f)] = kPlayerMissing;
        }
    }
}

} // namespace

stats::StatRow playoffPlayerRow(int start, const std::string& league, const std::string& name,
                                const std::string& code, const std::string& teamName,
                                const std::optional<std::string>& height) {
    auto row = stats::makeEmptyRow(Family::Players);
    row.text[0] = fitName(toWindows1252(name), 20);
    row.text[1] = league;
    row.text[2] = code;
    row.text[3] = fitText(toWindows1252(teamName), 30);
    row.text[4] = seasonText(start);
    row.text[5] = height.value_or("-999");
    return row;
}

std::vector<DumpPlayoffRow> readPlayoffDump(const std::filesystem::path& raw, const Directory& directory,
                                            const PlayoffBoxScores& boxScores, BuildReport& report) {
    const auto dump = CsvTable::read(raw::need(raw, raw::kPlayoffPlayers));
    const std::vector<std::pair<const char*, int>> numbers = {
        {"gp", 6},   {"minutes", 7}, {"fgm", 8},       {"fga", 9},   {"tpm", 13}, {"tpa", 14},
        {"ftm", 16}, {"fta", 17},    {"oreb", 19},     {"dreb", 20}, {"reb", 21}, {"asts", 22},
        {"pf", 23},  {"stl", 25},    {"turnover", 26}, {"blk", 27},  {"pts", 45}};
    std::vector<std::pair<int, int>> columns;
    std::vector<int> fields;
    for (const auto& [name, field] : numbers) {
        columns.emplace_back(dump.column(name), field);
        fields.push_back(field);
    }
    const int id = dump.column("ilkid"), year = dump.column("year"), first = dump.column("firstname"),
              last = dump.column("lastname"), team = dump.column("team"), league = dump.column("leag");
    const PlayerKeys& players = directory.players();
    const Rosters boxRosters = boxScoreRosters(boxScores);
    std::vector<DumpPlayoffRow> rows;
    for (const auto& source : dump.rows()) {
        const int start = std::stoi(source[year]);
        const auto [code, teamName] = directory.dumpTeam(start, source[team]);
        const std::string sourceName = source[first] + " " + source[last],
                          sourceKey = lowerTrimmed(source[id]);
        const auto found = dumpKey(players, boxRosters, start, code, sourceName, sourceKey);
        const std::string name = found.key ? players.name(*found.key).value_or(sourceName) : sourceName;
        noteIdentity(report, found, sourceKey, sourceName, name, code, start);
        auto row = playoffPlayerRow(start, source[league] == "A" ? "ABA" : "NBA", name, code, teamName,
                                    found.key ? players.height(*found.key) : std::nullopt);
        for (const auto& [column, field] : columns)
            setNumber(row, field, sourceNumber(source[static_cast<size_t>(column)]));
        rows.push_back({start, found.key.value_or(""), std::move(row)});
    }
    blankAllZeroFields(rows, fields);
    return rows;
}

} // namespace statdesk::dataset
