#include "AccessibilityDesktop.h"
#include "BusyAnimation.h"
#include "ChartWindow.h"
#include "ClosedHosts.h"
#include "DrawGrid.h"
#include "FakeSeams.h"
#include "RecordingServer.h"
#include "ResultFixture.h"
#include "ServiceProcess.h"
#include "TFormSort3.h"
#include "TableDataCommands.h"
#include "TableWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QChartView>
#include <QMdiArea>
#include <QPaintEngine>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>
#include <QTimer>

#include <map>
#include <memory>

using namespace statdesk;
using namespace statdesk::test;

namespace {

constexpr int kPlayers = 300;
constexpr int kPlayerColumns = 76;
constexpr int kHeaderRows = 2;
constexpr int kLeagueColumn = 4;
constexpr int kHeightColumn = 5;
constexpr int kGamesColumn = 6;
constexpr int kFieldGoalColumn = 10;
constexpr int kFieldGoalField = 10;

// What the update handler saw: the event, the cell it names, and a model change's rows.
struct SeenEvent {
    QAccessible::Event type;
    QObject* object;
    int child;
    int change = -1;
    int firstRow = -1;
    int lastRow = -1;
};
QList<SeenEvent> g_seen;

void recordEvent(QAccessibleEvent* event) {
    SeenEvent seen{event->type(), event->object(), event->child()};
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        seen.change = change->modelChangeType();
        seen.firstRow = change->firstRow();
        seen.lastRow = change->lastRow();
    }
    g_seen.append(seen);
}

QList<SeenEvent> seenOf(QAccessible::Event type) {
    QList<SeenEvent> found;
    for (const SeenEvent& seen : std::as_const(g_seen))
        if (seen.type == type)
            found.append(seen);
    return found;
}

// A paint engine that keeps each text drawn and where, in the device's coordinates.
class TextRecordingEngine final : public QPaintEngine {
  public:
    struct Drawn {
        QPointF at;
        qreal width;
        QString text;
    };
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        texts.append({m_transform.map(at), item.width(), item.text()});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    Type type() const override { return User; }

    QList<Drawn> texts;

  private:
    QTransform m_transform;
};

class TextRecordingDevice final : public QPaintDevice {
  public:
    explicit TextRecordingDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<TextRecordingEngine::Drawn>& texts() const { return m_engine.texts; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

  private:
    QSize m_size;
    mutable TextRecordingEngine m_engine;
};

// The texts the grid draws now, by grid cell (column, row): what a sighted user reads, with a blank
// where the pieces of a cell's text stand apart (a tab is drawn as room, not as a piece).
std::map<std::pair<int, int>, QString> drawnCells(DrawGrid& grid) {
    TextRecordingDevice device(grid.viewport()->size());
    grid.viewport()->render(&device);
    std::map<std::pair<int, int>, QString> cells;
    std::map<std::pair<int, int>, qreal> ends;
    for (const TextRecordingEngine::Drawn& drawn : device.texts()) {
        // A text starts at its cell's left edge on a baseline inside the cell.
        const QPoint inside = drawn.at.toPoint() + QPoint(1, -1);
        const std::pair<int, int> cell{grid.columnAt(inside.x()), grid.rowAt(inside.y())};
        if (ends.count(cell) && drawn.at.x() > ends[cell] + 0.5)
            cells[cell] += QLatin1Char(' ');
        cells[cell] += drawn.text;
        ends[cell] = drawn.at.x() + drawn.width;
    }
    return cells;
}

QString height(const FixtureRow& row) {
    return row.texts[kHeightField] == "-999" ? QStringLiteral("---") : fromCodePage(row.texts[kHeightField]);
}

QString fieldGoals(const FixtureRow& row) {
    const double value = row.numbers[kFieldGoalField];
    return value == -999 ? QStringLiteral("---") : QString::number(value, 'f', 1);
}

QAccessibleTableInterface* tableOf(DrawGrid* grid) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    return table ? table->tableInterface() : nullptr;
}

