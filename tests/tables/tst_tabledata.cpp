/*
 * Qt Test cases for the players table window's data commands: copying selected grid rows to the
 * clipboard, exporting the whole result to CSV, and charting one column in a chart window inside
 * the MDI area. Each test writes a fixture database into a temporary folder and calls open(),
 * which starts a ServiceProcess on that database and opens a TableWindow in the shared QMdiArea.
 * init and cleanup rebuild the fakes around every test: presenter, file chooser, fixed clock, area
 * and sort dialog. Copied and charted values are checked against generatedPlayer rows, formatted
 * by the test's own helpers rather than the window's code. The two failing-export tests redirect
 * the window's HTTP client to a RecordingServer that stalls or sends a page that is not a result.
 */
#include "ChartWindow.h"
#include "DrawGrid.h"
#include "FakeSeams.h"
#include "RecordingServer.h"
#include "ResultFixture.h"
#include "ServiceProcess.h"
#include "TFormSort3.h"
#include "THttpCli.h"
#include "TableDataCommands.h"
#include "TableWindow.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScatterSeries>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QValueAxis>

#include <chrono>
#include <cmath>
#include <memory>

using namespace statdesk;
using namespace statdesk::test;

namespace {

// Rows in the copy and export database. This is several grid pages, so Ctrl+A reaches rows that
// were never paged to.
constexpr int kCopyRows = 300;
// Filler rows in the chart database. With the 15 career rows and the 2 rows of the second player
// the result has 5018 rows, which is over the chart's limit of 5000, so an unfiltered result is
// refused.
constexpr int kChartFillers = 5001;
// Index into FixtureRow::numbers for points per game. Grid column 29 charts this value under the
// title "AVG".
constexpr int kAverageField = 28;
// Index into FixtureRow::numbers for points scored. Grid column 28 charts it.
constexpr int kPointsField = 45;
// Index into FixtureRow::numbers for steals. Grid column 25 charts it.
constexpr int kStealsField = 25;
const char* const kCareer = "Career, Mo";
// Career rows take consecutive keys from here, one per season, and the second player's two rows
// follow. The points check recomputes each career row from kFirstCareerKey + i.
constexpr long long kFirstCareerKey = 100001;

// A career of fifteen seasons from 1984-85 with a break in 1993-94 and one from 1998-99 to
// 2000-01, and a second player of two seasons; their points per game are the test's own numbers.
const std::vector<int> kCareerSeasons = {1984, 1985, 1986, 1987, 1988, 1989, 1990, 1991,
                                         1992, 1994, 1995, 1996, 1997, 2001, 2002};
// Gives each season its own points-per-game value. For example, 1986 gives 20 + 6 + 2/10 = 26.2.
double careerAverage(int season) {
    return 20 + season % 9 + (season % 4) / 10.0;
}

// Starts from generated player key % 1000 so that every other column is filled, then overrides the
// key, season, name, team, height and average. texts[4] gets the two-digit start and end years, so
// 1984 becomes "8485" and 1999 becomes "9900".
FixtureRow careerRow(long long key, const std::string& name, int season, double average) {
    // The points column is inherited from this generated player, so the points chart check can
    // rebuild the expected points by calling careerRow again with the same key.
    FixtureRow row = generatedPlayer(static_cast<int>(key % 1000));
    row.key = key;
    row.seasonStart = season;
    row.texts[0] = name;
    row.texts[2] = "CHI";
    row.texts[kHeightField] = "6-6";
    // Two two-digit numbers and the terminator fit in eight bytes.
    char year[8];
    std::snprintf(year, sizeof year, "%02d%02d", season % 100, (season + 1) % 100);
    row.texts[4] = year;
    row.numbers[kAverageField] = average;
    return row;
}

// Written to the export target before an export fails or is cancelled. The test then requires the
// file to still hold exactly these bytes.
const QByteArray kEarlierFile = "the user's earlier file\r\n";

// Returns true only when the file opens for writing and every byte is written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns an empty array when the file cannot be opened.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Chooses "Chart column..." by its access key in the context menu that opens next.
void chooseChartInNextMenu(bool* shown, int attempts = 100) {
    // Checks for an active popup every 20 ms and retries up to attempts times, about two seconds
    // at the default. *shown is set before the key press, so the caller can tell whether a menu
    // appeared at all. The pointer must stay valid until a menu appears or the retries run out.
    QTimer::singleShot(20, [shown, attempts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu) {
            *shown = true;
            QTest::keyClick(menu, Qt::Key_H);
        } else if (attempts > 0) {
            chooseChartInNextMenu(shown, attempts - 1);
        }
    });
}

// Returns an empty string when the clipboard holds no mime data.
QString clipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->text() : QString();
}

// Reads the CSV flavour of the same copy from the "text/csv" format, decoded as UTF-8.
QString clipboardCsv() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? QString::fromUtf8(data->data(QStringLiteral("text/csv"))) : QString();
}

