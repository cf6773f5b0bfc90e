/*
 * Drives the values-selection dialog (TBtnRightDlg1) with real key and mouse events, and checks
 * both what it shows and what reaches a local recording server once it closes. Each test gets a
 * fresh server and players table window from init, with the twelve-name list reply queued. It then
 * calls SelectValues, and a DialogDriver callback, set before the call, does the keystrokes while
 * the dialog is up. After the call returns, the window's CriteriaList and the last request body
 * show what was chosen. The connection count shows whether anything was sent at all. Typed text
 * narrows the list without choosing; Enter, Space, Tab, Backtab and Escape decide the outcome.
 */
#include "ClosedHosts.h"
#include "DialogDriver.h"
#include "FakeSeams.h"
#include "RecordingServer.h"
#include "SearchField.h"
#include "SelectDialog.h"
#include "TableWindow.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace statdesk;
using namespace statdesk::test;

namespace {

// The names as the service sends them (Windows-1252 bytes) and as the user reads them. Not in
// alphabetical order, so that a narrowed list that sorted would show.
struct Name {
    // Compared byte for byte with request bodies, so this must be exactly what the dialog sends
    // for the name, not merely something that looks the same.
    QByteArray wire;
    QString text;
};

// A function-local static, built once and shared by every test. Its order is the order the dialog
// lists names in, and the narrowing tests expect a narrowed list to keep it.
const QList<Name>& fixture() {
    static const QList<Name> names = {
        {"Michael Jordan", QStringLiteral("Michael Jordan")},
        {"Adonis Jordan", QStringLiteral("Adonis Jordan")},
        {"D\x9e"
         "anan Musa",
         QStringLiteral("Džanan Musa")},
        {"Eddie Jordan", QStringLiteral("Eddie Jordan")},
        {"Gerald Henderson Jr.", QStringLiteral("Gerald Henderson Jr.")},
        {"Gerald Henderson", QStringLiteral("Gerald Henderson")},
        {"Jordan Hill", QStringLiteral("Jordan Hill")},
        {"Jos\xe9 Calder\xf3n", QStringLiteral("José Calderón")},
        {"Michael Adams", QStringLiteral("Michael Adams")},
        {"P\xe9tur Gu\xf0mundsson", QStringLiteral("Pétur Guðmundsson")},
        {"Tibor Plei\xdf", QStringLiteral("Tibor Pleiß")},
        {"\x8e"
         "an Tabak",
         QStringLiteral("Žan Tabak")},
    };
    return names;
}

// Builds the list answer from the wire bytes in fixture order. Each SelectValues fetches the list,
// so every further use of the dialog in a test needs another of these queued first.
QByteArray fixtureReply() {
    QList<QByteArray> wire;
    for (const Name& name : fixture())
        wire.append(name.wire);
    return listReply(wire);
}

// Maps a displayed name back to its wire bytes for the expected request body. A text not in the
// fixture yields an empty array, so only fixture names should be passed.
QByteArray wireOf(const QString& text) {
    for (const Name& name : fixture())
        if (name.text == text)
            return name.wire;
    return {};
}

// Reads the visible rows top to bottom, so a narrowed list is compared with the expected names
// including their order.
QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Typed as a keyboard would, each key where the focus is when it comes: letters outside ASCII
// arrive as text with no key code of their own.
void type(QWidget* window, const QString& text) {
    for (QChar c : text) {
        // Focus is read again for each character because it moves while typing: the first letter
        // typed in the list sends the keyboard to the search field.
        QWidget* focus = window->focusWidget();
        QVERIFY(focus);
        // ASCII goes through keyClick, which derives a key code from the character; anything else
        // is sent as Key_unknown carrying the character as event text, so "žan t" gives one such
        // event, then four ordinary clicks.
        if (c.unicode() < 0x80)
            QTest::keyClick(focus, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A step of a keyboard sequence: one of these keys, or else text typed.
const QHash<QString, QKeyCombination>& namedKeys() {
    // Steps not found here are typed as text. <Backtab> carries Shift, as a keyboard delivers it,
    // and <Enter> is Return.
    static const QHash<QString, QKeyCombination> keys = {
        {"<Space>", Qt::Key_Space},
        {"<Down>", Qt::Key_Down},
        {"<Home>", Qt::Key_Home},
        {"<Tab>", Qt::Key_Tab},
        {"<Backtab>", Qt::ShiftModifier | Qt::Key_Backtab},
        {"<Backspace>", Qt::Key_Backspace},
        {"<Escape>", Qt::Key_Escape},
        {"<Enter>", Qt::Key_Return},
    };
    return keys;
}

} // namespace

// Each slot runs between init and cleanup, so every test has its own server, window and dialog;
// each _data slot feeds its same-named test once per row.
class TestSelectSearch : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void keySequencesSendTheChosenValues_data();
    void keySequencesSendTheChosenValues();
    void typedTextNarrowsAndEnterChooses_data();
    void typedTextNarrowsAndEnterChooses();
    void choicesOutlastTheNarrowingAndEnterTakesTheItemMovedTo();
    void escapeEmptiesTheFieldThenCancels();

  private:
    // Keys go where the keyboard focus is, as they would for the user.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Its connection count and last request are what the tests check after each SelectValues.
    std::unique_ptr<RecordingServer> m_service;
    std::unique_ptr<RecordingPresenter> m_presenter;
    std::unique_ptr<QMdiArea> m_area;
    // Owned here rather than by the MDI area; every SelectValues call in a test reuses this one
    // dialog, which is how the last test sees what carries over between uses.
    std::unique_ptr<TBtnRightDlg1> m_select;
    // Not owned by this class; it comes from openTableWindow with the area passed in, and is read
    // for requestState after each use.
    TableWindow* m_window = nullptr;
};

void TestSelectSearch::init() {
    m_service = std::make_unique<RecordingServer>();
    m_service->setReply(totalOnlyReply(1234));
    const QString host = m_service->hostPort();
    test::pointHostsAtClosedPort();
    // All three entries name the recording server, and this is set after pointHostsAtClosedPort,
    // so whichever entry is used reaches it.
    qputenv("STATDESK_HOSTS", (host + "," + host + "," + host).toLatin1());
    m_presenter = std::make_unique<RecordingPresenter>();
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1024, 700);
    m_area->show();
    m_select = std::make_unique<TBtnRightDlg1>();
    TableWindowSetup setup;
    setup.kind = DatasetKind::PlayersRegular;
    setup.brandHome = QStringLiteral("www.brand.example");
    // Opening the window is the first of the two connections counted when nothing is sent ("the
    // opening page").
    m_window = openTableWindow(m_area.get(), setup);
    // Queued only after the window is open; it answers the dialog's list fetch, the second
    // connection.
    m_service->queueResponse({fixtureReply(), true, true});
}

void TestSelectSearch::cleanup() {
    // Reverse of init's creation order, with the server destroyed last.
    m_area.reset();
    m_select.reset();
    m_presenter.reset();
    m_service.reset();
    test::pointHostsAtClosedPort();
}

void TestSelectSearch::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The dialog's focus widget is used because the dialog is the active window while the callback
    // runs.
    QWidget* focus = m_select->focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

// Each sequence ends by closing the dialog; the values chosen are what the service then receives,
// and nothing at all when the dialog was cancelled.
void TestSelectSearch::keySequencesSendTheChosenValues_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QByteArrayList>("sent");