QString nameAt(DrawGrid* grid, int row, int column) {
    QAccessibleInterface* cell = tableOf(grid)->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
}

} // namespace

class TestGridAccessible : public QObject {
    Q_OBJECT

  public:
    // unavailable: why the accessibility desktop did not start; events reach the update handler only
    // while a bridge is active.
    explicit TestGridAccessible(QString unavailable) : m_unavailable(std::move(unavailable)) {}

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void isATableOfTheWholeResult();
    void headersCarryTitleAndLongName_data();
    void headersCarryTitleAndLongName();
    void cellsReadAsTheGridDrawsThem_data();
    void cellsReadAsTheGridDrawsThem();
    void everyShownCellReadsAsDrawn();
    void focusAndSelectionFollowTheKeys();
    void sortAndScrollingAreAnnounced();
    void unfetchedRowsReadEmptyWithoutARequest();
    void busyAnimationReadsBusyWhileARequestRuns();
    void chartReadsItsTitleAndPoints();

  private:
    TableWindow* openOn(const QString& hostPort);
    TableWindow* openGenerated();

    QString m_unavailable;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ServiceProcess> m_service;
    std::unique_ptr<RecordingPresenter> m_presenter;
    std::unique_ptr<QMdiArea> m_area;
    std::unique_ptr<TFormSort3> m_sort;
};

void TestGridAccessible::initTestCase() {
    if (m_unavailable.isEmpty())
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "Qt did not join the accessibility bus", 15000);
    // In place of the bridge: the events stop here.
    QAccessible::installUpdateHandler(recordEvent);
}

void TestGridAccessible::init() {
    pointHostsAtClosedPort();
    g_seen.clear();
    m_folder = std::make_unique<QTemporaryDir>();
    m_presenter = std::make_unique<RecordingPresenter>();
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1024, 700);
    m_area->show();
    m_sort = std::make_unique<TFormSort3>();
}

void TestGridAccessible::cleanup() {
    m_area.reset();
    m_sort.reset();
    m_presenter.reset();
    m_service.reset();
    pointHostsAtClosedPort();
}

TableWindow* TestGridAccessible::openOn(const QString& hostPort) {
    qputenv("STATDESK_HOSTS", (hostPort + "," + hostPort + "," + hostPort).toLatin1());
    TableWindowSetup setup;
    setup.kind = DatasetKind::PlayersRegular;
    setup.brandHome = QStringLiteral("www.brand.example");
    setup.usageEvents = m_sort.get();
    return openTableWindow(m_area.get(), setup);
}

// The generated players in the order they were made: grid row 2 + i shows generatedPlayer(i).
TableWindow* TestGridAccessible::openGenerated() {
    const QString db = m_folder->filePath(QStringLiteral("players.db"));
    writeGeneratedDatabase(db, kPlayers);
    m_service = std::make_unique<ServiceProcess>(db);
    if (!m_service->isRunning())
        return nullptr;
    TableWindow* window = openOn(m_service->host());
    window->requestState().SortCodes = {106}; // games ascending
    window->Refetch();
    return window;
}

void TestGridAccessible::isATableOfTheWholeResult() {
    TableWindow* window = openGenerated();
    QVERIFY2(window, qPrintable(m_service->errorString()));
    DrawGrid* grid = window->DrawGrid1();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), window->windowTitle());
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    // Every player and the totals line, far more than the page on screen.
    QCOMPARE(cells->rowCount(), kPlayers + 1);
    QVERIFY(window->LastPageSize() < 60);
    QCOMPARE(cells->columnCount(), kPlayerColumns);
    QCOMPARE(table->childCount(), (kPlayers + 2) * kPlayerColumns);

    // A hidden column is gone for a screen reader too, and back when unhidden.
    window->hideColumn(kFieldGoalColumn);
    QCOMPARE(cells->columnCount(), kPlayerColumns - 1);
    QCOMPARE(cells->columnDescription(kFieldGoalColumn), QStringLiteral("EFF FG% - effective FG%"));
    window->unhideAllColumns();
    QCOMPARE(cells->columnCount(), kPlayerColumns);

    // A cell knows its place, and the table finds it again by that place.
    QAccessibleInterface* cell = cells->cellAt(250, kGamesColumn);
    QVERIFY(cell && cell->tableCellInterface());
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), 250);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), kGamesColumn);
    QCOMPARE(table->child(table->indexOfChild(cell)), cell);
    QCOMPARE(cell->parent(), table);
    QVERIFY(cell->state().offscreen);
    QVERIFY(!cells->cellAt(kPlayers + 1, 0));
}

