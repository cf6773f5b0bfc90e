// The service's query engine against plain SQL. The input decodes into a request inside the grammar
// (criteria, limits, sort codes, a page or a list); the engine answers it from a small database this
// target writes, and one SQL statement per question, written from the documented rules, asks the
// same database. Any difference in rows, order, totals, page or list text is a finding.
//
// The rules the SQL follows: groups combine with AND; inside a group, lines of one letter are
// alternatives and different letters must all hold, and the group's limits are alternatives; texts
// compare folded (the SQL function fold(): trailing blanks dropped, A-Z and the single-byte
// accented capitals lowered); a missing value (a sentinel number, NULL, an empty text or one
// starting with "-") passes no limit and sorts last in both directions; ties fall back to the
// default order, then the row key. Which field a column shows comes from the client's column
// catalogue, not from the service.
#include "ColumnCatalogue.h"
#include "Dataset.h"
#include "DerivedValues.h"
#include "FuzzSupport.h"
#include "QueryEngine.h"
#include "ReplyWriter.h"
#include "RequestError.h"
#include "RequestParser.h"
#include "TableLoader.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

using statdesk::Family;
using statdesk::FieldType;
using statdesk::fuzz::ByteReader;
namespace server = statdesk::server;
namespace stats = statdesk::stats;

// ---- The fixture --------------------------------------------------------------------------------

constexpr int kYear = 4; // the year text in both families

// Texts for one players row, kept in field order (name, league, code, team name, year, height) by
// fixtureText. season goes to season_start and may differ from what the year rule reads: the
// "1999" row has season 1999, while kYearRule gives 2019.
struct PlayerTexts {
    std::string name, league, code, teamName, year, height;
    int season;
};

// Texts for one teams row, in field order (code, name, league, division, year), so kYear picks the
// year text in this family as well.
struct TeamTexts {
    std::string code, name, league, division, year;
    int season;
};

// Case and blank variants, accented capitals (0xC9) and their small letters (0xE9), 0xD7 which is
// no letter, line ends inside texts, empty and "-" texts, a year text ("1999") that the year rule
// alone would read as 2019, and an empty year.
const std::vector<PlayerTexts> kPlayers = {
    {"Abdul Zed", "NBA", "BOS", "Boston Celtics", "7475", "6-9", 1974},
    {"Baker Al", "NBA", "BOS", "Boston Celtics", "9900", "-999", 1999},
    {"Baker Al", "NBA", "LAL", "Los Angeles Lakers", "0001", "6-5", 2000},
    {"Carter Vi", "ABA", "NYN", "New York Nets", "7475", "6-6", 1974},
    {"carter vi ", "NBA", "NJN", "New Jersey Nets", "7677", "6-6", 1976},
    {"Davis Ed", "NBA", "BOS", "boston celtics", "6263", "6-1", 1962},
    {"\xC9lan Jo", "NBA", "LAL", "Los Angeles Lakers", "0001", "7-0", 2000},
    {"\xE9lan jo", "BAA", "BOS", "Boston Celtics", "4647", "", 1946},
    {"Zane Mo", "NBA", "LAL", "Los Angeles Lakers", "2324", "6-8", 2023},
    {"Abbot Cy", "NBA", "NYK", "New York Knicks", "1999", "6-2", 1999},
    {"Ng Lu", "nba", "NYK", "New York Knicks", "2324", "6-0", 2023},
    {"Zane Mo", "NBA", "LAL", "Los Angeles Lakers", "2324", "6-8", 2023},
    {"Ole\rMiss", "NBA", "SEA", "Seattle\nSonics", "7879", "6-4", 1978},
    {"", "NBA", "", "", "", "-", 1980},
    {"-Dash", "NBA", "PHI", "Philadelphia", "8081", "6-3", 1980},
    {"\xD7mult", "NBA", "PHI", "Philadelphia 76ers ", "8081", "6-3", 1980},
};

// The lower-case "bos" row with "boston celtics " folds equal to the "BOS" rows, so folded
// comparisons and lists must treat them as one value. The last row has an empty name and an empty
// year.
const std::vector<TeamTexts> kTeams = {
    {"BOS", "Boston Celtics", "NBA", "East", "7475", 1974},
    {"LAL", "Los Angeles Lakers", "NBA", "West", "0001", 2000},
    {"NYN", "New York Nets", "ABA", "-1", "7475", 1974},
    {"BOS", "Boston Celtics", "NBA", "East", "9900", 1999},
    {"bos", "boston celtics ", "NBA", "east", "9900", 1999},
    {"\xC9TO", "\xC9toile", "BAA", "", "4647", 1946},
    {"SEA", "Seattle\rSonics", "NBA", "West", "1999", 1999},
    {"PHI", "", "NBA", "Atl", "", 1980},
};

// Season of each year text by the year rule alone (first two digits, before 30 in the 2000s),
// worked out by hand.
const std::map<std::string, int> kYearRule = {
    {"7475", 1974}, {"9900", 1999}, {"0001", 2000}, {"7677", 1976}, {"6263", 1962}, {"4647", 1946},
    {"2324", 2023}, {"1999", 2019}, {"7879", 1978}, {"8081", 1980}, {"", 2000},
};

// One SQLite table together with the engine dataset it feeds. The row at position i in rows is
// written with key fixtureKey(i), so a key depends on the position, not on the fixture index.
struct FixtureTable {
    server::Dataset dataset;
    std::string name;
    Family family;
    std::vector<size_t> rows; // indices into kPlayers or kTeams
};