    // Named once because two rows use it; its bytes must equal the fixture's wire form.
    const QByteArray calderon = "Jos\xe9 Calder\xf3n";
    QTest::newRow("Space chooses the first item, Enter confirms")
        << QStringList{"<Space>", "<Enter>"} << QByteArrayList{"Michael Jordan"};
    // Down goes to row 1, Adonis Jordan, and Space chooses it; Down to row 2 and Space twice
    // chooses, then unchooses, Džanan Musa, so only Adonis is sent.
    QTest::newRow("Down moves, Space toggles")
        << QStringList{"<Down>", "<Space>", "<Down>", "<Space>", "<Space>", "<Enter>"}
        << QByteArrayList{"Adonis Jordan"};
    // "michael" moves focus to the field, so Space types a space there; "michael a" leaves only
    // Michael Adams, which Enter takes.
    QTest::newRow("typed text goes to the field, where Space types")
        << QStringList{"michael", "<Space>", "a", "<Enter>"} << QByteArrayList{"Michael Adams"};
    // The first character has no key code, yet it must still move the keyboard to the field and
    // start the narrowing.
    QTest::newRow("a first letter without a key code") << QStringList{QStringLiteral("žan t"), "<Enter>"}
                                                       << QByteArrayList{"\x8e"
                                                                         "an Tabak"};
    // Calderón is listed first though chosen second: the expected sent order is not the order of
    // choosing.
    QTest::newRow("a choice in the list, then typing")
        << QStringList{"<Space>", "calderon", "<Enter>"} << QByteArrayList{calderon, "Michael Jordan"};
    // Home moves the field's cursor to the start; after Tab into the list, "h" is still appended
    // at the end, giving "jordan h", which matches Jordan Hill.
    QTest::newRow("typing in the list again goes on at the end of the field")
        << QStringList{"jordan ", "<Home>", "<Tab>", "h", "<Enter>"} << QByteArrayList{"Jordan Hill"};
    // "jordan" leaves four rows; the first Down enters the list on Michael Jordan, the second
    // reaches Adonis Jordan, and Enter back in the field takes it though Space never chose it.
    QTest::newRow("Enter in the field takes the item moved to")
        << QStringList{"jordan", "<Down>", "<Down>", "<Backtab>", "<Enter>"}
        << QByteArrayList{"Adonis Jordan"};
    // With an empty field Backspace changes nothing, so Space still chooses the row Down reached.
    QTest::newRow("Backspace in the list with an empty field does nothing")
        << QStringList{"<Down>", "<Backspace>", "<Space>", "<Enter>"} << QByteArrayList{"Adonis Jordan"};
    // "calderonx" matches nothing; Backspace in the list drops the x, leaving "calderon" with one
    // match for Enter to take.
    QTest::newRow("Backspace in the list takes back a typed letter")
        << QStringList{"calderonx", "<Down>", "<Backspace>", "<Enter>"} << QByteArrayList{calderon};
    // After Escape clears "zan", Tab moves into the full list, and Down from its first row lands
    // on Adonis Jordan.
    QTest::newRow("Escape empties the field, Tab goes into the whole list")
        << QStringList{"zan", "<Escape>", "<Tab>", "<Down>", "<Space>", "<Enter>"}
        << QByteArrayList{"Adonis Jordan"};
    // The first Escape only empties the field; the second closes without sending, discarding the
    // Space choice.
    QTest::newRow("Escape empties the field, then cancels")
        << QStringList{"<Space>", "zan", "<Escape>", "<Escape>"} << QByteArrayList{};
    // With the list focused, Escape closes at once even though a choice was made.
    QTest::newRow("Escape in the list cancels") << QStringList{"<Space>", "<Escape>"} << QByteArrayList{};
}