void TestGridAccessible::headersCarryTitleAndLongName_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::newRow("name") << 0 << "PLAYER NAME"
                          << "player name";
    QTest::newRow("games") << kGamesColumn << "G"
                           << "G - games";
    QTest::newRow("percentage") << kFieldGoalColumn << "FG%"
                                << "FG% - field goal percentage";
    QTest::newRow("two header lines") << 11 << "EFF FG%"
                                      << "EFF FG% - effective FG%";
    QTest::newRow("points") << 28 << "PTS"
                            << "PTS - points scored";
}

void TestGridAccessible::headersCarryTitleAndLongName() {
    QFETCH(int, column);
    QFETCH(QString, title);
    QFETCH(QString, description);
    TableWindow* window = openGenerated();
    QVERIFY2(window, qPrintable(m_service->errorString()));
    window->DrawGrid1()->setLeftColumn(column);
    QAccessibleTableInterface* table = tableOf(window->DrawGrid1());
    const QList<QAccessibleInterface*> headers =
        table->cellAt(0, column)->tableCellInterface()->columnHeaderCells();
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers[0]->role(), QAccessible::ColumnHeader);
    QCOMPARE(headers[0]->text(QAccessible::Name), title);
    QCOMPARE(headers[0]->text(QAccessible::Description), description);
    QCOMPARE(table->columnDescription(column), description);
    // The header rows as drawn, joined.
    const auto drawn = drawnCells(*window->DrawGrid1());
    const auto line = [&](int row) {
        const auto at = drawn.find({column, row});
        return at == drawn.end() ? QString() : at->second;
    };
    QCOMPARE(QString(line(0) + QLatin1Char(' ') + line(1)).simplified(), title);
}

void TestGridAccessible::cellsReadAsTheGridDrawsThem_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    const FixtureRow accented = generatedPlayer(2);
    QTest::newRow("a number") << 5 << kGamesColumn << QStringLiteral("6");
    QTest::newRow("a percentage") << 1 << kFieldGoalColumn << fieldGoals(generatedPlayer(1));
    QTest::newRow("a missing percentage") << 7 << kFieldGoalColumn << QStringLiteral("---");
    QTest::newRow("a missing height") << 0 << kHeightColumn << height(generatedPlayer(0));
    QTest::newRow("a name with accents") << 2 << 0 << fromCodePage(accented.texts[0]);
    QTest::newRow("a letter of code page 1252") << 3 << 0 << fromCodePage(generatedPlayer(3).texts[0]);
    QTest::newRow("a text") << 4 << kLeagueColumn << QStringLiteral("NBA");
}

void TestGridAccessible::cellsReadAsTheGridDrawsThem() {
    QFETCH(int, player);
    QFETCH(int, column);
    QFETCH(QString, expected);
    TableWindow* window = openGenerated();
    QVERIFY2(window, qPrintable(m_service->errorString()));
    DrawGrid* grid = window->DrawGrid1();
    QCOMPARE(nameAt(grid, player, column), expected);
    const auto drawn = drawnCells(*grid);
    const auto at = drawn.find({column, kHeaderRows + player});
    QVERIFY(at != drawn.end());
    QCOMPARE(at->second.trimmed(), expected);
}

