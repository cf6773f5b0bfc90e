/*
 * Opens the database read-only and reads each of the four tables. From each it takes season_start
 * and every counting column, and per season it tallies the rows, the non-missing values of each
 * column, and the sum of the points column. The database and statement handles are released by
 * unique_ptr deleters, including when a throw leaves early.
 */
#include "DatabaseCoverage.h"

#include "DerivedValues.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace statdesk::shipped {
namespace {

// These field numbers match the "PTS" and "off TOT PTS" columns named in the coverage document.
constexpr int kPlayerPointsField = 45, kTeamPointsField = 57;

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinishStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

TableCount countTable(sqlite3* db, const std::string& table, Family family) {
    std::vector<int> fields;
    std::string sql = "SELECT season_start";
    for (int f = 0; f < fieldCount(family); ++f) {
        if (stats::isCountingField(family, f)) {
            fields.push_back(f);
            sql += ", f" + std::to_string(f);
        }
    }
    sql += " FROM " + table;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot read table " + table + ": " + sqlite3_errmsg(db));
    const std::unique_ptr<sqlite3_stmt, FinishStatement> statement(raw);
    const int pointsField = family == Family::Players ? kPlayerPointsField : kTeamPointsField;
    TableCount count{table, family, {}};
    while (sqlite3_step(raw) == SQLITE_ROW) {
        // The map creates a zeroed season entry on its first row.
        SeasonCount& season = count.seasons[sqlite3_column_int(raw, 0)];
        ++season.rows;
        for (size_t i = 0; i < fields.size(); ++i) {
            // Result column 0 is season_start, so field i is read from column i + 1.
            // isMissingValue decides what counts as absent.
            const double value = sqlite3_column_double(raw, static_cast<int>(i) + 1);
            if (isMissingValue(family, fields[i], value))
                continue;
            ++season.held[fields[i]];
            if (fields[i] == pointsField) {
                season.points += value;
                season.anyPoints = true;
            }
        }
    }
    return count;
}

} // namespace

std::vector<TableCount> countDatabase(const std::filesystem::path& database) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(database.string().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The handle is owned before the result check because SQLite can hand back a handle even when
    // opening fails, and it still needs closing.
    const std::unique_ptr<sqlite3, CloseDatabase> db(raw);
    if (opened != SQLITE_OK)
        throw std::runtime_error("cannot open the database " + database.string());
    return {countTable(raw, "players_regular", Family::Players),
            countTable(raw, "players_playoffs", Family::Players),
            countTable(raw, "teams_regular", Family::Teams),
            countTable(raw, "teams_playoffs", Family::Teams)};
}

} // namespace statdesk::shipped
