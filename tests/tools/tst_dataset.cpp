// The tricky pieces of the dataset builder, each against a table of cases.
#include "Builders.h"
#include "CsvTable.h"
#include "DatasetRows.h"
#include "DerivedValues.h"
#include "PlayerKeys.h"
#include "PlayerNames.h"
#include "Seasons.h"
#include "TextFit.h"

#include <QTest>

using namespace statdesk;
using namespace statdesk::dataset;

namespace {

// Builds a player row from (field, value) pairs on top of an empty Players row, with text[1] set
// to "NBA". Tests that need another league or a season overwrite text[1] or text[4] afterwards;
// any field not listed keeps whatever makeEmptyRow put there.
stats::StatRow playerRow(const std::vector<std::pair<int, double>>& values) {
    auto row = stats::makeEmptyRow(Family::Players);
    row.text[1] = "NBA";
    for (const auto& [field, value] : values)
        row.value[static_cast<size_t>(field)] = value;
    return row;
}

// Reads a value by its int field index, the same index the tests use when building rows.
double at(const stats::StatRow& row, int field) {
    return row.value[static_cast<size_t>(field)];
}

} // namespace

// Each test pairs a _data slot, which fills a table of named rows, with a slot of the same name
// that fetches one row at a time; QtTest runs the second slot once per row.
class TestDataset : public QObject {
    Q_OBJECT

