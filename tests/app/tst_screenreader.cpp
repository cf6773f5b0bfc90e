/*
 * Starts a private accessibility desktop in main, then runs the tests against the main window and
 * one players table window built over a generated database, a spawned service and a recording news
 * server. init readies the working folder, the news answers, the brand record and the recorders.
 * openProgram builds the service, then the main window, then the table window, and cleanup tears
 * them down with the main window first. One test reads the program from outside through a Python
 * pyatspi script and presses two links over the bus; the other walks the links by keyboard
 * in-process and checks each link's accessible name, description and opened address.
 */
#include "AccessibilityDesktop.h"
#include "BrandRecord.h"
#include "ClosedHosts.h"
#include "DrawGrid.h"
#include "FakeSeams.h"
#include "MainWindow.h"
#include "RecordingServer.h"
#include "ResultFixture.h"
#include "ServiceProcess.h"
#include "TFormSort3.h"
#include "TableWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace statdesk;
using namespace statdesk::test;

namespace {

// The generated database holds this many players; the reader is expected to count one row more, 41
// for 40.
constexpr int kPlayers = 40;
const QString Python = QStringLiteral("/usr/bin/python3"); // the interpreter python3-pyatspi installs for
const QString WebAddress = QStringLiteral("www.brand.example");
const QString TodaysFirst = QStringLiteral("http://news.example/article.asp?id=T1");
const QString YesterdaysFirst = QStringLiteral("http://news.example/article.asp?id=Y1");

// The news site's answers at set-up: today's and yesterday's headlines, the news page, and the summary
// page for each list.
void queueNews(RecordingServer& news) {
    // Five answers, each wrapped by httpReply and queued in this order. In each headline list the
    // setURL line carries the article address and the next line the headline, which is why the
    // test expects "Wilt scores 100" to be described by TodaysFirst and "Finals opener" by
    // YesterdaysFirst.
    const QList<QByteArray> bodies = {
        "^^setURL(" + TodaysFirst.toLatin1() + ")\r\nWilt scores 100\r\nFinal: PHW 169, NYK 147\r\n",
        "^^setURL(" + YesterdaysFirst.toLatin1() + ")\r\nFinals opener\r\nGame 1\r\n",
        "<html><table>\r\n<TR><TD><a href=\"/article.asp?id=A1\"><B>First title</B></a></TD></TR>\r\n"
        "<TR><TD><FONT SIZE=\"1\" FACE=\"VERDANA\">First summary</FONT></TD></TR>\r\n</table></html>\r\n",
        "</html>\r\n", "</html>\r\n"};
    for (const QByteArray& body : bodies)
        news.queueResponse({httpReply(body)});
}

// Mirrors the HT cell as the test expects it: a stored height of "-999" reads as "---", any other
// height as its code-page text.
QString height(const FixtureRow& row) {
    return row.texts[kHeightField] == "-999" ? QStringLiteral("---") : fromCodePage(row.texts[kHeightField]);
}

// Reads a JSON array of strings from the reader's output. A missing or non-array value gives an
// empty list and a non-string element an empty string, so a wrong shape fails the comparisons
// rather than crashing.
QStringList strings(const QJsonValue& array) {
    QStringList texts;
    for (const QJsonValue& value : array.toArray())
        texts.append(value.toString());
    return texts;
}

} // namespace

// The main window with its band and a players table window, as a screen reader and a keyboard user
// meet them.
class TestScreenReader : public QObject {
    Q_OBJECT

  public:
    // unavailable: why the accessibility desktop did not start.
    explicit TestScreenReader(QString unavailable) : m_unavailable(std::move(unavailable)) {}

  private slots:
    void init();
    void cleanup();
    void readsTheProgramOverTheBus();
    void linksOpenWithTheKeyboard();

  private:
    // The main window on the fixture, its headlines shown, and a players table window in it.
    TableWindow* openProgram();

    // Why the accessibility desktop is not available; only the bus test skips on it, and the
    // keyboard test runs either way.
    QString m_unavailable;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<RecordingServer> m_news;
    std::unique_ptr<ServiceProcess> m_service;
    std::unique_ptr<RecordingPresenter> m_presenter;
    std::unique_ptr<RecordingOpener> m_opener;
    // Handed to the table window as its usage events in openProgram, so it has to outlive m_main;
    // cleanup resets m_main before it.
    std::unique_ptr<TFormSort3> m_events;
    std::unique_ptr<TForm1> m_main;
};

