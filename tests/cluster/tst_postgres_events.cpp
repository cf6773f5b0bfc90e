#include "ChildServerProcess.h"
#include "ClusterExchange.h"
#include "FixtureDatabase.h"
#include "PostgresServer.h"
#include "ServiceProcess.h"
#include "SpoolFile.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

using namespace statdesk;

namespace {

constexpr int kEvents = 5;

// A port where nothing listens: the database is out of reach and every event goes to the spool.
QString unreachableDatabase() {
    return QStringLiteral("postgresql://postgres@127.0.0.1:%1/postgres")
        .arg(test::ChildServerProcess::freePort());
}

QByteArray eventLine(int n) {
    return "TOOLCLICK,http://links.example/page?id=" + QByteArray::number(n) + "&x=1,http://brand.example/,0";
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sendEvent(const test::ServiceProcess& service, const QByteArray& line) {
    return test::exchangeOnce(service.port(), test::getRequest("/999addlog.asp?Q=" + line)).body;
}

// Sets a running process's file size limit (its soft limit only, so that it can be raised again).
bool limitFileSize(qint64 pid, const QString& bytes) {
    return QProcess::execute("prlimit", {"--pid", QString::number(pid), "--fsize=" + bytes + ":unlimited"}) ==
           0;
}

} // namespace

class PostgresEventsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void damagedSpoolIsSetAside_data();
    void damagedSpoolIsSetAside();
    void retriedEventIsStoredOnce_data();
    void retriedEventIsStoredOnce();
    void stopStoresTheEventsItAnswered_data();
    void stopStoresTheEventsItAnswered();
    void fullSpoolRefusesAndKeepsWhatItAnswered();
    void replayKilledMidwayStoresEachEventOnce();
    void replicasKeepApart();

  private:
    QTemporaryDir m_folder;
    QString m_database;
    test::PostgresServer m_postgres;
};

void PostgresEventsTest::initTestCase() {
    QVERIFY(m_folder.isValid());
    m_database = m_folder.filePath("fixture.db");
    test::writeFixtureDatabase(m_database);
    QString error;
    QVERIFY2(m_postgres.create(error), qPrintable(error));
}

