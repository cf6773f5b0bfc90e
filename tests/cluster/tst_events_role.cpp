/*
 * Checks, against one PostgreSQL server made once in initTestCase, that the events role can insert
 * usage events and do nothing else, and that the service works when connected as it. The slots
 * share that server and run in declaration order. The data rows first insert the one event that
 * the later rows count. serviceStoresAsTheRole needs usage_events in place, and
 * missingTableIsNamedAndNothingLost renames that table, so it runs last. Statements run as the
 * owner go through asOwner; statements run as the role go through columnAs with eventsUri.
 */
#include "ClusterExchange.h"
#include "FixtureDatabase.h"
#include "PostgresServer.h"
#include "ServiceProcess.h"
#include "WaitFor.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace statdesk;

namespace {

// Returns the decoded passfile item of a connection URI, or an empty string when the URI has none.
QString passfileOf(const QString& uri) {
    return QUrlQuery(QUrl(uri)).queryItemValue(QStringLiteral("passfile"), QUrl::FullyDecoded);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The event goes straight to the replica's own port, not through HAProxy; only the body is kept.
QByteArray sendEvent(const test::ServiceProcess& service, const QByteArray& line) {
    return test::exchangeOnce(service.port(), test::getRequest("/999addlog.asp?Q=" + line)).body;
}

} // namespace

// The role the replicas connect as (throwaway-postgres.sh events-role, as scripts/cluster.sh sets it
// up): it inserts usage events and can do nothing else with the database.
class EventsRoleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void roleMayOnlyInsertEvents_data();
    void roleMayOnlyInsertEvents();
    void serviceStoresAsTheRole();
    void missingTableIsNamedAndNothingLost();

  private:
    QList<QByteArray> asOwner(const QByteArray& sql);

    QTemporaryDir m_folder;
    QString m_database;
    test::PostgresServer m_postgres;
};

// A failing statement only logs a warning and yields what column returned, so the comparisons that
// follow are what catch the failure.
QList<QByteArray> EventsRoleTest::asOwner(const QByteArray& sql) {
    QString error;
    const QList<QByteArray> values = m_postgres.column(sql, error);
    if (!error.isEmpty())
        qWarning("%s: %s", sql.constData(), qPrintable(error));
    return values;
}

void EventsRoleTest::initTestCase() {
    QVERIFY(m_folder.isValid());
    m_database = m_folder.filePath("fixture.db");
    test::writeFixtureDatabase(m_database);
    QString error;
    QVERIFY2(m_postgres.create(error), qPrintable(error));
    QVERIFY2(m_postgres.createEventsRole(error), qPrintable(error));

    // The role exists with no power of its own, and its password file is its own: only its line, for
    // this user only, beside the superuser's.
    QCOMPARE(asOwner("SELECT rolsuper::text || rolcreatedb::text || rolcreaterole::text || rolcanlogin::text"
                     " FROM pg_roles WHERE rolname = 'statdesk_events'"),
             QList<QByteArray>{"falsefalsefalsetrue"});
    // The role's name is the events URI's user part. The check above reads rolsuper, rolcreatedb,
    // rolcreaterole and rolcanlogin as text, so "falsefalsefalsetrue" means the role may log in
    // and nothing more.
    QCOMPARE(QUrl(m_postgres.eventsUri()).userName(), QStringLiteral("statdesk_events"));
    const QString passfile = passfileOf(m_postgres.eventsUri());
    // Both URIs need a passfile item for this to pass, since two empty values compare equal.
    QVERIFY(passfile != passfileOf(m_postgres.uri()));
    struct stat status {};
    QCOMPARE(stat(passfile.toLocal8Bit().constData(), &status), 0);
    // The 07777 mask keeps the permission and special bits, so 0600 means owner read and write and
    // nothing else.
    QCOMPARE(status.st_mode & 07777, mode_t(0600));
    QCOMPARE(status.st_uid, geteuid());
    const QList<QByteArray> lines = readFile(passfile).trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    // A pgpass line is host:port:database:user:password; the prefix pins everything but the
    // password, which is not compared.
    QVERIFY2(lines[0].startsWith(
                 QStringLiteral("127.0.0.1:%1:postgres:statdesk_events:").arg(m_postgres.port()).toLatin1()),
             lines[0].constData());

    // This table belongs to the owner; later rows use it to check that the role can neither read
    // nor drop it.
    asOwner("CREATE TABLE owners_notes (note text)");
    asOwner("INSERT INTO owners_notes VALUES ('kept')");
    QCOMPARE(asOwner("SELECT note FROM owners_notes"), QList<QByteArray>{"kept"});
}

