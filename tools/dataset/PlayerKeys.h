#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Who is who among players: every player is known by the reference site's key ("johnsma02"), which gives his
// one name and one height; a source's own row is matched to a key through the season rosters.
namespace statdesk::dataset {

struct RosterEntry {
    std::string key, name;
    std::optional<int> age;
    std::string comparable, surname; // comparableName(name), comparableSurname(name)
};

RosterEntry rosterEntry(std::string key, std::string name, std::optional<int> age);

using Roster = std::vector<RosterEntry>;

// How a row found its key, for the build's report.
enum class KeyMatch { Name, Alias, SourceKey, Surname, SeasonWide, None };

struct KeyFound {
    std::optional<std::string> key;
    KeyMatch how = KeyMatch::None;
};

// Where a roster comes from: one team's season, where a surname alone may tell a player, or a whole season.
enum class RosterScope { Team, Season };

// The player of `roster` that a source row names: by the name as written, as compared (comparableName), by
// the alias table, by the source's own key where it is on the roster, then (a team's roster only) by the
// surname. Several answers narrow by age; still several, or none, is no answer.
KeyFound matchPlayer(const Roster& roster, RosterScope scope, const std::string& name,
                     std::optional<int> age = {}, const std::string& sourceKey = {});

class PlayerKeys {
  public:
    PlayerKeys() = default; // knows no player
    explicit PlayerKeys(const std::filesystem::path& raw);

    // The reference name (UTF-8, no marks) and the height ("6-9") of a key.
    std::optional<std::string> name(const std::string& key) const;
    std::optional<std::string> height(const std::string& key) const;

    // The players listed for a team in a season: regular-season rosters and the playoff index.
    Roster roster(int seasonStart, const std::string& team) const;
    // Every player of a season, for a team code no roster knows.
    Roster season(int seasonStart) const;

    // A source row's key: the team's roster first, then the whole season when the team's has no answer.
    KeyFound keyOf(int seasonStart, const std::string& team, const std::string& name,
                   std::optional<int> age = {}, const std::string& sourceKey = {}) const;

  private:
    void add(int seasonStart, const std::string& team, RosterEntry entry);

    std::map<std::string, std::pair<std::string, std::optional<int>>> m_nameAndInches;
    std::map<std::pair<int, std::string>, Roster> m_rosters;
};

} // namespace statdesk::dataset
