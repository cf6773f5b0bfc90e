/*
 * Tests enterUserWorkingFolder against a fake install built anew under a temporary root for each
 * test: usr/bin as program folder, usr/share/statdesk as data folder with shipped documents and a
 * database, plus elsewhere and home. init makes elsewhere current. Each test calls the function
 * with a program folder, the layout and a home, then checks the returned path, the current folder
 * and what the working folder holds. cleanup returns to the starting folder before the root is
 * removed.
 */
#include "StartupError.h"
#include "UserWorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace statdesk;

namespace {

// QVERIFY and QCOMPARE return from this helper only; a failed open or short write is still
// recorded against the running test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// An unreadable file yields "<unreadable>", so a comparison fails showing that marker instead of
// an empty array.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Sorted by character codes: digits, capitals, small letters.
QStringList entries(const QString& folder) {
    // sort() compares character codes, so "check.ver" falls between "ORDERFRM.DOC" and "mvp.awd",
    // at index 5.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::System);
    names.sort();
    return names;
}

} // namespace

// An installed copy works in a folder of the user's own and sees the installed reference documents
// there; any other copy keeps working in its current folder.
class TestUserWorkingFolder : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void startFolderDecidesTheWorkingFolder_data();
    void startFolderDecidesTheWorkingFolder();
    void userFilesStayAndStaleLinksGo();
    void folderThatCannotBeMadeIsFatal();

  private:
    std::unique_ptr<QTemporaryDir> m_root;
    InstalledLayout m_layout;
    QString m_home;
    QString m_startFolder;
};

void TestUserWorkingFolder::init() {
    // Kept for cleanup, since each test changes the current folder.
    m_startFolder = QDir::currentPath();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    const QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("usr/bin")));
    QVERIFY(root.mkpath(QStringLiteral("usr/share/statdesk/banners")));
    QVERIFY(root.mkpath(QStringLiteral("elsewhere")));
    QVERIFY(root.mkpath(QStringLiteral("home")));
    // InstalledLayout takes the program folder first and the data folder second.
    m_layout = {root.filePath(QStringLiteral("usr/bin")),
                root.filePath(QStringLiteral("usr/share/statdesk"))};
    m_home = root.filePath(QStringLiteral("home"));
    const QDir data(m_layout.dataDir);
    // Seven shipped files, each holding "shipped " and its name; statdesk.db is among them but is
    // never expected in the working folder.
    for (const char* name : {"mvp.awd", "8990.SUM", "9596NBA.PL1", "INSTRUCT.TXT", "ORDERFRM.DOC",
                             "COVERAGE.TXT", "statdesk.db"})
        writeFile(data.filePath(QString::fromLatin1(name)), QByteArray("shipped ") + name);
    // Starting in elsewhere means a copy that is not installed must leave this folder current.
    QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("elsewhere"))));
}

void TestUserWorkingFolder::cleanup() {
    // Restored first because the current folder may lie inside the root that reset() removes.
    QDir::setCurrent(m_startFolder);
    m_root.reset();
}

void TestUserWorkingFolder::startFolderDecidesTheWorkingFolder_data() {
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed folder") << QStringLiteral("usr/bin") << true;
    // ".." resolves back to usr/bin, so this other spelling of the installed folder still counts
    // as installed.
    QTest::newRow("installed folder, other spelling") << QStringLiteral("usr/share/../bin/") << true;
    QTest::newRow("a copy elsewhere") << QStringLiteral("elsewhere") << false;
    // A folder that does not exist counts as not installed, even under the installed one.
    QTest::newRow("a folder that does not exist") << QStringLiteral("usr/bin/missing") << false;
}

