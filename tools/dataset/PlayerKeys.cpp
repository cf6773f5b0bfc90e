#include "PlayerKeys.h"

#include "CsvTable.h"
#include "DatasetRows.h"
#include "PlayerNames.h"
#include "RawFiles.h"
#include "Seasons.h"

#include <algorithm>
#include <functional>

namespace statdesk::dataset {
namespace fs = std::filesystem;
namespace {

std::optional<int> wholeOf(const std::string& text) {
    const auto v = sourceNumber(text);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

// The distinct keys of the entries that pass `test`, narrowed by age when several do.
std::vector<std::string> keysWhere(const Roster& roster, std::optional<int> age,
                                   const std::function<bool(const RosterEntry&)>& test) {
    std::vector<const RosterEntry*> hits;
    for (const auto& e : roster) {
        if (test(e) && std::none_of(hits.begin(), hits.end(), [&](auto* h) { return h->key == e.key; }))
            hits.push_back(&e);
    }
    if (hits.size() > 1 && age)
        std::erase_if(hits, [&](auto* h) { return h->age && *h->age != *age; });
    std::vector<std::string> keys;
    for (const auto* h : hits)
        keys.push_back(h->key);
    return keys;
}

} // namespace

RosterEntry rosterEntry(std::string key, std::string name, std::optional<int> age) {
    std::string comparable = comparableName(name), surname = comparableSurname(name);
    return {std::move(key), std::move(name), age, std::move(comparable), std::move(surname)};
}

KeyFound matchPlayer(const Roster& roster, RosterScope scope, const std::string& name, std::optional<int> age,
                     const std::string& sourceKey) {
    const std::string comparable = comparableName(name), surname = comparableSurname(name);
    const auto alias = referenceAlias(name);
    const std::string aliasComparable = alias ? comparableName(*alias) : std::string();
    const std::vector<std::pair<KeyMatch, std::function<bool(const RosterEntry&)>>> steps = {
        {KeyMatch::Name, [&](const RosterEntry& e) { return e.name == name; }},
        {KeyMatch::Name, [&](const RosterEntry& e) { return e.comparable == comparable; }},
        {KeyMatch::Alias, [&](const RosterEntry& e) { return alias && e.comparable == aliasComparable; }},
        {KeyMatch::SourceKey, [&](const RosterEntry& e) { return !sourceKey.empty() && e.key == sourceKey; }},
        {KeyMatch::Surname,
         [&](const RosterEntry& e) {
             return scope == RosterScope::Team && !surname.empty() && e.surname == surname;
         }},
    };
    for (const auto& [how, test] : steps) {
        const auto keys = keysWhere(roster, age, test);
        if (keys.size() == 1)
            return {keys.front(), how};
        if (keys.size() > 1)
            return {};
    }
    return {};
}

PlayerKeys::PlayerKeys(const fs::path& raw) {
    const auto career = CsvTable::read(raw::need(raw, raw::kCareerInfo));
    const int careerId = career.column("player_id"), careerName = career.column("player"),
              inches = career.column("ht_in_in");
    for (const auto& row : career.rows()) {
        const auto h = wholeOf(row[inches]);
        m_nameAndInches[row[careerId]] = {row[careerName], h && *h > 0 ? h : std::nullopt};
    }
    const auto seasons = CsvTable::read(raw::need(raw, raw::kSeasonInfo));
    const int season = seasons.column("season"), player = seasons.column("player"),
              playerId = seasons.column("player_id"), team = seasons.column("team"),
              age = seasons.column("age");
    for (const auto& row : seasons.rows())
        add(startFromEndYear(yearOf(row[season])), row[team],
            rosterEntry(row[playerId], row[player], wholeOf(row[age])));
    const auto index = CsvTable::read(raw::need(raw, raw::kPlayoffIndex));
    const int year = index.column("year"), indexName = index.column("player"),
              indexTeam = index.column("team"), indexId = index.column("bref_id");
    for (const auto& row : index.rows())
        add(startFromEndYear(yearOf(row[year])), row[indexTeam],
            rosterEntry(row[indexId], row[indexName], {}));
}

void PlayerKeys::add(int seasonStart, const std::string& team, RosterEntry entry) {
    m_rosters[{seasonStart, team}].push_back(std::move(entry));
}

std::optional<std::string> PlayerKeys::name(const std::string& key) const {
    const auto it = m_nameAndInches.find(key);
    return it == m_nameAndInches.end() ? std::nullopt : std::optional(it->second.first);
}

std::optional<std::string> PlayerKeys::height(const std::string& key) const {
    const auto it = m_nameAndInches.find(key);
    if (it == m_nameAndInches.end() || !it->second.second)
        return std::nullopt;
    return heightText(*it->second.second);
}

Roster PlayerKeys::roster(int seasonStart, const std::string& team) const {
    const auto it = m_rosters.find({seasonStart, team});
    return it == m_rosters.end() ? Roster() : it->second;
}

Roster PlayerKeys::season(int seasonStart) const {
    Roster all;
    for (auto it = m_rosters.lower_bound({seasonStart, ""});
         it != m_rosters.end() && it->first.first == seasonStart; ++it)
        all.insert(all.end(), it->second.begin(), it->second.end());
    return all;
}

KeyFound PlayerKeys::keyOf(int seasonStart, const std::string& team, const std::string& name,
                           std::optional<int> age, const std::string& sourceKey) const {
    if (auto found = matchPlayer(roster(seasonStart, team), RosterScope::Team, name, age, sourceKey);
        found.key)
        return found;
    auto found = matchPlayer(season(seasonStart), RosterScope::Season, name, age, sourceKey);
    if (found.key)
        found.how = KeyMatch::SeasonWide;
    return found;
}

} // namespace statdesk::dataset
