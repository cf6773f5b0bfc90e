#include "FixtureDatabase.h"
#include "HttpReply.h"
#include "ReplyLayout.h"
#include "ServiceProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace statdesk;

namespace {

QByteArray post(const QByteArray& path, const QByteArray& body) {
    return "POST " + path +
           " HTTP/1.0\r\nAccept: */*\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "User-Agent: Mozilla/3.0 (compatible)\r\nHost: 127.0.0.1\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray get(const QByteArray& target) {
    return "GET " + target + " HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1\r\n\r\n";
}

QList<QByteArray> lines(const QByteArray& body) {
    QList<QByteArray> result = body.split('\n');
    if (!result.isEmpty() && result.back().isEmpty())
        result.pop_back();
    for (QByteArray& line : result) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return result;
}

} // namespace

class ServiceHttpTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void pageRepliesHaveFullLength_data();
    void pageRepliesHaveFullLength();
    void listReplyIsFramed();
    void refusedRequests_data();
    void refusedRequests();
    void usageEventsAreStoredAsSent();
    void eventLinesTheProgramNeverSendsAreRefused_data();
    void eventLinesTheProgramNeverSendsAreRefused();
    void eventLineLimitComesFromTheSettings();
    void siteTextsComeFromTheConfiguration();
    void silentClientDoesNotHoldOthersUp();
    void healthSaysOkWhileServing();
    void stopLetsTheHealthCheckerTakeTheServiceOut();
    void fullEventFileKeepsWholeRecords();

  private:
    QTemporaryDir m_folder;
    std::unique_ptr<test::ServiceProcess> m_service;
    // With an events file of its own, which only the test of event lines writes.
    std::unique_ptr<test::ServiceProcess> m_eventLineService;
};

void ServiceHttpTest::initTestCase() {
    QVERIFY(m_folder.isValid());
    const QString database = m_folder.filePath("fixture.db");
    test::writeFixtureDatabase(database);
    const QString config = m_folder.filePath("site.conf");
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# test site\nversion 2 www.one.example 200\nversion 2 www.two.example 201\n"
               "brand www.one.example 3 http://ads.example/b?n= http://ads.example/c - \n"
               "notice First line\nnotice <URL>\n");
    file.close();
    m_service = std::make_unique<test::ServiceProcess>(database, QStringList{"--config", config});
    QVERIFY2(m_service->isRunning(), qPrintable(m_service->errorString()));
    m_eventLineService = std::make_unique<test::ServiceProcess>(database);
    QVERIFY2(m_eventLineService->isRunning(), qPrintable(m_eventLineService->errorString()));
}

void ServiceHttpTest::pageRepliesHaveFullLength_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("fields");
    QTest::newRow("players regular") << QByteArray("/cgi-bin/getbplayer-1.exe") << QByteArray("0!20!300!")
                                     << 12 << 20 << kPlayerFieldCount;
    QTest::newRow("players playoffs")
        << QByteArray("/cgi-bin/getbplayer2-1.exe") << QByteArray("2!5!B!1!128!")
        << int(test::kPlayoffKeyLimit) << 5 << kPlayerFieldCount;
    QTest::newRow("teams regular") << QByteArray("/cgi-bin/getbteam-1.exe") << QByteArray("1!3!Z!0!1!2!300!")
                                   << 4 << 3 << kTeamFieldCount;
    QTest::newRow("teams playoffs") << QByteArray("/cgi-bin/getbteam2-1.exe") << QByteArray("0!0!60!") << 3
                                    << 0 << kTeamFieldCount;
}

void ServiceHttpTest::pageRepliesHaveFullLength() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, head);
    QFETCH(int, pageSize);
    QFETCH(int, fields);
    const test::HttpReply reply = test::exchangeHttp(m_service->port(), post(path, head + "\r\n*\r\n\x1a"));
    QCOMPARE(reply.status, 200);
    const auto body = lines(reply.body);
    QCOMPARE(body.size(), 1 + (pageSize + 1) * fields);
    QTEST(body[0].toInt(), "total");
    QVERIFY(reply.body.endsWith("\r\n"));
}

