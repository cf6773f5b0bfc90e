/*
 * Qt Test cases for the table window's dialogs: Select (listed values become a criteria group),
 * Sort, Limit, Color options and Unhide columns. Every test opens a TableWindow in a shown
 * QMdiArea against a RecordingServer, which by default answers with only a row total. Tests queue
 * list replies for the Select dialog and then inspect the requests the window sent. Each dialog
 * runs under a DialogDriver whose then callback operates it while it is shown. The test then
 * checks the window's requestState, the server's connections and bodies, and the presenter.
 * cleanup points the hosts back at a closed port and restores default colour settings, so no test
 * leaks state into the next.
 */
#include "ClosedHosts.h"
#include "ColorOptionsDialog.h"
#include "DialogDriver.h"
#include "DrawGrid.h"
#include "FakeSeams.h"
#include "LimitDialog.h"
#include "RecordingServer.h"
#include "RowBand.h"
#include "SearchField.h"
#include "SelectDialog.h"
#include "TFormSort3.h"
#include "THttpCli.h"
#include "TableWindow.h"
#include "UnhideDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTcpServer>
#include <QTest>

#include <memory>

using namespace statdesk;
using namespace statdesk::test;

namespace {

// Scrolls the item into view first, so that its visual rectangle lies inside the viewport the
// click goes to.
void clickItem(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
}

// Returns the item texts in display order.
QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace

class TestTableDialogs : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void listRequestWithNoCriteriaAndCancel();
    void chosenValuesBecomeOneSortedGroup();
    void onlyThePlayerKindResetsTheSort_data();
    void onlyThePlayerKindResetsTheSort();
    void aValueTwiceInTheReplyIsChosenOnce();
    void keyboardChoosesAndConfirms();
    void listFallsBackToTheSecondHostAndStaysThere();
    void allHostsFailingShowsNothingAndChangesNothing();
    void aGroupPastTheCapacityIsRefused();
    void resetClearsCriteriaAndSort();

    void sortSendsTheCodesAndRemembersPerDataset();
    void eraseAppliesTheSortAndForgetsIt();
    void sortCancelChangesNothing();

    void limitLines_data();
    void limitLines();
    void limitCancelSendsNothing();

    void colourOptionsLabelsFollowTheFamily();
    void colourCancelKeepsTheDrawingAndTheClicks();

    void firstThreeColumnsNeverHide_data();
    void firstThreeColumnsNeverHide();
    void unhidingTheSecondOfThreeKeepsTheOthersInOrder();
    void unhideRestoresTheResizedWidthAndUnhideAllEmptiesTheList();

  private:
    TableWindow* open(DatasetKind kind);
    // Writes the three hosts to STATDESK_HOSTS in the order opening, second, primary, separated by
    // commas.
    void pointHostsAt(const QString& opening, const QString& second, const QString& primary);

    // Serves the opening page and later requests. Tests reset it to make the opening host go away.
    std::unique_ptr<RecordingServer> m_service;
    std::unique_ptr<RecordingPresenter> m_presenter;
    std::unique_ptr<QMdiArea> m_area;
    std::unique_ptr<TFormSort3> m_sort;
    // The dialogs live for the whole test, so what they keep between showings, such as sort memory
    // and clicked colours, can be checked.
    std::unique_ptr<TBtnRightDlg1> m_select;
    std::unique_ptr<TBtnRightDlg> m_limit;
    std::unique_ptr<TBtnBottomDlg> m_colours;
    std::unique_ptr<TForm11> m_unhide;
};

void TestTableDialogs::pointHostsAt(const QString& opening, const QString& second, const QString& primary) {
    qputenv("STATDESK_HOSTS", (opening + "," + second + "," + primary).toLatin1());
}

void TestTableDialogs::init() {
    m_service = std::make_unique<RecordingServer>();
    // A reply holding only a total of 1234 rows, so each window's opening fetch succeeds without
    // any rows.
    m_service->setReply(totalOnlyReply(1234));
    const QString host = m_service->hostPort();
    pointHostsAtClosedPort();
    pointHostsAt(host, host, host);
    m_presenter = std::make_unique<RecordingPresenter>();
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1024, 700);
    m_area->show();
    m_sort = std::make_unique<TFormSort3>();
    m_select = std::make_unique<TBtnRightDlg1>();
    m_limit = std::make_unique<TBtnRightDlg>();
    m_colours = std::make_unique<TBtnBottomDlg>();
    m_unhide = std::make_unique<TForm11>();
}

void TestTableDialogs::cleanup() {
    m_area.reset();
    m_unhide.reset();
    m_colours.reset();
    m_limit.reset();
    m_select.reset();
    m_sort.reset();
    m_presenter.reset();
    m_service.reset();
    pointHostsAtClosedPort();
    // Colour settings are shared by every window, so they are reset to defaults.
    colorSettings() = ColorSettings{};
}