// Runs before each test: a fresh temporary folder becomes the current folder, the news server gets
// its answers and its address is exported in STATDESK_NEWS, and the brand record is set up with
// the band, news and partner images on.
void TestScreenReader::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_folder->path()));
    pointHostsAtClosedPort();
    m_news = std::make_unique<RecordingServer>();
    queueNews(*m_news);
    qputenv("STATDESK_NEWS", m_news->hostPort().toLatin1());
    // Assigning a default record first drops anything a previous test left in the shared brand
    // record.
    brandRecord() = BrandRecord{};
    brandRecord().Title = QStringLiteral("Statdesk");
    brandRecord().BrandHome = WebAddress;
    brandRecord().ShowBand = true;
    brandRecord().ShowNews = true;
    brandRecord().ShowPartnerImages = true;
    brandRecord().BandHeight = 66;
    // The tests read the addresses m_opener recorded as opened and expect m_presenter's errors to
    // stay empty.
    m_presenter = std::make_unique<RecordingPresenter>();
    m_opener = std::make_unique<RecordingOpener>();
    m_events = std::make_unique<TFormSort3>();
}

// m_main goes first because the table window in its area was given m_events. The current folder is
// left before the temporary folder is removed, since it lies inside it.
void TestScreenReader::cleanup() {
    m_main.reset();
    m_events.reset();
    m_opener.reset();
    m_presenter.reset();
    m_service.reset();
    m_news.reset();
    pointHostsAtClosedPort();
    QDir::setCurrent(QDir::tempPath());
    m_folder.reset();
}

// Writes kPlayers generated players into the test folder and starts the service on that database.
// Returns null when the service does not run or the main window is never exposed; the caller then
// reports the service's error string.
TableWindow* TestScreenReader::openProgram() {
    const QString db = m_folder->filePath(QStringLiteral("players.db"));
    writeGeneratedDatabase(db, kPlayers);
    m_service = std::make_unique<ServiceProcess>(db);
    if (!m_service->isRunning())
        return nullptr;
    m_service->pointClientHere();
    // Exported again right before TForm1 is built, after pointClientHere, so the main window is
    // built with the news server's address.
    qputenv("STATDESK_NEWS", m_news->hostPort().toLatin1());
    m_main = std::make_unique<TForm1>();
    // Still headlines: the first of today's and of yesterday's.
    m_main->Timer1->stop();
    m_main->Timer2->stop();
    m_main->Timer1Timer();
    m_main->Timer1Timer();
    m_main->resize(1200, 800);
    m_main->show();
    if (!QTest::qWaitForWindowExposed(m_main.get()))
        return nullptr;
    TableWindowSetup setup;
    setup.kind = DatasetKind::PlayersRegular;
    setup.brandHome = WebAddress;
    setup.usageEvents = m_events.get();
    // Two banners with the "{" click address; the keyboard test expects both "Banner 1" and
    // "Banner 2" to open ".../banner?n=0".
    setup.bannerCount = 2;
    setup.bannerClickAddress = WebAddress + QStringLiteral("/banner?n={");
    TableWindow* window = openTableWindow(m_main->mdiArea(), setup);
    window->requestState().SortCodes = {106}; // games ascending: the generated players in order
    // Refetch applies the sort code set just above; the reader's row 0 and its games cell "1" rest
    // on that order.
    window->Refetch();
    return window;
}