// teams_playoffs has no rows: every request on it matches nothing, and textValue falls back to its
// odd texts there.
const std::vector<FixtureTable> kTables = {
    {server::Dataset::PlayersRegular,
     "players_regular",
     Family::Players,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {server::Dataset::PlayersPlayoffs, "players_playoffs", Family::Players, {0, 1, 2, 4, 6}},
    {server::Dataset::TeamsRegular, "teams_regular", Family::Teams, {0, 1, 2, 3, 4, 5, 6, 7}},
    {server::Dataset::TeamsPlayoffs, "teams_playoffs", Family::Teams, {}},
};

// Fields named by the select letters A (player or team name), B (team), C (year), D (league).
int fieldOfLetter(Family family, char letter) {
    // For teams, A and B both name field 1, the team name. The default branch serves D (league):
    // field 1 for players, field 2 for teams.
    const bool players = family == Family::Players;
    switch (letter) {
    case 'A':
        return players ? 0 : 1;
    case 'B':
        return players ? 3 : 1;
    case 'C':
        return kYear;
    default:
        return players ? 1 : 2;
    }
}

// The field that gets "TOTALS" in the totals row and that joins the year in the default order.
int nameFieldOf(Family family) {
    return family == Family::Players ? 0 : 1;
}

// Maps a text field index to the row's text. writeFixture calls this for every Text field of
// replyFields, so any text field past the listed ones stops the run through fail.
std::string fixtureText(Family family, size_t row, int field) {
    if (family == Family::Players) {
        const PlayerTexts& p = kPlayers[row];
        const std::string* texts[] = {&p.name, &p.league, &p.code, &p.teamName, &p.year, &p.height};
        if (field < 6)
            return *texts[field];
    } else {
        const TeamTexts& t = kTeams[row];
        const std::string* texts[] = {&t.code, &t.name, &t.league, &t.division, &t.year};
        if (field < 5)
            return *texts[field];
    }
    statdesk::fuzz::fail("text field in the fixture", __FILE__, __LINE__, std::to_string(field));
}

// Season start of a fixture row. It is written to season_start and used by year limits and year
// lists.
int fixtureSeason(Family family, size_t row) {
    return family == Family::Players ? kPlayers[row].season : kTeams[row].season;
}

// Team field 56 is the one numeric field with no missing value. missing() never matches it, and
// fixtureNumber gives it -3.5 and 2.25 where other fields get a sentinel or NULL.
bool isTeamPointDifference(Family family, int field) {
    return family == Family::Teams && field == 56;
}

// A number for each cell, from a fixed hash: sentinels, NULLs, negative values that are and are
// not missing, small values that tie often, and larger ones. Whole numbers for integer fields and
// counting statistics, quarters for the others, so that every sum is exact in any order.
std::optional<double> fixtureNumber(Family family, int table, size_t row, int field, FieldType type) {
    // The seed mixes table, row and field, so the same cell differs between tables. The steps are
    // deterministic, so every run writes the same database.
    std::uint32_t h = static_cast<std::uint32_t>(table * 7919 + static_cast<int>(row) * 104729 + field * 31);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Integer fields and counting statistics get whole numbers. Other fields get multiples of
    // 0.25, which doubles hold exactly, so sums come out the same in any order.
    const bool whole = type == FieldType::Integer || stats::isCountingField(family, field);
    const bool pointDifference = isTeamPointDifference(family, field);
    // Of 16 buckets: 0 is the sentinel (-999 for players, -1 for teams) and 1 is NULL. 2 is -7 or
    // -0.5: missing for team integer fields (< 0) but a real value for players. 3 to 8 are small
    // values that tie often (0-4, or 0-2 in quarters). The rest reach 3000.
    switch (h % 16) {
    case 0:
        if (pointDifference)
            return -3.5;
        return family == Family::Players ? -999.0 : -1.0;
    case 1:
        if (pointDifference)
            return 2.25;
        return std::nullopt;
    case 2:
        return whole ? -7.0 : -0.5;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // Worked example: (h >> 8) % 9 = 7 on a quarter field gives 1.75.
        return whole ? double((h >> 8) % 5) : double((h >> 8) % 9) / 4;
    default:
        return whole ? double((h >> 8) % 3001) : double((h >> 8) % 12001) / 4;
    }
}

// Keys run 1000, 963, 926, … down to 445 for position 15. Sorting by row_key is therefore the
// reverse of write order.
long long fixtureKey(size_t index) {
    return 1000 -
           37 * static_cast<long long>(index); // descending as written, so key order is not write order
}

// Runs SQL whose rows are not needed. On error it frees SQLite's message and stops the run with
// the statement and that message.
void exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "";
        sqlite3_free(message);
        statdesk::fuzz::fail("fixture SQL", __FILE__, __LINE__, sql + ": " + text);
    }
}

