#include "ClusterExchange.h"
#include "EHttpException.h"
#include "LocalCluster.h"
#include "ProgramQuery.h"
#include "THttpCli.h"
#include "WaitFor.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace statdesk;
using test::postAsProgram;
using test::Query;

namespace {

// What one address may do, as docs/SECURITY.md gives them: requests in 10 seconds, connections open.
constexpr int kEventLimit = 200;
constexpr int kQueryLimit = 3000;
constexpr int kRequestLimit = 4000;
constexpr int kConnectionLimit = 100;
const QByteArray kRetryAfter = "20";
// HAProxy holds each refusal this long before it answers.
constexpr qint64 kRefusalHeldMs = 1000;
const QByteArray kRefusal = "Too many requests from your address; try again in 20 seconds";

constexpr int kClients = 64;
// A user scrolling steadily asks for two pages a second (docs/SCALING.md).
constexpr auto kPageInterval = std::chrono::milliseconds(500);
// Quiet and flooded phases by turns, so that a change in the machine's other load falls on both.
constexpr int kPhases = 8;
constexpr auto kPhaseLength = std::chrono::seconds(1);
constexpr double kLatencyRatioLimit = 1.5;
constexpr int kFloodConnections = 64;

// Pages of 20 rows, one after another, through all four tables.
QList<Query> pageQueries() {
    QList<Query> queries;
    for (const char* path : {"/cgi-bin/getbplayer-1.exe", "/cgi-bin/getbplayer2-1.exe",
                             "/cgi-bin/getbteam-1.exe", "/cgi-bin/getbteam2-1.exe"}) {
        for (int page = 0; page < 64; ++page)
            queries.append({path, QByteArray::number(page * 20) + "!20!300!\r\n*\r\n\x1a", {}});
    }
    return queries;
}

QByteArray eventRequest(const QByteArray& host, int n) {
    return test::getRequest("/999addlog.asp?Q=IN,basketballplayers," + host + "," + QByteArray::number(n));
}

double percentile(QList<double> values, double share) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[qsizetype(share * double(values.size() - 1))];
}

// Latencies of one kind of phase: the median over its phases of each phase's percentile, so that a
// burst of the machine's other work in one phase does not decide the figure.
struct PhaseLatencies {
    QList<QList<double>> phases;
    qsizetype pages() const {
        qsizetype count = 0;
        for (const QList<double>& phase : phases)
            count += phase.size();
        return count;
    }
    double typical(double share) const {
        QList<double> each;
        for (const QList<double>& phase : phases)
            each.append(percentile(phase, share));
        return percentile(each, 0.5);
    }
};

// HAProxy's open connections of a client address, from its table; -1 when it has no entry.
int openConnections(const test::LocalCluster& cluster, const QByteArray& address) {
    const QRegularExpression entry("key=::ffff:" + QRegularExpression::escape(address) +
                                   " .*conn_cur=(\\d+)");
    const auto match = entry.match(QString::fromLatin1(cluster.admin("show table per_address")));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// HAProxy's limits per client address (deploy/haproxy.cfg) on a cluster of the built database.
class RateLimitsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void eachLimitRefusesItsOwnKind_data();
    void eachLimitRefusesItsOwnKind();
    void openConnectionsAreCapped();
    void healthIsNotServedToClients();
    void floodOfEventsLeavesOthersTheirShare();
    void programShowsTheReasonAtTheLimit();

  private:
    test::LocalCluster m_cluster;
};

void RateLimitsTest::initTestCase() {
    QString error;
    QVERIFY2(m_cluster.start(test::ServiceProcess::builtDatabase(), error), qPrintable(error));
}

