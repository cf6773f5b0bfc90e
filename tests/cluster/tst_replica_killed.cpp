#include "FixtureDatabase.h"
#include "LocalCluster.h"
#include "ProgramQuery.h"
#include "THttpCli.h"
#include "WaitFor.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <random>

using namespace statdesk;
using test::postAsProgram;
using test::Query;

namespace {

constexpr int kClients = 64;
constexpr int kKilled = 1;
constexpr int kStopped = 2;
// Answers the clients must get between two steps, so that every step falls in a running load.
constexpr long kAnswersPerStep = 2000;
// Limits for events that come within a second or two on a quiet machine; a loaded one gets time.
constexpr int kEventLimitMs = 120000;

// Page and list queries of all four datasets, with criteria and sort orders.
QList<Query> queries() {
    const QByteArray players = "/cgi-bin/getbplayer-1.exe";
    const QByteArray playoffs = "/cgi-bin/getbplayer2-1.exe";
    const QByteArray teams = "/cgi-bin/getbteam-1.exe";
    const QByteArray teamPlayoffs = "/cgi-bin/getbteam2-1.exe";
    return {
        {players, "0!20!300!\r\n*\r\n\x1a", {}},
        {players, "3!5!28!\r\n*\r\n\x1a", {}},
        {players, "0!10!129!\r\nE28!10!40!\r\n*\r\n\x1a", {}},
        {players, "0!0!A!\r\n*\r\n\x1a", {}},
        {players, "0!0!D!\r\n*\r\n\x1a", {}},
        {playoffs, "0!5!B!1!128!\r\n*\r\n\x1a", {}},
        {playoffs, "0!0!C!\r\n*\r\n\x1a", {}},
        {teams, "0!3!Z!0!1!2!300!\r\n*\r\n\x1a", {}},
        {teams, "0!0!C!\r\nBBoston Celtics\r\n*\r\n\x1a", {}},
        {teams, "1!2!3!\r\n*\r\n\x1a", {}},
        {teamPlayoffs, "0!0!60!\r\n*\r\n\x1a", {}},
        {teamPlayoffs, "0!0!E!\r\n*\r\n\x1a", {}},
    };
}

} // namespace

class ReplicaKilledTest : public QObject {
    Q_OBJECT

  private slots:
    void everyQueryIsAnsweredWhileReplicasDieAndStop();
};

// 64 clients of the program's own HTTP client query through HAProxy while one replica dies by
// SIGKILL and comes back and another stops by SIGTERM. Each reply must equal the direct answer of a
// healthy replica, and none may fail: a user would see an error message for it.
void ReplicaKilledTest::everyQueryIsAnsweredWhileReplicasDieAndStop() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString database = folder.filePath("fixture.db");
    test::writeFixtureDatabase(database);
    test::LocalCluster cluster;
    // All the clients come from 127.0.0.1, as many users behind one gateway.
    cluster.liftAddressLimits();
    QString error;
    QVERIFY2(cluster.start(database, error), qPrintable(error));

    QList<Query> all = queries();
    {
        THttpCli http;
        for (Query& query : all) {
            QString failure;
            query.expected = postAsProgram(http, cluster.replicaPort(0), query, failure);
            QVERIFY2(failure.isEmpty() && !query.expected.isEmpty(), qPrintable(failure));
        }
    }

    std::atomic<bool> running{true};
    std::atomic<long> answered{0};
    std::mutex mutex;
    QStringList faults;
    std::vector<std::unique_ptr<QThread>> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back(QThread::create([&, client] {
            THttpCli http;
            std::mt19937 random(static_cast<unsigned>(client) + 1);
            std::uniform_int_distribution<qsizetype> pick(0, all.size() - 1);
            while (running) {
                const Query& query = all[pick(random)];
                QString failure;
                const QByteArray reply = postAsProgram(http, cluster.frontPort(), query, failure);
                if (failure.isEmpty() && reply == query.expected) {
                    ++answered;
                    continue;
                }
                const std::lock_guard lock(mutex);
                faults.append(
                    QString::fromLatin1(query.path + " " + query.body.left(query.body.indexOf('\r'))) +
                    " -> " +
                    (failure.isEmpty() ? QStringLiteral("%1 other bytes").arg(reply.size()) : failure));
            }
        }));
        clients.back()->start();
    }
    const auto answeredMore = [&](long than) {
        return test::waitFor([&] { return answered >= than + kAnswersPerStep; });
    };

    QVERIFY2(answeredMore(0), "the clients do not get answers");
    QVERIFY2(cluster.killReplica(kKilled), "the replica did not die by SIGKILL");
    const bool killedSeenDown = cluster.waitUntil(kKilled, false, kEventLimitMs);
    const long afterKill = answered;
    const bool answeredWithoutIt = answeredMore(afterKill);

    // SIGTERM: the replica answers its health checks with 503 while it still serves, so HAProxy
    // takes it out before it stops listening. HAProxy's own record of the check that took it out
    // tells the two apart: a 503 (L7STS) or a refused connection (L4CON).
    QString firstDownCheck;
    std::atomic<bool> watching{true};
    std::unique_ptr<QThread> watcher(QThread::create([&] {
        while (watching && firstDownCheck.isEmpty()) {
            const test::LocalCluster::ReplicaStats stats = cluster.stats(kStopped);
            if (stats.sessions >= 0 && !stats.up)
                firstDownCheck = stats.checkStatus;
            QThread::msleep(20);
        }
    }));
    watcher->start();
    const int stoppedExit = cluster.replica(kStopped)->terminate();
    const bool stoppedSeenDown = cluster.waitUntil(kStopped, false, kEventLimitMs);
    watching = false;
    watcher->wait();
    const QString stoppedOutput = cluster.replica(kStopped)->output();
    const long afterStop = answered;
    const bool answeredWithoutBoth = answeredMore(afterStop);

    const bool restarted = cluster.startReplica(kKilled, error);
    const bool backUp = restarted && cluster.waitUntil(kKilled, true, kEventLimitMs);
    const qint64 sessionsWhenBack = cluster.stats(kKilled).sessions;
    const bool tookRequests =
        backUp && test::waitFor([&] { return cluster.stats(kKilled).sessions > sessionsWhenBack + 100; });
    running = false;
    for (auto& client : clients)
        client->wait();

    QVERIFY2(killedSeenDown, "HAProxy did not see the killed replica down");
    QVERIFY2(answeredWithoutIt, "the clients got no answers after the kill");
    QCOMPARE(stoppedExit, 0);
    QVERIFY2(stoppedSeenDown, "HAProxy did not see the stopped replica down");
    QVERIFY2(firstDownCheck.startsWith("L7STS"), qPrintable("HAProxy took the stopped replica out on \"" +
                                                            firstDownCheck + "\", not on its 503"));
    QVERIFY2(stoppedOutput.contains("health checks told the service is stopping"), qPrintable(stoppedOutput));
    QVERIFY2(answeredWithoutBoth, "the clients got no answers with one replica left");
    QVERIFY2(restarted, qPrintable(error));
    QVERIFY2(backUp, "HAProxy did not take the returned replica back in");
    QVERIFY2(tookRequests, "the returned replica received no requests");
    qInfo("%ld queries answered: %ld until the killed replica was out, %ld until the stopped one ended",
          answered.load(), afterKill, afterStop);
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) +
                                          " queries failed or differ, first: " + faults.value(0)));
}

QTEST_GUILESS_MAIN(ReplicaKilledTest)
#include "tst_replica_killed.moc"
