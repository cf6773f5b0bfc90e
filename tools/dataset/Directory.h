#pragma once

#include "PlayerKeys.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Who is who across the sources: team codes and names per season, team standings details, and the players.
namespace statdesk::dataset {

struct TeamSeasonInfo {
    std::string division;
    std::optional<int> homeWins, homeLosses, awayWins, awayLosses, neutralWins, neutralLosses;
};

class Directory {
  public:
    Directory() = default; // knows no team or player
    explicit Directory(const std::filesystem::path& raw);

    // Full team name of a code (three letters, season naming of the season info files) in a season.
    std::optional<std::string> teamName(int seasonStart, const std::string& code) const;
    // The code of a team known by its full name in a season.
    std::optional<std::string> teamCode(int seasonStart, const std::string& name) const;
    // Code and name for the old dump's own team codes.
    std::pair<std::string, std::string> dumpTeam(int seasonStart, const std::string& dumpCode) const;
    // Code for the team ids of the series results.
    std::string seriesTeam(int seasonStart, const std::string& tmId) const;
    // Division and home, away and neutral records; divisions carry forward past the last listed season.
    TeamSeasonInfo teamSeason(int seasonStart, const std::string& code) const;
    // The codes of the teams the season files mark as playoff teams; none for a season still in progress.
    std::set<std::string> playoffTeams(int seasonStart) const;

    const PlayerKeys& players() const { return m_players; }

  private:
    void readTeams(const std::filesystem::path& raw);
    void readSeriesTeams(const std::filesystem::path& file, bool keepHomeAway);
    void readStandings(const std::filesystem::path& raw);

    std::map<std::pair<int, std::string>, std::string> m_nameOfCode;
    std::map<std::pair<int, std::string>, std::string> m_codeOfName;
    std::map<std::string, std::string> m_dumpNames, m_dumpLocations, m_dumpNicknames;
    std::map<int, std::vector<std::pair<std::string, std::string>>> m_teamsOfSeason; // code, name
    std::map<std::pair<int, std::string>, std::string> m_codeOfTmId;
    std::map<std::pair<int, std::string>, TeamSeasonInfo> m_teamSeasons;
    std::map<int, std::set<std::string>> m_playoffTeams;
    PlayerKeys m_players;
};

} // namespace statdesk::dataset