// No service is started here. Every request goes to m_service through the hosts set in init.
TableWindow* TestTableDialogs::open(DatasetKind kind) {
    TableWindowSetup setup;
    setup.kind = kind;
    setup.brandHome = QStringLiteral("www.brand.example");
    return openTableWindow(m_area.get(), setup);
}

void TestTableDialogs::listRequestWithNoCriteriaAndCancel() {
    TableWindow* window = open(DatasetKind::PlayersRegular);
    // The list reply for the next request, queued ahead of the default reply.
    m_service->queueResponse({listReply({"Abdul", "Baylor"}), true, true});
    DialogDriver driver(m_select.get());
    driver.then([&](QDialog&) {
        QCOMPARE(m_select->windowTitle(),
                 QStringLiteral("Basketball Players Regular Season - Select Player"));
        QCOMPARE(itemTexts(m_select->ListBox1), (QStringList{"Abdul", "Baylor"}));
        QCOMPARE(m_select->Label2->text(), QStringLiteral("Listed = 2"));
        QCOMPARE(m_select->Label1->text(), QStringLiteral("Items = 0"));
        // The first item is current but not chosen.
        QCOMPARE(m_select->ListBox1->currentRow(), 0);
        QVERIFY(m_select->ListBox1->selectedItems().isEmpty());
        QVERIFY(!window->isBusy());
        clickItem(m_select->ListBox1, 1);
        m_select->CancelBtn->click();
    });
    m_select->SelectValues(*window, ListKind::Players);
    QCOMPARE(driver.shown(), 1);
    // One connection is the opening page and one is the list. Cancel sends nothing.
    QCOMPARE(m_service->connectionCount(), 2); // the opening page and the list: Cancel sends nothing
    // With no criteria, the body is the head line, a lone "*", and the closing 0x1A byte.
    QCOMPARE(bodyOf(m_service->requests()[1]), QByteArray("0!0!A!\r\n*\r\n\x1a"));
    QVERIFY(window->requestState().CriteriaList.isEmpty());
}

void TestTableDialogs::chosenValuesBecomeOneSortedGroup() {
    TableWindow* window = open(DatasetKind::TeamsRegular);
    m_service->queueResponse({listReply({"Lakers", "Bird", "abbott"}), true, true});
    DialogDriver driver(m_select.get());
    driver.then([&](QDialog&) {
        QCOMPARE(m_select->windowTitle(), QStringLiteral("Basketball Teams Regular Season - Select Team"));
        clickItem(m_select->ListBox1, 0);
        clickItem(m_select->ListBox1, 1);
        clickItem(m_select->ListBox1, 2);
        clickItem(m_select->ListBox1, 0); // a second click takes a value back
        // Lakers was clicked twice and is taken back. The chosen list is sorted without regard to
        // case, so "abbott" comes before "Bird".
        QCOMPARE(itemTexts(m_select->ListBox2), (QStringList{"abbott", "Bird"}));
        QCOMPARE(m_select->Label1->text(), QStringLiteral("Selected = 2"));
        m_select->OKBtn->click();
    });
    m_select->SelectValues(*window, ListKind::Teams);
    // Each chosen value is stored with the letter B, and "*" closes the group.
    QCOMPARE(window->requestState().CriteriaList, (QStringList{"Babbott", "BBird", "*"}));
    QCOMPARE(m_service->connectionCount(), 3);
    // The third request, after the opening page and the list, carries the new group after its head
    // line.
    QCOMPARE(bodyOf(m_service->requests()[2]).mid(headLine(m_service->requests()[2]).size()),
             QByteArray("\r\nBabbott\r\nBBird\r\n*\r\n\x1a"));

    // The next list request of any kind carries the group.
    m_service->queueResponse({listReply({"1990"}), true, true});
    driver.then([&](QDialog&) { m_select->CancelBtn->click(); });
    m_select->SelectValues(*window, ListKind::Years);
    // A later list request sends the stored group even when its dialog is cancelled.
    QCOMPARE(bodyOf(m_service->lastRequest()), QByteArray("0!0!C!\r\nBabbott\r\nBBird\r\n*\r\n\x1a"));

    // Nothing chosen still confirms an empty group.
    m_service->queueResponse({listReply({"NBA", "ABA"}), true, true});
    driver.then([&](QDialog&) { m_select->OKBtn->click(); });
    m_select->SelectValues(*window, ListKind::Leagues);
    // OK with nothing chosen adds a group that is just "*".
    QCOMPARE(window->requestState().CriteriaList, (QStringList{"Babbott", "BBird", "*", "*"}));
}

