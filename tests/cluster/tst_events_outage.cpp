#include "ClusterExchange.h"
#include "FixtureDatabase.h"
#include "LocalCluster.h"
#include "SpoolFile.h"
#include "WaitFor.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

using namespace statdesk;

namespace {

constexpr int kClients = 16;
constexpr int kVictim = 2;
// Events the clients must get answered between two steps, so that every step falls in a running load.
constexpr size_t kEventsPerStep = 300;
constexpr int kEventLimitMs = 120000;

// Each line unique, with the characters a link address brings: "?", "&", ":" and "/".
QByteArray eventLine(int client, int n) {
    return "MENUCLICK,http://www.example.com/stats?client=" + QByteArray::number(client) +
           "&n=" + QByteArray::number(n) + ",http://www.brand.example/,0";
}

} // namespace

class EventsOutageTest : public QObject {
    Q_OBJECT

  private slots:
    void everyAnsweredEventIsStoredOnce();
};

// Events through HAProxy from 16 clients while PostgreSQL is away and a replica whose spool holds
// events is killed by SIGKILL; the database returns, the replica starts again and replays its spool.
// Each step waits for what it needs to have happened, not for a time.
void EventsOutageTest::everyAnsweredEventIsStoredOnce() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString database = folder.filePath("fixture.db");
    test::writeFixtureDatabase(database);
    test::LocalCluster cluster;
    // All the clients come from 127.0.0.1, as many users behind one gateway.
    cluster.liftAddressLimits();
    QString error;
    QVERIFY2(cluster.start(database, error), qPrintable(error));

    std::mutex mutex;
    std::map<QByteArray, int> answered; // line -> times answered with success
    QList<QByteArray> failed;
    std::atomic<size_t> answeredCount{0};
    std::atomic<bool> sending{true};
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&, client] {
            for (int n = 0; sending; ++n) {
                const QByteArray line = eventLine(client, n);
                const test::StatusAndBody reply =
                    test::exchangeOnce(cluster.frontPort(), test::getRequest("/999addlog.asp?Q=" + line));
                const bool stored = reply.statusLine == "HTTP/1.1 200 OK" && reply.body == "OK\r\n";
                const std::lock_guard lock(mutex);
                if (stored) {
                    ++answered[line];
                    ++answeredCount;
                } else {
                    failed.append(line + " -> " + reply.statusLine + " " + reply.body.trimmed());
                }
            }
        });
    }
    const auto answeredMore = [&] {
        const size_t from = answeredCount;
        return test::waitFor([&] { return answeredCount >= from + kEventsPerStep; });
    };
    const auto spooled = [&](int replica) {
        QString ignored;
        return test::spool::lines(cluster.spoolPath(replica), ignored).size();
    };

    const bool flowing = answeredMore();
    QString pgError;
    const bool stopped = cluster.postgres().stop(pgError);
    // The victim dies with events in its spool that it answered for.
    const bool victimSpooled = stopped && test::waitFor([&] { return spooled(kVictim) >= 50; });
    const bool killed = cluster.killReplica(kVictim);
    const qsizetype spooledAtKill = spooled(kVictim);
    const bool othersGoOn = cluster.waitUntil(kVictim, false, kEventLimitMs) && answeredMore();
    const bool databaseBack = cluster.postgres().start(pgError);
    const bool restarted = cluster.startReplica(kVictim, error);
    // The restarted victim replays what it spooled before it died.
    const bool replayed = restarted && test::waitFor([&] {
                              return cluster.replica(kVictim)->output().contains("spooled events stored");
                          });
    const bool flowingAgain = answeredMore();
    sending = false;
    for (std::thread& client : clients)
        client.join();

    QVERIFY2(flowing, "no events were answered before the outage");
    QVERIFY2(stopped, qPrintable(pgError));
    QVERIFY2(victimSpooled, "the replica to be killed spooled no events");
    QVERIFY2(killed, "the replica did not die by SIGKILL");
    QVERIFY2(othersGoOn, "the other replicas did not go on answering");
    QVERIFY2(databaseBack, qPrintable(pgError));
    QVERIFY2(restarted, qPrintable(error));
    QVERIFY2(replayed, qPrintable(cluster.replica(kVictim)->output()));
    QVERIFY2(flowingAgain, "no events were answered after the outage");

    QString outputs;
    for (int replica = 0; replica < test::LocalCluster::kReplicas; ++replica)
        outputs += cluster.replica(replica)->output();
    // A graceful stop stores what each replica still holds; every spool is empty then.
    cluster.stopReplicas();
    for (int replica = 0; replica < test::LocalCluster::kReplicas; ++replica) {
        QString spoolError;
        QVERIFY2(test::spool::lines(cluster.spoolPath(replica), spoolError).isEmpty() && spoolError.isEmpty(),
                 qPrintable(cluster.spoolPath(replica) + " " + spoolError));
    }
    for (const QString& line : outputs.split('\n')) {
        if (line.contains("usage events"))
            qInfo("%s", qPrintable(line));
    }

    const QList<QByteArray> stored =
        cluster.postgres().column("SELECT line FROM usage_events ORDER BY received_at", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    std::map<QByteArray, int> storedCount;
    for (const QByteArray& line : stored)
        ++storedCount[line];
    size_t answeredTotal = 0;
    QList<QByteArray> wrong;
    for (const auto& [line, times] : answered) {
        answeredTotal += static_cast<size_t>(times);
        if (times != 1 || storedCount[line] != 1)
            wrong.append(line + ": answered " + QByteArray::number(times) + "x, stored " +
                         QByteArray::number(storedCount[line]) + "x");
    }
    // An event that got no success may or may not have been stored, but never twice.
    QSet<QByteArray> failedLines;
    for (const QByteArray& entry : failed)
        failedLines.insert(entry.left(entry.indexOf(" -> ")));
    for (const auto& [line, times] : storedCount) {
        if (!answered.contains(line) && (!failedLines.contains(line) || times > 1))
            wrong.append(line + ": stored " + QByteArray::number(times) + "x without a success");
    }
    qInfo(
        "%zu events answered with success, %lld failed, %lld rows stored; %lld in the killed replica's spool",
        answeredTotal, static_cast<long long>(failed.size()), static_cast<long long>(stored.size()),
        static_cast<long long>(spooledAtKill));
    QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) +
                                         " wrong, first: " + QString::fromLatin1(wrong.value(0))));
    // Failures are allowed only for requests HAProxy could not place anywhere; there should be none.
    QVERIFY2(failed.isEmpty(), qPrintable(QString::number(failed.size()) +
                                          " events failed, first: " + QString::fromLatin1(failed.value(0))));
}

QTEST_GUILESS_MAIN(EventsOutageTest)
#include "tst_events_outage.moc"
