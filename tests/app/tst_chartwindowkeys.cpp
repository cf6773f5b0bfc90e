#include "BrandRecord.h"
#include "ChartWindow.h"
#include "ClosedHosts.h"
#include "ColumnCatalogue.h"
#include "MainWindow.h"
#include "StatdeskApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace statdesk;

namespace {

QString nameOfFocus() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

QString keyText(const QString& caption) {
    return QKeySequence::mnemonic(caption).toString();
}

} // namespace

// The chart window as it is used: a child window of the main window, under its menu bar.
class TestChartWindowKeys : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void tabGoesAlongTheControlsInOrder();
    void accessKeysAreUniqueAndClearOfTheMenuBar();

  private:
    QTemporaryDir m_folder;
    std::unique_ptr<TForm1> m_main;
    ChartWindow* m_chart = nullptr;
};

void TestChartWindowKeys::init() {
    test::pointHostsAtClosedPort();
    QVERIFY(m_folder.isValid());
    QDir::setCurrent(m_folder.path());
    BrandRecord brand;
    brand.Title = QStringLiteral("Test Title");
    brand.BannerCount = 0;
    brandRecord() = brand;
    m_main = std::make_unique<TForm1>();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    int column = 0;
    while (!isNumericColumn(Family::Players, column))
        ++column;
    m_chart = new ChartWindow(DatasetKind::PlayersRegular, {}, column);
    QMdiSubWindow* frame = m_main->mdiArea()->addSubWindow(m_chart);
    frame->show();
    m_main->mdiArea()->setActiveSubWindow(frame);
    QTRY_VERIFY(m_chart->isAncestorOf(QApplication::focusWidget()));
}

void TestChartWindowKeys::cleanup() {
    m_main.reset();
}

void TestChartWindowKeys::tabGoesAlongTheControlsInOrder() {
    QCOMPARE(nameOfFocus(), QStringLiteral("Columns")); // the window opens on its first control
    QStringList visited;
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(nameOfFocus());
    }
    QCOMPARE(visited, (QStringList{"SaveButton", "PrintButton", "Columns"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(nameOfFocus(), QStringLiteral("PrintButton"));

    // The column box's access key reaches it from inside the main window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(nameOfFocus(), QStringLiteral("Columns"));
    QVERIFY(!QApplication::activePopupWidget());
}

void TestChartWindowKeys::accessKeysAreUniqueAndClearOfTheMenuBar() {
    QStringList captions;
    for (const QAbstractButton* button : m_chart->findChildren<QAbstractButton*>())
        captions.append(button->text());
    for (const QLabel* label : m_chart->findChildren<QLabel*>())
        if (label->buddy())
            captions.append(label->text());
    QCOMPARE(captions.size(), 3); // "Column:", "Save as..." and "Print..."
    QStringList chartKeys;
    for (const QString& caption : captions) {
        const QString key = keyText(caption);
        QVERIFY2(!key.isEmpty(), qPrintable(caption + " has no access key"));
        QVERIFY2(!chartKeys.contains(key), qPrintable(caption + " shares " + key));
        chartKeys.append(key);
    }

    QStringList menuBarKeys;
    for (const QAction* entry : m_main->menuBar()->actions()) {
        const QString key = keyText(entry->text());
        QVERIFY2(key.isEmpty() || !chartKeys.contains(key),
                 qPrintable(key + " is the chart's and the menu bar's " + entry->text()));
        menuBarKeys.append(key);
    }
    QVERIFY(menuBarKeys.contains(QStringLiteral("Alt+S"))); // the bar's captions were read
}

int main(int argc, char** argv) {
    StatdeskApplication app(argc, argv);
    TestChartWindowKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chartwindowkeys.moc"