// The letter is the one the list request's head line must carry. sortAfter is the sort left after
// OK: only the players kind replaces {128, 101} with {300}.
void TestTableDialogs::onlyThePlayerKindResetsTheSort_data() {
    QTest::addColumn<ListKind>("kind");
    QTest::addColumn<QByteArray>("letter");
    QTest::addColumn<QList<int>>("sortAfter");
    QTest::newRow("player") << ListKind::Players << QByteArray("A") << QList<int>{300};
    QTest::newRow("team") << ListKind::Teams << QByteArray("D") << QList<int>{128, 101};
    QTest::newRow("year") << ListKind::Years << QByteArray("C") << QList<int>{128, 101};
    QTest::newRow("league") << ListKind::Leagues << QByteArray("E") << QList<int>{128, 101};
}

void TestTableDialogs::onlyThePlayerKindResetsTheSort() {
    QFETCH(ListKind, kind);
    QFETCH(QByteArray, letter);
    QFETCH(QList<int>, sortAfter);
    TableWindow* window = open(DatasetKind::PlayersPlayoffs);
    window->requestState().SortCodes = {128, 101};
    // A value one longer than a criterion line can hold with its letter.
    const QByteArray longValue(50, 'v');
    m_service->queueResponse({listReply({longValue}), true, true});
    DialogDriver driver(m_select.get());
    driver.then([&](QDialog&) {
        clickItem(m_select->ListBox1, 0);
        m_select->OKBtn->click();
    });
    m_select->SelectValues(*window, kind);
    QCOMPARE(headLine(m_service->requests()[1]), "0!0!" + letter + "!");
    const std::vector<int>& codes = window->requestState().SortCodes;
    QCOMPARE(QList<int>(codes.begin(), codes.end()), sortAfter);
    const QString stored = window->requestState().CriteriaList.first();
    QCOMPARE(stored.size(), 50);
    QCOMPARE(stored.mid(1), QString(49, QLatin1Char('v')));
}

// Clicking the second copy of the duplicated name leaves one chosen entry, and a further click
// takes it back.
void TestTableDialogs::aValueTwiceInTheReplyIsChosenOnce() {
    TableWindow* window = open(DatasetKind::PlayersRegular);
    m_service->queueResponse({listReply({"Smith", "Jones", "Smith"}), true, true});
    DialogDriver driver(m_select.get());
    driver.then([&](QDialog&) {
        clickItem(m_select->ListBox1, 0);
        clickItem(m_select->ListBox1, 2);
        QCOMPARE(itemTexts(m_select->ListBox2), QStringList{"Smith"});
        clickItem(m_select->ListBox1, 2);
        QCOMPARE(itemTexts(m_select->ListBox2), QStringList{});
        QCOMPARE(m_select->Label1->text(), QStringLiteral("Selected = 0"));
        m_select->CancelBtn->click();
    });
    m_select->SelectValues(*window, ListKind::Players);
    QCOMPARE(driver.shown(), 1);
}

// Under the desktop style the platform's list would choose every entry the keyboard passes.
void TestTableDialogs::keyboardChoosesAndConfirms() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    TableWindow* window = open(DatasetKind::PlayersRegular);
    m_service->queueResponse({listReply({"Adams", "Baker", "Carter", "Davis"}), true, true});
    DialogDriver driver(m_select.get());
    driver.then([&](QDialog&) {
        QListWidget* list = m_select->ListBox1;
        QCOMPARE(m_select->focusWidget(), list); // the list first, on its first item
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 2);
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentRow(), 3);
        QTest::keyClick(list, Qt::Key_Home);
        QVERIFY(list->selectedItems().isEmpty()); // moving does not choose
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(itemTexts(m_select->ListBox2), (QStringList{"Adams"}));
        QTest::keyClick(list, Qt::Key_Space); // Space toggles
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(itemTexts(m_select->ListBox2), (QStringList{"Carter", "Davis"}));
        // Typing moves focus to SearchEdit and filters the list down to the matching name. The
        // chosen names stay as they were.
        QTest::keyClicks(list, "ca"); // typing in the list narrows it and chooses nothing more
        QCOMPARE(m_select->focusWidget(), m_select->SearchEdit);
        QCOMPARE(itemTexts(list), QStringList{"Carter"});
        QCOMPARE(itemTexts(m_select->ListBox2), (QStringList{"Carter", "Davis"}));
        // Escape, then Tab back to the list, then Return confirms with the two chosen names.
        QTest::keyClick(m_select->SearchEdit, Qt::Key_Escape);
        QTest::keyClick(m_select->SearchEdit, Qt::Key_Tab);
        QTest::keyClick(list, Qt::Key_Return);
    });
    m_select->SelectValues(*window, ListKind::Players);
    QCOMPARE(window->requestState().CriteriaList, (QStringList{"ACarter", "ADavis", "*"}));
}