// What pyatspi reads from the bus: the first row of the table with its headers, the links with their
// addresses; a headline and the web address pressed through the bus open their pages.
void TestScreenReader::readsTheProgramOverTheBus() {
    // Skips with m_unavailable when main could not start the desktop or import pyatspi.
    STATDESK_SKIP_WITHOUT_ACCESSIBILITY_BUS(m_unavailable);
    // QTRY keeps the event loop running for up to 15 seconds while it waits for Qt's accessibility
    // to become active.
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "the program did not join the accessibility bus",
                              15000);
    TableWindow* window = openProgram();
    QVERIFY2(window, m_service ? qPrintable(m_service->errorString()) : "the main window did not show");
    QCOMPARE(m_main->Label3->text(), QStringLiteral("Wilt scores 100"));

    QProcess reader;
    // The script gets the application name to find it on the bus and two link names to press, in
    // this order; m_opener must then hold TodaysFirst and WebAddress in the same order.
    reader.start(Python,
                 {QStringLiteral(STATDESK_SCREEN_READER), "--application",
                  QCoreApplication::applicationName(), "--press", "Wilt scores 100", "--press", WebAddress});
    // The program answers the reader from its event loop.
    QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 120000);
    // Output is read only after the process has ended, so the whole JSON document is there; a
    // nonzero exit fails with the script's standard error as the message.
    const QByteArray output = reader.readAllStandardOutput();
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    const QJsonObject read = QJsonDocument::fromJson(output).object();
    const QJsonObject table = read[QStringLiteral("table")].toObject();
    // Logs the tree and the first eight headers and cells of row 0, so a failing run shows what
    // the reader saw.
    qInfo().noquote() << strings(read[QStringLiteral("tree")]).join(QLatin1Char('\n')) << "\nheaders:"
                      << strings(table[QStringLiteral("headers")]).mid(0, 8).join(QStringLiteral(" | "))
                      << "\nrow 0:"
                      << strings(table[QStringLiteral("row0")]).mid(0, 8).join(QStringLiteral(" | "));

    QCOMPARE(table[QStringLiteral("name")].toString(), window->windowTitle());
    QCOMPARE(table[QStringLiteral("rows")].toInt(), kPlayers + 1);
    QCOMPARE(table[QStringLiteral("columns")].toInt(), 76);
    QCOMPARE(strings(table[QStringLiteral("headers")]).mid(0, 7),
             (QStringList{"PLAYER NAME", "YEAR", "TEAM CODE", "TEAM NAME", "LGE", "HT", "G"}));
    // Entry 10 of the column descriptions must spell out FG%.
    QCOMPARE(strings(table[QStringLiteral("descriptions")]).value(10),
             QStringLiteral("FG% - field goal percentage"));
    const FixtureRow first = generatedPlayer(0);
    // Row 0 is the first generated player. Its fixture fields come in the grid's column order, 0,
    // 4, 2, 3, 1, then the height as height() shows it, then games "1".
    QCOMPARE(
        strings(table[QStringLiteral("row0")]).mid(0, 7),
        (QStringList{fromCodePage(first.texts[0]), fromCodePage(first.texts[4]), fromCodePage(first.texts[2]),
                     fromCodePage(first.texts[3]), fromCodePage(first.texts[1]), height(first), "1"}));
    // The reader's roles for row 0 must be exactly the one entry "table cell".
    QCOMPARE(strings(table[QStringLiteral("row0_roles")]), QStringList{"table cell"});

    QStringList links;
    // Each link becomes "name -> description". contains() below lets the bus show more links, but
    // these four must be among them.
    for (const QJsonValue& link : read[QStringLiteral("links")].toArray())
        links.append(link[QStringLiteral("name")].toString() + QStringLiteral(" -> ") +
                     link[QStringLiteral("description")].toString());
    const QStringList expected = {QStringLiteral("Wilt scores 100 -> ") + TodaysFirst,
                                  QStringLiteral("Finals opener -> ") + YesterdaysFirst,
                                  WebAddress + QStringLiteral(" -> ") + WebAddress,
                                  QStringLiteral("Banner 1 -> ") + WebAddress +
                                      QStringLiteral("/banner?n=0")};
    for (const QString& link : expected)
        QVERIFY2(links.contains(link), qPrintable(link + QStringLiteral(" not among ") + links.join(", ")));
    const QStringList pressed = strings(read[QStringLiteral("pressed")]);
    // Both presses must have been reported, and none of them as an empty string.
    QVERIFY2(pressed.size() == 2 && !pressed.contains(QString()), qPrintable(pressed.join(", ")));
    QCOMPARE(m_opener->opened, (QStringList{TodaysFirst, WebAddress}));
}

