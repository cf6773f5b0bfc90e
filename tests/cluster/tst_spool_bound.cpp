#include "ClusterExchange.h"
#include "FixtureDatabase.h"
#include "LocalCluster.h"
#include "SpoolFile.h"
#include "WaitFor.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace statdesk;

namespace {

constexpr int kFull = 0; // the replica whose spool fills
constexpr qint64 kSpoolLimit = 256 * 1024;
const QByteArray kRefusal =
    "Usage events refused for now: the event spool is full while the database is away";
const QByteArray kFullNote =
    "Usage events refused: the event spool is full while the database is out of reach";

// About a kilobyte each, so that the bound comes after a few hundred events.
QByteArray eventLine(int n) {
    return "MENUCLICK,http://links.example/" + QByteArray(960, 'p') + "?n=" + QByteArray::number(n) +
           ",www.spool.example,0";
}

// The spool as it takes the disk: the file and its write-ahead log.
qint64 spoolBytes(const QString& path) {
    return QFileInfo(path).size() + QFileInfo(path + "-wal").size();
}

} // namespace

class SpoolBoundTest : public QObject {
    Q_OBJECT

  private slots:
    void fullSpoolRefusesEventsOnly();
};

// The database is away and one replica's spool reaches its bound: events get 503 and the spool stops
// growing, while page queries go on and HAProxy keeps the replica; /health's body and the log say it
// once. The database comes back: the spool drains, events are taken again, none is lost or doubled.
void SpoolBoundTest::fullSpoolRefusesEventsOnly() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString database = folder.filePath("fixture.db");
    test::writeFixtureDatabase(database);
    const QString settings = folder.filePath("replica.conf");
    {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("event-spool-limit 256K\n");
    }
    test::LocalCluster cluster;
    cluster.setReplicaArguments({"--config", settings});
    QString error;
    QVERIFY2(cluster.start(database, error), qPrintable(error));
    const quint16 replica = cluster.replicaPort(kFull);
    const QString spool = cluster.spoolPath(kFull);
    const auto send = [&](const QByteArray& line) {
        return test::exchangeFrom("127.0.0.1", replica, test::getRequest("/999addlog.asp?Q=" + line));
    };
    const QByteArray page = test::postRequest("/cgi-bin/getbplayer-1.exe", "0!5!300!\r\n*\r\n\x1a");

    QVERIFY2(cluster.postgres().stop(error), qPrintable(error));
    QList<QByteArray> answered;
    test::AddressReply refused;
    for (int n = 0; n < 2000 && refused.status == 0; ++n) {
        const test::AddressReply reply = send(eventLine(n));
        if (reply.status == 200)
            answered.append(eventLine(n));
        else
            refused = reply;
    }
    QCOMPARE(refused.status, 503);
    QCOMPARE(refused.reason, kRefusal);
    // Refused at the bound: the lines taken fill most of it, with room for the spool's own bytes.
    qint64 spooledBytes = 0;
    for (const QByteArray& line : answered)
        spooledBytes += line.size();
    QVERIFY2(spooledBytes > kSpoolLimit / 2 && spooledBytes <= kSpoolLimit,
             qPrintable(QStringLiteral("%1 events, %2 bytes").arg(answered.size()).arg(spooledBytes)));

    const qint64 sizeWhenFull = spoolBytes(spool);
    for (int n = 0; n < 20; ++n)
        QCOMPARE(send(eventLine(10000 + n)).status, 503);
    QCOMPARE(spoolBytes(spool), sizeWhenFull);
    QCOMPARE(test::spool::lines(spool, error), answered);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Page queries go on, from the full replica and through HAProxy.
    const QByteArray expectedPage = test::exchangeOnce(cluster.replicaPort(1), page).body;
    QVERIFY(!expectedPage.isEmpty());
    QCOMPARE(test::exchangeFrom("127.0.0.1", replica, page).body, expectedPage);
    for (int n = 0; n < 10; ++n)
        QCOMPARE(test::exchangeFrom("127.0.0.1", cluster.frontPort(), page).body, expectedPage);
    const test::AddressReply health = test::exchangeFrom("127.0.0.1", replica, test::getRequest("/health"));
    QCOMPARE(health.status, 200);
    QCOMPARE(health.body, "OK\r\n" + kFullNote + "\r\n");
    // HAProxy checks every 500 ms and takes a replica out after two failed checks.
    QVERIFY2(!cluster.waitUntil(kFull, false, 2000), "HAProxy took the replica with the full spool out");
    QVERIFY2(cluster.stats(kFull).checkStatus.startsWith("L7OK"),
             qPrintable(cluster.stats(kFull).checkStatus));
    QCOMPARE(cluster.replica(kFull)->output().count("is full ("), 1);

    QVERIFY2(cluster.postgres().start(error), qPrintable(error));
    QVERIFY2(test::waitFor([&] {
                 QString ignored;
                 return test::spool::lines(spool, ignored).isEmpty() &&
                        cluster.replica(kFull)->output().contains("has room again");
             }),
             qPrintable(cluster.replica(kFull)->output()));
    QCOMPARE(cluster.replica(kFull)->output().count("has room again"), 1);
    const QByteArray later = "IN,basketballplayers,www.spool.example,60";
    QCOMPARE(send(later).status, 200);
    answered.append(later);
    QCOMPARE(test::exchangeFrom("127.0.0.1", replica, test::getRequest("/health")).body,
             QByteArray("OK\r\n"));

    QList<QByteArray> stored = cluster.postgres().column("SELECT line FROM usage_events", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    std::sort(stored.begin(), stored.end());
    std::sort(answered.begin(), answered.end());
    QCOMPARE(stored, answered);
}

QTEST_GUILESS_MAIN(SpoolBoundTest)
#include "tst_spool_bound.moc"