void TestTableDialogs::listFallsBackToTheSecondHostAndStaysThere() {
    RecordingServer second;
    second.setReply(listReply({"1990", "1991"}));
    // The opening host is m_service, the second host answers with years, and the primary host is
    // dead.
    pointHostsAt(m_service->hostPort(), second.hostPort(), deadHost());
    TableWindow* window = open(DatasetKind::TeamsPlayoffs);
    m_service.reset(); // the opening host goes away while the window is open
    DialogDriver driver(m_select.get());
    driver.then([&](QDialog&) {
        QCOMPARE(itemTexts(m_select->ListBox1), (QStringList{"1990", "1991"}));
        m_select->CancelBtn->click();
    });
    m_select->SelectValues(*window, ListKind::Years);
    QCOMPARE(driver.shown(), 1);
    // The list is fetched once, from the second host.
    QCOMPARE(second.connectionCount(), 1);
    // The window keeps using the second host for its teams playoffs script afterwards.
    QCOMPARE(window->HttpCli1().URL(), second.hostPort() + QStringLiteral("/cgi-bin/getbteam2-1.exe"));
}

// With every host dead the dialog never shows, the state stays as it was, and no message or error
// is raised.
void TestTableDialogs::allHostsFailingShowsNothingAndChangesNothing() {
    TableWindow* window = open(DatasetKind::PlayersRegular);
    window->requestState().CriteriaList = {"C1990", "*"};
    window->requestState().SortCodes = {105};
    const QString dead = deadHost();
    pointHostsAt(dead, dead, dead);
    m_service.reset();
    DialogDriver driver(m_select.get());
    m_select->SelectValues(*window, ListKind::Players);
    QCOMPARE(driver.shown(), 0);
    QVERIFY(!window->isBusy());
    QCOMPARE(window->requestState().CriteriaList, (QStringList{"C1990", "*"}));
    QCOMPARE(window->requestState().SortCodes, std::vector<int>{105});
    QVERIFY(m_presenter->errors.isEmpty());
    QVERIFY(m_presenter->messages.isEmpty());
}

void TestTableDialogs::aGroupPastTheCapacityIsRefused() {
    TableWindow* window = open(DatasetKind::PlayersRegular);
    QStringList full;
    // 499 lines plus Limit's new line and its closing "*" make 501, which is over the 500-line
    // capacity.
    for (int i = 0; i < 499; ++i)
        full.append(QStringLiteral("*"));
    window->requestState().CriteriaList = full;
    const int before = m_service->connectionCount();
    DialogDriver driver(m_limit.get());
    driver.then([&](QDialog&) { m_limit->OKBtn->click(); });
    m_limit->LimitWindow(*window);
    QCOMPARE(window->requestState().CriteriaList, full);
    // The refused group sends no request.
    QCOMPARE(m_service->connectionCount(), before);
    QCOMPARE(m_presenter->messages.size(), 1);
    QVERIFY2(m_presenter->messages.first().startsWith(QStringLiteral("Error|")),
             qPrintable(m_presenter->messages.first()));
    QVERIFY2(m_presenter->messages.first().contains(QStringLiteral("at most 500 lines")),
             qPrintable(m_presenter->messages.first()));
    QVERIFY(!window->isBusy());

    // One line fits: a group of exactly the capacity is taken.
    m_service->queueResponse({listReply({}), true, true});
    DialogDriver selectDriver(m_select.get());
    selectDriver.then([&](QDialog&) { m_select->OKBtn->click(); });
    m_select->SelectValues(*window, ListKind::Teams);
    QCOMPARE(window->requestState().CriteriaList.size(), 500);
}

void TestTableDialogs::resetClearsCriteriaAndSort() {
    TableWindow* window = open(DatasetKind::TeamsRegular);
    // A window with two groups and four sort codes, all of which Reset must drop.
    window->requestState().CriteriaList = {"BBulls", "*", "E6!0!9999!", "*"};
    window->requestState().SortCodes = {102, 105, 99, 7};
    window->Reset();
    QVERIFY(window->requestState().CriteriaList.isEmpty());
    QCOMPARE(window->requestState().SortCodes, std::vector<int>{300});
    // The opening page plus one request from Reset.
    QCOMPARE(m_service->connectionCount(), 2);
    QCOMPARE(bodyOf(m_service->lastRequest()).mid(headLine(m_service->lastRequest()).size()),
             QByteArray("\r\n*\r\n\x1a"));
    // That request carries only "*", and its head line ends with the sort code 300.
    QVERIFY(headLine(m_service->lastRequest()).endsWith("!300!"));
}