// A cell of the players grid as the test expects to read it from the copy.
QString shownInt(double value) {
    // The fixture marks a missing value with -999 and the grid shows it as "---". Other values are
    // whole numbers, so 12.0 is shown as "12".
    return value == -999 ? QStringLiteral("---") : QString::number(static_cast<long long>(value));
}
QString shownReal(double value) {
    // Uses one decimal, so 26.2 stays "26.2" and 7 becomes "7.0".
    return value == -999 ? QStringLiteral("---") : QString::number(value, 'f', 1);
}

} // namespace

class TestTableData : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void copiesSelectedRowsAsTheGridShowsThem();
    void copyReadsRowsOfTheCurrentOrderOnly();
    void exportsTheWholeResultThroughTheWindow();
    void chartsACareerAsLinesBrokenAtGaps();
    void chartsManyPlayersAsAScatter();
    void refusesMoreThan5000Rows();
    void chartSavesAndPrints();
    void chartsATradedSeasonAsOnePoint();
    void selectionIsDroppedWhenTheResultChanges();
    void contextMenuChartsTheColumnItWasOpenedFor();
    void cancelStopsAStalledExport();
    void unreadableReplyFailsTheExport();

  private:
    // Returns null when the service did not start. Callers then report m_service->errorString().
    TableWindow* open(const QString& database);
    // The separator's first character and lineEnd are passed to readDelimited. withFieldGoals says
    // whether the FG% column is expected in the copy.
    void checkCopiedRows(const QString& text, const QString& separator, const QString& lineEnd,
                         const std::vector<int>& players, bool withFieldGoals);
    ChartWindow* chartOf(const QString& criterion, int column);
    ChartWindow* newestChart() const;
    QString exportInto(const QString& path);
    void pointWindowAt(const RecordingServer& server);
    void writeChartDatabase(const QString& path);

    // Holds the fixture databases and the files each test writes. It is replaced for every test.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ServiceProcess> m_service;
    std::unique_ptr<RecordingPresenter> m_presenter;
    std::unique_ptr<ScriptedFileChooser> m_chooser;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<QMdiArea> m_area;
    std::unique_ptr<TFormSort3> m_sort;
    // Not owned. It points into m_area and is cleared in cleanup after the area is destroyed.
    TableWindow* m_window = nullptr;
};

// The area is shown at a fixed 1024x700, so the grid's page size and cell rectangles are the same
// in every run.
void TestTableData::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_presenter = std::make_unique<RecordingPresenter>();
    m_chooser = std::make_unique<ScriptedFileChooser>();
    // The fixed clock supplies the date part of the file name the export suggests, which
    // exportsTheWholeResultThroughTheWindow checks.
    m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 11), QTime(10, 0)));
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1024, 700);
    m_area->show();
    // open() hands this dialog to the window as its usage events.
    m_sort = std::make_unique<TFormSort3>();
}

// The area and its windows are destroyed first, before the fakes they were given. The host
// variables set by pointWindowAt are cleared so the next test's client does not inherit a
// RecordingServer.
void TestTableData::cleanup() {
    m_area.reset();
    m_window = nullptr;
    m_sort.reset();
    m_clock.reset();
    m_chooser.reset();
    m_presenter.reset();
    m_service.reset();
    qunsetenv("STATDESK_HOSTS");
    qunsetenv("STATDESK_SITE");
}

TableWindow* TestTableData::open(const QString& database) {
    // Any service from an earlier call is replaced. On failure m_window keeps its old value.
    m_service = std::make_unique<ServiceProcess>(database);
    if (!m_service->isRunning())
        return nullptr;
    m_service->pointClientHere();
    TableWindowSetup setup;
    setup.kind = DatasetKind::PlayersRegular;
    setup.brandHome = QStringLiteral("www.brand.example");
    setup.usageEvents = m_sort.get();
    m_window = openTableWindow(m_area.get(), setup);
    return m_window;
}