void TestSelectSearch::keySequencesSendTheChosenValues() {
    QFETCH(QStringList, keys);
    QFETCH(QByteArrayList, sent);
    DialogDriver driver(m_select.get(), QDialog::Accepted); // a dialog left open would confirm
    // True only if the keys themselves hid the dialog, rather than the driver closing it
    // afterwards.
    bool closedByKeys = false;
    driver.then([&](QDialog&) {
        QVERIFY(QTest::qWaitForWindowActive(m_select.get()));
        // Every sequence starts in the list on row 0, which is what the row positions in the data
        // count from.
        QCOMPARE(m_select->focusWidget(), m_select->ListBox1);
        QCOMPARE(m_select->ListBox1->currentRow(), 0);
        for (const QString& step : keys) {
            // Named keys go through press with their modifiers; every other step is typed, so
            // where it lands depends on the focus at that moment.
            const auto key = namedKeys().constFind(step);
            if (key != namedKeys().cend())
                press(key->key(), key->keyboardModifiers());
            else
                type(m_select.get(), step);
        }
        closedByKeys = !m_select->isVisible();
    });
    m_select->SelectValues(*m_window, ListKind::Players);
    QCOMPARE(driver.shown(), 1);
    QVERIFY(closedByKeys);
    // Cancelled rows: no criteria stored and no third connection.
    if (sent.isEmpty()) {
        QVERIFY(m_window->requestState().CriteriaList.isEmpty());
        QCOMPARE(m_service->connectionCount(), 2); // the opening page and the list
        return;
    }
    // The expected body runs from its first line break on, so whatever precedes it is not
    // compared; {"Michael Jordan"} gives "\r\nAMichael Jordan\r\n" before the "*\r\n\x1a" tail.
    QByteArray criteria = "\r\n";
    for (const QByteArray& value : sent)
        criteria += "A" + value + "\r\n";
    QCOMPARE(m_service->connectionCount(), 3);
    const QByteArray body = bodyOf(m_service->lastRequest());
    QCOMPARE(body.mid(body.indexOf("\r\n")), criteria + "*\r\n\x1a");
}

