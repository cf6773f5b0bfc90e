#include "PostgresServer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <libpq-fe.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace statdesk;

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString passfileOf(const QString& uri) {
    return QUrlQuery(QUrl(uri)).queryItemValue(QStringLiteral("passfile"), QUrl::FullyDecoded);
}

// The password of a libpq password file's single line host:port:database:user:password.
QByteArray passwordIn(const QString& passfile) {
    const QList<QByteArray> fields = readFile(passfile).trimmed().split(':');
    return fields.size() == 5 && fields[3] == "postgres" ? fields[4] : QByteArray();
}

// Connects with these parameters (and whatever libpq takes from the environment): empty when it
// gets in, libpq's message when not.
QString connectionError(const QList<std::pair<QByteArray, QByteArray>>& parameters) {
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : parameters) {
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* connection = PQconnectdbParams(keywords.data(), values.data(), 0);
    const QString error = PQstatus(connection) == CONNECTION_OK
                              ? QString()
                              : QString::fromLocal8Bit(PQerrorMessage(connection));
    PQfinish(connection);
    return error;
}

// Sets an environment variable, or unsets it for an empty value, until the end of the scope.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace

// The throw-away PostgreSQL of the tests and of scripts/cluster.sh (scripts/throwaway-postgres.sh):
// no way in without its password.
class ThrowawayPostgresTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void onlyThePasswordLetsIn();
    void eachServerHasItsOwnPassword();
    void scriptRefusesWithItsReason_data();
    void scriptRefusesWithItsReason();

  private:
    test::PostgresServer m_postgres;
};

void ThrowawayPostgresTest::initTestCase() {
    QString error;
    QVERIFY2(m_postgres.create(error), qPrintable(error));
}