void RateLimitsTest::eachLimitRefusesItsOwnKind_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("answered"); // the status of the requests within the limit
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("otherKind"); // a request of another kind from the same address
    QTest::addColumn<int>("otherStatus");
    const QByteArray page = test::postRequest("/cgi-bin/getbteam-1.exe", "0!1!300!\r\n*\r\n\x1a");
    QTest::newRow("usage events") << QByteArray("127.0.0.11") << eventRequest("www.limit.example", 1) << 200
                                  << kEventLimit << page << 200;
    QTest::newRow("page queries") << QByteArray("127.0.0.12") << page << 200 << kQueryLimit
                                  << eventRequest("www.limit.example", 2) << 200;
    // What HAProxy answers itself counts too, and takes no replica's time.
    QTest::newRow("all requests") << QByteArray("127.0.0.13") << test::getRequest("/health") << 404
                                  << kRequestLimit << page << 429;
}

// An address sends its limit and a few more within 10 s: exactly the limit is answered, the rest
// held for a second and refused with 429 and when to come back. The other kinds have counts of
// their own, except against the limit on all requests.
void RateLimitsTest::eachLimitRefusesItsOwnKind() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, request);
    QFETCH(int, limit);
    std::atomic<int> next{0};
    std::mutex mutex;
    QMap<int, int> statuses;
    QList<test::AddressReply> refusals;
    qint64 quickestRefusalMs = kRefusalHeldMs * 10;
    std::vector<std::thread> senders;
    for (int sender = 0; sender < 8; ++sender) {
        senders.emplace_back([&] {
            while (next++ < limit + 8) {
                QElapsedTimer timer;
                timer.start();
                const test::AddressReply reply =
                    test::exchangeFrom(source.constData(), m_cluster.frontPort(), request);
                const std::lock_guard lock(mutex);
                ++statuses[reply.status];
                if (reply.status == 429) {
                    refusals.append(reply);
                    quickestRefusalMs = std::min(quickestRefusalMs, timer.elapsed());
                }
            }
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    QFETCH(int, answered);
    QCOMPARE(statuses.keys(), (QList<int>{answered, 429}));
    QCOMPARE(statuses.value(answered), limit);
    QCOMPARE(statuses.value(429), 8);
    QVERIFY2(quickestRefusalMs >= kRefusalHeldMs * 9 / 10, qPrintable(QString::number(quickestRefusalMs)));
    for (const test::AddressReply& refusal : refusals) {
        QCOMPARE(refusal.retryAfter, kRetryAfter);
        QCOMPARE(refusal.reason, kRefusal);
        QCOMPARE(refusal.body, kRefusal + "\r\n");
    }
    QFETCH(QByteArray, otherKind);
    QTEST(test::exchangeFrom(source.constData(), m_cluster.frontPort(), otherKind).status, "otherStatus");
}

// One address cannot hold the balancer's connections: the one over its limit is closed unanswered,
// while other addresses get in, and so does it once it closes one.
void RateLimitsTest::openConnectionsAreCapped() {
    const QByteArray holder = "127.0.0.14";
    std::vector<int> held;
    for (int n = 0; n < kConnectionLimit; ++n) {
        held.push_back(test::connectFrom(holder.constData(), m_cluster.frontPort()));
        QVERIFY(held.back() >= 0);
    }
    QVERIFY2(test::waitFor([&] { return openConnections(m_cluster, holder) == kConnectionLimit; }),
             m_cluster.admin("show table per_address").constData());
    const QByteArray notice = test::getRequest("/basketballout.txt");
    QCOMPARE(test::exchangeFrom(holder.constData(), m_cluster.frontPort(), notice).status, 0);
    QCOMPARE(test::exchangeFrom("127.0.0.15", m_cluster.frontPort(), notice).status, 200);
    close(held.back());
    held.pop_back();
    QVERIFY(test::waitFor([&] { return openConnections(m_cluster, holder) == kConnectionLimit - 1; }));
    QCOMPARE(test::exchangeFrom(holder.constData(), m_cluster.frontPort(), notice).status, 200);
    for (int socket : held)
        close(socket);
}

// The health check is between HAProxy and each replica; through the front it is an unknown path.
void RateLimitsTest::healthIsNotServedToClients() {
    const test::AddressReply reply =
        test::exchangeFrom("127.0.0.16", m_cluster.frontPort(), test::getRequest("/health"));
    QCOMPARE(reply.status, 404);
    QCOMPARE(reply.body, QByteArray("Unknown path\r\n"));
}

// One client sends events as fast as it can, on 64 connections at once, while 64 clients of the
// program page through the tables as a user scrolls: the flooder is refused past its limit, each
// refusal held, and the others get every page right, their median latency within 1.5 times that of
// the quiet phases between the flooded ones. Their 95th percentile is printed, not held to it: on a
// machine shared with other work it varies more than that between quiet phases alone.
void RateLimitsTest::floodOfEventsLeavesOthersTheirShare() {
    QList<Query> pages = pageQueries();
    {
        THttpCli http;
        for (Query& query : pages) {
            QString failure;
            query.expected = postAsProgram(http, m_cluster.replicaPort(0), query, failure);
            QVERIFY2(failure.isEmpty() && !query.expected.isEmpty(), qPrintable(failure));
        }
    }

    std::atomic<bool> running{true};
    std::atomic<int> phase{-1}; // -1 while warming up; odd phases are flooded
    std::mutex mutex;
    std::array<PhaseLatencies, 2> latencies; // quiet, flooded
    for (PhaseLatencies& kind : latencies)
        kind.phases.resize(kPhases / 2);
    QStringList faults;
    std::vector<std::unique_ptr<QThread>> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back(QThread::create([&, client] {
            THttpCli http;
            // Spread over the interval, each client paging through a table of its own.
            auto next = std::chrono::steady_clock::now() + kPageInterval * client / kClients;
            for (int n = client * 4; running; ++n) {
                std::this_thread::sleep_until(next);
                if (!running)
                    break;
                next = std::max(next + kPageInterval, std::chrono::steady_clock::now());
                const Query& query = pages[n % pages.size()];
                const int at = phase;
                QElapsedTimer timer;
                timer.start();
                QString failure;
                const QByteArray reply = postAsProgram(http, m_cluster.frontPort(), query, failure);
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                const std::lock_guard lock(mutex);
                if (!failure.isEmpty() || reply != query.expected)
                    faults.append(
                        QString::fromLatin1(query.path + " " + query.body.left(query.body.indexOf('\r'))) +
                        " -> " + (failure.isEmpty() ? QStringLiteral("other bytes") : failure));
                else if (at >= 0)
                    latencies[at % 2].phases[at / 2].append(ms);
            }
        }));
        clients.back()->start();
    }

    std::atomic<long> floodRequests{0};
    std::atomic<long> floodAccepted{0};
    std::atomic<qint64> quickestRefusalMs{kRefusalHeldMs * 10};
    QList<test::AddressReply> floodOther; // neither accepted nor refused with 429 and Retry-After
    // One client with as many connections at once as the well-behaved ones have together.
    std::vector<std::thread> flooders;
    for (int connection = 0; connection < kFloodConnections; ++connection) {
        flooders.emplace_back([&, connection] {
            for (int n = connection * 1000000; running; ++n) {
                if (phase % 2 == 0 || phase < 0) {
                    QThread::msleep(5);
                    continue;
                }
                QElapsedTimer timer;
                timer.start();
                const test::AddressReply reply = test::exchangeFrom("127.0.0.2", m_cluster.frontPort(),
                                                                    eventRequest("www.flood.example", n));
                ++floodRequests;
                if (reply.status == 200) {
                    ++floodAccepted;
                } else if (reply.status == 429 && reply.retryAfter == kRetryAfter &&
                           reply.reason == kRefusal) {
                    quickestRefusalMs = std::min(quickestRefusalMs.load(), timer.elapsed());
                } else {
                    const std::lock_guard lock(mutex);
                    floodOther.append(reply);
                }
            }
        });
    }

    // Every client has had its first pages before the measured phases begin.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int next = 0; next < kPhases; ++next) {
        phase = next;
        std::this_thread::sleep_for(kPhaseLength);
    }
    running = false;
    for (std::thread& flooder : flooders)
        flooder.join();
    for (auto& client : clients)
        client->wait();

    QString error;
    const QList<QByteArray> storedFlood = m_cluster.postgres().column(
        "SELECT count(*)::text FROM usage_events WHERE encode(line, 'escape') LIKE '%www.flood.example%'",
        error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const double quietMedian = latencies[0].typical(0.5);
    const double floodedMedian = latencies[1].typical(0.5);
    const double quietP95 = latencies[0].typical(0.95);
    const double floodedP95 = latencies[1].typical(0.95);
    qInfo("flooder, %d connections at once: %ld requests, %ld answered, %ld refused with 429 (the quickest "
          "refusal in %lld ms)",
          kFloodConnections, floodRequests.load(), floodAccepted.load(),
          floodRequests - floodAccepted - long(floodOther.size()), quickestRefusalMs.load());
    qInfo("%d clients paging, without the flood: %lld pages, median %.2f ms, p95 %.2f ms", kClients,
          qint64(latencies[0].pages()), quietMedian, quietP95);
    qInfo(
        "%d clients paging, with the flood:    %lld pages, median %.2f ms, p95 %.2f ms; ratios %.2f and %.2f",
        kClients, qint64(latencies[1].pages()), floodedMedian, floodedP95, floodedMedian / quietMedian,
        floodedP95 / quietP95);

    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) +
                                          " pages failed or differ, first: " + faults.value(0)));
    QVERIFY2(floodOther.isEmpty(), qPrintable(QStringLiteral("%1 %2: %3")
                                                  .arg(floodOther.value(0).status)
                                                  .arg(QString::fromLatin1(floodOther.value(0).reason),
                                                       QString::fromLatin1(floodOther.value(0).retryAfter))));
    // The limit let through and stored, the rest refused, each refusal held.
    QVERIFY2(floodRequests > kEventLimit, qPrintable(QString::number(floodRequests)));
    QCOMPARE(floodAccepted.load(), long(kEventLimit));
    QVERIFY2(quickestRefusalMs >= kRefusalHeldMs * 9 / 10, qPrintable(QString::number(quickestRefusalMs)));
    QCOMPARE(storedFlood.value(0), QByteArray::number(kEventLimit));
    QVERIFY(latencies[0].pages() > kClients * 4 && latencies[1].pages() > kClients * 4);
    QVERIFY2(floodedMedian <= kLatencyRatioLimit * quietMedian, "the flood slowed the median page down");
}

// What a user at the limit sees: the program's client fails the exchange with the balancer's reason,
// the phrase the program shows; the page queries of the same address go on.
void RateLimitsTest::programShowsTheReasonAtTheLimit() {
    for (int n = 0; n < kEventLimit; ++n)
        QCOMPARE(test::exchangeFrom("127.0.0.1", m_cluster.frontPort(), eventRequest("www.user.example", n))
                     .status,
                 200);
    THttpCli http;
    http.setURL(QStringLiteral("127.0.0.1:%1/999addlog.asp?Q=IN,basketballplayers,www.user.example,0")
                    .arg(m_cluster.frontPort()));
    try {
        http.Get();
        QFAIL("the event over the limit was answered");
    } catch (const EHttpException& error) {
        QCOMPARE(error.statusCode(), 429);
        QCOMPARE(error.reason(), QString::fromLatin1(kRefusal));
    }
    QString failure;
    Query page = pageQueries().front();
    QVERIFY(!postAsProgram(http, m_cluster.frontPort(), page, failure).isEmpty());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_GUILESS_MAIN(RateLimitsTest)
#include "tst_rate_limits.moc"