  private slots:
    // Cases run from the least change to the most. A name that fits is returned as is; otherwise
    // given names become initials from the left, only as many as needed; only if the name still
    // does not fit is it cut to the capacity.
    void fitsNamesBeforeCutting_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("fitted");
        QTest::newRow("fits") << "Michael Jordan" << 20 << "Michael Jordan";
        QTest::newRow("exactly fits") << "Kareem Abdul-Jabbar" << 19 << "Kareem Abdul-Jabbar";
        QTest::newRow("first name to initial") << "Giannis Antetokounmpo" << 20 << "G. Antetokounmpo";
        // "Jose Juan Barea" is 15 characters; "J. Juan Barea" is 13, so one initial is enough at
        // capacity 13, and both are needed at 12 ("J. J. Barea", 11).
        QTest::newRow("only as many initials as needed") << "Jose Juan Barea" << 13 << "J. Juan Barea";
        QTest::newRow("every first name, left to right") << "Jose Juan Barea" << 12 << "J. J. Barea";
        // "Wendell Carter Jr." is 18 characters; shortening the given name to "W." gives 13, which
        // fits in 16 with the suffix left in place.
        QTest::newRow("suffix stays with the surname") << "Wendell Carter Jr." << 16 << "W. Carter Jr.";
        // After the initial, "A. Klmnopqrstuvwxyzab" is 21 characters, one over 20, so only then
        // is the last character cut.
        QTest::newRow("cut only after initials")
            << "Abcdefghij Klmnopqrstuvwxyzab" << 20 << "A. Klmnopqrstuvwxyza";
        QTest::newRow("single word is cut") << "Abcdefghijklmnopqrstuvwxyz" << 20 << "Abcdefghijklmnopqrst";
    }
    void fitsNamesBeforeCutting() {
        QFETCH(QString, name);
        QFETCH(int, capacity);
        QFETCH(QString, fitted);
        QCOMPARE(QString::fromStdString(fitName(name.toStdString(), static_cast<size_t>(capacity))), fitted);
    }

    // Each case maps a UTF-8 name to the exact bytes expected in Windows-1252. Letters the code
    // page holds are kept as their single byte, and others lose their accent.
    void transliteratesToWindows1252_data() {
        QTest::addColumn<QString>("utf8");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << "Marcin Gortat" << QByteArray("Marcin Gortat");
        QTest::newRow("accent outside the code page") << "Nikola Jokić" << QByteArray("Nikola Jokic");
        QTest::newRow("macrons") << "Dāvis Bertāns" << QByteArray("Davis Bertans");
        QTest::newRow("latin-1 letter kept") << "Jan Veselý" << QByteArray("Jan Vesel\xFD");
        // The string is split into two literals so that the hex escape ends after one byte and
        // does not take in the letters that follow.
        QTest::newRow("code page letter above 0x80 kept") << "Šarūnas"
                                                          << QByteArray("\x8A"
                                                                        "arunas");
        // These letters have no accent to strip, yet the expected bytes still give their plain
        // Latin base letter.
        QTest::newRow("letters without decomposition") << "Đorđe Łukasz" << QByteArray("Dorde Lukasz");
    }
    void transliteratesToWindows1252() {
        QFETCH(QString, utf8);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(toWindows1252(utf8.toStdString())), bytes);
    }

    // The column holds the starting year of a season; the text is the last two digits of the start
    // and end years, so 1999 gives "9900" across the century.
    void namesSeasonsAndHeights_data() {
        QTest::addColumn<int>("seasonStart");
        QTest::addColumn<QString>("text");
        QTest::newRow("first season") << 1946 << "4647";
        QTest::newRow("seventies") << 1974 << "7475";
        QTest::newRow("turn of the century") << 1999 << "9900";
        QTest::newRow("two thousands") << 2000 << "0001";
    }
    void namesSeasonsAndHeights() {
        QFETCH(int, seasonStart);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(seasonText(seasonStart)), text);
        // startFromEndYear must undo the end-year convention: for 1946 the end year is 1947, and
        // the test expects 1946 back.
        QCOMPARE(startFromEndYear(seasonStart + 1), seasonStart);
        // Heights are in inches and print as feet-inches: 81 = 6×12 + 9 gives "6-9", 84 = 7×12
        // gives "7-0" with a zero rather than an empty inches part.
        QCOMPARE(heightText(81), std::string("6-9"));
        QCOMPARE(heightText(84), std::string("7-0"));
    }

    // Each row is the season on one side of a boundary that the test pins: the first season that
    // isRecorded reports a statistic for, or the last one that it does not. The league matters as
    // well as the year: BAA rebounds are unrecorded, and ABA threes are recorded in a season where
    // NBA threes are not.
    void knowsWhatEachEraRecorded_data() {
        QTest::addColumn<QString>("league");
        QTest::addColumn<int>("seasonStart");
        QTest::addColumn<int>("stat");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("minutes 1950-51") << "NBA" << 1950 << int(Stat::Minutes) << false;
        QTest::newRow("minutes 1951-52") << "NBA" << 1951 << int(Stat::Minutes) << true;
        QTest::newRow("BAA rebounds") << "BAA" << 1948 << int(Stat::Rebounds) << false;
        QTest::newRow("rebounds 1950-51") << "NBA" << 1950 << int(Stat::Rebounds) << true;
        QTest::newRow("steals 1972-73") << "NBA" << 1972 << int(Stat::Steals) << false;
        QTest::newRow("blocks 1973-74") << "NBA" << 1973 << int(Stat::Blocks) << true;
        QTest::newRow("turnovers 1976-77") << "NBA" << 1976 << int(Stat::Turnovers) << false;
        QTest::newRow("turnovers 1977-78") << "NBA" << 1977 << int(Stat::Turnovers) << true;
        QTest::newRow("NBA threes 1978-79") << "NBA" << 1978 << int(Stat::ThreePointers) << false;
        QTest::newRow("NBA threes 1979-80") << "NBA" << 1979 << int(Stat::ThreePointers) << true;
        QTest::newRow("ABA threes 1967-68") << "ABA" << 1967 << int(Stat::ThreePointers) << true;
    }
    void knowsWhatEachEraRecorded() {
        QFETCH(QString, league);
        QFETCH(int, seasonStart);
        QFETCH(int, stat);
        QFETCH(bool, recorded);
        QCOMPARE(isRecorded(league.toStdString(), seasonStart, static_cast<Stat>(stat)), recorded);
    }

    // Zeros of an era that did not record a statistic, and of a league-season whose source left it at zero,
    // become missing, and so does everything derived from them.
    void blanksUnrecordedStatistics() {
        // A single 1972-73 NBA row. Its steals and three-point fields are zero in the input, as a
        // source would give them.
        Dataset nba{"t", Family::Players, {}};
        // 1972-73: steals unrecorded by rule; no three-point line yet.
        auto early = playerRow({{6, 82},
                                {7, 3000},
                                {8, 500},
                                {9, 1000},
                                {13, 0},
                                {14, 0},
                                {16, 200},
                                {17, 250},
                                {21, 800},
                                {22, 300},
                                {23, 200},
                                {25, 0},
                                {45, 1200}});
        // The season text is set by hand here, because playerRow leaves text[4] as the empty row
        // has it.
        early.text[4] = "7273";
        nba.rows.push_back({1972, early});
        // finishDataset works on the whole dataset, so it can apply both the era rules and the
        // per-league-season check described above the test.
        finishDataset(nba);
        const auto& r = nba.rows.front().row;
        QCOMPARE(at(r, 25), double(kPlayerMissing)); // steals
        QCOMPARE(at(r, 29), double(kPlayerMissing)); // performance rating needs steals
        // This value only has to differ from the missing marker, because the old rating does not
        // depend on steals.
        QVERIFY(at(r, 31) != kPlayerMissing);        // the old rating does not
        QCOMPARE(at(r, 8), 500.0);
        QCOMPARE(at(r, 13), 0.0);  // no line, no three-pointers
        // Field goals are 500 of 1000, and three-pointers are 0 made of 0, so the effective FG%
        // (500 + 0.5 × 0) / 1000 is the plain 50%.
        QCOMPARE(at(r, 11), 50.0); // so the effective FG% is the FG%

        // ABA turnovers: kept where any row of the league-season has some, blanked where none has.
        Dataset aba{"t", Family::Players, {}};
        // Four rows in order: 1967 with 0 and 0 turnovers, then 1968 with 0 and 40. Only the 1968
        // league-season has any turnovers.
        for (int season : {1967, 1968}) {
            for (double turnovers : {0.0, season == 1968 ? 40.0 : 0.0}) {
                auto row = playerRow({{6, 10}, {26, turnovers}});
                row.text[1] = "ABA";
                aba.rows.push_back({season, row});
            }
        }
        finishDataset(aba);
        // Both 1967 rows are blanked because no row of that league-season has turnovers. The 1968
        // row with 0 keeps its zero, because its neighbour has 40.
        QCOMPARE(at(aba.rows[0].row, 26), double(kPlayerMissing));
        QCOMPARE(at(aba.rows[1].row, 26), double(kPlayerMissing));
        QCOMPARE(at(aba.rows[2].row, 26), 0.0);
        QCOMPARE(at(aba.rows[3].row, 26), 40.0);
    }

    // Worked values for the row below: effective FG% (50 + 0.5×10)/100 = 55, two-point FG%
    // (50−10)/(100−20) = 50, FT% 30/40 = 75, and per game 140/10 = 14 points.
    void computesPlayerValues_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("expected");
        // games 10, minutes 400, FG 50/100, 3P 10/20, FT 30/40, OREB 20, DREB 60, AST 40, PF 20, ST 10, TO
        // 25, BS 5, points 140
        QTest::newRow("FG%") << 10 << 50.0;
        QTest::newRow("effective FG%") << 11 << 55.0;
        QTest::newRow("2PT FG%") << 12 << 50.0;
        QTest::newRow("3PT FG%") << 15 << 50.0;
        QTest::newRow("FT%") << 18 << 75.0;
        QTest::newRow("total rebounds from the split") << 21 << 80.0;
        QTest::newRow("points per game") << 28 << 14.0;
        // The per-game and per-minute ratings share one total: 17 × 10 games = 170 = 0.425 × 400
        // minutes; likewise 18 × 10 = 180 = 0.45 × 400 for the old rating.
        QTest::newRow("performance per game") << 29 << 17.0;
        QTest::newRow("performance per minute") << 30 << 0.425;
        QTest::newRow("old performance per game") << 31 << 18.0;
        QTest::newRow("old performance per minute") << 32 << 0.45;
        QTest::newRow("passes are in no source") << 33 << double(kPlayerMissing);
        QTest::newRow("% pass") << 38 << double(kPlayerMissing);
        QTest::newRow("offensive rebound rating") << 39 << 7.2;
        QTest::newRow("defensive rebound rating") << 40 << 14.4;
        QTest::newRow("total rebound rating") << 41 << 9.6;
        // The per-minute percentages: fouls 20/400×100 = 5 and steals 10/400×100 = 2.5.
        QTest::newRow("% foul") << 42 << 5.0;
        QTest::newRow("% steal") << 43 << 2.5;
        QTest::newRow("% blocked shot") << 44 << double(kPlayerMissing);
        // 400 minutes over 10 games is 40. The per-minute and per-game cases are 50/400 = 0.125
        // field goals, 140/400 = 0.35 points and 5/10 = 0.5 blocks.
        QTest::newRow("minutes per game") << 46 << 40.0;
        QTest::newRow("blocked shots per game") << 60 << 0.5;
        QTest::newRow("field goals per minute") << 61 << 0.125;
        QTest::newRow("points per minute") << 75 << 0.35;
    }
    void computesPlayerValues() {
        QFETCH(int, field);
        QFETCH(double, expected);
        auto row = playerRow({{6, 10},
                              {7, 400},
                              {8, 50},
                              {9, 100},
                              {13, 10},
                              {14, 20},
                              {16, 30},
                              {17, 40},
                              {19, 20},
                              {20, 60},
                              {22, 40},
                              {23, 20},
                              {25, 10},
                              {26, 25},
                              {27, 5},
                              {45, 140}});
        // computeDerived works on a single row, with no dataset and no league-season context,
        // unlike finishDataset.
        stats::computeDerived(row);
        // qFuzzyCompare is used because the ratings and per-minute values are results of
        // floating-point division. The message prints the actual value when a case fails.
        QVERIFY2(qFuzzyCompare(at(row, field), expected), qPrintable(QString::number(at(row, field))));
    }

    // Each ratio whose divisor is zero must come out as the family's missing marker instead of
    // dividing.
    void missingInputsAndZeroDivisorsGiveSentinels() {
        // No games, no field goal or three-point attempts, no steals.
        auto row =
            playerRow({{6, 0}, {7, 100}, {8, 0}, {9, 0}, {13, 0}, {14, 0}, {16, 5}, {17, 10}, {45, 5}});
        stats::computeDerived(row);
        // Every field listed divides by games or by field-goal or three-point attempts, all zero
        // here; the performance ratings also need steals.
        for (int field : {10, 11, 12, 15, 28, 29, 30, 31, 46, 60})
            QCOMPARE(at(row, field), double(kPlayerMissing));
        // Ratios with a nonzero divisor are still computed: 5/10 free throws gives 50, and 5
        // points over 100 minutes gives 0.05.
        QCOMPARE(at(row, 18), 50.0);
        QCOMPARE(at(row, 75), 0.05);

        auto team = stats::makeEmptyRow(Family::Teams);
        team.value[6] = 50;
        team.value[7] = 32;
        team.value[5] = 0;
        team.value[57] = 8200;
        team.value[27] = 900;
        team.value[28] = 2600;
        stats::computeDerived(team);
        // W-L% comes from wins and losses, 50/(50+32), even though the games field is zero, so it
        // does not rely on that field.
        QVERIFY(qFuzzyCompare(team.value[8], 50.0 / 82));
        // 900 + 2600 from the two rebound parts gives the total of 3500.
        QCOMPARE(team.value[29], 3500.0);           // total rebounds from the split
        QCOMPARE(team.value[54], kTeamMissingReal); // points per game without games
        // The per-game point difference has no missing marker, so with zero games it is 0.0 rather
        // than kTeamMissingReal.
        QCOMPARE(team.value[56], 0.0);              // the difference has no missing marker
        QCOMPARE(team.value[61], kTeamMissingReal); // per-game without games
        QCOMPARE(team.value[18], kTeamMissingReal); // FG% without attempts
    }

    // (8118 − 8200) / 82 = −1, and that must come out as an ordinary value. The per-game cases are
    // 3280/82 = 40 own and 3362/82 = 41 opponents' field goals, and 8200/82 = 100 opponents'
    // points.
    void teamPointDifferenceMayBeMinusOne() {
        auto team = stats::makeEmptyRow(Family::Teams);
        team.value[5] = 82;
        team.value[57] = 8118;
        team.value[58] = 8200;
        team.value[16] = 3280;
        team.value[35] = 3362;
        stats::computeDerived(team);
        QCOMPARE(team.value[56], -1.0);
        QCOMPARE(team.value[61], 40.0); // off field goals per game
        QCOMPARE(team.value[62], 41.0); // def field goals per game
        QCOMPARE(team.value[55], 100.0);
    }

    // Counting fields are raw totals such as games, points or wins. Averages, percentages, text
    // fields and the point difference are not counting fields.
    void countingFields_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("counting");
        QTest::newRow("player games") << int(Family::Players) << 6 << true;
        QTest::newRow("player points") << int(Family::Players) << 45 << true;
        // Total rebounds count even though computeDerived can fill them from the offensive and
        // defensive split.
        QTest::newRow("player total rebounds") << int(Family::Players) << 21 << true;
        QTest::newRow("player average") << int(Family::Players) << 28 << false;
        QTest::newRow("player name") << int(Family::Players) << 0 << false;
        QTest::newRow("team wins") << int(Family::Teams) << 6 << true;
        QTest::newRow("team neutral losses") << int(Family::Teams) << 14 << true;
        QTest::newRow("team W-L%") << int(Family::Teams) << 8 << false;
        QTest::newRow("team def blocks") << int(Family::Teams) << 53 << true;
        QTest::newRow("team def points") << int(Family::Teams) << 58 << true;
        QTest::newRow("team point difference") << int(Family::Teams) << 56 << false;
        QTest::newRow("team def FG%") << int(Family::Teams) << 37 << false;
    }
    void countingFields() {
        QFETCH(int, family);
        QFETCH(int, field);
        QFETCH(bool, counting);
        QCOMPARE(stats::isCountingField(static_cast<Family>(family), field), counting);
    }

    // No three-point line: 0 made of 0 tried, so effective and two-point FG% are the FG%; the three-point
    // percentage stays missing. ABA seasons and seasons from 1979-80 keep what the row says.
    void threesWithoutTheLine_data() {
        QTest::addColumn<QString>("league");
        QTest::addColumn<QString>("season");
        QTest::addColumn<bool>("noLine");
        QTest::newRow("BAA 1946-47") << "BAA"
                                     << "4647" << true;
        QTest::newRow("NBA 1961-62") << "NBA"
                                     << "6162" << true;
        QTest::newRow("NBA 1978-79, the last season without") << "NBA"
                                                              << "7879" << true;
        QTest::newRow("NBA 1979-80, the first with") << "NBA"
                                                     << "7980" << false;
        QTest::newRow("NBA 2000-01") << "NBA"
                                     << "0001" << false;
        QTest::newRow("ABA 1967-68, threes unknown") << "ABA"
                                                     << "6768" << false;
    }
    void threesWithoutTheLine() {
        QFETCH(QString, league);
        QFETCH(QString, season);
        QFETCH(bool, noLine);
        // The row gives field goals and free throws but no three-point figures, so the three-point
        // fields start as the empty row holds them.
        auto player = playerRow({{6, 80}, {8, 1597}, {9, 3159}, {16, 835}, {17, 1363}});
        player.text[1] = league.toStdString();
        player.text[4] = season.toStdString();
        stats::computeDerived(player);
        // 1597/3159 × 100 is computed the same way the code is expected to compute it, so the
        // comparison can be exact.
        const double fgPct = 1597.0 / 3159 * 100;
        QCOMPARE(at(player, 10), fgPct);
        QCOMPARE(at(player, 11), noLine ? fgPct : double(kPlayerMissing));
        QCOMPARE(at(player, 12), noLine ? fgPct : double(kPlayerMissing));
        // With no line, the three-pointers made become 0; in a season with a line, or in the ABA,
        // nothing is made up and the field stays missing.
        QCOMPARE(at(player, 13), noLine ? 0.0 : double(kPlayerMissing));
        QCOMPARE(at(player, 15), double(kPlayerMissing));

        // The team check uses the same seasons, with the league in text[2] rather than text[1] for
        // this family.
        auto team = stats::makeEmptyRow(Family::Teams);
        team.text[2] = league.toStdString();
        team.text[4] = season.toStdString();
        team.value[16] = 3000; // own FG of 6000
        team.value[17] = 6000;
        team.value[35] = 2800; // opponents' FG of 6400
        team.value[36] = 6400;
        stats::computeDerived(team);
        // Own 3000 of 6000 gives 50%, and opponents' 2800 of 6400 gives 43.75%, used as their
        // two-point FG% when there is no line.
        QCOMPARE(team.value[19], noLine ? 50.0 : kTeamMissingReal);  // own effective FG%
        QCOMPARE(team.value[39], noLine ? 43.75 : kTeamMissingReal); // opponents' two-point FG%
        QCOMPARE(team.value[23], kTeamMissingReal);                  // own three-point FG%
    }

    // Names compare equal when they differ only in capital letters, points in initials, a Jr.
    // suffix, accents, a space inside a surname, or the case after an apostrophe. Names that
    // differ in their letters do not compare equal.
    void comparesNamesAcrossSpellings_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("initials in capitals") << "A.c. Green"
                                              << "A.C. Green" << true;
        QTest::newRow("initials without points") << "JJ Redick"
                                                 << "J.J. Redick" << true;
        QTest::newRow("suffix") << "Tim Hardaway Jr."
                                << "Tim Hardaway" << true;
        QTest::newRow("accents") << "Manu Ginobili"
                                 << "Manu Ginóbili" << true;
        QTest::newRow("joined surname") << "Keith Vanhorn"
                                        << "Keith Van Horn" << true;
        QTest::newRow("apostrophe") << "Shaquille O'neal"
                                    << "Shaquille O'Neal" << true;
        // Even a one-letter change in the given name gives a different comparable name; matching
        // such a spelling is left to the alias table used by matchPlayer.
        QTest::newRow("another given name") << "Micheal Ray Richardson"
                                            << "Michael Ray Richardson" << false;
        QTest::newRow("another player") << "Marques Johnson"
                                        << "Magic Johnson" << false;
    }
    void comparesNamesAcrossSpellings() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(comparableName(a.toStdString()) == comparableName(b.toStdString()), same);
    }

    // A roster answers with one player or none; a name shared by two players never decides alone.
    void matchesPlayersToRosters_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("sourceKey");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("key");
        const int team = int(RosterScope::Team), season = int(RosterScope::Season);
        // The key found by name wins over a key from the source that points at someone else on the
        // roster.
        QTest::newRow("name as written") << "Magic Johnson" << 0 << "" << team << "johnsma02";
        QTest::newRow("the source's key names another player: the name wins")
            << "Magic Johnson" << 0 << "johnsma01" << team << "johnsma02";
        QTest::newRow("spelt differently") << "A.c. Green" << 0 << "" << team << "greenac01";
        QTest::newRow("by the alias table") << "Micheal Ray Richardson" << 0 << "" << team << "richami01";
        // Two roster entries share "Charles Jones". An age of 27 picks jonesch02, and an age of 0
        // is passed as no age, so no key is returned.
        QTest::newRow("two of one name, told apart by age")
            << "Charles Jones" << 27 << "" << team << "jonesch02";
        QTest::newRow("two of one name, no age: no answer") << "Charles Jones" << 0 << "" << team << "";
        // The name does not match any entry by spelling, so the source's key decides, because it
        // is on the roster.
        QTest::newRow("unknown name, the source's key on the roster")
            << "Mahmo Abdul-rauf" << 0 << "abdulma02" << team << "abdulma02";
        // Only one entry shares the surname Anderson. That is enough inside a team's roster but
        // not across a whole season.
        QTest::newRow("only the surname on a team's roster")
            << "Cadillac Anderson" << 0 << "" << team << "andergr01";
        QTest::newRow("a surname alone never decides in a whole season")
            << "Cadillac Anderson" << 0 << "" << season << "";
        // A source key that is not on the roster does not produce an answer.
        QTest::newRow("nobody of that name") << "Nobody Known" << 0 << "zzz" << team << "";
    }
    void matchesPlayersToRosters() {
        QFETCH(QString, name);
        QFETCH(int, age);
        QFETCH(QString, sourceKey);
        QFETCH(int, scope);
        QFETCH(QString, key);
        const Roster roster = {rosterEntry("johnsma02", "Magic Johnson", 25),
                               rosterEntry("johnsma01", "Marques Johnson", 28),
                               rosterEntry("greenac01", "A.C. Green", 22),
                               rosterEntry("richami01", "Michael Ray Richardson", 26),
                               rosterEntry("jonesch01", "Charles Jones", 31),
                               rosterEntry("jonesch02", "Charles Jones", 27),
                               rosterEntry("abdulma02", "Mahmoud Abdul-Rauf", 24),
                               rosterEntry("andergr01", "Greg Anderson", 23)};
        // An age of 0 in the table means "no age" and becomes std::nullopt; a found key that is
        // empty prints as "".
        const auto found = matchPlayer(roster, static_cast<RosterScope>(scope), name.toStdString(),
                                       age ? std::optional<int>(age) : std::nullopt, sourceKey.toStdString());
        QCOMPARE(QString::fromStdString(found.key.value_or("")), key);
    }

    // A traded player's season sum must not sit beside his rows per team.
    void dropsTradedPlayersSeasonSums() {
        // The CSV starts with a UTF-8 byte-order mark, which the parser must skip so that the
        // first header is read as seas_id. The three-point columns hold "NA".
        const std::string csv =
            "\xEF\xBB\xBF"
            "seas_id,season,player_id,player,age,lg,tm,g,mp,fg,fga,x3p,x3pa,ft,fta,orb,drb,trb,"
            "ast,stl,blk,tov,pf,pts\n"
            "1,1997,7,Traded Man,25,NBA,TOT,60,1800,300,600,NA,NA,100,120,50,150,200,90,40,10,70,"
            "120,700\n"
            "2,1997,7,Traded Man,25,NBA,BOS,20,600,100,200,NA,NA,30,40,15,50,65,30,15,3,20,40,230\n"
            "3,1997,7,Traded Man,25,NBA,CHI,40,1200,200,400,NA,NA,70,80,35,100,135,60,25,7,50,80,"
            "470\n";
        // The directory is empty, so no player's height can be found.
        const auto rows = playerTotalsRows(CsvTable::parse(csv), Directory());
        // Of the three input rows, the TOT season sum is dropped and the BOS and CHI rows are kept
        // in input order.
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].row.text[2], std::string("BOS"));
        QCOMPARE(rows[1].row.text[2], std::string("CHI"));
        // The source's season column is the end year (1997), so the season starts in 1996 and is
        // written as "9697".
        QCOMPARE(rows[0].seasonStart, 1996);
        QCOMPARE(rows[0].row.text[4], std::string("9697"));
        QCOMPARE(rows[0].row.text[5], std::string("-999"));    // height unknown
        QCOMPARE(at(rows[0].row, 13), double(kPlayerMissing)); // "NA"
        // The rows kept per team add up to the dropped TOT row: 20 + 40 = 60 games and 230 + 470 =
        // 700 points.
        QCOMPARE(at(rows[0].row, 6) + at(rows[1].row, 6), 60.0);
        QCOMPARE(at(rows[0].row, 45) + at(rows[1].row, 45), 700.0);
    }
};

// Runs the tests with a QCoreApplication, so no GUI is needed. The .moc include that follows is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