void EventsRoleTest::roleMayOnlyInsertEvents_data() {
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("error"); // empty: allowed
    // The service's own statement, which needs the event ids to skip one stored already.
    const QByteArray insert = "INSERT INTO usage_events (event_id, received_at, peer, replica, line) VALUES"
                              " ('role-test', now(), '127.0.0.1', 'test', 'IN,x,y,1'::bytea)"
                              " ON CONFLICT (event_id) DO NOTHING";
    // The second row runs the same statement, and the conflict on event_id must make it a silent
    // no-op, not an error.
    QTest::newRow("insert an event") << insert << QString();
    QTest::newRow("insert it again") << insert << QString();
    QTest::newRow("read the events") << QByteArray("SELECT line FROM usage_events")
                                     << QStringLiteral("permission denied for table usage_events");
    QTest::newRow("change an event") << QByteArray("UPDATE usage_events SET peer = 'x'")
                                     << QStringLiteral("permission denied for table usage_events");
    QTest::newRow("delete the events") << QByteArray("DELETE FROM usage_events")
                                       << QStringLiteral("permission denied for table usage_events");
    QTest::newRow("empty the table") << QByteArray("TRUNCATE usage_events")
                                     << QStringLiteral("permission denied for table usage_events");
    QTest::newRow("drop the table") << QByteArray("DROP TABLE usage_events")
                                    << QStringLiteral("must be owner of table usage_events");
    QTest::newRow("create a table") << QByteArray("CREATE TABLE mine (x int)")
                                    << QStringLiteral("permission denied for schema public");
    QTest::newRow("create a temporary table")
        << QByteArray("CREATE TEMPORARY TABLE mine (x int)")
        << QStringLiteral("permission denied to create temporary tables in database \"postgres\"");
    QTest::newRow("create a schema") << QByteArray("CREATE SCHEMA mine")
                                     << QStringLiteral("permission denied for database postgres");
    QTest::newRow("read the owner's table") << QByteArray("SELECT note FROM owners_notes")
                                            << QStringLiteral("permission denied for table owners_notes");
    QTest::newRow("drop the owner's table")
        << QByteArray("DROP TABLE owners_notes") << QStringLiteral("must be owner of table owners_notes");
}

void EventsRoleTest::roleMayOnlyInsertEvents() {
    QFETCH(QByteArray, sql);
    QFETCH(QString, error);
    QString said;
    // columnAs connects with the role's URI and leaves the server's error in said; contains allows
    // other text around the expected message.
    test::PostgresServer::columnAs(m_postgres.eventsUri(), sql, said);
    // An empty expected error means the statement must succeed without an error.
    if (error.isEmpty())
        QVERIFY2(said.isEmpty(), qPrintable(said));
    else
        QVERIFY2(said.contains(error), qPrintable(said));
    // Whatever it tried, the owner finds everything as it was, the one event stored once.
    QCOMPARE(asOwner("SELECT count(*)::text FROM usage_events WHERE event_id = 'role-test'"),
             QList<QByteArray>{"1"});
    // The count is checked after every row, so it reads 1 only if the first row inserted the event
    // and no later row added or removed it.
    QCOMPARE(asOwner("SELECT note FROM owners_notes"), QList<QByteArray>{"kept"});
}

// A replica connected as the role stores its events; one connected as the superuser is told that it
// need not be.
void EventsRoleTest::serviceStoresAsTheRole() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The service connects as the role, under the replica name "as-role", which the owner's query
    // below filters on.
    test::ServiceProcess service(m_database, {"--events", m_postgres.eventsUri(), "--replica", "as-role",
                                              "--spool", folder.filePath("role.spool")});
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    QCOMPARE(sendEvent(service, "IN,basketballplayers,www.role.example,5"), QByteArray("OK\r\n"));
    // encode with 'escape' turns the bytea line into text, so it compares with the sent line.
    QCOMPARE(asOwner("SELECT encode(line, 'escape') FROM usage_events WHERE replica = 'as-role'"),
             QList<QByteArray>{"IN,basketballplayers,www.role.example,5"});
    QVERIFY2(!service.output().contains("superuser"), qPrintable(service.output()));

    // This service gets the superuser URI and no --replica; it must still answer OK, with only a
    // warning in its output.
    test::ServiceProcess superuser(m_database,
                                   {"--events", m_postgres.uri(), "--spool", folder.filePath("su.spool")});
    QVERIFY2(superuser.isRunning(), qPrintable(superuser.errorString()));
    QCOMPARE(sendEvent(superuser, "IN,basketballplayers,www.role.example,6"), QByteArray("OK\r\n"));
    QVERIFY2(
        superuser.output().contains("connected to the database as a superuser; a role that may only insert "
                                    "into usage_events is enough"),
        qPrintable(superuser.output()));
}

// Without the table the role cannot make it: the service says so and what to do, keeps the events
// in its spool, and stores them once the owner has made the table.
void EventsRoleTest::missingTableIsNamedAndNothingLost() {
    // With the table renamed, the role finds no usage_events and may not create one.
    asOwner("ALTER TABLE usage_events RENAME TO usage_events_before");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    test::ServiceProcess service(m_database, {"--events", m_postgres.eventsUri(), "--replica", "waiting",
                                              "--spool", folder.filePath("waiting.spool")});
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    const QByteArray line = "IN,basketballplayers,www.waiting.example,7";
    // OK is expected here even though no table exists yet to take the event.
    QCOMPARE(sendEvent(service, line), QByteArray("OK\r\n"));
    QVERIFY2(test::waitFor([&] {
                 return service.output().contains(
                     "the table usage_events does not exist, and the role "
                     "statdesk_events may not create it in schema public: its owner "
                     "creates it");
             }),
             qPrintable(service.output()));

    // The columns are recreated in a different order than before; the service's insert names its
    // columns.
    asOwner("CREATE TABLE usage_events (event_id text PRIMARY KEY, received_at timestamptz NOT NULL,"
            " peer text NOT NULL, line bytea NOT NULL, replica text NOT NULL)");
    // The grant is only INSERT and SELECT on event_id, so the role still cannot read the lines.
    asOwner("GRANT INSERT, SELECT (event_id) ON usage_events TO statdesk_events");
    // Polls until the row appears with no further request sent, so the service must store the
    // waiting event on its own once the table exists.
    QVERIFY2(test::waitFor([&] {
                 return asOwner(
                            "SELECT encode(line, 'escape') FROM usage_events WHERE replica = 'waiting'") ==
                        QList<QByteArray>{line};
             }),
             qPrintable(service.output()));
}

// Runs the slots without a GUI application; the moc file below carries the class's meta-object
// code.
QTEST_GUILESS_MAIN(EventsRoleTest)
#include "tst_events_role.moc"