// Checks a copy of the generated players (by their row numbers) against the test's own formatting.
void TestTableData::checkCopiedRows(const QString& text, const QString& separator, const QString& lineEnd,
                                    const std::vector<int>& players, bool withFieldGoals) {
    bool wellFormed = false;
    // readDelimited reports through wellFormed whether the quoting and line ends parsed.
    const QList<QStringList> lines = readDelimited(text, separator[0], lineEnd, &wellFormed);
    QVERIFY(wellFormed);
    QCOMPARE(lines.size(), static_cast<qsizetype>(players.size()) + 1);
    const QStringList& titles = lines[0];
    QCOMPARE(titles.size(), withFieldGoals ? 76 : 75);
    // Each column headed by its long name, single-spaced.
    const int fgp = titles.indexOf(QStringLiteral("FG% - field goal percentage"));
    QCOMPARE(fgp >= 0, withFieldGoals);
    const int pts = titles.indexOf(QStringLiteral("PTS - points scored"));
    const int avg = titles.indexOf(QStringLiteral("AVG - average points per game"));
    const int st = titles.indexOf(QStringLiteral("ST - steals"));
    QCOMPARE(titles.mid(0, 7), (QStringList{"player name", "year", "team code", "team name", "LGE - league",
                                            "HT - height", "G - games"}));
    QVERIFY(pts > 0 && avg == pts + 1 && st > 0);
    for (size_t i = 0; i < players.size(); ++i) {
        const FixtureRow row = generatedPlayer(players[i]);
        const QStringList& cells = lines[qsizetype(i) + 1];
        QCOMPARE(cells.size(), titles.size());
        // A missing height is shown as "---". Every other text passes through the code page
        // conversion.
        const QString height =
            row.texts[kHeightField] == "-999" ? QStringLiteral("---") : fromCodePage(row.texts[kHeightField]);
        // The grid order differs from the texts indices: name 0, year 4, team code 2, team name 3,
        // league 1.
        QCOMPARE(cells.mid(0, 7),
                 (QStringList{fromCodePage(row.texts[0]), fromCodePage(row.texts[4]),
                              fromCodePage(row.texts[2]), fromCodePage(row.texts[3]),
                              fromCodePage(row.texts[1]), height, shownInt(row.numbers[kGamesField])}));
        QCOMPARE(cells[pts], shownInt(row.numbers[kPointsField]));
        QCOMPARE(cells[avg], shownReal(row.numbers[kAverageField]));
        QCOMPARE(cells[st], shownInt(row.numbers[kStealsField]));
    }
}

