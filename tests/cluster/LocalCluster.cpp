/*
 * Starts and watches a loopback cluster: a PostgreSQL server with its events role, kReplicas
 * service processes and HAProxy in front, each on a port from freePort. start must run first. It
 * fills the replica ports, and startReplica reuses them on a restart, so a replica comes back with
 * the same address, name and spool. HAProxy is configured through environment variables set just
 * before it starts. Its state is read back over the administration socket in the temporary folder,
 * which admin, stats and waitUntil share.
 */
#include "LocalCluster.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

namespace statdesk::test {
namespace {

// Index 0 gives "replica1"; stats matches this same name against HAProxy's server names.
QString replicaName(int replica) {
    return QStringLiteral("replica%1").arg(replica + 1);
}

} // namespace

bool LocalCluster::start(const QString& databasePath, QString& error) {
    m_database = databasePath;
    if (!m_folder.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!m_postgres.create(error) || !m_postgres.createEventsRole(error))
        return false;
    for (int replica = 0; replica < kReplicas; ++replica) {
        m_replicaPorts[replica] = ChildServerProcess::freePort();
        if (!startReplica(replica, error))
            return false;
    }
    m_frontPort = ChildServerProcess::freePort();
    qputenv("STATDESK_LISTEN", QStringLiteral("127.0.0.1:%1").arg(m_frontPort).toLatin1());
    qputenv("STATDESK_HAPROXY_STATS", m_folder.filePath("haproxy.sock").toLocal8Bit());
    // The environment is process-wide, so the limits are unset when not lifted rather than left
    // over from an earlier cluster in the same process.
    for (const char* limit : {"STATDESK_LIMIT_EVENTS", "STATDESK_LIMIT_QUERIES", "STATDESK_LIMIT_REQUESTS",
                              "STATDESK_LIMIT_CONNECTIONS"}) {
        if (m_limitsLifted)
            qputenv(limit, "100000000");
        else
            qunsetenv(limit);
    }
    for (int replica = 0; replica < kReplicas; ++replica)
        qputenv(QStringLiteral("STATDESK_REPLICA%1").arg(replica + 1).toLatin1(),
                QStringLiteral("127.0.0.1:%1").arg(m_replicaPorts[replica]).toLatin1());
    const QString config = QStringLiteral(STATDESK_SOURCE_DIR "/deploy/haproxy.cfg");
    if (!m_haproxy.start(QStringLiteral("haproxy"), {"-db", "-f", config}, m_frontPort, error))
        return false;
    for (int replica = 0; replica < kReplicas; ++replica) {
        if (!waitUntil(replica, true, 10000)) {
            error = QStringLiteral("HAProxy does not see %1 up").arg(replicaName(replica));
            return false;
        }
    }
    return true;
}

bool LocalCluster::startReplica(int replica, QString& error) {
    // Assigning replaces any previous ServiceProcess for this index and destroys it; the extra
    // arguments come after the fixed ones.
    m_replicas[replica] = std::make_unique<ServiceProcess>(
        m_database, QStringList{"--listen", QStringLiteral("127.0.0.1:%1").arg(m_replicaPorts[replica]),
                                "--events", m_postgres.eventsUri(), "--replica", replicaName(replica),
                                "--spool", spoolPath(replica)} +
                        m_replicaArguments);
    if (!m_replicas[replica]->isRunning()) {
        error = replicaName(replica) + ": " + m_replicas[replica]->errorString();
        return false;
    }
    return true;
}

QString LocalCluster::spoolPath(int replica) const {
    return m_folder.filePath(replicaName(replica) + ".spool");
}

bool LocalCluster::killReplica(int replica) {
    return m_replicas[replica]->kill();
}

void LocalCluster::stopReplicas() {
    for (auto& replica : m_replicas)
        replica.reset();
}

QByteArray LocalCluster::admin(const QByteArray& command) const {
    QLocalSocket socket;
    socket.connectToServer(m_folder.filePath("haproxy.sock"));
    if (!socket.waitForConnected(2000))
        return {};
    socket.write(command + "\n");
    QByteArray answer;
    // Reading ends when the socket closes or stays quiet for two seconds; the last readAll takes
    // whatever arrived together with the close.
    while (socket.waitForReadyRead(2000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

LocalCluster::ReplicaStats LocalCluster::stats(int replica) const {
    const QByteArray csv = admin("show stat");
    if (csv.isEmpty())
        return {};
    // "# pxname,svname,qcur,qmax,scur,smax,slim,stot,..." with status in column 17, check_status in 36.
    for (const QByteArray& line : csv.split('\n')) {
        const QList<QByteArray> fields = line.split(',');
        // More than 36 fields are needed to index check_status; "replicas" is the backend's name
        // in the first column.
        if (fields.size() > 36 && fields[0] == "replicas" && fields[1] == replicaName(replica).toLatin1()) {
            // "* L7OK": the outcome of the last check while the next one runs.
            QByteArray check = fields[36];
            if (check.startsWith("* "))
                check.remove(0, 2);
            // Column 7 is the total of sessions so far, and column 17 the status text, such as
            // "UP" or "DOWN".
            return {fields[7].toLongLong(), fields[17].startsWith("UP"), QString::fromLatin1(check)};
        }
    }
    // With no matching row or no answer, the result is sessions -1 and up false, so waiting for a
    // replica to go down also ends when the socket does not answer.
    return {};
}

bool LocalCluster::waitUntil(int replica, bool up, int milliseconds) const {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        if (stats(replica).up == up)
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace statdesk::test