// Each test starts from an empty table.
void PostgresEventsTest::init() {
    QString error;
    m_postgres.column("DROP TABLE IF EXISTS usage_events", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void PostgresEventsTest::damagedSpoolIsSetAside_data() {
    QTest::addColumn<bool>("cut"); // a real spool cut in half, or a file that is no spool at all
    QTest::newRow("cut in half") << true;
    QTest::newRow("a spool file of an earlier kind") << false;
}

// A spool that cannot be read, as a crash on a bad disk would leave it: the service starts all the
// same, keeps the file aside and names it, and stores what it gets from then on.
void PostgresEventsTest::damagedSpoolIsSetAside() {
    QFETCH(bool, cut);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString spool = folder.filePath("replica.spool");
    QByteArray bytes;
    if (cut) {
        QString error;
        QVERIFY2(test::spool::write(spool, 2000, "spooled ", error), qPrintable(error));
        bytes = readFile(spool);
        QVERIFY(bytes.size() > 8192);
        bytes.truncate(bytes.size() / 2);
    } else {
        bytes =
            "0123456789abcdef\t2026-12-01 10:00:00.000000+00\t127.0.0.1\treplica\tMENUCLICK,x\t1f2e3d4c\n";
    }
    {
        QFile file(spool);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QString error;
    test::ServiceProcess service(m_database, {"--events", m_postgres.uri(), "--spool", spool});
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    const QByteArray after = eventLine(kEvents);
    QCOMPARE(test::exchangeOnce(service.port(), test::getRequest("/999addlog.asp?Q=" + after)).body,
             QByteArray("OK\r\n"));
    QCOMPARE(m_postgres.column("SELECT line FROM usage_events", error), QList<QByteArray>{after});
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QString message = service.output();
    const QRegularExpression said(
        QStringLiteral("event spool \\S*replica\\.spool.*; it is kept in (\\S+) and a new spool begun"));
    const auto match = said.match(message);
    QVERIFY2(match.hasMatch(), qPrintable(message));
    QCOMPARE(readFile(match.captured(1)), bytes);
    // The new spool is a working one.
    QVERIFY2(test::spool::lines(spool, error).isEmpty() && error.isEmpty(), qPrintable(error));
}

void PostgresEventsTest::retriedEventIsStoredOnce_data() {
    QTest::addColumn<QByteArray>("firstId");  // X-Request-ID of the first attempt; empty: none
    QTest::addColumn<QByteArray>("secondId"); // and of the second
    QTest::addColumn<int>("rows");
    QTest::newRow("the load balancer retries it")
        << QByteArray("lb1:77:1734000000123:42:10.0.0.9:51234")
        << QByteArray("lb1:77:1734000000123:42:10.0.0.9:51234") << 1;
    QTest::newRow("two requests of the same line")
        << QByteArray("lb1:77:1:1:a") << QByteArray("lb1:77:1:2:a") << 2;
    QTest::newRow("without a load balancer") << QByteArray() << QByteArray() << 2;
    QTest::newRow("an identity with a control byte") << QByteArray("lb1\x01") << QByteArray("lb1\x01") << 2;
}

// A replica that stored an event and died before answering gets the request again on another
// replica, with the same identity: the event is stored once. Only the same identity does that.
void PostgresEventsTest::retriedEventIsStoredOnce() {
    QFETCH(QByteArray, firstId);
    QFETCH(QByteArray, secondId);
    QString error;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList database = {"--events", m_postgres.uri()};
    test::ServiceProcess first(m_database,
                               database + QStringList{"--replica", "one", "--spool", folder.filePath("one")});
    test::ServiceProcess second(
        m_database, database + QStringList{"--replica", "two", "--spool", folder.filePath("two")});
    QVERIFY2(first.isRunning() && second.isRunning(), qPrintable(first.errorString() + second.errorString()));
    const QByteArray line = eventLine(1);
    for (const auto& [service, id] : {std::pair{&first, firstId}, std::pair{&second, secondId}}) {
        const QByteArray head = id.isEmpty() ? QByteArray() : "X-Request-ID: " + id + "\r\n";
        const QByteArray request =
            "GET /999addlog.asp?Q=" + line + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + head + "\r\n";
        QCOMPARE(test::exchangeOnce(service->port(), request).body, QByteArray("OK\r\n"));
    }
    const QList<QByteArray> stored = m_postgres.column("SELECT line FROM usage_events", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTEST(int(stored.size()), "rows");
    QCOMPARE(QSet<QByteArray>(stored.begin(), stored.end()), QSet<QByteArray>{line});
}

void PostgresEventsTest::stopStoresTheEventsItAnswered_data() {
    QTest::addColumn<bool>("reachable");
    QTest::newRow("database reachable") << true;
    QTest::newRow("database out of reach") << false;
}

// SIGTERM while clients keep sending events: the service ends by itself with exit code 0, and every
// event it answered is in the database, or in the spool when the database is out of reach.
void PostgresEventsTest::stopStoresTheEventsItAnswered() {
    QFETCH(bool, reachable);
    QString error;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString spool = folder.filePath("spool");
    test::ServiceProcess service(
        m_database, {"--events", reachable ? m_postgres.uri() : unreachableDatabase(), "--spool", spool});
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    std::atomic<bool> sending{true};
    std::mutex mutex;
    QList<QByteArray> answered;
    std::vector<std::thread> clients;
    for (int client = 0; client < 8; ++client) {
        clients.emplace_back([&, client] {
            for (int n = 0; sending; ++n) {
                const QByteArray line = eventLine(client * 100000 + n);
                if (test::exchangeOnce(service.port(), test::getRequest("/999addlog.asp?Q=" + line)).body ==
                    "OK\r\n") {
                    const std::lock_guard lock(mutex);
                    answered.append(line);
                }
            }
        });
    }
    QThread::msleep(500);
    const int exitCode = service.terminate();
    sending = false;
    for (std::thread& client : clients)
        client.join();
    QCOMPARE(exitCode, 0);
    QVERIFY(!answered.isEmpty());

    QList<QByteArray> stored;
    if (reachable) {
        stored = m_postgres.column("SELECT line FROM usage_events", error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    } else {
        stored = test::spool::lines(spool, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    std::sort(answered.begin(), answered.end());
    std::sort(stored.begin(), stored.end());
    QCOMPARE(stored, answered);
}

// The spool's disk fills while the database is away (a file size limit stands in for the full
// disk): events are refused with the reason, never answered "OK" without being kept; what was
// answered stays in the spool whole, and once there is room again and the database is back, every
// answered event is stored once and no refused one.
void PostgresEventsTest::fullSpoolRefusesAndKeepsWhatItAnswered() {
    QString error;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString spool = folder.filePath("spool");
    test::ServiceProcess service(m_database, {"--events", m_postgres.uri(), "--spool", spool});
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    QVERIFY2(m_postgres.stop(error), qPrintable(error));
    QVERIFY(limitFileSize(service.processId(), "200000"));

    QList<QByteArray> answered;
    QList<QByteArray> refused;
    for (int n = 0; n < 2000 && refused.size() < 5; ++n) {
        const QByteArray body = sendEvent(service, eventLine(n));
        (body == "OK\r\n" ? answered : refused).append(body == "OK\r\n" ? eventLine(n) : body);
    }
    QVERIFY2(!answered.isEmpty(), "no event went into the spool");
    QVERIFY2(refused.size() == 5, "the file size limit did not take effect");
    QVERIFY2(refused.first().contains("usage event not stored: database out of reach and cannot write to the "
                                      "event spool"),
             refused.first().constData());
    QCOMPARE(test::spool::lines(spool, error), answered);

    QVERIFY(limitFileSize(service.processId(), "unlimited"));
    const QByteArray later = "IN,basketballplayers,after.the.disk.had.room.again,1";
    QCOMPARE(sendEvent(service, later), QByteArray("OK\r\n"));
    answered.append(later);
    QVERIFY2(m_postgres.start(error), qPrintable(error));
    QVERIFY2(test::waitFor([&] { return test::spool::lines(spool, error).isEmpty() && error.isEmpty(); }),
             qPrintable(service.output()));
    QList<QByteArray> stored = m_postgres.column("SELECT line FROM usage_events", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    std::sort(stored.begin(), stored.end());
    std::sort(answered.begin(), answered.end());
    QCOMPARE(stored, answered);
}

// A replica killed while it replays a long spool: the batches it stored are not stored again when
// the next start replays the rest, and nothing is lost.
void PostgresEventsTest::replayKilledMidwayStoresEachEventOnce() {
    constexpr int kSpooled = 100000;
    QString error;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString spool = folder.filePath("spool");
    QVERIFY2(test::spool::write(spool, kSpooled, "spooled ", error), qPrintable(error));
    const auto storedRows = [&] {
        QString ignored;
        return m_postgres.column("SELECT count(*)::text FROM usage_events", ignored)
            .value(0, "0")
            .toLongLong();
    };

    qsizetype leftAtKill = 0;
    {
        test::ServiceProcess service(m_database, {"--events", m_postgres.uri(), "--spool", spool});
        QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
        QVERIFY2(test::waitFor([&] { return storedRows() > 0; }), qPrintable(service.output()));
        QVERIFY(service.kill());
        leftAtKill = test::spool::lines(spool, error).size();
    }
    QVERIFY2(leftAtKill > 0, "the replay ended before the kill");
    QVERIFY2(storedRows() < kSpooled, "the replay ended before the kill");

    test::ServiceProcess service(m_database, {"--events", m_postgres.uri(), "--spool", spool});
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    QVERIFY2(test::waitFor([&] { return test::spool::lines(spool, error).isEmpty() && error.isEmpty(); }),
             qPrintable(service.output()));
    const QList<QByteArray> counts = m_postgres.column(
        "SELECT count(*)::text || ' ' || count(DISTINCT line)::text || ' ' || count(*) FILTER (WHERE line = "
        "convert_to('spooled ' || (substr(event_id, 3)), 'UTF8'))::text FROM usage_events",
        error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QByteArray all = QByteArray::number(kSpooled);
    QCOMPARE(counts.value(0), all + " " + all + " " + all);
    qInfo("killed with %lld of %d events left in the spool", static_cast<long long>(leftAtKill), kSpooled);
}

// Two replicas set up by settings files alone in one folder get names and spools of their own; a
// replica given another's spool is refused with the reason.
void PostgresEventsTest::replicasKeepApart() {
    QString error;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    std::vector<std::unique_ptr<test::ServiceProcess>> replicas;
    QStringList ports;
    for (int replica = 0; replica < 2; ++replica) {
        ports.append(QString::number(test::ChildServerProcess::freePort()));
        const QString settings = folder.filePath(QStringLiteral("replica%1.conf").arg(replica));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("listen 127.0.0.1:" + ports.last().toLatin1() + "\n");
        file.close();
        replicas.push_back(std::make_unique<test::ServiceProcess>(
            m_database, QStringList{"--events", m_postgres.uri(), "--config", settings},
            test::ServiceProcess::Listen::FromSettings, folder.path()));
        QVERIFY2(replicas.back()->isRunning(), qPrintable(replicas.back()->errorString()));
        QCOMPARE(QString::number(replicas.back()->port()), ports.last());
        QCOMPARE(sendEvent(*replicas.back(), eventLine(replica)), QByteArray("OK\r\n"));
    }
    QList<QByteArray> names = m_postgres.column("SELECT replica FROM usage_events ORDER BY replica", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(names.size(), 2);
    QVERIFY2(names[0] != names[1], names[0].constData());
    const QStringList spools = QDir(folder.path()).entryList({"statdesk-events-*.spool"});
    QCOMPARE(spools.size(), 2);
    for (int replica = 0; replica < 2; ++replica)
        QVERIFY2(spools.filter("_" + ports[replica] + ".spool").size() == 1, qPrintable(spools.join(", ")));

    test::ServiceProcess intruder(m_database,
                                  {"--events", m_postgres.uri(), "--spool", folder.filePath(spools[0])});
    QVERIFY(!intruder.isRunning());
    QVERIFY2(intruder.errorString().contains(
                 "is in use by another process; each replica needs a spool of its own"),
             qPrintable(intruder.errorString()));
}

QTEST_GUILESS_MAIN(PostgresEventsTest)
#include "tst_postgres_events.moc"
