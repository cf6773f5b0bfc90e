// The real open and save dialogs: where they open, and that they remember the last folder of each
// kind of file for the run.
#include "Seams.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace statdesk;

namespace {

const QString kCsv = QStringLiteral("CSV files (*.csv)");
const QString kPng = QStringLiteral("PNG image (*.png)");
const QString kPlayersDefinition = QStringLiteral("Players definition (*.bkp)");

struct Answer {
    QString openedIn; // the dialog's folder as it showed
    QString choose;   // the file the user picks; empty to cancel
};

// Answers the next file dialog once it shows.
void answerNextDialog(Answer& answer) {
    QTimer::singleShot(20, [&answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            answerNextDialog(answer);
            return;
        }
        answer.openedIn = dialog->directory().absolutePath();
        if (answer.choose.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field, as a user does.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            dialog->reject();
            return;
        }
        name->setText(answer.choose);
        static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
    });
}

QString save(const QString& filter, const QString& choose, QString* openedIn) {
    Answer answer{{}, choose};
    answerNextDialog(answer);
    const QString path =
        seams::fileChooser().saveFileName(nullptr, filter, QStringLiteral("x"), QStringLiteral("a.x"));
    *openedIn = answer.openedIn;
    return path;
}

} // namespace

class FileDialogFolders : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

  private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        QCOMPARE(QDir::homePath(), m_home.path());
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                 m_home.filePath(QStringLiteral("Documents")));
    }

    // Runs before the documents folder exists: the dialog falls back to the home folder.
    void withoutDocumentsTheHomeFolder() {
        QString openedIn;
        QCOMPARE(save(kPng, QString(), &openedIn), QString());
        QCOMPARE(openedIn, m_home.path());
    }

    void eachKindRemembersItsLastFolder() {
        const QString documents = m_home.filePath(QStringLiteral("Documents"));
        const QString exports = m_home.filePath(QStringLiteral("exports"));
        const QString definitions = m_home.filePath(QStringLiteral("definitions"));
        for (const QString& folder : {documents, exports, definitions})
            QVERIFY(QDir().mkpath(folder));

        QString openedIn;
        QCOMPARE(save(kCsv, exports + QStringLiteral("/players.csv"), &openedIn),
                 exports + QStringLiteral("/players.csv"));
        QCOMPARE(openedIn, documents);
        // The next export opens where the last went; a cancel forgets nothing.
        QCOMPARE(save(kCsv, QString(), &openedIn), QString());
        QCOMPARE(openedIn, exports);
        QCOMPARE(save(kCsv, QString(), &openedIn), QString());
        QCOMPARE(openedIn, exports);
        // Another kind of file keeps its own folder: still the documents for charts.
        QCOMPARE(save(kPng, QString(), &openedIn), QString());
        QCOMPARE(openedIn, documents);

        // A definition saved in one folder is looked for there when loading.
        QCOMPARE(save(kPlayersDefinition, definitions + QStringLiteral("/wide.bkp"), &openedIn),
                 definitions + QStringLiteral("/wide.bkp"));
        Answer answer{{}, QString()};
        answerNextDialog(answer);
        QCOMPARE(seams::fileChooser().openFileName(nullptr, kPlayersDefinition, QStringLiteral("bkp")),
                 QString());
        QCOMPARE(answer.openedIn, definitions);
    }
};

QTEST_MAIN(FileDialogFolders)
#include "tst_filedialogfolders.moc"