void ServiceHttpTest::listReplyIsFramed() {
    const test::HttpReply reply = test::exchangeHttp(
        m_service->port(), post("/cgi-bin/getbteam-1.exe", "0!0!C!\r\nBBoston Celtics\r\n*\r\n\x1a"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(lines(reply.body), (QList<QByteArray>{"2", "7475", "9900", "END"}));
}

void ServiceHttpTest::refusedRequests_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    const QByteArray players = "/cgi-bin/getbplayer-1.exe";
    const auto page = [&](const QByteArray& body) { return post(players, body); };
    QTest::newRow("no end byte") << page("0!20!300!\r\n*\r\n") << 400
                                 << QByteArray("Request does not end with byte 26");
    QTest::newRow("bytes after the end")
        << page("0!20!300!\r\n*\r\n\x1a\x1a") << 400 << QByteArray("Control byte inside the request");
    QTest::newRow("bare line feeds") << page("0!20!300!\n*\n\x1a") << 400
                                     << QByteArray("Request line without CR LF");
    QTest::newRow("bare CR inside") << page("0!20!300!\r*\r\n\x1a") << 400
                                    << QByteArray("Bare CR or LF in the request");
    QTest::newRow("no criteria line")
        << page("0!20!300!\r\n\x1a") << 400 << QByteArray("Request without criteria lines");
    QTest::newRow("short head") << page("0!20!\r\n*\r\n\x1a") << 400 << QByteArray("Head line too short");
    QTest::newRow("head without bang")
        << page("0!20!300\r\n*\r\n\x1a") << 400 << QByteArray("Head line does not end with \"!\"");
    QTest::newRow("negative start") << page("-1!20!300!\r\n*\r\n\x1a") << 400 << QByteArray("Bad page start");
    QTest::newRow("page size text") << page("0!x!300!\r\n*\r\n\x1a") << 400 << QByteArray("Bad page size");
    QTest::newRow("page size over 1000")
        << page("0!1001!300!\r\n*\r\n\x1a") << 413 << QByteArray("Page size over 1000");
    QTest::newRow("missing sort code")
        << page("0!20!B!1!\r\n*\r\n\x1a") << 400 << QByteArray("Wrong number of sort codes");
    QTest::newRow("sort code text") << page("0!20!1a!\r\n*\r\n\x1a") << 400 << QByteArray("Bad sort code");
    QTest::newRow("list with a page")
        << page("0!5!C!\r\n*\r\n\x1a") << 400 << QByteArray("List query with a page");
    QTest::newRow("player list of teams") << post("/cgi-bin/getbteam-1.exe", "0!0!A!\r\n*\r\n\x1a") << 400
                                          << QByteArray("No player list in a team dataset");
    QTest::newRow("unknown letter") << page("0!20!300!\r\nX1\r\n*\r\n\x1a") << 400
                                    << QByteArray("Unknown criterion letter");
    QTest::newRow("empty criterion") << page("0!20!300!\r\n\r\n*\r\n\x1a") << 400
                                     << QByteArray("Empty criterion line");
    QTest::newRow("limit column out of range")
        << page("0!20!300!\r\nE76!1!2!\r\n*\r\n\x1a") << 400 << QByteArray("Limit column out of range");
    QTest::newRow("limit without maximum")
        << page("0!20!300!\r\nE7\r\n*\r\n\x1a") << 400 << QByteArray("Bad limit line");
    QTest::newRow("line over 50") << page("0!20!300!\r\nA" + QByteArray(50, 'x') + "\r\n*\r\n\x1a") << 400
                                  << QByteArray("Criterion line over 50 characters");
    QTest::newRow("over 500 lines") << page("0!20!300!\r\n" + QByteArray("*\r\n").repeated(501) + "\x1a")
                                    << 413 << QByteArray("Over 500 criteria lines");
    QTest::newRow("body over 64 KiB") << page("0!20!300!\r\n" + QByteArray(70000, '*') + "\x1a") << 413
                                      << QByteArray("Request body over 64 KiB");
    QTest::newRow("unknown path") << post("/cgi-bin/getbplayer3-1.exe", "0!20!300!\r\n*\r\n\x1a") << 404
                                  << QByteArray("Unknown path");
    QTest::newRow("page endpoint by GET")
        << get("/cgi-bin/getbplayer-1.exe") << 404 << QByteArray("Unknown path");
    QTest::newRow("event without line")
        << get("/999addlog.asp?X=1") << 400 << QByteArray("Usage event without Q");
    QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << 400 << QByteArray("Malformed HTTP request");
}

void ServiceHttpTest::refusedRequests() {
    QFETCH(QByteArray, request);
    const test::HttpReply reply = test::exchangeHttp(m_service->port(), request);
    QTEST(reply.status, "status");
    // The client shows the reason phrase, so the specific reason must be there, not just in the body.
    QTEST(reply.reason, "reason");
    QTEST(lines(reply.body).value(0), "reason");
    // The service is still there for the next request.
    QCOMPARE(test::exchangeHttp(m_service->port(), get("/basketballout.txt")).status, 200);
}

void ServiceHttpTest::usageEventsAreStoredAsSent() {
    const QList<QByteArray> events = {
        "IN,basketballplayers,www.one.example,95",
        "MENUCLICK,http://links.example/page.asp?id=7&x=%41,www.one.example,0",
        "TOOLCLICK,http://a.example/a%20b?c?d,www.one.example,0",
        "URLCLICK,basketballplayers,caf\xe9\x80.example/#top,0",
        "MENUCLICK,http://x.example/{a}|b^`\"<>\\[],www.one.example,0",
    };
    for (const QByteArray& event : events)
        QCOMPARE(test::exchangeHttp(m_service->port(), get("/999addlog.asp?Q=" + event)).status, 200);
    QFile file(m_service->eventsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto stored = lines(file.readAll());
    QCOMPARE(stored.size(), events.size());
    for (qsizetype i = 0; i < events.size(); ++i) {
        const auto parts = stored[i].split('\t');
        QCOMPARE(parts.size(), 3);
        QVERIFY2(QDateTime::fromString(QString::fromLatin1(parts[0]), Qt::ISODate).isValid(), parts[0]);
        QCOMPARE(parts[1], QByteArray("127.0.0.1"));
        QCOMPARE(parts[2], events[i]);
    }
}

void ServiceHttpTest::eventLinesTheProgramNeverSendsAreRefused_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("reason"); // empty: taken
    // The documented limit (server/README.md); the program's longest line is 1,543 bytes.
    const QByteArray prefix = "MENUCLICK,http://links.example/";
    const QByteArray suffix = ",www.one.example,0";
    const auto sized = [&](qsizetype size) -> QByteArray {
        return prefix + QByteArray(size - prefix.size() - suffix.size(), 'x') + suffix;
    };
    QTest::newRow("2048 bytes") << sized(2048) << QByteArray();
    QTest::newRow("2049 bytes") << sized(2049) << QByteArray("Usage event line over 2048 bytes");
    QTest::newRow("a blank") << QByteArray("TOOLCLICK,http://a.example/a b,www.one.example,0")
                             << QByteArray(
                                    "Usage event line with a byte the program never sends (0x20 at 29)");
    QTest::newRow("a control byte")
        << QByteArray("IN,basketballplayers,www.one\x01.example,95")
        << QByteArray("Usage event line with a byte the program never sends (0x01 at 29)");
    QTest::newRow("a tab") << QByteArray("IN,basketballplayers,\twww.one.example,95")
                           << QByteArray("Usage event line with a byte the program never sends (0x09 at 22)");
    QTest::newRow("delete") << QByteArray("\x7fIN,basketballplayers,www.one.example,95")
                            << QByteArray("Usage event line with a byte the program never sends (0x7F at 1)");
    QTest::newRow("empty") << QByteArray() << QByteArray("Empty usage event line");
}

// The program escapes blanks and control bytes (%20) and sends Windows-1252, so nothing it sends is
// refused; anything else is, with its reason, before it is stored.
void ServiceHttpTest::eventLinesTheProgramNeverSendsAreRefused() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, reason);
    const qint64 before = QFileInfo(m_eventLineService->eventsPath()).size();
    const test::HttpReply reply =
        test::exchangeHttp(m_eventLineService->port(), get("/999addlog.asp?Q=" + line));
    // No file yet is nothing stored.
    QFile file(m_eventLineService->eventsPath());
    const QByteArray stored = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (reason.isEmpty()) {
        QCOMPARE(reply.status, 200);
        QVERIFY2(stored.mid(before).endsWith(QByteArray("\t127.0.0.1\t" + line + "\n")),
                 stored.mid(before).constData());
        return;
    }
    QCOMPARE(reply.status, 400);
    QCOMPARE(reply.reason, reason);
    QCOMPARE(lines(reply.body).value(0), reason);
    QCOMPARE(stored.size(), before);
}