// All tables are written in one transaction. Columns are row_key, season_start, then f0…fN in
// replyFields order, so column fN holds field N; Sql::column relies on this.
void writeFixture(sqlite3* db) {
    exec(db, "BEGIN");
    for (size_t t = 0; t < kTables.size(); ++t) {
        const FixtureTable& table = kTables[t];
        const auto fields = statdesk::replyFields(table.family);
        std::string create =
            "CREATE TABLE " + table.name + " (row_key INTEGER PRIMARY KEY, season_start INTEGER";
        std::string insert = "INSERT INTO " + table.name + " VALUES (?, ?";
        for (size_t f = 0; f < fields.size(); ++f) {
            // Text, Integer and anything else (Real) map to SQLite's TEXT, INTEGER and REAL
            // affinities.
            const char* type = fields[f].type == FieldType::Text      ? "TEXT"
                               : fields[f].type == FieldType::Integer ? "INTEGER"
                                                                      : "REAL";
            create += ", f" + std::to_string(f) + " " + type;
            insert += ", ?";
        }
        exec(db, create + ")");
        sqlite3_stmt* statement = nullptr;
        // One INSERT is prepared per table and reused for every row through sqlite3_reset.
        FUZZ_CHECK(sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &statement, nullptr) == SQLITE_OK);
        for (size_t i = 0; i < table.rows.size(); ++i) {
            const size_t row = table.rows[i];
            // Parameter 1 is the key and 2 the season; fields start at slot 3.
            sqlite3_bind_int64(statement, 1, fixtureKey(i));
            sqlite3_bind_int(statement, 2, fixtureSeason(table.family, row));
            for (size_t f = 0; f < fields.size(); ++f) {
                const int slot = static_cast<int>(f) + 3;
                const int field = static_cast<int>(f);
                if (fields[f].type == FieldType::Text) {
                    const std::string text = fixtureText(table.family, row, field);
                    // The explicit length keeps every byte of the text. SQLITE_TRANSIENT makes
                    // SQLite copy it, since text is destroyed at the end of this block.
                    sqlite3_bind_text(statement, slot, text.data(), static_cast<int>(text.size()),
                                      SQLITE_TRANSIENT);
                } else if (const auto value =
                               fixtureNumber(table.family, static_cast<int>(t), row, field, fields[f].type)) {
                    // Integer fields only ever receive whole values, so the cast to long long
                    // drops nothing.
                    if (fields[f].type == FieldType::Integer)
                        sqlite3_bind_int64(statement, slot, static_cast<long long>(*value));
                    else
                        sqlite3_bind_double(statement, slot, *value);
                } else {
                    sqlite3_bind_null(statement, slot);
                }
            }
            FUZZ_CHECK(sqlite3_step(statement) == SQLITE_DONE);
            // Reset lets the same statement insert the next row. Every slot is bound again before
            // the next step.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }
    exec(db, "COMMIT");
}

// fold(text): trailing blanks dropped; A-Z and the accented capitals 0xC0-0xDE but 0xD7 lowered.
void foldFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    // NULL in gives NULL out, so a NULL text never equals a folded value.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is read before its byte count, and the explicit length keeps bytes past any zero
    // byte.
    const auto* bytes = sqlite3_value_text(arguments[0]);
    std::string text(reinterpret_cast<const char*>(bytes),
                     static_cast<size_t>(sqlite3_value_bytes(arguments[0])));
    // Only trailing spaces are dropped; leading blanks stay. For example, "carter vi " folds to
    // "carter vi".
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Setting bit 0x20 lowers both ranges: 0xC9 becomes 0xE9, so "\xC9lan Jo" and "\xE9lan jo"
        // fold equal. The work is per byte, with no UTF-8 decoding.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
            c = static_cast<char>(byte | 0x20);
    }
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// What the engine loaded from the fixture file, plus a read-only connection to that same file with
// fold() registered.
struct Fixture {
    std::vector<server::StatTable> tables;
    sqlite3* db = nullptr;
};