// Tab goes from the grid to the table window's links and round to the grid, F6 to the band and back,
// and Enter opens each link as a click does; each reads as a link named as shown and described by the
// address it opens.
void TestScreenReader::linksOpenWithTheKeyboard() {
    // Needs no bus: it queries Qt's accessible interfaces in-process, so it runs even when the
    // desktop did not start.
    TableWindow* window = openProgram();
    QVERIFY2(window, m_service ? qPrintable(m_service->errorString()) : "the main window did not show");
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    DrawGrid* grid = window->DrawGrid1();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());

    QStringList opened; // "name -> address"
    // Presses Enter on the focused link and records it as "name -> address". Each press must add
    // exactly one address to m_opener, equal to the link's accessible description. QVERIFY and
    // QCOMPARE return from this lambda only, so after a failure the loop goes on with the next
    // Tab.
    const auto openFocusedLink = [&] {
        auto* label = qobject_cast<QLabel*>(QApplication::focusWidget());
        QVERIFY2(label, "Tab stopped on something else than a link");
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(link->role(), QAccessible::Link);
        const qsizetype before = m_opener->opened.size();
        QTest::keyClick(label, Qt::Key_Return);
        QCOMPARE(m_opener->opened.size(), before + 1);
        QCOMPARE(link->text(QAccessible::Description), m_opener->opened.last());
        opened.append(link->text(QAccessible::Name) + QStringLiteral(" -> ") + m_opener->opened.last());
    };
    QTest::keyClick(grid, Qt::Key_Tab);
    // The bounds 10 and 20 end the walks if Tab never leaves the links; each walk stops as soon as
    // focus is back on the grid or out of the band.
    for (int tab = 0; tab < 10 && !grid->hasFocus(); ++tab) {
        openFocusedLink();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY2(grid->hasFocus(), "Tab did not come round to the grid");

    // The ticker holds still while the keyboard is on it, as under the pointer.
    m_main->Timer1->start();
    // F6 from the grid moves focus into the band, and Timer1 must stop while it is there.
    QTest::keyClick(grid, Qt::Key_F6);
    const auto inBand = [&] { return m_main->CoolBar1->isAncestorOf(QApplication::focusWidget()); };
    QVERIFY(inBand());
    QVERIFY(!m_main->Timer1->isActive());
    for (int tab = 0; tab < 20 && inBand(); ++tab) {
        openFocusedLink();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(!inBand());
    // After Tab has left the band, one F6 leads back into the band and a second F6 to the grid,
    // where Timer1 runs again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(inBand());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(grid->hasFocus());
    QVERIFY(m_main->Timer1->isActive());

    // The band's own pages are served by the test's service, so their addresses carry its port.
    const QString site = QStringLiteral("http://127.0.0.1:") + QString::number(m_service->port());
    const QStringList expected = {
        WebAddress + QStringLiteral(" -> ") + WebAddress,
        QStringLiteral("Banner 1 -> ") + WebAddress + QStringLiteral("/banner?n=0"),
        QStringLiteral("Banner 2 -> ") + WebAddress + QStringLiteral("/banner?n=0"),
        QStringLiteral("Wilt scores 100 -> ") + TodaysFirst,
        QStringLiteral("Finals opener -> ") + YesterdaysFirst,
        QStringLiteral("BASKETBALL -> http://") + m_news->hostPort() +
            QStringLiteral("/home.asp?category=Basketball"),
        QStringLiteral("Box scores -> ") + site + QStringLiteral("/links/box-scores.html"),
        QStringLiteral("Draft board -> ") + site + QStringLiteral("/links/draft-board.html"),
        QStringLiteral("Record book -> ") + site + QStringLiteral("/links/record-book.html"),
        QStringLiteral("Arena guide -> ") + site + QStringLiteral("/links/arena-guide.html"),
        QStringLiteral("Stat quiz -> ") + site + QStringLiteral("/links/stat-quiz.html"),
    };
    // Equality fixes the order: first the table window's three links from the first Tab round,
    // then the eight band links.
    QCOMPARE(opened, expected);
    // No error may have been presented during the whole walk.
    QVERIFY(m_presenter->errors.isEmpty());
}

// Starts the desktop and checks that the interpreter can import pyatspi before QApplication
// exists. Either failure becomes the reason the bus test skips with, and the desktop is entered
// only when both succeed.
int main(int argc, char** argv) {
    AccessibilityDesktop desktop;
    bool ready = desktop.start();
    QString unavailable = desktop.error();
    // QProcess::execute returns the exit code, and a negative value when the interpreter could not
    // start or crashed, so any nonzero result counts as no pyatspi.
    if (ready && QProcess::execute(Python, {"-c", "import pyatspi"}) != 0) {
        ready = false;
        unavailable = Python + QStringLiteral(" cannot import pyatspi (Debian package python3-pyatspi)");
    }
    if (ready)
        desktop.enter();
    QApplication application(argc, argv);
    TestScreenReader test(unavailable);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenreader.moc"