// No way into the server without its password: not over TCP, not over its socket. The password file
// that the address names lets in, and only its owner can read it.
void ThrowawayPostgresTest::onlyThePasswordLetsIn() {
    // What initdb was asked for: every rule asks for the password, none trusts.
    const QByteArray hba = readFile(m_postgres.dataFolder() + "/pg_hba.conf");
    QVERIFY(!hba.isEmpty());
    int loopbackRules = 0;
    for (const QByteArray& line : hba.split('\n')) {
        const qsizetype comment = line.indexOf('#');
        const QByteArray rule = (comment < 0 ? line : line.left(comment)).simplified();
        if (rule.isEmpty())
            continue;
        const QList<QByteArray> fields = rule.split(' ');
        QVERIFY2(!fields.contains("trust"), rule.constData());
        QVERIFY2(fields.last() == "scram-sha-256", rule.constData());
        if (fields[0] == "host" && fields.value(3) == "127.0.0.1/32")
            ++loopbackRules;
    }
    QVERIFY(loopbackRules >= 1);

    const QUrl uri(m_postgres.uri());
    QCOMPARE(uri.scheme(), QStringLiteral("postgresql"));
    QCOMPARE(uri.userName(), QStringLiteral("postgres"));
    QCOMPARE(uri.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(uri.port(), int(m_postgres.port()));
    const QString passfile = passfileOf(m_postgres.uri());
    QVERIFY2(QFileInfo(passfile).isAbsolute(), qPrintable(m_postgres.uri()));
    struct stat status {};
    QCOMPARE(stat(passfile.toLocal8Bit().constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0600));
    QCOMPARE(status.st_uid, geteuid());
    const QByteArray password = passwordIn(passfile);
    QVERIFY2(password.size() >= 16, "no password line of user postgres in the password file");
    QVERIFY(!m_postgres.uri().toUtf8().contains(password));

    // libpq finds no password anywhere but where a connection names one.
    QTemporaryFile emptyPassfile;
    QVERIFY(emptyPassfile.open());
    const ScopedEnvironment noPassfile("PGPASSFILE", emptyPassfile.fileName().toLocal8Bit());
    const ScopedEnvironment noPassword("PGPASSWORD", QByteArray());
    QVERIFY(!qEnvironmentVariableIsSet("PGPASSWORD"));
    QCOMPARE(qgetenv("PGPASSFILE"), emptyPassfile.fileName().toLocal8Bit());

    const QByteArray port = QByteArray::number(m_postgres.port());
    const QList<std::pair<QByteArray, QByteArray>> tcp = {
        {"host", "127.0.0.1"}, {"port", port}, {"user", "postgres"}, {"dbname", "postgres"}};
    const QList<std::pair<QByteArray, QByteArray>> socket = {{"host", m_postgres.dataFolder().toLocal8Bit()},
                                                             {"port", port},
                                                             {"user", "postgres"},
                                                             {"dbname", "postgres"}};
    // The server asks for a password that the client does not have.
    QString error = connectionError(tcp);
    QVERIFY2(error.contains("no password supplied"), qPrintable(error));
    error = connectionError(socket);
    QVERIFY2(error.contains("no password supplied"), qPrintable(error));
    error = connectionError(tcp + QList<std::pair<QByteArray, QByteArray>>{{"password", "postgres"}});
    QVERIFY2(error.contains("password authentication failed for user \"postgres\""), qPrintable(error));
    error = connectionError(socket + QList<std::pair<QByteArray, QByteArray>>{{"password", password + "x"}});
    QVERIFY2(error.contains("password authentication failed for user \"postgres\""), qPrintable(error));

    // The password of the password file, given by the file or directly.
    error =
        connectionError(tcp + QList<std::pair<QByteArray, QByteArray>>{{"passfile", passfile.toLocal8Bit()}});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = connectionError(socket + QList<std::pair<QByteArray, QByteArray>>{{"password", password}});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The address alone, as the service gets it; the server keeps only the password's SCRAM verifier.
    const QList<QByteArray> stored =
        m_postgres.column("SELECT rolpassword FROM pg_authid WHERE rolname = 'postgres'", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(stored.size(), 1);
    QVERIFY2(stored[0].startsWith("SCRAM-SHA-256$"), stored[0].constData());
    QVERIFY(!stored[0].contains(password));
}

// The password is drawn anew for every server: one server's password file does not open another.
void ThrowawayPostgresTest::eachServerHasItsOwnPassword() {
    test::PostgresServer other;
    QString error;
    QVERIFY2(other.create(error), qPrintable(error));
    const QByteArray ours = passwordIn(passfileOf(m_postgres.uri()));
    const QByteArray theirs = passwordIn(passfileOf(other.uri()));
    QVERIFY(!ours.isEmpty() && !theirs.isEmpty());
    QVERIFY(ours != theirs);
    QVERIFY(passfileOf(m_postgres.uri()) != passfileOf(other.uri()));

    QTemporaryFile emptyPassfile;
    QVERIFY(emptyPassfile.open());
    error = connectionError({{"host", "127.0.0.1"},
                             {"port", QByteArray::number(other.port())},
                             {"user", "postgres"},
                             {"dbname", "postgres"},
                             {"passfile", emptyPassfile.fileName().toLocal8Bit()},
                             {"password", ours}});
    QVERIFY2(error.contains("password authentication failed for user \"postgres\""), qPrintable(error));
    error.clear();
    QCOMPARE(other.column("SELECT 'in'::text", error), QList<QByteArray>{"in"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void ThrowawayPostgresTest::scriptRefusesWithItsReason_data() {
    // {data}, {port} and {passfile} stand for the running server's; {new} for a path nothing took yet.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("create over a server's data")
        << QStringList{"create", "{data}", "{port}", "{new}"} << QStringLiteral("{data} is not empty");
    QTest::newRow("create over a server's password file")
        << QStringList{"create", "{new}", "{port}", "{passfile}"}
        << QStringLiteral("{passfile} exists already (each server gets a password file of its own)");
    QTest::newRow("start of a running server")
        << QStringList{"start", "{data}", "{port}"}
        << QStringLiteral("the server did not start on 127.0.0.1:{port}");
    QTest::newRow("stop of a folder without a server")
        << QStringList{"stop", "{new}"} << QStringLiteral("{new} is no PostgreSQL data folder");
    QTest::newRow("a port out of range")
        << QStringList{"start", "{data}", "65536"} << QStringLiteral("not a port: '65536'");
    QTest::newRow("the events role over the server's password file")
        << QStringList{"events-role", "{port}", "{passfile}", "postgres", "statdesk_events", "{passfile}"}
        << QStringLiteral("{passfile} exists already");
    QTest::newRow("an events role that is no plain name")
        << QStringList{"events-role", "{port}", "{passfile}", "postgres", "events; DROP TABLE x", "{new}"}
        << QStringLiteral("not a plain name: 'events; DROP TABLE x'");
}

// Each command says why it fails and exits non-zero, and leaves the running server and its password
// file alone.
void ThrowawayPostgresTest::scriptRefusesWithItsReason() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString passfile = passfileOf(m_postgres.uri());
    const QByteArray password = readFile(passfile);
    QVERIFY(!password.isEmpty());
    const QString fresh = folder.filePath("new");
    const auto substitute = [&](QString text) {
        return text.replace("{data}", m_postgres.dataFolder())
            .replace("{port}", QString::number(m_postgres.port()))
            .replace("{passfile}", passfile)
            .replace("{new}", fresh);
    };
    for (QString& argument : arguments)
        argument = substitute(argument);

    QProcess script;
    script.start(QStringLiteral("bash"), QStringList{test::PostgresServer::script()} + arguments);
    QVERIFY(script.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(script.readAllStandardError());
    QCOMPARE(script.exitStatus(), QProcess::NormalExit);
    QCOMPARE(script.exitCode(), 1);
    QVERIFY2(said.startsWith("throwaway-postgres.sh: " + arguments[0] + ": "), qPrintable(said));
    QVERIFY2(said.contains(substitute(reason)), qPrintable(said));
    QVERIFY(script.readAllStandardOutput().isEmpty());

    QVERIFY(!QFileInfo::exists(fresh));
    QCOMPARE(readFile(passfile), password);
    QString error;
    QCOMPARE(m_postgres.column("SELECT 'still in'::text", error), QList<QByteArray>{"still in"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QTEST_GUILESS_MAIN(ThrowawayPostgresTest)
#include "tst_throwaway_postgres.moc"