// Each cell on screen reads as drawn, at the top of the result and at its end with the totals line.
void TestGridAccessible::everyShownCellReadsAsDrawn() {
    TableWindow* window = openGenerated();
    QVERIFY2(window, qPrintable(m_service->errorString()));
    DrawGrid* grid = window->DrawGrid1();
    QAccessibleTableInterface* table = tableOf(grid);
    for (int top : {kHeaderRows, grid->rowCount()}) {
        grid->setTopRow(top);
        const auto drawn = drawnCells(*grid);
        int compared = 0;
        for (int row = grid->topRow(); row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (grid->cellRect(column, row).isEmpty())
                    continue;
                const auto at = drawn.find({column, row});
                const QString text = at == drawn.end() ? QString() : at->second.simplified();
                QCOMPARE(nameAt(grid, row - kHeaderRows, column).simplified(), text);
                compared += text.isEmpty() ? 0 : 1;
            }
        }
        QVERIFY2(compared > 200, qPrintable(QString::number(compared)));
    }
    // The last row is the totals line: games summed over every player.
    QCOMPARE(nameAt(grid, kPlayers, kGamesColumn), QString::number(kPlayers * (kPlayers + 1) / 2));
    QVERIFY(!table->cellAt(kPlayers, kGamesColumn)->state().offscreen);
}

void TestGridAccessible::focusAndSelectionFollowTheKeys() {
    STATDESK_SKIP_WITHOUT_ACCESSIBILITY_BUS(m_unavailable);
    TableWindow* window = openGenerated();
    QVERIFY2(window, qPrintable(m_service->errorString()));
    DrawGrid* grid = window->DrawGrid1();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    const auto focusedCell = [&]() -> QAccessibleInterface* {
        const QList<SeenEvent> focus = seenOf(QAccessible::Focus);
        if (focus.isEmpty() || focus.last().object != grid || focus.last().child < 0)
            return nullptr;
        return table->child(focus.last().child);
    };
    m_area->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_area.get()));
    g_seen.clear();
    grid->setFocus();
    QTRY_VERIFY(focusedCell());
    // The first cell right of the fixed columns (name, year, team code) of the first player.
    QCOMPARE(focusedCell()->tableCellInterface()->rowIndex(), 0);
    QCOMPARE(focusedCell()->tableCellInterface()->columnIndex(), 3);

    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    QAccessibleInterface* cell = focusedCell();
    QVERIFY(cell);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), 2);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), kLeagueColumn);
    QCOMPARE(cell->text(QAccessible::Name), fromCodePage(generatedPlayer(2).texts[1]));
    QVERIFY(cell->state().focused);
    QCOMPARE(table->focusChild(), cell);

    g_seen.clear();
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(table->tableInterface()->selectedRows(), (QList<int>{2, 3}));
    QList<SeenEvent> selection = seenOf(QAccessible::Selection);
    QCOMPARE(selection.size(), 1);
    QAccessibleInterface* selected = table->child(selection[0].child);
    QCOMPARE(selected->tableCellInterface()->rowIndex(), 3);
    QVERIFY(selected->state().selected);

    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(table->tableInterface()->selectedRows().isEmpty());
    selection = seenOf(QAccessible::Selection);
    QCOMPARE(selection.size(), 2);
    QVERIFY(!table->child(selection[1].child)->state().selected);
}