void TestSelectSearch::typedTextNarrowsAndEnterChooses_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("enterChooses"); // empty: Enter has no choice to make, the dialog stays

    // In fixture order, not alphabetical: a narrowed list keeps the order the names came in.
    const QStringList jordans = {"Michael Jordan", "Adonis Jordan", "Eddie Jordan", "Jordan Hill"};
    QTest::newRow("last name") << "jordan" << jordans << QString();
    QTest::newRow("capitals") << "JORDAN" << jordans << QString();
    // Case and accents are ignored on both sides, so "Jordán" still finds every Jordan.
    QTest::newRow("an accent the name lacks") << QStringLiteral("Jordán") << jordans << QString();
    QTest::newRow("without the accents")
        << "calderon" << QStringList{QStringLiteral("José Calderón")} << QStringLiteral("José Calderón");
    QTest::newRow("capital with accent")
        << QStringLiteral("CALDERÓN") << QStringList{QStringLiteral("José Calderón")}
        << QStringLiteral("José Calderón");
    // Matching is by substring anywhere in the name: "zan" hits inside Džanan and at the start of
    // Žan once the caron is ignored.
    QTest::newRow("inside two names")
        << "zan" << QStringList{QStringLiteral("Džanan Musa"), QStringLiteral("Žan Tabak")} << QString();
    QTest::newRow("caron and a space")
        << QStringLiteral("žan t") << QStringList{QStringLiteral("Žan Tabak")} << QStringLiteral("Žan Tabak");
    // ð matches a typed d and ß matches ss, and the typed rows show each also matches itself.
    QTest::newRow("eth as d") << "gudmundsson" << QStringList{QStringLiteral("Pétur Guðmundsson")}
                              << QStringLiteral("Pétur Guðmundsson");
    QTest::newRow("eth typed") << QStringLiteral("GUÐ") << QStringList{QStringLiteral("Pétur Guðmundsson")}
                               << QStringLiteral("Pétur Guðmundsson");
    QTest::newRow("sharp s as ss") << "pleiss" << QStringList{QStringLiteral("Tibor Pleiß")}
                                   << QStringLiteral("Tibor Pleiß");
    QTest::newRow("sharp s typed") << QStringLiteral("PLEIß") << QStringList{QStringLiteral("Tibor Pleiß")}
                                   << QStringLiteral("Tibor Pleiß");
    // "Gerald Henderson" is contained in the Jr. name, so both stay listed and Enter has no single
    // match.
    QTest::newRow("a name inside another")
        << "gerald henderson" << QStringList{"Gerald Henderson Jr.", "Gerald Henderson"} << QString();
    QTest::newRow("only the longer") << "henderson jr" << QStringList{"Gerald Henderson Jr."}
                                     << "Gerald Henderson Jr.";
    QTest::newRow("first name") << "michael" << QStringList{"Michael Jordan", "Michael Adams"} << QString();
    QTest::newRow("first name and a letter")
        << "michael j" << QStringList{"Michael Jordan"} << "Michael Jordan";
    // The space is part of the search; the other Jordans end at "jordan", so only Jordan Hill,
    // with a space after it, remains.
    QTest::newRow("a trailing space") << "jordan " << QStringList{"Jordan Hill"} << "Jordan Hill";
    // No match: the list empties and Enter leaves the dialog open.
    QTest::newRow("nothing") << "qx" << QStringList{} << QString();
}

