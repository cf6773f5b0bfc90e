#pragma once

#include "ReplyLayout.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// What the statistics database holds, counted from its tables: per season, how many rows and how many of
// them hold each counting column, and the points of the players and of their teams.
namespace statdesk::shipped {

struct SeasonCount {
    int rows = 0;
    std::map<int, int> held; // field -> rows with a value
    double points = 0;       // the season's points, missing values counted as none
    bool anyPoints = false;
};

struct TableCount {
    std::string table; // "players_regular"
    Family family;
    std::map<int, SeasonCount> seasons; // by season start
};

// The four tables of the database file; throws naming the file when it cannot be read.
std::vector<TableCount> countDatabase(const std::filesystem::path& database);

} // namespace statdesk::shipped