void TestTableDialogs::sortSendsTheCodesAndRemembersPerDataset() {
    TableWindow* players = open(DatasetKind::PlayersRegular);
    DialogDriver driver(m_sort.get());
    driver.then([&](QDialog&) {
        QCOMPARE(m_sort->windowTitle(), QStringLiteral("Basketball Players Regular Season - Sort Options"));
        // 77 fields for players regular. Entry 0 is the no-sort choice, shown as "NONE" in
        // eraseAppliesTheSortAndForgetsIt.
        QCOMPARE(m_sort->ComboBoxes[0]->count(), 77);
        QCOMPARE(m_sort->ComboBoxes[0]->itemText(7), QStringLiteral("G       - games"));
        QVERIFY(!m_sort->ComboBoxes[0]->isEditable()); // only the list's entries
        // The code is the entry index less one, plus 100 when ascending. Team code at index 3
        // ascending gives 102, and games at index 7 descending gives 6.
        m_sort->ComboBoxes[0]->setCurrentIndex(3);     // team code
        m_sort->Ascending[0]->click();
        m_sort->ComboBoxes[1]->setCurrentIndex(7); // games
        m_sort->Descending[1]->click();
        m_sort->Button1->click();
    });
    players->requestState().CriteriaList = {"C1990", "*"};
    m_sort->SortWindow(*players);
    QCOMPARE(players->requestState().SortCodes, (std::vector<int>{102, 6}));
    // Fields 2 to 4 of the head line carry "B" and the two codes.
    QCOMPARE(headLine(m_service->lastRequest()).split('!').mid(2, 3), (QList<QByteArray>{"B", "102", "6"}));
    QCOMPARE(players->requestState().CriteriaList, (QStringList{"C1990", "*"})); // sorting keeps criteria
    // The memory for dataset 1 keeps the combo positions, not the codes.
    QCOMPARE(m_sort->SortMemory(1), (TFormSort3::FieldPositions{3, 7, 0, 0}));

    // Another dataset has its own memory; the directions stay as last set.
    TableWindow* teams = open(DatasetKind::TeamsPlayoffs);
    driver.then([&](QDialog&) {
        QCOMPARE(m_sort->windowTitle(), QStringLiteral("Basketball Teams Playoffs - Sort Options"));
        // Teams playoffs has 90 entries and no memory yet, so every combo starts at 0.
        QCOMPARE(m_sort->ComboBoxes[0]->count(), 90);
        for (QComboBox* box : m_sort->ComboBoxes)
            QCOMPARE(box->currentIndex(), 0);
        QVERIFY(m_sort->Descending[1]->isChecked());
        // Button2 closes without applying, as sortCancelChangesNothing shows.
        m_sort->Button2->click();
    });
    m_sort->SortWindow(*teams);

    // Making the players subwindow active again, the dialog shows that dataset's remembered
    // fields.
    m_area->setActiveSubWindow(m_area->subWindowList().first());
    driver.then([&](QDialog&) {
        QCOMPARE(m_sort->ComboBoxes[0]->currentText(), QStringLiteral("team code"));
        QCOMPARE(m_sort->ComboBoxes[1]->currentText(), QStringLiteral("G       - games"));
        m_sort->Button2->click();
    });
    m_sort->SortWindow(*players);
    QCOMPARE(driver.shown(), 3);
}

// With EraseLastSort checked, OK still applies year ascending (101) but stores no memory for
// dataset 2. The next showing starts at NONE with the box still checked.
void TestTableDialogs::eraseAppliesTheSortAndForgetsIt() {
    TableWindow* window = open(DatasetKind::PlayersPlayoffs);
    DialogDriver driver(m_sort.get());
    driver.then([&](QDialog&) {
        m_sort->ComboBoxes[0]->setCurrentIndex(2); // year
        m_sort->Ascending[0]->click();
        m_sort->EraseLastSort->click();
        m_sort->Button1->click();
    });
    m_sort->SortWindow(*window);
    QCOMPARE(window->requestState().SortCodes, std::vector<int>{101});
    QCOMPARE(m_sort->SortMemory(2), (TFormSort3::FieldPositions{0, 0, 0, 0}));
    driver.then([&](QDialog&) {
        for (QComboBox* box : m_sort->ComboBoxes)
            QCOMPARE(box->currentText(), QStringLiteral("NONE"));
        QVERIFY(m_sort->EraseLastSort->isChecked());
        m_sort->Button2->click();
    });
    m_sort->SortWindow(*window);
    QCOMPARE(driver.shown(), 2);
}