void TestSelectSearch::typedTextNarrowsAndEnterChooses() {
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    QFETCH(QString, enterChooses);
    DialogDriver driver(m_select.get());
    bool stayed = false;
    driver.then([&](QDialog&) {
        QVERIFY(QTest::qWaitForWindowActive(m_select.get()));
        QCOMPARE(m_select->focusWidget(), m_select->ListBox1);
        // Starts from all twelve names; this label tracks the number of rows shown.
        QCOMPARE(m_select->Label2->text(), QStringLiteral("Listed = %1").arg(fixture().size()));
        type(m_select.get(), typed);
        QCOMPARE(m_select->focusWidget(), m_select->SearchEdit); // the first letter took the keyboard there
        QCOMPARE(m_select->SearchEdit->text(), typed);
        QCOMPARE(itemTexts(m_select->ListBox1), shown);
        QCOMPARE(m_select->Label2->text(), QStringLiteral("Listed = %1").arg(shown.size()));
        QVERIFY(m_select->ListBox1->selectedItems().isEmpty()); // narrowing chooses nothing
        press(Qt::Key_Return);
        // Enter closes only when exactly one row is left; otherwise the dialog stays with nothing
        // chosen.
        stayed = m_select->isVisible();
        if (stayed) {
            QCOMPARE(m_select->Label1->text(), QStringLiteral("Items = 0"));
            m_select->CancelBtn->click();
        }
    });
    m_select->SelectValues(*m_window, ListKind::Players);
    QCOMPARE(driver.shown(), 1);
    // Ties stay or close to the data: an empty enterChooses means the dialog must have stayed.
    QCOMPARE(stayed, enterChooses.isEmpty());
    if (enterChooses.isEmpty()) {
        QVERIFY(m_window->requestState().CriteriaList.isEmpty());
        QCOMPARE(m_service->connectionCount(), 2); // the opening page and the list
        return;
    }
    // The chosen name is stored with an "A" prefix, followed by a "*" entry.
    QCOMPARE(m_window->requestState().CriteriaList, (QStringList{"A" + enterChooses, "*"}));
    QCOMPARE(m_service->connectionCount(), 3);
    const QByteArray body = bodyOf(m_service->lastRequest());
    // Same tail as the previous test, built with wireOf so accented names compare as the service's
    // bytes.
    QCOMPARE(body.mid(body.indexOf("\r\n")), "\r\nA" + wireOf(enterChooses) + "\r\n*\r\n\x1a");
}

void TestSelectSearch::choicesOutlastTheNarrowingAndEnterTakesTheItemMovedTo() {
    DialogDriver driver(m_select.get());
    driver.then([&](QDialog&) {
        QVERIFY(QTest::qWaitForWindowActive(m_select.get()));
        QListWidget* list = m_select->ListBox1;
        type(m_select.get(), "jordan");
        press(Qt::Key_Down); // into the list, on its first item
        QCOMPARE(m_select->focusWidget(), list);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Michael Jordan"));
        press(Qt::Key_Down);
        press(Qt::Key_Space);
        // ListBox2 lists the chosen names.
        QCOMPARE(itemTexts(m_select->ListBox2), QStringList{"Adonis Jordan"});

        // Back in the field, Escape brings every name back with the choice still made.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(m_select->focusWidget(), m_select->SearchEdit);
        press(Qt::Key_Escape);
        QVERIFY(m_select->isVisible());
        QCOMPARE(list->count(), fixture().size());
        QCOMPARE(m_select->Label2->text(), QStringLiteral("Listed = %1").arg(fixture().size()));
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().first()->text(), QStringLiteral("Adonis Jordan"));

        // A choice hidden by the narrowing stays chosen; one made in the narrowed list joins it.
        type(m_select.get(), "calder");
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        QCOMPARE(itemTexts(m_select->ListBox2),
                 (QStringList{"Adonis Jordan", QStringLiteral("José Calderón")}));
        QCOMPARE(m_select->Label1->text(), QStringLiteral("Selected = 2"));

        // Several matches: Enter takes the item the user went to and came back from.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        m_select->SearchEdit->clear();
        type(m_select.get(), "jordan");
        QCOMPARE(list->selectedItems().size(), 1); // Adonis Jordan, shown again
        press(Qt::Key_Tab);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        // Two Downs from Michael Jordan reach Eddie Jordan, which Enter in the field then takes
        // although Space never chose it.
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Eddie Jordan"));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        press(Qt::Key_Return);
    });
    m_select->SelectValues(*m_window, ListKind::Players);
    // Adonis and Calderón were chosen with Space and Eddie was taken by Enter, with "*" last;
    // Eddie is still expected before Calderón.
    QCOMPARE(m_window->requestState().CriteriaList,
             (QStringList{"AAdonis Jordan", "AEddie Jordan", QStringLiteral("AJosé Calderón"), "*"}));
    const QByteArray body = bodyOf(m_service->lastRequest());
    QCOMPARE(body.mid(body.indexOf("\r\n")),
             QByteArray("\r\nAAdonis Jordan\r\nAEddie Jordan\r\nAJos\xe9 Calder\xf3n\r\n*\r\n\x1a"));

    // Choosing in the list after going there is the user's own choice: Enter in the field then has
    // none to make among several, and with an empty field it is OK, as it always was.
    m_service->queueResponse({fixtureReply(), true, true});
    // A second use of the same dialog and driver, with another list answer queued just before it.
    driver.then([&](QDialog&) {
        type(m_select.get(), "michael");
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Space);
        press(Qt::Key_Space); // and taken back
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        press(Qt::Key_Return);
        // A choice was made and undone in the list, so Enter in the field among two matches does
        // nothing.
        QVERIFY(m_select->isVisible());
        QVERIFY(m_select->ListBox2->count() == 0);
        press(Qt::Key_Escape);
        QVERIFY(m_select->isVisible());
        // Escape has emptied the field, so row 1 of the full list, Adonis Jordan, is clicked to
        // choose it.
        QTest::mouseClick(m_select->ListBox1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_select->ListBox1->visualItemRect(m_select->ListBox1->item(1)).center());
        m_select->SearchEdit->setFocus();
        // With the field empty, Enter acts as OK and closes with the clicked choice.
        press(Qt::Key_Return);
    });
    m_select->SelectValues(*m_window, ListKind::Players);
    // The driver counts every show across both SelectValues calls.
    QCOMPARE(driver.shown(), 2);
    // mid(4) skips the four entries left from the first use; only the new choice and "*" follow
    // them.
    QCOMPARE(m_window->requestState().CriteriaList.mid(4), (QStringList{"AAdonis Jordan", "*"}));
}