void TestUserWorkingFolder::startFolderDecidesTheWorkingFolder() {
    QFETCH(QString, programDir);
    QFETCH(bool, installed);
    const QString before = QDir::currentPath();
    const QString expected = QDir(m_home).filePath(QStringLiteral("statdesk"));

    // Twice: the second start finds its folder and links in place.
    for (int start = 0; start < 2; ++start) {
        // When not installed, the result must be empty, the current folder untouched and no
        // statdesk folder made under home.
        const QString entered =
            enterUserWorkingFolder(QDir(m_root->path()).filePath(programDir), m_layout, m_home);
        if (!installed) {
            QCOMPARE(entered, QString());
            QCOMPARE(QDir::currentPath(), before);
            QVERIFY(!QFileInfo::exists(expected));
            continue;
        }
        QCOMPARE(entered, expected);
        QCOMPARE(QDir::currentPath(), expected);
        // Every document, and only documents, readable under its own name in the working folder; the
        // second start finds the beacon the first one left.
        QStringList expectedEntries = {QStringLiteral("8990.SUM"),     QStringLiteral("9596NBA.PL1"),
                                       QStringLiteral("COVERAGE.TXT"), QStringLiteral("INSTRUCT.TXT"),
                                       QStringLiteral("ORDERFRM.DOC"), QStringLiteral("mvp.awd")};
        // On the second pass the file written at the end of the first pass is present too; 'c'
        // sorts after capitals and before 'm', hence index 5.
        if (start == 1)
            expectedEntries.insert(5, QStringLiteral("check.ver"));
        QCOMPARE(entries(QStringLiteral(".")), expectedEntries);
        QCOMPARE(readFile(QStringLiteral("mvp.awd")), QByteArray("shipped mvp.awd"));
        QCOMPARE(readFile(QStringLiteral("9596NBA.PL1")), QByteArray("shipped 9596NBA.PL1"));
        // Working files land there, not in the data folder.
        writeFile(QStringLiteral("check.ver"), "beacon");
        QVERIFY(QFileInfo::exists(QDir(expected).filePath(QStringLiteral("check.ver"))));
        QVERIFY(!QFileInfo::exists(QDir(m_layout.dataDir).filePath(QStringLiteral("check.ver"))));
    }
}

// A user's regular file keeps its content; a link into the data folder whose target is not shipped
// stops being a link; a dangling link pointing outside the data folder stays; missing shipped
// documents become readable.
void TestUserWorkingFolder::userFilesStayAndStaleLinksGo() {
    const QDir working(QDir(m_home).filePath(QStringLiteral("statdesk")));
    QVERIFY(working.mkpath(QStringLiteral(".")));
    writeFile(working.filePath(QStringLiteral("mvp.awd")), "the user's own list");
    // A document an earlier version shipped, and a link of the user's that points elsewhere.
    QVERIFY(QFile::link(QDir(m_layout.dataDir).filePath(QStringLiteral("old.awd")),
                        working.filePath(QStringLiteral("old.awd"))));
    QVERIFY(QFile::link(QDir(m_root->path()).filePath(QStringLiteral("gone/notes.txt")),
                        working.filePath(QStringLiteral("notes.txt"))));

    // The return value is not checked here; the reads below go through the current folder the call
    // moved to.
    enterUserWorkingFolder(m_layout.programDir, m_layout, m_home);

    QCOMPARE(readFile(QStringLiteral("mvp.awd")), QByteArray("the user's own list"));
    QVERIFY(!QFileInfo(QStringLiteral("old.awd")).isSymLink());
    QVERIFY(QFileInfo(QStringLiteral("notes.txt")).isSymLink());
    QCOMPARE(readFile(QStringLiteral("8990.SUM")), QByteArray("shipped 8990.SUM"));
}

void TestUserWorkingFolder::folderThatCannotBeMadeIsFatal() {
    // The user's data folder is a file: nothing can be made under it.
    const QString home = QDir(m_root->path()).filePath(QStringLiteral("home-file"));
    writeFile(home, "not a folder");
    const QString before = QDir::currentPath();
    try {
        // Must throw StartupError naming the folder it could not make; QFAIL marks a return
        // without a throw.
        enterUserWorkingFolder(m_layout.programDir, m_layout, home);
        QFAIL("no error");
    } catch (const StartupError& error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot create folder %1/statdesk").arg(home));
    }
    // The current folder must be unchanged after the failure.
    QCOMPARE(QDir::currentPath(), before);
}

QTEST_GUILESS_MAIN(TestUserWorkingFolder)
#include "tst_userworkingfolder.moc"