// Cancel leaves the codes, the memory of dataset 3, and the connection count (only the opening
// page) untouched.
void TestTableDialogs::sortCancelChangesNothing() {
    TableWindow* window = open(DatasetKind::TeamsRegular);
    window->requestState().SortCodes = {104};
    DialogDriver driver(m_sort.get());
    driver.then([&](QDialog&) {
        m_sort->ComboBoxes[0]->setCurrentIndex(5);
        m_sort->Button2->click();
    });
    m_sort->SortWindow(*window);
    QCOMPARE(driver.shown(), 1);
    QCOMPARE(window->requestState().SortCodes, std::vector<int>{104});
    QCOMPARE(m_sort->SortMemory(3), (TFormSort3::FieldPositions{0, 0, 0, 0}));
    QCOMPARE(m_service->connectionCount(), 1);
}

void TestTableDialogs::limitLines_data() {
    QTest::addColumn<DatasetKind>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("minimum"); // empty: leave the field untouched
    QTest::addColumn<QString>("maximum");
    // The expected line is E, the field row, the minimum and the maximum, separated by "!". The
    // typed text is sent exactly as entered, spaces and commas included.
    QTest::addColumn<QString>("expected");
    // Untouched fields keep row 0 and the defaults 0 and 9999.
    QTest::newRow("untouched") << DatasetKind::PlayersRegular << -1 << QString() << QString()
                               << QStringLiteral("E0!0!9999!");
    QTest::newRow("points") << DatasetKind::PlayersRegular << 28 << QStringLiteral("20000")
                            << QStringLiteral("40000") << QStringLiteral("E28!20000!40000!");
    QTest::newRow("typed as is") << DatasetKind::PlayersPlayoffs << 10 << QStringLiteral(" 1,5")
                                 << QStringLiteral("x ") << QStringLiteral("E10! 1,5!x !");
    QTest::newRow("team wins") << DatasetKind::TeamsRegular << 6 << QStringLiteral("60")
                               << QStringLiteral("99") << QStringLiteral("E6!60!99!");
}

void TestTableDialogs::limitLines() {
    QFETCH(DatasetKind, kind);
    QFETCH(int, row);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, expected);
    TableWindow* window = open(kind);
    window->requestState().CriteriaList = {"BLakers", "*"};
    DialogDriver driver(m_limit.get());
    driver.then([&](QDialog&) {
        QCOMPARE(m_limit->ListBox1->currentRow(), 0);
        QCOMPARE(m_limit->focusWidget(), m_limit->ListBox1);
        QCOMPARE(m_limit->Edit1->text(), QStringLiteral("0"));
        QCOMPARE(m_limit->Edit2->text(), QStringLiteral("9999"));
        // A row of -1 leaves the first entry current.
        if (row >= 0)
            clickItem(m_limit->ListBox1, row);
        if (!minimum.isNull()) {
            m_limit->Edit1->clear();
            QTest::keyClicks(m_limit->Edit1, minimum);
            m_limit->Edit2->clear();
            QTest::keyClicks(m_limit->Edit2, maximum);
        }
        m_limit->OKBtn->click();
    });
    m_limit->LimitWindow(*window);
    QCOMPARE(window->requestState().CriteriaList, (QStringList{"BLakers", "*", expected, "*"}));
    const QByteArray body = bodyOf(m_service->lastRequest());
    // After the head line, the body sends the existing group, then the new line and its closing
    // "*".
    QCOMPARE(body.mid(body.indexOf("\r\n")), "\r\nBLakers\r\n*\r\n" + expected.toLatin1() + "\r\n*\r\n\x1a");
}

void TestTableDialogs::limitCancelSendsNothing() {
    TableWindow* window = open(DatasetKind::TeamsPlayoffs);
    DialogDriver driver(m_limit.get());
    driver.then([&](QDialog&) {
        QCOMPARE(m_limit->windowTitle(), QStringLiteral("Basketball Teams Playoffs - Limit Options"));
        // 89 limit fields, one fewer than the 90 entries of the Sort list for this dataset.
        QCOMPARE(m_limit->ListBox1->count(), 89);
        QCOMPARE(m_limit->ListBox1->item(6)->text(), QStringLiteral("WON     - wins"));
        clickItem(m_limit->ListBox1, 3);
        m_limit->CancelBtn->click();
    });
    m_limit->LimitWindow(*window);
    QCOMPARE(driver.shown(), 1);
    QVERIFY(window->requestState().CriteriaList.isEmpty());
    // Cancel sends nothing beyond the opening page.
    QCOMPARE(m_service->connectionCount(), 1);
}