void TestTableData::copiesSelectedRowsAsTheGridShowsThem() {
    const QString db = m_folder->filePath(QStringLiteral("copy.db"));
    writeGeneratedDatabase(db, kCopyRows);
    TableWindow* window = open(db);
    QVERIFY2(window, qPrintable(m_service->errorString()));
    // Games ascending: grid row g shows generated player g - 2.
    window->requestState().SortCodes = {106};
    window->Refetch();
    DrawGrid* grid = window->DrawGrid1();
    // The page size must leave room for a two-page range inside the 300 rows.
    const int page = window->LastPageSize();
    QVERIFY(page > 5 && page < 60);

    // Without a selection, the current row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellRect(4, 5).center());
    // Grid row 5 is player 3, and with no selection only this row is copied.
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    checkCopiedRows(clipboardText(), "\t", "\n", {3}, true);

    // From the next to last row of the page over its end: Shift+Page Down scrolls one page on.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->cellRect(4, 2 + page - 2).center());
    QTest::keyClick(grid, Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // The copy is taken after column 10 is hidden, so neither flavour may contain FG%.
    window->hideColumn(10);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    std::vector<int> players;
    for (int i = page - 2; i <= 2 * page - 1; ++i)
        players.push_back(i);
    checkCopiedRows(clipboardText(), "\t", "\n", players, false);
    checkCopiedRows(clipboardCsv(), ",", "\r\n", players, false);

    // The whole result, most of it never paged to.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    // Data rows start at grid row 2, so all 300 rows span grid rows 2 to 301.
    QCOMPARE(grid->firstSelectedRow(), 2);
    QCOMPARE(grid->lastSelectedRow(), kCopyRows + 1);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    players.clear();
    for (int i = 0; i < kCopyRows; ++i)
        players.push_back(i);
    checkCopiedRows(clipboardCsv(), ",", "\r\n", players, false);
    // A large copy must also succeed without any prompt or error.
    QVERIFY(m_presenter->errors.isEmpty());
    QVERIFY(m_presenter->messages.isEmpty());
}

// Rows cached under another order are not copied: the copy reads them again.
void TestTableData::copyReadsRowsOfTheCurrentOrderOnly() {
    const QString db = m_folder->filePath(QStringLiteral("copy.db"));
    writeGeneratedDatabase(db, kCopyRows);
    TableWindow* window = open(db);
    QVERIFY2(window, qPrintable(m_service->errorString()));
    DrawGrid* grid = window->DrawGrid1();
    window->requestState().SortCodes = {106};
    window->Refetch();
    // Scrolling down and back caches rows beyond the first page under the ascending order.
    grid->setTopRow(40);
    grid->setTopRow(2);
    // Games descending: only the first page is read again.
    window->requestState().SortCodes = {6};
    window->Refetch();
    // Grid rows 2 to 60 are 59 rows. Under games descending they are players 299 down to 241.
    grid->selectRows(2, 60);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    std::vector<int> players;
    for (int i = 0; i <= 58; ++i)
        players.push_back(kCopyRows - 1 - i);
    checkCopiedRows(clipboardCsv(), ",", "\r\n", players, true);
}

void TestTableData::exportsTheWholeResultThroughTheWindow() {
    const QString db = m_folder->filePath(QStringLiteral("copy.db"));
    writeGeneratedDatabase(db, kCopyRows);
    TableWindow* window = open(db);
    QVERIFY2(window, qPrintable(m_service->errorString()));
    window->requestState().SortCodes = {6};
    // Limits games to 0..249 (see the comment at 317) so that the export's row count shows the
    // criteria were applied.
    window->appendCriteriaGroup({QStringLiteral("E6!0!249!")});
    window->Refetch();
    const QString path = m_folder->filePath(QStringLiteral("chosen.csv"));
    // The scripted chooser answers the next save dialog with this path.
    m_chooser->next = QStringList{path};
    QAction* exportCsv = window->DrawGrid1()->findChild<QAction*>(QStringLiteral("ExportCsv"));
    QVERIFY(exportCsv);
    exportCsv->trigger();
    // The chooser must be asked exactly once: for a save, with the CSV filter, the default
    // extension, and a name built from the dataset and the clock.
    QCOMPARE(m_chooser->calls, QStringList{"save|CSV files (*.csv)|csv|players-regular-2026-12-11.csv"});
    QVERIFY(m_presenter->messages.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    bool wellFormed = false;
    const QList<QStringList> records = readDelimited(QString::fromUtf8(file.readAll()), QLatin1Char(','),
                                                     QStringLiteral("\r\n"), &wellFormed);
    QVERIFY(wellFormed);
    // The window's criteria (games up to 249) and order (games descending).
    QCOMPARE(records.size(), 249 + 1);
    // Column 6 is games in descending order, so record r holds 250 - r. Record 1 holds 249 and the
    // last record holds 1.
    for (int r = 1; r < records.size(); ++r)
        QCOMPARE(records[r][6], QString::number(250 - r));
    // isBusy is false by the time trigger returns, so the export has finished as far as the window
    // is concerned.
    QVERIFY(!window->isBusy());
}

void TestTableData::writeChartDatabase(const QString& path) {
    std::vector<FixtureTable> tables = generatedTables(kChartFillers);
    // Starts one below the first key, so the pre-increment gives the first career row
    // kFirstCareerKey.
    long long key = kFirstCareerKey - 1;
    for (int season : kCareerSeasons)
        tables[0].rows.push_back(careerRow(++key, kCareer, season, careerAverage(season)));
    tables[0].rows.push_back(careerRow(++key, "Other, Jo", 1990, 11.5));
    // A season with a missing average.
    tables[0].rows.push_back(careerRow(++key, "Other, Jo", 1991, -999));
    writeFixtureDatabase(path, tables);
}

// Narrows the result with a group holding criterion and "*", refetches, then charts the column
// through the window's TableDataCommands. Returns null when the commands object is absent or
// chartColumn refuses.
ChartWindow* TestTableData::chartOf(const QString& criterion, int column) {
    m_window->appendCriteriaGroup({criterion, QStringLiteral("*")});
    m_window->Refetch();
    auto* commands = m_window->findChild<TableDataCommands*>();
    return commands ? commands->chartColumn(column) : nullptr;
}

void TestTableData::chartsACareerAsLinesBrokenAtGaps() {
    const QString db = m_folder->filePath(QStringLiteral("chart.db"));
    writeChartDatabase(db);
    QVERIFY2(open(db), qPrintable(m_service->errorString()));
    // The player criterion narrows the result to the career rows, well under the 5000-row limit.
    ChartWindow* chart = chartOf(QStringLiteral("A") + kCareer, 29);
    QVERIFY(chart);
    QVERIFY(m_presenter->messages.isEmpty());
    QCOMPARE(chart->column(), 29);
    // The chart must open in its own MDI subwindow, not as a free window.
    QVERIFY(chart->parentWidget() && qobject_cast<QMdiSubWindow*>(chart->parentWidget()));
    QVERIFY(chart->windowTitle().startsWith(QStringLiteral("Chart: AVG")));

    QList<QPointF> points;
    int pieces = 0;
    int legendEntries = 0;
    // Every series must be a line named after the player. Points are collected across the pieces
    // in order, so the check below covers the whole career.
    for (QAbstractSeries* series : chart->chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        QVERIFY(line);
        QCOMPARE(line->name(), QString::fromLatin1(kCareer));
        points += line->points();
        ++pieces;
        // Only visible markers are counted. Three pieces must still show as one legend entry.
        for (QLegendMarker* marker : chart->chart()->legend()->markers(series))
            legendEntries += marker->isVisible() ? 1 : 0;
    }
    QCOMPARE(pieces, 3); // 1984-85 to 1992-93, 1994-95 to 1997-98, 2001-02 to 2002-03
    QCOMPARE(legendEntries, 1);
    QVERIFY(chart->chart()->legend()->isVisible());
    // Each season must appear once, with no season dropped or doubled between pieces.
    QCOMPARE(points.size(), static_cast<qsizetype>(kCareerSeasons.size()));
    for (size_t i = 0; i < kCareerSeasons.size(); ++i) {
        QCOMPARE(points[qsizetype(i)].x(), double(kCareerSeasons[i]));
        QCOMPARE(points[qsizetype(i)].y(), careerAverage(kCareerSeasons[i]));
    }
    // The pointer a few pixels off the 1986-87 point shows it; far from every point, nothing.
    auto* first = qobject_cast<QXYSeries*>(chart->chart()->series().first());
    // Maps the data point to chart coordinates, then through the scene to view pixels, which
    // textAt takes.
    const QPointF drawn = chart->chart()->mapToPosition(QPointF(1986, careerAverage(1986)), first);
    const QPoint atPoint = chart->view()->mapFromScene(chart->chart()->mapToScene(drawn));
    // The tip shows the name, the season as its start and end years, the team, and AVG to one
    // decimal; 1986 gives 26.2.
    QCOMPARE(chart->textAt(atPoint + QPoint(3, -2)),
             QStringLiteral("Career, Mo\n1986-87, CHI\nAVG: %1").arg(careerAverage(1986), 0, 'f', 1));
    // Sixty pixels below the point there is nothing, and textAt returns an empty string.
    QCOMPARE(chart->textAt(atPoint + QPoint(0, 60)), QString());

    // Another column of the same rows: points scored, fetched once; a season without them is a gap.
    chart->setColumn(28);
    points.clear();
    for (QAbstractSeries* series : chart->chart()->series())
        points += qobject_cast<QXYSeries*>(series)->points();
    QList<QPointF> expected;
    for (size_t i = 0; i < kCareerSeasons.size(); ++i) {
        // careerRow with the same key reproduces the stored points, because season and average do
        // not touch numbers[kPointsField]. Seasons with -999 points are left out of the expected
        // list.
        const double scored = careerRow(kFirstCareerKey + long(i), kCareer, 0, 0).numbers[kPointsField];
        if (scored != -999)
            expected.append(QPointF(kCareerSeasons[i], scored));
    }
    // Guarantees that at least one season really is a gap, so the check covers the missing-value
    // case.
    QVERIFY(expected.size() < static_cast<qsizetype>(kCareerSeasons.size()));
    QCOMPARE(points, expected);
}

void TestTableData::chartsManyPlayersAsAScatter() {
    const QString db = m_folder->filePath(QStringLiteral("chart.db"));
    writeChartDatabase(db);
    QVERIFY2(open(db), qPrintable(m_service->errorString()));
    // Season 1950-51: every 60th generated row.
    ChartWindow* chart = chartOf(QStringLiteral("C5051"), 25);
    QVERIFY(chart);
    QCOMPARE(chart->chart()->series().size(), 1);
    auto* scatter = qobject_cast<QScatterSeries*>(chart->chart()->series().first());
    QVERIFY(scatter);
    // A single scatter series shows no legend.
    QVERIFY(!chart->chart()->legend()->isVisible());
    QList<double> expected;
    // The expected steals of every 60th filler row, skipping missing ones.
    for (int i = 0; i < kChartFillers; i += 60)
        if (generatedPlayer(i).numbers[kStealsField] != -999)
            expected.append(generatedPlayer(i).numbers[kStealsField]);
    QVERIFY(expected.size() > 12);
    QList<double> got;
    for (const QPointF& point : scatter->points()) {
        // Each point sits at the season's start year.
        QCOMPARE(point.x(), 1950.0);
        got.append(point.y());
    }
    // Both lists are sorted, so the check ignores the order of the scatter points.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    QCOMPARE(got, expected);
}

void TestTableData::refusesMoreThan5000Rows() {
    const QString db = m_folder->filePath(QStringLiteral("chart.db"));
    writeChartDatabase(db);
    QVERIFY2(open(db), qPrintable(m_service->errorString()));
    // 5001 + 15 + 2 = 5018 rows, the number the service reports for the unfiltered result.
    const int total = kChartFillers + static_cast<int>(kCareerSeasons.size()) + 2;
    QCOMPARE(m_window->rows().reportedTotalRows(), total);
    auto* commands = m_window->findChild<TableDataCommands*>();
    QVERIFY(commands);
    // chartColumn returns null. The presenter gets one message, title and text separated by "|",
    // and the area holds only the table window.
    QVERIFY(!commands->chartColumn(29));
    QCOMPARE(
        m_presenter->messages,
        QStringList{QStringLiteral("Chart column|This result has %1 rows and a chart shows at most 5000. "
                                   "Narrow the selection with Select or Limit, then chart it again.")
                        .arg(total)});
    QCOMPARE(m_area->subWindowList().size(), 1);
}

void TestTableData::chartSavesAndPrints() {
    const QString db = m_folder->filePath(QStringLiteral("chart.db"));
    writeChartDatabase(db);
    QVERIFY2(open(db), qPrintable(m_service->errorString()));
    ChartWindow* chart = chartOf(QStringLiteral("A") + kCareer, 29);
    QVERIFY(chart);
    const QString png = m_folder->filePath(QStringLiteral("chart.png"));
    const QString svg = m_folder->filePath(QStringLiteral("chart.svg"));
    // saveTo returns an empty string on success. The image format follows the extension, giving
    // PNG and SVG here.
    QCOMPARE(chart->saveTo(png), QString());
    QCOMPARE(chart->saveTo(svg), QString());
    const QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 200 && image.height() > 150);
    QSvgRenderer drawing(svg);
    QVERIFY(drawing.isValid());
    QVERIFY(drawing.defaultSize().width() > 200);
    // The subfolder does not exist, so the write fails and the error text begins with the path.
    const QString nowhere = m_folder->filePath(QStringLiteral("missing/chart.png"));
    QVERIFY(chart->saveTo(nowhere).startsWith(QStringLiteral("Cannot write ") + nowhere));

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_folder->filePath(QStringLiteral("chart.pdf"));
    printer.setOutputFileName(pdf);
    // Printing to a PDF printer must leave a file that begins with the PDF signature.
    chart->printOn(printer);
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QVERIFY(printed.read(5) == "%PDF-");
}

// Returns null when the area has no subwindows or when the newest one is not a chart.
ChartWindow* TestTableData::newestChart() const {
    const QList<QMdiSubWindow*> frames = m_area->subWindowList(QMdiArea::CreationOrder);
    return frames.isEmpty() ? nullptr : qobject_cast<ChartWindow*>(frames.last()->widget());
}

// A player who moved during a season is one point for it, computed from his summed totals; two
// players of one name are two lines.
void TestTableData::chartsATradedSeasonAsOnePoint() {
    struct Part {
        const char* name;
        const char* height;
        const char* team;
        int season;
        int games;
        int points;
    };
    // Al played for two teams in 1994. Bo's rows carry two heights and become two lines. The DEN
    // row has no height and joins Al's line.
    const Part parts[] = {
        {"Moved, Al", "6-8", "HOU", 1994, 46, 1000},
        {"Moved, Al", "6-8", "POR", 1994, 30, 520},
        {"Moved, Al", "6-8", "POR", 1995, 80, 1600},
        {"Twice, Bo", "6-1", "NYK", 1994, 50, 500},
        {"Twice, Bo", "6-1", "NYK", 1995, 60, 720},
        {"Twice, Bo", "7-0", "BOS", 1995, 20, 100},
        {"Twice, Bo", "7-0", "BOS", 1996, 2, 4},
        // No height recorded: the only other "Moved, Al" it can be.
        {"Moved, Al", "-999", "DEN", 1996, 10, 90},
    };
    std::vector<FixtureTable> tables = generatedTables(100);
    long long key = kFirstCareerKey;
    for (const Part& part : parts) {
        // Each team's row as the service stores it: its own points per game.
        FixtureRow row = careerRow(key++, part.name, part.season, double(part.points) / part.games);
        row.texts[2] = part.team;
        row.texts[kHeightField] = part.height;
        row.numbers[kGamesField] = part.games;
        row.numbers[kPointsField] = part.points;
        tables[0].rows.push_back(row);
    }
    const QString db = m_folder->filePath(QStringLiteral("traded.db"));
    writeFixtureDatabase(db, tables);
    QVERIFY2(open(db), qPrintable(m_service->errorString()));
    // A single group holding both names, closed by "*".
    m_window->appendCriteriaGroup(
        {QStringLiteral("AMoved, Al"), QStringLiteral("ATwice, Bo"), QStringLiteral("*")});
    m_window->Refetch();
    auto* commands = m_window->findChild<TableDataCommands*>();
    QVERIFY(commands);

    // Points per game: 1994 is (1000 + 520) / (46 + 30).
    ChartWindow* chart = commands->chartColumn(29);
    QVERIFY(chart);
    QMap<QString, QList<QPointF>> lines;
    for (QAbstractSeries* series : chart->chart()->series())
        lines[series->name()] += qobject_cast<QXYSeries*>(series)->points();
    const QMap<QString, QList<QPointF>> expected{
        {QStringLiteral("Moved, Al"), {{1994, 1520.0 / 76}, {1995, 1600.0 / 80}, {1996, 90.0 / 10}}},
        {QStringLiteral("Twice, Bo (6-1)"), {{1994, 500.0 / 50}, {1995, 720.0 / 60}}},
        {QStringLiteral("Twice, Bo (7-0)"), {{1995, 100.0 / 20}, {1996, 4.0 / 2}}},
    };
    QCOMPARE(lines.keys(), expected.keys());
    for (const QString& name : expected.keys()) {
        QCOMPARE(lines[name].size(), expected[name].size());
        for (qsizetype i = 0; i < expected[name].size(); ++i) {
            QCOMPARE(lines[name][i].x(), expected[name][i].x());
            // The y values are sums divided, so they are compared within 1e-9.
            QVERIFY2(std::abs(lines[name][i].y() - expected[name][i].y()) < 1e-9, qPrintable(name));
        }
    }
    // The season's tip names both teams.
    auto* moved = qobject_cast<QXYSeries*>(chart->chart()->series().first());
    const QPointF drawn = chart->chart()->mapToPosition(QPointF(1994, 1520.0 / 76), moved);
    const QPoint atPoint = chart->view()->mapFromScene(chart->chart()->mapToScene(drawn));
    // The tip lists both 1994 teams and the combined average of 20.0.
    QCOMPARE(chart->textAt(atPoint), QStringLiteral("Moved, Al\n1994-95, HOU, POR\nAVG: 20.0"));

    // Points: the two teams' totals added.
    chart->setColumn(28);
    QList<QPointF> points;
    for (QAbstractSeries* series : chart->chart()->series())
        if (series->name() == QLatin1String("Moved, Al"))
            points += qobject_cast<QXYSeries*>(series)->points();
    // The 1994 point is 1000 + 520 = 1520.
    QCOMPARE(points, (QList<QPointF>{{1994, 1520}, {1995, 1600}, {1996, 90}}));
    // Points start at 0, however close to it the smallest value lies (4 here).
    auto* valueAxis = qobject_cast<QValueAxis*>(chart->chart()->axes(Qt::Vertical).value(0));
    QVERIFY(valueAxis);
    QCOMPARE(valueAxis->min(), 0.0);
}

void TestTableData::selectionIsDroppedWhenTheResultChanges() {
    const QString db = m_folder->filePath(QStringLiteral("copy.db"));
    writeGeneratedDatabase(db, kCopyRows);
    TableWindow* window = open(db);
    QVERIFY2(window, qPrintable(m_service->errorString()));
    DrawGrid* grid = window->DrawGrid1();
    // Clicks grid row 3 and extends the selection to row 4. Returns whether exactly rows 3 and 4
    // are selected.
    const auto selectTwo = [&] {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellRect(4, 3).center());
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        return grid->hasRowSelection() && grid->firstSelectedRow() == 3 && grid->lastSelectedRow() == 4;
    };
    // Each change produces a new result, either through a refetch or through Reset.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"select",
         [&] {
             window->appendCriteriaGroup({QStringLiteral("E6!0!100!")});
             window->Refetch();
         }},
        {"sort",
         [&] {
             window->requestState().SortCodes = {6};
             window->Refetch();
         }},
        {"limit",
         [&] {
             window->appendCriteriaGroup({QStringLiteral("E6!0!50!")});
             window->Refetch();
         }},
        {"reset", [&] { window->Reset(); }},
    };
    // Each change is checked from a fresh two-row selection, and the change's name labels any
    // failure.
    for (const auto& [name, change] : changes) {
        QVERIFY2(selectTwo(), name);
        change();
        QVERIFY2(!grid->hasRowSelection(), name);
    }
    // Scrolling shows more of the same result: the selection stays.
    QVERIFY(selectTwo());
    // Scrolling keeps the same result, so rows 3 and 4 must stay selected.
    grid->setTopRow(40);
    QVERIFY(grid->hasRowSelection() && grid->firstSelectedRow() == 3 && grid->lastSelectedRow() == 4);
}