// Written once: the engine loads it, this target keeps a read connection, and the file goes away.
const Fixture& fixture() {
    // Built on the first call and never freed, so one fixture serves every input in the process.
    static const Fixture* made = [] {
        auto* f = new Fixture;
        // The process id in the name keeps parallel fuzzing processes off each other's file. Any
        // file left with that name is removed first.
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("statdesk-fuzz-query-" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(path);
        sqlite3* writer = nullptr;
        FUZZ_CHECK(sqlite3_open(path.c_str(), &writer) == SQLITE_OK);
        writeFixture(writer);
        sqlite3_close(writer);
        // The engine loads its tables from the file while it still exists.
        f->tables = server::loadTables(path.string());
        FUZZ_CHECK(sqlite3_open_v2(path.c_str(), &f->db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK);
        FUZZ_CHECK(sqlite3_create_function(f->db, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                           foldFunction, nullptr, nullptr) == SQLITE_OK);
        // The query makes the connection open the file. On POSIX an open file stays readable after
        // it is unlinked, so the removal below leaves SQL working.
        exec(f->db, "SELECT count(*) FROM players_regular"); // the connection holds the file from here
        std::filesystem::remove(path);
        return f;
    }();
    return *made;
}

// ---- The request --------------------------------------------------------------------------------

// A bound as typed, with what the number rules read from it and the season the year rule gives.
struct Bound {
    // The exact text placed in the request line.
    std::string text;
    // The values this target expects the engine to read from text: whole for Integer fields and
    // real for the others. yearRule is the season the year rule gives when no fixture row has that
    // year text.
    double whole = 0;
    double real = 0;
    int yearRule = 2000;
};

// field is a reply field index, already mapped from the column number the request line names.
struct Limit {
    int field;
    Bound minimum, maximum;
};

struct Group {
    // A std::map, so where() emits the letters in alphabetical order. Values of one letter keep
    // the order they were typed in.
    std::map<char, std::vector<std::string>> choices; // letter -> values
    std::vector<Limit> limits;
};

struct Request {
    server::Dataset dataset;
    Family family;
    // Points into the static kTables, so it stays valid for the life of the request.
    const FixtureTable* table;
    // isList, listField and listByYear describe a list request. pageStart, pageSize and sortCodes
    // apply only to page requests.
    bool isList = false;
    int listField = 0;
    bool listByYear = false;
    long long pageStart = 0;
    int pageSize = 0;
    std::vector<int> sortCodes;
    std::vector<Group> groups;
    // The full text handed to the engine: a head line and body lines, each ending in CRLF, then
    // 0x1A.
    std::string body;
};

// Turns CR and LF into spaces so a fixture text fits on one request line; "Ole\rMiss" becomes "Ole
// Miss".
std::string onOneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

// Changes ASCII letters only. Accented bytes such as 0xC9 stay as they are, so upper and lower
// variants differ from the stored text and only fold makes them equal.
std::string asciiCase(std::string text, bool upper) {
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return text;
}

// A text of the family's field as a user might type it, or a few odd ones.
std::string textValue(ByteReader& in, const Request& request, int field) {
    static const char* const kOdd[] = {"", "m", "Z", "-", "\xC9", "zz", "6-", "Nobody"};
    // Picks 8 and 9 (two in ten), or an empty table, give one of the odd texts. Otherwise the text
    // comes from a row of this table.
    const int pick = in.range(0, 9);
    if (pick >= 8 || request.table->rows.empty())
        return kOdd[in.range(0, 7)];
    const size_t row =
        request.table
            ->rows[static_cast<size_t>(in.range(0, static_cast<int>(request.table->rows.size()) - 1))];
    // Cut to at most 19 bytes. Case variants 1 and 2 and up to two trailing blanks then test case
    // folding and blank trimming.
    std::string text = onOneLine(fixtureText(request.family, row, field)).substr(0, 19);
    const int variant = in.range(0, 3);
    if (variant == 1)
        text = asciiCase(text, true);
    else if (variant == 2)
        text = asciiCase(text, false);
    text += std::string(static_cast<size_t>(in.range(0, 2)), ' ');
    return text;
}

// Builds a bound's text together with the whole and real values this target expects to be read
// from it.
Bound numberBound(ByteReader& in) {
    const bool small = in.flag();
    // For example, units 12, quarters 2 and negative give "-12.50" in case 1, with whole -12 and
    // real -12.5.
    const int units = small ? in.range(0, 6) : in.range(0, 3000);
    const int quarters = in.range(0, 3);
    const bool negative = in.range(0, 3) == 0;
    const std::string sign = negative ? "-" : "";
    const double signedUnits = negative ? -units : units;
    const double signedReal = negative ? -(units + quarters / 4.0) : units + quarters / 4.0;
    const std::string digits = std::to_string(units);
    static const char* const kQuarters[] = {"00", "25", "50", "75"};
    Bound bound;
    bound.whole = signedUnits;
    bound.real = signedUnits;
    switch (in.range(0, 7)) {
    case 0:
        bound.text = sign + digits;
        break;
    case 1:
        bound.text = sign + digits + "." + kQuarters[quarters];
        bound.real = signedReal;
        break;
    case 2:
        bound.text = " " + sign + digits + "." + kQuarters[quarters] + " ";
        bound.real = signedReal;
        break;
    case 3:
        // "+" text is always positive, so both values drop the drawn sign.
        bound.text = "+" + digits;
        bound.whole = bound.real = units;
        break;
    case 4:
        bound.text = sign + digits + ",5"; // a comma ends the number
        break;
    case 5:
        // Trailing letters are expected to end the number, as the comma does: "12x" reads 12.
        bound.text = sign + digits + "x";
        break;
    case 6:
        // Empty and "n/a" texts are expected to read as 0.
        bound.text = "";
        bound.whole = bound.real = 0;
        break;
    default:
        bound.text = "n/a";
        bound.whole = bound.real = 0;
        break;
    }
    return bound;
}

// Year bounds come in three kinds: a text from kYearRule with its hand-worked season, a four-digit
// pair for any season from 1930 to 2029, or an unreadable text.
Bound yearBound(ByteReader& in) {
    Bound bound;
    switch (in.range(0, 2)) {
    case 0: {
        auto it = kYearRule.begin();
        std::advance(it, in.range(0, static_cast<int>(kYearRule.size()) - 1));
        bound.text = it->first;
        bound.yearRule = it->second;
        break;
    }
    case 1: {
        const int season = in.range(1930, 2029);
        char text[8];
        // Two digits of the season, then two of the next: 1999 gives "9900" and 2005 gives "0506".
        std::snprintf(text, sizeof text, "%02d%02d", season % 100, (season + 1) % 100);
        bound.text = text;
        bound.yearRule = season;
        break;
    }
    default:
        bound.text = in.flag() ? "" : "x";
        bound.yearRule = 2000;
        break;
    }
    return bound;
}

// The minimum and the maximum are drawn on their own, so a minimum above the maximum is possible,
// and that limit then matches no row.
Bound boundFor(ByteReader& in, const Request& request, int field) {
    if (field == kYear)
        return yearBound(in);
    if (statdesk::replyFields(request.family)[static_cast<size_t>(field)].type == FieldType::Text) {
        Bound bound;
        bound.text = textValue(in, request, field);
        return bound;
    }
    return numberBound(in);
}

// 300 asks for the default order. Codes from 0 to columns-1 sort a column descending, and 100 plus
// a column sorts it ascending. orderBy skips codes whose column falls outside the range, such as
// -1, columns or 100 + columns.
int sortCode(ByteReader& in, int columns) {
    switch (in.range(0, 4)) {
    case 0:
        return 300;
    case 1:
        return in.range(0, columns - 1);
    case 2:
    case 3:
        return 100 + in.range(0, columns - 1);
    default: {
        const int odd[] = {-1, columns, 99, 100 + columns, 199, 250, 301, 1000000, -1000000};
        return odd[in.range(0, 8)];
    }
    }
}

Request decodeRequest(ByteReader& in) {
    Request request;
    // Each of the four tables, including the empty one, can be chosen.
    const FixtureTable& table = kTables[static_cast<size_t>(in.range(0, 3))];
    request.dataset = table.dataset;
    request.family = table.family;
    request.table = &table;
    const int columns = statdesk::columnCount(request.family);

    std::string head;
    if (in.range(0, 5) == 0) {
        // A list: A players (players only), D teams, C years, E leagues.
        const bool players = request.family == Family::Players;
        // Teams start at kind 1, so they never get the players list.
        const int kind = in.range(players ? 0 : 1, 3);
        const char letter = "ADCE"[kind];
        // Row 0 is players (name, team name, year, league); row 1 is teams (name, name, year,
        // league). Teams use their own name for the D list.
        const int fields[2][4] = {{0, 3, kYear, 1}, {1, 1, kYear, 2}};
        request.isList = true;
        request.listField = fields[players ? 0 : 1][kind];
        request.listByYear = kind == 2;
        head = std::string("0!0!") + letter + "!";
    } else {
        // One in ten starts at 999999999999, past any row. One in twenty asks for 1000 rows per
        // page.
        request.pageStart = in.range(0, 9) == 0 ? 999999999999LL : in.range(0, 14);
        request.pageSize = in.range(0, 19) == 0 ? 1000 : in.range(0, 20);
        const int codes = in.range(1, 4);
        for (int i = 0; i < codes; ++i)
            request.sortCodes.push_back(sortCode(in, columns));
        head = std::to_string(request.pageStart) + "!" + std::to_string(request.pageSize) + "!";
        // With more than one sort code, the letter B, Y or Z stands before the codes for 2, 3 or 4
        // codes.
        if (codes > 1)
            head += std::string(1, "BYZ"[codes - 2]) + "!";
        for (int code : request.sortCodes)
            head += std::to_string(code) + "!";
    }

    std::vector<std::string> lines;
    Group group;
    bool open = false;
    const int count = in.range(0, 7);
    for (int i = 0; i < count; ++i) {
        // Kinds 0-1 write "*", 2-5 write a criterion line with letter A-D, and 6-9 write a limit
        // line "E<column>!min!max!".
        const int kind = in.range(0, 9);
        if (kind <= 1) {
            lines.push_back("*");
            // "*" pushes the group even when it is empty. An empty group adds no condition in
            // where().
            request.groups.push_back(std::move(group));
            group = Group();
            open = false;
        } else if (kind <= 5) {
            const char letter = static_cast<char>('A' + kind - 2);
            const std::string value = textValue(in, request, fieldOfLetter(request.family, letter));
            lines.push_back(letter + value);
            group.choices[letter].push_back(value);
            open = true;
        } else {
            const int column = in.range(0, columns - 1);
            const int field = statdesk::replyFieldOfColumn(request.family, column);
            // Elements of a braced list are evaluated left to right, so the minimum is always read
            // from the input before the maximum.
            Limit limit{field, boundFor(in, request, field), boundFor(in, request, field)};
            lines.push_back("E" + std::to_string(column) + "!" + limit.minimum.text + "!" +
                            limit.maximum.text + "!");
            group.limits.push_back(std::move(limit));
            open = true;
        }
    }
    // A group still open at the end counts even if no "*" follows it.
    if (open)
        request.groups.push_back(std::move(group));
    // A closing "*" after an open group ends that same group.
    if (lines.empty() || (open && in.flag()))
        lines.push_back("*");
    // The head line comes first, then every body line ends in CRLF, and 0x1A ends the whole body.
    request.body = head + "\r\n";
    for (const std::string& line : lines)
        request.body += line + "\r\n";
    request.body += '\x1a';
    return request;
}

// ---- The SQL ------------------------------------------------------------------------------------

struct Param {
    // One bound parameter: a text, or a number that is always bound as a double.
    bool isText;
    std::string text;
    double number = 0;
};

// Builds one statement's SQL and collects its parameters in the order they are written, numbered
// ?1…?N. prepare must run on the same object that built the WHERE text. It holds a reference to
// the request, so it must not outlive it.
class Sql {
  public:
    explicit Sql(const Request& request) : m_request(request) {}

    std::string column(int field) const { return "f" + std::to_string(field); }

    // The stored text with the line-ending bytes a reply cannot carry made blanks.
    std::string text(int field) const {
        // CR, LF and 0x1A become spaces, the same bytes a reply cannot carry.
        return "replace(replace(replace(" + column(field) +
               ", char(13), ' '), char(10), ' '), char(26), ' ')";
    }

    static std::string fold(const std::string& expression) { return "fold(" + expression + ")"; }

    FieldType type(int field) const {
        return statdesk::replyFields(m_request.family)[static_cast<size_t>(field)].type;
    }

    // Text is missing when its folded form is empty or starts with "-" ("-", "-999", "-1" and
    // "-Dash" in the fixture). Player numbers are missing when NULL or -999. Team point difference
    // is never missing. Team reals are missing when NULL or -1.0, and team integers when NULL or
    // negative.
    std::string missing(int field) const {
        const std::string c = column(field);
        if (type(field) == FieldType::Text)
            return "(" + fold(text(field)) + " = '' OR substr(" + fold(text(field)) + ", 1, 1) = '-')";
        if (m_request.family == Family::Players)
            return "(" + c + " IS NULL OR " + c + " = -999)";
        if (isTeamPointDifference(m_request.family, field))
            return "(0 = 1)"; // an expression: a bare 0 in ORDER BY would name a result column
        if (type(field) == FieldType::Real)
            return "(" + c + " IS NULL OR " + c + " = -1.0)";
        return "(" + c + " IS NULL OR " + c + " < 0)";
    }

    // Each call appends one parameter and returns its position: the third call returns "?3".
    std::string param(const std::string& text) {
        m_params.push_back({true, text, 0});
        return "?" + std::to_string(m_params.size());
    }
    // Integer fields are compared against this double as well; SQLite compares integers and reals
    // by numeric value.
    std::string param(double number) {
        m_params.push_back({false, {}, number});
        return "?" + std::to_string(m_params.size());
    }

    // The season of the first row, by key, whose year text equals the bound exactly (line ends
    // blanked, no folding). With no such row, yearRule is used. In players_regular, "1999"
    // therefore gives 1999 rather than 2019.
    std::string seasonOf(const Bound& bound) {
        return "COALESCE((SELECT season_start FROM " + m_request.table->name + " WHERE " + text(kYear) +
               " = " + param(bound.text) + " ORDER BY row_key LIMIT 1), " + param(double(bound.yearRule)) +
               ")";
    }

    // A row passes when its value is present and lies between both bounds. Years compare
    // season_start, texts compare folded on both sides, and numbers use the whole value for
    // Integer fields and the real value otherwise: "12.50" reads 12 for Integer and 12.5 for Real.
    std::string limit(const Limit& limit) {
        std::string holds = "NOT " + missing(limit.field) + " AND ";
        if (limit.field == kYear)
            return holds + "season_start >= " + seasonOf(limit.minimum) +
                   " AND season_start <= " + seasonOf(limit.maximum);
        if (type(limit.field) == FieldType::Text) {
            const std::string value = fold(text(limit.field));
            return holds + value + " >= " + fold(param(limit.minimum.text)) + " AND " + value +
                   " <= " + fold(param(limit.maximum.text));
        }
        const bool whole = type(limit.field) == FieldType::Integer;
        return holds + column(limit.field) +
               " >= " + param(whole ? limit.minimum.whole : limit.minimum.real) + " AND " +
               column(limit.field) + " <= " + param(whole ? limit.maximum.whole : limit.maximum.real);
    }

    // Starts from "1" so each condition can add " AND …". In a group each letter becomes one IN
    // list, and the group's limits are joined by OR. For example, A "x", A "y", B "z" gives
    // fold(name) IN (fold(?1), fold(?2)) AND fold(team) IN (fold(?3)).
    std::string where() {
        std::string all = "1";
        for (const Group& group : m_request.groups) {
            for (const auto& [letter, values] : group.choices) {
                std::string in;
                for (const std::string& value : values)
                    in += (in.empty() ? "" : ", ") + fold(param(value));
                all += " AND " + fold(text(fieldOfLetter(m_request.family, letter))) + " IN (" + in + ")";
            }
            if (group.limits.empty())
                continue;
            std::string any;
            for (const Limit& l : group.limits)
                any += (any.empty() ? "(" : " OR (") + limit(l) + ")";
            all += " AND (" + any + ")";
        }
        return all;
    }

    // Two terms: the missing flag sorts ascending, so missing rows come last in either direction,
    // and the value term (NULL for missing rows) takes DESC alone. These terms add no parameters.
    std::string sortKey(int field, bool ascending) const {
        const std::string value = field == kYear                   ? std::string("season_start")
                                  : type(field) == FieldType::Text ? fold(text(field))
                                                                   : column(field);
        const std::string m = missing(field);
        return m + ", CASE WHEN " + m + " THEN NULL ELSE " + value + " END" + (ascending ? "" : " DESC");
    }

    // Players default to name then year ascending; teams to year then name. Code 300 puts the
    // defaults at its place. Codes of 100 and above sort column code-100 ascending, codes below
    // sort descending, and codes out of range are dropped. Defaults and then row_key always close
    // the list: codes {105, 3} give column 5 ascending, column 3 descending, defaults, row_key.
    std::string orderBy() const {
        const Family family = m_request.family;
        const int columns = statdesk::columnCount(family);
        const std::string defaults = family == Family::Players
                                         ? sortKey(0, true) + ", " + sortKey(kYear, true)
                                         : sortKey(kYear, true) + ", " + sortKey(nameFieldOf(family), true);
        std::string order;
        for (int code : m_request.sortCodes) {
            if (code == 300) {
                order += defaults + ", ";
                continue;
            }
            const bool ascending = code >= 100;
            const int columnNumber = ascending ? code - 100 : code;
            if (columnNumber >= 0 && columnNumber < columns)
                order += sortKey(statdesk::replyFieldOfColumn(family, columnNumber), ascending) + ", ";
        }
        return order + defaults + ", row_key";
    }

    // Compiles on the fixture's read-only connection and stops the run with the SQL and SQLite's
    // message if it fails. It then binds every parameter by position. orderBy adds none, so all of
    // them come from where().
    sqlite3_stmt* prepare(const std::string& sql) const {
        sqlite3_stmt* statement = nullptr;
        FUZZ_CHECK_MSG(sqlite3_prepare_v2(fixture().db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK,
                       sql + ": " + sqlite3_errmsg(fixture().db));
        for (size_t i = 0; i < m_params.size(); ++i) {
            const int slot = static_cast<int>(i) + 1;
            if (m_params[i].isText)
                sqlite3_bind_text(statement, slot, m_params[i].text.data(),
                                  static_cast<int>(m_params[i].text.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(statement, slot, m_params[i].number);
        }
        return statement;
    }

  private:
    const Request& m_request;
    std::vector<Param> m_params;
};

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// All matching keys in the expected order. Paging is applied later by the caller.
std::vector<long long> expectedKeys(const Request& request) {
    Sql sql(request);
    const std::string where = sql.where();
    Statement statement(sql.prepare("SELECT row_key FROM " + request.table->name + " WHERE " + where +
                                    " ORDER BY " + sql.orderBy()),
                        sqlite3_finalize);
    std::vector<long long> keys;
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(statement.get(), 0));
    return keys;
}

// The totals row: each counting statistic summed over the rows that have it, the derived values
// computed from those sums by the shared definitions, named "TOTALS".
bool sameNumber(double a, double b);

// The counting fields each field is computed from: those whose absence from a row that has them all
// leaves it missing or changes it.
std::vector<std::vector<int>> inputsOf(statdesk::Family family, const std::vector<int>& counting) {
    // Every counting field is set to a different value (7, 10, 13, …) and the derived values are
    // computed once. Then each counting field alone is reset to its empty-row value. Any field
    // whose result changes lists that counting field as an input, and sameNumber treats NaN as
    // unchanged.
    stats::StatRow whole = stats::makeEmptyRow(family);
    for (size_t i = 0; i < counting.size(); ++i)
        whole.value[static_cast<size_t>(counting[i])] = 7.0 + 3.0 * static_cast<double>(i);
    stats::StatRow computed = whole;
    stats::computeDerived(computed);
    std::vector<std::vector<int>> inputs(computed.value.size());
    for (int taken : counting) {
        stats::StatRow without = whole;
        without.value[static_cast<size_t>(taken)] =
            stats::makeEmptyRow(family).value[static_cast<size_t>(taken)];
        stats::computeDerived(without);
        for (size_t field = 0; field < computed.value.size(); ++field)
            if (!sameNumber(without.value[field], computed.value[field]))
                inputs[field].push_back(taken);
    }
    return inputs;
}

// Counting fields summed over the rows that have them; every other field computed from the sums over
// the rows that have all of its inputs. SQL sums each pattern of recorded fields; the patterns that
// hold a field's inputs make its sums.
stats::StatRow expectedTotals(const Request& request) {
    // One row per pattern of recorded counting fields: columns 0…n-1 hold 0/1 flags and columns
    // n…2n-1 hold the sums of present values, grouped by the flags.
    Sql sql(request);
    const std::string where = sql.where();
    std::vector<int> counting;
    std::string recorded, sums;
    for (int field = 0; field < statdesk::fieldCount(request.family); ++field) {
        if (!stats::isCountingField(request.family, field))
            continue;
        counting.push_back(field);
        recorded += std::string(recorded.empty() ? "" : ", ") + "(CASE WHEN " + sql.missing(field) +
                    " THEN 0 ELSE 1 END)";
        sums += ", SUM(CASE WHEN " + sql.missing(field) + " THEN NULL ELSE " + sql.column(field) + " END)";
    }
    Statement statement(sql.prepare("SELECT " + recorded + sums + " FROM " + request.table->name + " WHERE " +
                                    where + " GROUP BY " + recorded),
                        sqlite3_finalize);
    struct Pattern {
        std::vector<bool> has;
        std::vector<double> sum;
    };
    std::vector<Pattern> patterns;
    const int n = static_cast<int>(counting.size());
    for (int step = sqlite3_step(statement.get()); step == SQLITE_ROW; step = sqlite3_step(statement.get())) {
        Pattern pattern;
        for (int i = 0; i < n; ++i) {
            pattern.has.push_back(sqlite3_column_int(statement.get(), i) == 1);
            // A sum is NULL where its field is absent and is then read as 0. Since has is false
            // there, the value is never used.
            pattern.sum.push_back(sqlite3_column_double(statement.get(), n + i));
        }
        patterns.push_back(pattern);
    }
    // Adds up the patterns that record every needed input. The first sum replaces the empty-row
    // value and later sums add to it. Derived values are then computed from those totals. For a
    // field built from a and b, a row recording only a is left out.
    const auto sumOver = [&](const std::vector<int>& needed) {
        stats::StatRow row = stats::makeEmptyRow(request.family);
        for (const Pattern& pattern : patterns) {
            bool holds = true;
            for (int field : needed)
                for (int i = 0; i < n; ++i)
                    if (counting[static_cast<size_t>(i)] == field && !pattern.has[static_cast<size_t>(i)])
                        holds = false;
            if (!holds)
                continue;
            for (int i = 0; i < n; ++i) {
                if (!pattern.has[static_cast<size_t>(i)])
                    continue;
                double& total = row.value[static_cast<size_t>(counting[static_cast<size_t>(i)])];
                total = statdesk::isMissingValue(request.family, counting[static_cast<size_t>(i)], total)
                            ? pattern.sum[static_cast<size_t>(i)]
                            : total + pattern.sum[static_cast<size_t>(i)];
            }
        }
        stats::computeDerived(row);
        return row;
    };
    // With no inputs required, every pattern counts. This gives the counting totals and any
    // derived field that has no counting inputs.
    stats::StatRow totals = sumOver({});
    const std::vector<std::vector<int>> inputs = inputsOf(request.family, counting);
    // Each derived field with inputs is replaced by its value over only the rows that record all
    // of those inputs. With no matching rows, every field keeps its empty-row value.
    for (size_t field = 0; field < inputs.size(); ++field)
        if (!stats::isCountingField(request.family, static_cast<int>(field)) && !inputs[field].empty())
            totals.value[field] = sumOver(inputs[field]).value[field];
    totals.text[static_cast<size_t>(nameFieldOf(request.family))] = "TOTALS";
    return totals;
}

// One value per folded text, the text of its first row by key; years by season, then folded text.
std::vector<std::string> expectedList(const Request& request) {
    Sql sql(request);
    const std::string where = sql.where();
    // Values have their line ends blanked; k is the folded form used to merge them, and empty k is
    // left out. With no criteria, the players team list merges rows 0, 1, 5 and 7 (keys 1000, 963,
    // 815, 741). MIN gives 741, so the list shows row 7's "Boston Celtics".
    const std::string value = sql.text(request.listField);
    const std::string folded = Sql::fold(value);
    const std::string matching = "SELECT row_key, season_start, " + value + " AS t, " + folded +
                                 " AS k FROM " + request.table->name + " WHERE " + where;
    Statement statement(
        sql.prepare("WITH m AS (" + matching +
                    "), first AS (SELECT k, MIN(row_key) AS rk FROM m WHERE k <> '' GROUP BY k) "
                    "SELECT m.t FROM first JOIN m ON m.row_key = first.rk ORDER BY " +
                    (request.listByYear ? "m.season_start, " : "") + "m.k, m.t"),
        sqlite3_finalize);
    std::vector<std::string> values;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        // The text is read as a blob with its byte count, so every byte is kept. A NULL pointer
        // for an empty value becomes "".
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement.get(), 0));
        values.emplace_back(bytes ? bytes : "",
                            static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0)));
    }
    return values;
}

