#include "PostgresServer.h"

#include "ChildServerProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace statdesk::test {
namespace {

QString postgresBin() {
    const QStringList versions =
        QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    return versions.isEmpty() ? QString() : "/usr/lib/postgresql/" + versions.front() + "/bin/";
}

} // namespace

PostgresServer::~PostgresServer() {
    QString ignored;
    if (m_created && isAccepting())
        stop(ignored);
}

QString PostgresServer::unavailableReason() {
    if (postgresBin().isEmpty())
        return QStringLiteral("PostgreSQL is not installed (scripts/install-deps.sh installs it)");
    if (geteuid() == 0 && getpwnam("postgres") == nullptr)
        return QStringLiteral("running as root without a postgres user to run PostgreSQL as");
    if (!QFileInfo::exists(script()))
        return QStringLiteral("no ") + script();
    return {};
}

QString PostgresServer::script() {
    return QStringLiteral(STATDESK_SOURCE_DIR "/scripts/throwaway-postgres.sh");
}

bool PostgresServer::run(const QStringList& arguments, QString& output, QString& error) const {
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.start(QStringLiteral("bash"), QStringList{script()} + arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        const QString why = said.isEmpty() ? process.errorString() : said;
        error = "throwaway-postgres.sh " + arguments.value(0) + " failed: " + why;
        return false;
    }
    output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return true;
}

bool PostgresServer::create(QString& error) {
    error = unavailableReason();
    if (!error.isEmpty() || !m_folder.isValid()) {
        error += m_folder.isValid() ? QString() : QStringLiteral("no temporary folder");
        return false;
    }
    // The server runs as the postgres user and has to pass through to its data folder; the password
    // file beside it stays this user's own.
    if (geteuid() == 0 && chmod(m_folder.path().toLocal8Bit().constData(), 0711) != 0) {
        error = QStringLiteral("cannot open the temporary folder to the postgres user");
        return false;
    }
    m_port = ChildServerProcess::freePort();
    QString uri;
    if (!run({"create", dataFolder(), QString::number(m_port), m_folder.filePath("passfile")}, uri, error))
        return false;
    if (!uri.startsWith(QStringLiteral("postgresql://"))) {
        error = QStringLiteral("no connection URI from throwaway-postgres.sh create: \"%1\"").arg(uri);
        return false;
    }
    m_uri = uri;
    m_created = true;
    return start(error);
}

bool PostgresServer::start(QString& error) {
    QString ignored;
    if (!run({"start", dataFolder(), QString::number(m_port)}, ignored, error))
        return false;
    if (!isAccepting()) {
        error = QStringLiteral("PostgreSQL started but does not answer on port ") + QString::number(m_port);
        return false;
    }
    return true;
}

bool PostgresServer::stop(QString& error) {
    QString ignored;
    if (!run({"stop", dataFolder()}, ignored, error))
        return false;
    if (isAccepting()) {
        error = QStringLiteral("PostgreSQL still answers after its stop");
        return false;
    }
    return true;
}

bool PostgresServer::isAccepting() const {
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    return probe.waitForConnected(1000);
}

QString PostgresServer::uri() const {
    return m_uri;
}

bool PostgresServer::createEventsRole(QString& error) {
    QString uri;
    if (!run({"events-role", QString::number(m_port), m_folder.filePath("passfile"), "postgres",
              "statdesk_events", m_folder.filePath("events.passfile")},
             uri, error))
        return false;
    if (!uri.startsWith(QStringLiteral("postgresql://statdesk_events@"))) {
        error = QStringLiteral("no connection URI from throwaway-postgres.sh events-role: \"%1\"").arg(uri);
        return false;
    }
    m_eventsUri = uri;
    return true;
}

QList<QByteArray> PostgresServer::column(const QByteArray& sql, QString& error) const {
    return columnAs(uri(), sql, error);
}

QList<QByteArray> PostgresServer::columnAs(const QString& uri, const QByteArray& sql, QString& error) {
    PGconn* connection = PQconnectdb(uri.toUtf8().constData());
    QList<QByteArray> values;
    if (PQstatus(connection) != CONNECTION_OK) {
        error = QString::fromLocal8Bit(PQerrorMessage(connection));
        PQfinish(connection);
        return values;
    }
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    // Binary results: a bytea column comes back as its bytes.
    PGresult* result = PQexecParams(connection, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 1);
    if (PQresultStatus(result) != PGRES_TUPLES_OK && PQresultStatus(result) != PGRES_COMMAND_OK) {
        error = QString::fromLocal8Bit(PQresultErrorMessage(result));
    } else {
        for (int row = 0; row < PQntuples(result); ++row)
            values.append(QByteArray(PQgetvalue(result, row, 0), PQgetlength(result, row, 0)));
    }
    PQclear(result);
    PQfinish(connection);
    return values;
}

} // namespace statdesk::test