void TestTableData::contextMenuChartsTheColumnItWasOpenedFor() {
    const QString db = m_folder->filePath(QStringLiteral("chart.db"));
    writeChartDatabase(db);
    QVERIFY2(open(db), qPrintable(m_service->errorString()));
    m_window->appendCriteriaGroup({QStringLiteral("A") + kCareer, QStringLiteral("*")});
    m_window->Refetch();
    DrawGrid* grid = m_window->DrawGrid1();

    // From the keyboard: the current cell's column (points), wherever the grid's middle is.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellRect(4, 3).center());
    // Moves right at most 40 times until the current column reaches 28.
    for (int i = 0; i < 40 && grid->currentColumn() < 28; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->currentColumn(), 28);
    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"Shift+F10", [&] { QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier); }},
        {"Menu key",
         [&] {
             // A keyboard context-menu event at the grid's origin. The chart must follow the
             // current cell, not the event's position.
             QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), grid->mapToGlobal(QPoint()));
             QApplication::sendEvent(grid, &menuKey);
         }},
    };
    for (const auto& [name, openMenu] : openers) {
        bool shown = false;
        // The watcher is armed before the menu opens, since opening it may not return until the
        // timer's key press has made the choice.
        chooseChartInNextMenu(&shown);
        openMenu();
        QVERIFY2(shown, name);
        QVERIFY2(newestChart() && newestChart()->column() == 28, name);
        // The chart is closed so that the next opener cannot pass on this chart.
        newestChart()->parentWidget()->close();
    }

    // With the mouse: the column under the pointer, one pixel left of its right border.
    grid->setLeftColumn(grid->fixedColumns());
    const QRect minutes = grid->cellRect(7, 3);
    QVERIFY(!minutes.isEmpty());
    // A point one pixel inside the right border must still count as column 7, not 8.
    const QPoint at(minutes.right() - 1, minutes.center().y());
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    bool shown = false;
    chooseChartInNextMenu(&shown);
    QApplication::sendEvent(grid->viewport(), &click);
    QVERIFY(shown);
    QVERIFY(newestChart() && newestChart()->column() == 7);
    QVERIFY(m_presenter->messages.isEmpty());
}