// A site may take shorter lines only.
void ServiceHttpTest::eventLineLimitComesFromTheSettings() {
    const QString config = m_folder.filePath("short-events.conf");
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("event-line-limit 64\n");
    file.close();
    test::ServiceProcess service(m_folder.filePath("fixture.db"), {"--config", config});
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    const QByteArray line = "IN,basketballplayers,www." + QByteArray(28, 'x') + ".example,95";
    QCOMPARE(line.size(), 64);
    QCOMPARE(test::exchangeHttp(service.port(), get("/999addlog.asp?Q=" + line)).status, 200);
    const test::HttpReply refused = test::exchangeHttp(service.port(), get("/999addlog.asp?Q=" + line + "5"));
    QCOMPARE(refused.status, 400);
    QCOMPARE(refused.reason, QByteArray("Usage event line over 64 bytes"));
}

void ServiceHttpTest::siteTextsComeFromTheConfiguration() {
    QCOMPARE(lines(test::exchangeHttp(m_service->port(), get("/cgi-bin/verread.exe")).body),
             (QList<QByteArray>{"2", "www.one.example", "200", "2", "www.two.example", "201"}));
    QCOMPARE(lines(test::exchangeHttp(m_service->port(), get("/verman.asp")).body),
             (QList<QByteArray>{"www.one.example", "", "3", "http://ads.example/b?n=", "http://ads.example/c",
                                ""}));
    QCOMPARE(lines(test::exchangeHttp(m_service->port(), get("/basketballout.txt")).body),
             (QList<QByteArray>{"First line", "<URL>"}));
}

