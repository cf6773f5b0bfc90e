#include "FixtureDatabase.h"
#include "HttpReply.h"
#include "ServiceProcess.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace statdesk;

namespace {

// One HTTP/1.1 answer from a connection that stays open: the head, then Content-Length bytes.
test::HttpReply readReply(QTcpSocket& socket) {
    QByteArray received;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const test::HttpReply reply = test::parseHttpReply(received);
        if (!reply.statusLine.isEmpty() && reply.body.size() >= reply.header("Content-Length").toLongLong())
            break;
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(200) &&
            socket.state() != QTcpSocket::ConnectedState)
            break;
        received += socket.readAll();
    }
    return test::parseHttpReply(received);
}

QByteArray get(const QByteArray& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

bool writeSettings(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

// SIGHUP makes the service read its site settings file again, while its connections stay open.
class TestServiceReload : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void hangUpReadsTheSettingsAgain();
    void settingsWithAMistakeKeepTheOldOnes();
    void withoutSettingsFileTheBuiltInOnesStay();
    void startSettingsWaitForTheNextStart();

  private:
    test::HttpReply ask(const QByteArray& path);
    bool hangUpAndWaitFor(test::ServiceProcess& service, const QString& message);

    QTemporaryDir m_folder;
    QString m_database;
    QString m_settings;
    std::unique_ptr<test::ServiceProcess> m_service;
};

void TestServiceReload::initTestCase() {
    QVERIFY(m_folder.isValid());
    m_database = m_folder.filePath(QStringLiteral("fixture.db"));
    test::writeFixtureDatabase(m_database);
    m_settings = m_folder.filePath(QStringLiteral("site.conf"));
    QVERIFY(writeSettings(m_settings, "version 2 www.one.example 200\nnotice Old notice\n"
                                      "page /old.html Old page | Soon gone.\n"));
    m_service = std::make_unique<test::ServiceProcess>(m_database,
                                                       QStringList{QStringLiteral("--config"), m_settings});
    QVERIFY2(m_service->isRunning(), qPrintable(m_service->errorString()));
}

test::HttpReply TestServiceReload::ask(const QByteArray& path) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_service->port());
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(get(path));
    return readReply(socket);
}

// The service says on standard error when it has acted on the signal.
bool TestServiceReload::hangUpAndWaitFor(test::ServiceProcess& service, const QString& message) {
    const qsizetype before = service.output().size();
    if (::kill(static_cast<pid_t>(service.processId()), SIGHUP) != 0)
        return false;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QTest::qWait(50);
        if (service.output().mid(before).contains(message))
            return true;
    }
    qWarning("service output: %s", qPrintable(service.output()));
    return false;
}

void TestServiceReload::hangUpReadsTheSettingsAgain() {
    // A kept-alive connection that has been answered, and one whose request is half sent.
    QTcpSocket kept;
    kept.connectToHost(QStringLiteral("127.0.0.1"), m_service->port());
    QVERIFY(kept.waitForConnected(5000));
    kept.write(get("/cgi-bin/verread.exe"));
    QCOMPARE(readReply(kept).body, QByteArray("2\r\nwww.one.example\r\n200\r\n"));
    QTcpSocket halfway;
    halfway.connectToHost(QStringLiteral("127.0.0.1"), m_service->port());
    QVERIFY(halfway.waitForConnected(5000));
    halfway.write("GET /basketballout.txt HTTP/1.1\r\nHo");
    QVERIFY(halfway.waitForBytesWritten(5000));

    // Listen lines are not used while the command line names the addresses.
    QVERIFY(writeSettings(m_settings, "version 2 www.one.example 201\nnotice New notice\n"
                                      "page /new.html New page | Just here.\nlisten 127.0.0.9:1\n"));
    QVERIFY(hangUpAndWaitFor(*m_service, QStringLiteral("site settings read again from %1: versions, brands, "
                                                        "notice, pages and event line limit apply now\n")
                                             .arg(m_settings)));

    kept.write(get("/cgi-bin/verread.exe"));
    const test::HttpReply again = readReply(kept);
    QCOMPARE(again.status, 200);
    QCOMPARE(again.body, QByteArray("2\r\nwww.one.example\r\n201\r\n"));
    halfway.write("st: 127.0.0.1\r\n\r\n");
    QCOMPARE(readReply(halfway).body, QByteArray("New notice\r\n"));

    const test::HttpReply added = ask("/new.html");
    QCOMPARE(added.status, 200);
    QVERIFY2(added.body.contains("<h1>New page</h1>") && added.body.contains("<p>Just here.</p>"),
             added.body);
    const test::HttpReply removed = ask("/old.html");
    QCOMPARE(removed.status, 404);
    QCOMPARE(removed.body, QByteArray("Unknown path\r\n"));
    QVERIFY(m_service->isRunning());
}