// The window's next requests, and the hosts it falls back to, go to server.
void TestTableData::pointWindowAt(const RecordingServer& server) {
    qputenv("STATDESK_HOSTS",
            (server.hostPort() + "," + server.hostPort() + "," + server.hostPort()).toLatin1());
    QUrl url(m_window->HttpCli1().URL());
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(server.port());
    m_window->HttpCli1().setURL(url.toString());
}

// Exports through the window's command into path; the presenter's messages afterwards.
QString TestTableData::exportInto(const QString& path) {
    m_chooser->next = QStringList{path};
    QAction* exportCsv = m_window->DrawGrid1()->findChild<QAction*>(QStringLiteral("ExportCsv"));
    if (!exportCsv)
        return QStringLiteral("no export command");
    exportCsv->trigger();
    return m_presenter->messages.join(QLatin1Char('\n')) + m_presenter->errors.join(QLatin1Char('\n'));
}

// A service that takes the request and never answers: Cancel ends the wait at once, and the file the
// user had stays as it was.
void TestTableData::cancelStopsAStalledExport() {
    const QString db = m_folder->filePath(QStringLiteral("copy.db"));
    writeGeneratedDatabase(db, kCopyRows);
    QVERIFY2(open(db), qPrintable(m_service->errorString()));
    RecordingServer stall;
    // A response with no reply, so the server accepts the connection and never answers (see the
    // comment at 656).
    stall.setResponse(RecordingServer::Response{{}, false});
    pointWindowAt(stall);
    const QString path = m_folder->filePath(QStringLiteral("earlier.csv"));
    QVERIFY(writeFile(path, kEarlierFile));

    QString shownLabel;
    std::chrono::steady_clock::time_point cancelledAt;
    // Reschedules itself every 50 ms until the progress dialog is visible and the server holds a
    // connection, so Cancel interrupts the wait rather than the start of the export.
    const std::function<void()> cancelOnceShown = [&] {
        auto* progress = m_window->findChild<QProgressDialog*>();
        if (!progress || !progress->isVisible() || stall.connectionCount() == 0) {
            QTimer::singleShot(50, cancelOnceShown);
            return;
        }
        shownLabel = progress->labelText();
        cancelledAt = std::chrono::steady_clock::now();
        QPushButton* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        cancel->click();
    };
    QTimer::singleShot(50, cancelOnceShown);
    // A cancelled export reports nothing.
    QCOMPARE(exportInto(path), QString());
    const auto afterCancel = std::chrono::steady_clock::now() - cancelledAt;
    QCOMPARE(shownLabel, QStringLiteral("Exporting: waiting for the statistics service"));
    // The exchange would run on for its inactivity limit of many seconds, then try the other hosts.
    QVERIFY2(afterCancel < std::chrono::seconds(3),
             qPrintable(QString::number(std::chrono::duration<double>(afterCancel).count())));
    // A single connection shows that Cancel also stopped any fallback to the other hosts.
    QCOMPARE(stall.connectionCount(), 1);
    QVERIFY(!m_window->isBusy());
    QCOMPARE(readFile(path), kEarlierFile);
}

// A reply that is no result (a proxy's page, say) fails the export and leaves the earlier file.
void TestTableData::unreadableReplyFailsTheExport() {
    const QString db = m_folder->filePath(QStringLiteral("copy.db"));
    writeGeneratedDatabase(db, kCopyRows);
    QVERIFY2(open(db), qPrintable(m_service->errorString()));
    RecordingServer proxyPage;
    // An HTML page in place of a result.
    proxyPage.setReply(httpReply("<html><body>Please sign in</body></html>\r\n"));
    pointWindowAt(proxyPage);
    const QString path = m_folder->filePath(QStringLiteral("earlier.csv"));
    QVERIFY(writeFile(path, kEarlierFile));
    // The error names the row count reached (0), the path that was not written, and the reply's
    // opening text.
    QCOMPARE(
        exportInto(path),
        QStringLiteral(
            "Error|The export stopped after 0 rows and %1 was not written: The statistics "
            "service's reply does not begin with a row count: \"<html><body>Please sign in</body></html>\".")
            .arg(path));
    QCOMPARE(readFile(path), kEarlierFile);
}

QTEST_MAIN(TestTableData)
#include "tst_tabledata.moc"