// Missing derived values can be NaN, so two NaNs count as the same number.
bool sameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Rows match only when the family, every text and every value agree.
bool sameRow(const stats::StatRow& a, const stats::StatRow& b) {
    if (a.family != b.family || a.text != b.text || a.value.size() != b.value.size())
        return false;
    for (size_t i = 0; i < a.value.size(); ++i) {
        if (!sameNumber(a.value[i], b.value[i]))
            return false;
    }
    return true;
}

std::string keysText(const std::vector<long long>& keys) {
    std::string text;
    for (long long key : keys)
        text += std::to_string(key) + " ";
    return text;
}

// CR shows as '|' and 0x1A as '$', so failure messages keep the request's line structure readable.
std::string visible(std::string text) {
    for (char& c : text) {
        if (c == '\r')
            c = '|';
        else if (c == '\x1a')
            c = '$';
    }
    return text;
}

} // namespace

// Builds the fixture once, decodes one request, and asks a fresh engine. For page requests it
// compares the matched keys and the totals directly. It then compares the whole reply text with
// one built from the SQL answers. A refusal is a finding too, since every decoded request stays
// inside the grammar.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixture& made = fixture();
    ByteReader in(data, size);
    const Request request = decodeRequest(in);
    const std::string about = "request: " + visible(request.body);

    // A fresh engine per input keeps runs independent; its small cache is still used within one.
    server::QueryEngine engine(made.tables, 4);
    // The engine's own table maps its row indices to keys, and keys back to row blocks below.
    const server::StatTable& table = engine.table(request.dataset);

    std::string reply;
    try {
        if (!request.isList) {
            const server::ServiceRequest parsed = server::parseRequest(request.body, request.family);
            const auto result = engine.result(request.dataset, parsed);
            std::vector<long long> keys;
            // Result rows are indices into the engine's table; keys make them comparable with SQL.
            for (std::uint32_t row : result->rows)
                keys.push_back(table.rowKey(row));
            const std::vector<long long> expected = expectedKeys(request);
            FUZZ_CHECK_MSG(keys == expected,
                           about + "\nengine: " + keysText(keys) + "\nSQL:    " + keysText(expected));
            FUZZ_CHECK_MSG(sameRow(result->totals, expectedTotals(request)), about);
        }
        reply = engine.answer(request.dataset, request.body);
    } catch (const server::RequestError& error) {
        FUZZ_CHECK_MSG(false, about + "\nrefused: " + error.what());
    }

    std::string expected;
    if (request.isList) {
        const std::vector<std::string> values = expectedList(request);
        // A list reply is the count, one line per value, then END.
        server::appendLine(expected, std::to_string(values.size()));
        for (const std::string& value : values)
            server::appendLine(expected, value);
        server::appendLine(expected, "END");
    } else {
        // Rows are written from the engine's own table, found by key, so only the choice and order
        // of rows are checked against SQL here.
        std::map<long long, size_t> rowOfKey;
        for (size_t row = 0; row < table.rowCount(); ++row)
            rowOfKey[table.rowKey(row)] = row;
        const std::vector<long long> keys = expectedKeys(request);
        server::appendLine(expected, std::to_string(keys.size()));
        // Exactly pageSize blocks are written. With 3 keys, start 2 and size 4, that is one row
        // block and three blank blocks. The unsigned sum keeps 999999999999 + i from overflowing,
        // and such a page is all blank.
        for (int i = 0; i < request.pageSize; ++i) {
            const auto position =
                static_cast<unsigned long long>(request.pageStart) + static_cast<unsigned>(i);
            if (position < keys.size())
                server::appendRowBlock(expected, table, rowOfKey.at(keys[position]));
            else
                server::appendBlankBlock(expected, request.family);
        }
        // The totals row ends every page reply.
        server::appendStatRow(expected, expectedTotals(request));
    }
    // The whole reply must match byte for byte: counts, row blocks, blank blocks and totals.
    FUZZ_CHECK_MSG(reply == expected,
                   about + "\nengine:\n" + visible(reply) + "\nSQL:\n" + visible(expected));
    return 0;
}