void TestServiceReload::settingsWithAMistakeKeepTheOldOnes() {
    QVERIFY(writeSettings(m_settings, "version 2 www.one.example 202\nnotice Never shown\n"));
    QVERIFY(hangUpAndWaitFor(*m_service, QStringLiteral("site settings read again")));
    QCOMPARE(ask("/basketballout.txt").body, QByteArray("Never shown\r\n"));

    QVERIFY(writeSettings(m_settings, "version 2 www.one.example 203\nbogus line\n"));
    QVERIFY(hangUpAndWaitFor(
        *m_service,
        QStringLiteral("SIGHUP: %1:2: unknown setting \"bogus\"; the settings in use stay").arg(m_settings)));
    QCOMPARE(ask("/cgi-bin/verread.exe").body, QByteArray("2\r\nwww.one.example\r\n202\r\n"));

    QVERIFY(QFile::remove(m_settings));
    QVERIFY(hangUpAndWaitFor(
        *m_service, QStringLiteral("SIGHUP: cannot read configuration file %1; the settings in use stay")
                        .arg(m_settings)));
    QCOMPARE(ask("/cgi-bin/verread.exe").body, QByteArray("2\r\nwww.one.example\r\n202\r\n"));
    QVERIFY(m_service->isRunning());
}

void TestServiceReload::withoutSettingsFileTheBuiltInOnesStay() {
    test::ServiceProcess builtIn(m_database);
    QVERIFY2(builtIn.isRunning(), qPrintable(builtIn.errorString()));
    QVERIFY(
        hangUpAndWaitFor(builtIn, QStringLiteral("no settings file (--config), the built-in settings stay")));
    QVERIFY(builtIn.isRunning());
}

// The addresses are bound and the event spool opened at start: the log says that changes to them wait.
void TestServiceReload::startSettingsWaitForTheNextStart() {
    const QString settings = m_folder.filePath(QStringLiteral("start.conf"));
    QVERIFY(writeSettings(settings, "listen 127.0.0.1:0\n"));
    test::ServiceProcess service(m_database, {QStringLiteral("--config"), settings},
                                 test::ServiceProcess::Listen::FromSettings);
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    const QString applied =
        QStringLiteral("site settings read again from %1: versions, brands, notice, pages and event line "
                       "limit apply now")
            .arg(settings);

    QVERIFY(writeSettings(settings, "listen 127.0.0.1:0\nnotice Now\n"));
    QVERIFY(hangUpAndWaitFor(service, applied + QLatin1Char('\n')));
    QVERIFY(writeSettings(settings, "listen 127.0.0.1:0\nlisten 127.0.0.2:0\nevent-spool-limit 256K\n"));
    QVERIFY(
        hangUpAndWaitFor(service, applied + QStringLiteral("; listen addresses change at the next start; the "
                                                           "event spool limit changes at the next start\n")));
    QCOMPARE(service.output().count(QStringLiteral("listening on")), 1);
}

QTEST_GUILESS_MAIN(TestServiceReload)
#include "tst_service_reload.moc"