void TestTableDialogs::colourOptionsLabelsFollowTheFamily() {
    DialogDriver driver(m_colours.get());
    driver.then([&](QDialog&) {
        QCOMPARE(m_colours->windowTitle(), QStringLiteral("Color options for Player Database"));
        // With no table window, the dialog uses its player title and shows all four key buttons.
        QVERIFY(m_colours->KeyButtons[3]->isVisible()); // as created, with no table window
    });
    m_colours->ColorOptions(nullptr);

    TableWindow* teams = open(DatasetKind::TeamsRegular);
    driver.then([&](QDialog&) {
        QCOMPARE(m_colours->windowTitle(), QStringLiteral("Team Database Color Options"));
        QStringList labels;
        for (QRadioButton* key : m_colours->KeyButtons)
            labels.append(key->text());
        QCOMPARE(labels, (QStringList{"&Team", "&Year", "&Division", "&League"}));
        QVERIFY(m_colours->KeyButtons[3]->isVisible());
        m_colours->KeyButtons[3]->click();
        m_colours->ColorSet1Buttons[2]->click();  // Green
        m_colours->ColorSet2Buttons[11]->click(); // Yellow
        m_colours->OKBtn->click();
    });
    m_colours->ColorOptions(teams);
    // OK stores the key index and both chosen colours in the shared settings.
    QCOMPARE(colorSettings().AlternateBy, 3);
    QCOMPARE(colorSettings().ColorSet1, QColor(0, 128, 0));
    QCOMPARE(colorSettings().ColorSet2, QColor(255, 255, 0));

    TableWindow* players = open(DatasetKind::PlayersRegular);
    QCOMPARE(colorSettings().AlternateBy, 0); // a new player window alternates by its first key
    driver.then([&](QDialog&) {
        QCOMPARE(m_colours->windowTitle(), QStringLiteral("Player Database Color Options"));
        QCOMPARE(m_colours->KeyButtons[0]->text(), QStringLiteral("&Player"));
        // The player family hides the fourth key but keeps it checked, and OK stores 3 again.
        QVERIFY(!m_colours->KeyButtons[3]->isVisible());
        QVERIFY(m_colours->KeyButtons[3]->isChecked()); // the hidden choice is still the chosen one
        m_colours->OKBtn->click();
    });
    m_colours->ColorOptions(players);
    QCOMPARE(colorSettings().AlternateBy, 3);
}

void TestTableDialogs::colourCancelKeepsTheDrawingAndTheClicks() {
    TableWindow* window = open(DatasetKind::PlayersRegular);
    DialogDriver driver(m_colours.get());
    driver.then([&](QDialog&) {
        QVERIFY(m_colours->ColorSet1Buttons[12]->isChecked()); // Blue
        QVERIFY(m_colours->ColorSet2Buttons[9]->isChecked());  // Red
        // Each button shows its colour: Navy's pixels are navy.
        const QImage navy = m_colours->ColorSet1Buttons[4]->grab().toImage();
        QCOMPARE(navy.pixelColor(navy.width() - 3, navy.height() / 2), QColor(0, 0, 128));
        m_colours->ColorSet1Buttons[7]->click(); // Black
        m_colours->KeyButtons[1]->click();
        m_colours->CancelBtn->click();
    });
    m_colours->ColorOptions(window);
    // Cancel leaves the shared settings at their defaults, blue and key 0.
    QCOMPARE(colorSettings().ColorSet1, QColor(0, 0, 255));
    QCOMPARE(colorSettings().AlternateBy, 0);
    driver.then([&](QDialog&) {
        // The dialog itself still shows the clicks made before Cancel.
        QVERIFY(m_colours->ColorSet1Buttons[7]->isChecked());
        QVERIFY(m_colours->KeyButtons[1]->isChecked());
    });
    m_colours->ColorOptions(window);
    QCOMPARE(driver.shown(), 2);
    QCOMPARE(colorSettings().ColorSet1, QColor(0, 0, 255));
}

void TestTableDialogs::firstThreeColumnsNeverHide_data() {
    QTest::addColumn<DatasetKind>("kind");
    QTest::newRow("players") << DatasetKind::PlayersRegular;
    QTest::newRow("teams") << DatasetKind::TeamsRegular;
}