void TestGridAccessible::sortAndScrollingAreAnnounced() {
    STATDESK_SKIP_WITHOUT_ACCESSIBILITY_BUS(m_unavailable);
    TableWindow* window = openGenerated();
    QVERIFY2(window, qPrintable(m_service->errorString()));
    DrawGrid* grid = window->DrawGrid1();
    const int page = window->LastPageSize();
    // Rows 38 on read under games ascending, then the first page again.
    grid->setTopRow(40);
    grid->setTopRow(kHeaderRows);
    QCOMPARE(nameAt(grid, 40, kGamesColumn), QStringLiteral("41"));

    g_seen.clear();
    window->requestState().SortCodes = {6}; // games descending
    window->Refetch();
    QList<SeenEvent> changes = seenOf(QAccessible::TableModelChanged);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().change, int(QAccessibleTableModelChangeEvent::ModelReset));
    QCOMPARE(nameAt(grid, 0, kGamesColumn), QString::number(kPlayers));
    // Read under the other order: nothing until its page comes in this one.
    QCOMPARE(nameAt(grid, 40, kGamesColumn), QString());

    g_seen.clear();
    grid->setTopRow(40);
    changes = seenOf(QAccessible::TableModelChanged);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0].change, int(QAccessibleTableModelChangeEvent::DataChanged));
    QCOMPARE(changes[0].firstRow, 40 - kHeaderRows);
    QCOMPARE(changes[0].lastRow, 40 - kHeaderRows + page - 1);
    QCOMPARE(nameAt(grid, 40, kGamesColumn), QString::number(kPlayers - 40));

    // A hidden column moves the ones after it.
    g_seen.clear();
    window->hideColumn(kFieldGoalColumn);
    changes = seenOf(QAccessible::TableModelChanged);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0].change, int(QAccessibleTableModelChangeEvent::ModelReset));
}

// A screen reader may walk the whole table: rows on no page read empty and fetch nothing.
void TestGridAccessible::unfetchedRowsReadEmptyWithoutARequest() {
    RecordingServer service;
    service.setReply(totalOnlyReply(5000));
    TableWindow* window = openOn(service.hostPort());
    QCOMPARE(service.connectionCount(), 1);
    QAccessibleTableInterface* table = tableOf(window->DrawGrid1());
    QCOMPARE(table->rowCount(), 5001);
    for (int row = 100; row < 200; ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            QCOMPARE(table->cellAt(row, column)->text(QAccessible::Name), QString());
    QTest::qWait(50);
    QCOMPARE(service.connectionCount(), 1);
    QVERIFY(!window->isBusy());
}

void TestGridAccessible::busyAnimationReadsBusyWhileARequestRuns() {
    // The first page waits until the check below has seen the animation; the next host answers.
    RecordingServer stall;
    stall.queueResponse({QByteArray(), /*close=*/false});
    stall.setReply(totalOnlyReply(5));
    QString whileWaiting;
    QTimer::singleShot(600, this, [&] {
        auto* animation = m_area->findChild<BusyAnimation*>();
        QAccessibleInterface* busy = animation ? QAccessible::queryAccessibleInterface(animation) : nullptr;
        if (busy && busy->role() == QAccessible::Animation && busy->state().busy && !busy->state().invisible)
            whileWaiting = busy->text(QAccessible::Name);
        stall.closeStalled();
    });
    TableWindow* window = openOn(stall.hostPort());
    QCOMPARE(whileWaiting, QStringLiteral("Busy"));
    const QAccessibleInterface* busy =
        QAccessible::queryAccessibleInterface(window->findChild<BusyAnimation*>());
    QVERIFY(!busy->state().busy && busy->state().invisible);
}

// Two players of one season each: a line each, in the order of the result.
void TestGridAccessible::chartReadsItsTitleAndPoints() {
    TableWindow* window = openGenerated();
    QVERIFY2(window, qPrintable(m_service->errorString()));
    QVERIFY(window->appendCriteriaGroup({"AComma, Al 000", "APlain Name 007", "*"}));
    window->Refetch();
    ChartWindow* chart = window->findChild<TableDataCommands*>()->chartColumn(kGamesColumn);
    QVERIFY(chart);
    const QAccessibleInterface* drawing = QAccessible::queryAccessibleInterface(chart->view());
    QCOMPARE(drawing->text(QAccessible::Name).simplified(), QStringLiteral("G - games"));
    QCOMPARE(drawing->text(QAccessible::Description),
             QStringLiteral("Comma, Al 000: 1950-51 1; Plain Name 007: 1957-58 8"));
}

int main(int argc, char** argv) {
    AccessibilityDesktop desktop;
    const bool ready = desktop.start();
    if (ready)
        desktop.enter();
    QApplication application(argc, argv);
    TestGridAccessible test(ready ? QString() : desktop.error());
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gridaccessible.moc"