void TestSelectSearch::escapeEmptiesTheFieldThenCancels() {
    // A criteria list already exists, so cancelling can be shown to leave it untouched.
    m_window->requestState().CriteriaList = {"C1990", "*"};
    DialogDriver driver(m_select.get(), QDialog::Accepted); // a dialog left open would confirm
    driver.then([&](QDialog&) {
        type(m_select.get(), "die ");
        // "die " matches only inside "Eddie Jordan", the space included.
        QCOMPARE(itemTexts(m_select->ListBox1), QStringList{"Eddie Jordan"});
        press(Qt::Key_Escape);
        QVERIFY(m_select->isVisible());
        QVERIFY(m_select->SearchEdit->text().isEmpty());
        QCOMPARE(m_select->ListBox1->count(), fixture().size());
        press(Qt::Key_Escape);
        QVERIFY(!m_select->isVisible());
    });
    m_select->SelectValues(*m_window, ListKind::Players);
    QCOMPARE(driver.shown(), 1);
    QCOMPARE(m_window->requestState().CriteriaList, (QStringList{"C1990", "*"}));
    QCOMPARE(m_service->connectionCount(), 2); // Cancel sends nothing

    // The next use starts with an empty field and the whole list.
    m_service->queueResponse({fixtureReply(), true, true});
    // Two more uses, each with its own queued list: this one leaves "zan" in the field and
    // cancels; the next checks that field, focus and current row were reset.
    driver.then([&](QDialog&) {
        type(m_select.get(), "zan");
        m_select->CancelBtn->click();
    });
    m_select->SelectValues(*m_window, ListKind::Players);
    m_service->queueResponse({fixtureReply(), true, true});
    driver.then([&](QDialog&) {
        QVERIFY(m_select->SearchEdit->text().isEmpty());
        QCOMPARE(m_select->focusWidget(), m_select->ListBox1); // not the field it was left in
        QCOMPARE(m_select->ListBox1->count(), fixture().size());
        QCOMPARE(m_select->ListBox1->currentRow(), 0);
        m_select->CancelBtn->click();
    });
    m_select->SelectValues(*m_window, ListKind::Players);
    // One show for each of the test's three SelectValues calls.
    QCOMPARE(driver.shown(), 3);
}

QTEST_MAIN(TestSelectSearch)
#include "tst_selectsearch.moc"