void ServiceHttpTest::silentClientDoesNotHoldOthersUp() {
    QTcpSocket silent;
    silent.connectToHost(QStringLiteral("127.0.0.1"), m_service->port());
    QVERIFY(silent.waitForConnected(5000));
    silent.write("POST /cgi-bin/getbplayer-1.exe HTTP/1.0\r\nContent-Length: 100\r\n\r\n0!1!");
    silent.flush();
    const test::HttpReply reply = test::exchangeHttp(
        m_service->port(), post("/cgi-bin/getbplayer-1.exe", "0!1!300!\r\nAZane Mo\r\n*\r\n\x1a"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(lines(reply.body).value(0), QByteArray("2"));
}

// The load balancer's check: only GET /health, and only 200 with "OK" counts as up.
void ServiceHttpTest::healthSaysOkWhileServing() {
    const test::HttpReply reply = test::exchangeHttp(m_service->port(), get("/health"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QByteArray("OK\r\n"));
    QCOMPARE(test::exchangeHttp(m_service->port(), post("/health", "")).status, 404);
}

// SIGTERM with a load balancer checking: the service answers its checks with 503 and goes on
// serving until the checker has been told three times, then ends by itself.
void ServiceHttpTest::stopLetsTheHealthCheckerTakeTheServiceOut() {
    test::ServiceProcess service(m_folder.filePath("fixture.db"));
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    const QByteArray page = post("/cgi-bin/getbplayer-1.exe", "0!1!300!\r\nAZane Mo\r\n*\r\n\x1a");
    std::atomic<int> asked{0};
    QList<int> checks;         // statuses in order, 0 for no answer; the checker's own until joined
    QList<int> pagesWhileTold; // page query statuses after the first 503
    std::thread checker([&] {
        // Until nobody answers: the service is gone.
        for (int check = 0; check < 1000; ++check) {
            const test::HttpReply reply = test::exchangeHttp(service.port(), get("/health"));
            checks.append(reply.status);
            ++asked;
            if (checks.contains(503))
                pagesWhileTold.append(test::exchangeHttp(service.port(), page).status);
            if (reply.status == 0)
                break;
            QThread::msleep(100);
        }
    });
    while (asked < 3)
        QThread::msleep(20);
    const int exitCode = service.terminate();
    checker.join();
    QCOMPARE(exitCode, 0);
    // Served all along: OK until the stop, then 503 at least three times, then nobody listens.
    const qsizetype told = checks.indexOf(503);
    QVERIFY(told > 0);
    QCOMPARE(checks.mid(0, told), QList<int>(told, 200));
    QVERIFY2(checks.count(503) >= 3, qPrintable(QString::number(checks.count(503))));
    QCOMPARE(checks.mid(told), QList<int>(checks.size() - told - 1, 503) + QList<int>{0});
    QVERIFY(!pagesWhileTold.isEmpty());
    QCOMPARE(pagesWhileTold.count(200), pagesWhileTold.size() - pagesWhileTold.count(0));
    QVERIFY2(service.output().contains("health checks told the service is stopping (1 checker)"),
             qPrintable(service.output()));
}

// The events file's disk fills (a file size limit stands in for it): the event that does not fit is
// refused with the reason, and no part of it stays to run into the next record.
void ServiceHttpTest::fullEventFileKeepsWholeRecords() {
    test::ServiceProcess service(m_folder.filePath("fixture.db"));
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    const auto send = [&](int n) {
        return test::exchangeHttp(service.port(), get("/999addlog.asp?Q=MENUCLICK,http://links.example/?n=" +
                                                      QByteArray::number(n) + ",www.one.example,0"));
    };
    QCOMPARE(send(0).status, 200);
    const qint64 size = QFileInfo(service.eventsPath()).size();
    QVERIFY(size > 0);
    // Room for a few records and part of the next.
    const auto limit = [&](const QString& bytes) {
        return QProcess::execute("prlimit", {"--pid", QString::number(service.processId()),
                                             "--fsize=" + bytes + ":unlimited"}) == 0;
    };
    QVERIFY(limit(QString::number(size * 3 + size / 2)));
    QList<int> answered = {0};
    test::HttpReply refused;
    for (int n = 1; n < 20 && refused.status == 0; ++n) {
        const test::HttpReply reply = send(n);
        if (reply.status == 200)
            answered.append(n);
        else
            refused = reply;
    }
    QCOMPARE(refused.status, 500);
    QVERIFY2(refused.body.contains("cannot write the usage event file"), refused.body.constData());
    QVERIFY(limit("unlimited"));
    QCOMPARE(send(100).status, 200);
    answered.append(100);

    QFile file(service.eventsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<int> stored;
    for (const QByteArray& record : lines(file.readAll())) {
        const QList<QByteArray> parts = record.split('\t');
        QCOMPARE(parts.size(), 3);
        stored.append(parts[2].mid(parts[2].indexOf("?n=") + 3).split(',').value(0).toInt());
    }
    QCOMPARE(stored, answered);
}

QTEST_GUILESS_MAIN(ServiceHttpTest)
#include "tst_service_http.moc"