// A double click on a cell of column 0, 1 or 2, after another column became current.
void TestTableDialogs::firstThreeColumnsNeverHide() {
    QFETCH(DatasetKind, kind);
    TableWindow* window = open(kind);
    DrawGrid* grid = window->DrawGrid1();
    const QRect current = grid->cellRect(5, 4);
    QVERIFY(current.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, current.center());
    QCOMPARE(grid->currentColumn(), 5);
    // The widths of columns 0 to 5 must come out unchanged.
    QList<int> widths;
    for (int column = 0; column < 6; ++column)
        widths.append(grid->columnWidth(column));
    for (int column = 0; column < 3; ++column)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                           grid->cellRect(column, 4).center());
    QVERIFY(window->hiddenColumns().entries().empty());
    for (int column = 0; column < 6; ++column)
        QCOMPARE(grid->columnWidth(column), widths[column]);

    // A leftover entry that the dialog must clear when it opens.
    m_unhide->ListBox1->addItem(QStringLiteral("left over"));
    DialogDriver driver(m_unhide.get());
    driver.then([&](QDialog&) {
        QCOMPARE(m_unhide->ListBox1->count(), 0);
        // Button3, unhide all, on an empty list.
        m_unhide->Button3->click();
    });
    m_unhide->UnhideColumns(*window); // "Unhide all" with an empty list changes nothing
    QCOMPARE(driver.shown(), 1);
    QCOMPARE(grid->columnWidth(5), widths[5]);
}

void TestTableDialogs::unhidingTheSecondOfThreeKeepsTheOthersInOrder() {
    TableWindow* window = open(DatasetKind::PlayersRegular);
    DrawGrid* grid = window->DrawGrid1();
    QMap<int, int> widthBefore;
    // The columns are hidden in the order 40, 12, 61, 10, and the dialog lists them in that same
    // order.
    for (int column : {40, 12, 61, 10}) {
        widthBefore[column] = grid->columnWidth(column);
        QVERIFY(widthBefore[column] > 0);
        grid->setLeftColumn(column);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                           grid->cellRect(column, 3).center());
        QCOMPARE(grid->columnWidth(column), 0);
    }
    DialogDriver driver(m_unhide.get());
    driver.then([&](QDialog&) {
        QCOMPARE(itemTexts(m_unhide->ListBox1),
                 (QStringList{"off reb rating", "2PT FG%", "fgm/min", "FG%     - field goal percentag"}));
        // Entries 1 and 3 are columns 12 and 10. Button1 unhides only those, at their earlier
        // widths.
        clickItem(m_unhide->ListBox1, 1);
        clickItem(m_unhide->ListBox1, 3, Qt::ControlModifier);
        m_unhide->Button1->click();
    });
    m_unhide->UnhideColumns(*window);
    QCOMPARE(grid->columnWidth(12), widthBefore[12]);
    QCOMPARE(grid->columnWidth(10), widthBefore[10]);
    QCOMPARE(grid->columnWidth(40), 0);
    QCOMPARE(grid->columnWidth(61), 0);
    QList<int> left;
    for (const HiddenColumnList::Entry& entry : window->hiddenColumns().entries())
        left.append(entry.column);
    // The columns still hidden keep their hiding order.
    QCOMPARE(left, (QList<int>{40, 61}));

    // Ok with nothing selected and Cancel change nothing.
    driver.then([&](QDialog&) { m_unhide->Button1->click(); });
    m_unhide->UnhideColumns(*window);
    driver.then([&](QDialog&) {
        clickItem(m_unhide->ListBox1, 0);
        m_unhide->Button2->click();
    });
    m_unhide->UnhideColumns(*window);
    QCOMPARE(window->hiddenColumns().entries().size(), size_t(2));
    QCOMPARE(m_service->connectionCount(), 1); // hiding and unhiding send no query
}

void TestTableDialogs::unhideRestoresTheResizedWidthAndUnhideAllEmptiesTheList() {
    TableWindow* window = open(DatasetKind::TeamsPlayoffs);
    DrawGrid* grid = window->DrawGrid1();
    // Drag the right border of column 6 wider by 30 pixels.
    const QRect cell = grid->cellRect(6, 0);
    const QPoint border(cell.right(), cell.center().y());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, border);
    QTest::mouseMove(grid->viewport(), border + QPoint(30, 0));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, border + QPoint(30, 0));
    const int resized = grid->columnWidth(6);
    QCOMPARE(resized, cell.width() + 30);
    const int width7 = grid->columnWidth(7);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellRect(6, 5).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellRect(7, 5).center());
    QCOMPARE(grid->columnWidth(6), 0);
    QCOMPARE(grid->columnWidth(7), 0);
    DialogDriver driver(m_unhide.get());
    driver.then([&](QDialog&) { m_unhide->Button3->click(); });
    m_unhide->UnhideColumns(*window);
    // Unhide all restores the dragged width of column 6, not its starting width.
    QCOMPARE(grid->columnWidth(6), resized);
    QCOMPARE(grid->columnWidth(7), width7);
    QVERIFY(window->hiddenColumns().entries().empty());
}

QTEST_MAIN(TestTableDialogs)
#include "tst_tabledialogs.moc"
