#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace statdesk::test {

// A throw-away PostgreSQL server (scripts/throwaway-postgres.sh) on a free 127.0.0.1 port for the
// length of a test, run as the postgres user when the test runs as root. Clients get in with the
// password in the password file that uri() names, and only with it. Stopped and removed when
// destroyed.
class PostgresServer final {
  public:
    PostgresServer() = default;
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Creates the data folder and starts the server; false with the reason otherwise.
    bool create(QString& error);
    // Starts and stops the created server, keeping its data; false with the reason otherwise.
    bool start(QString& error);
    bool stop(QString& error);
    // Answers on its port.
    bool isAccepting() const;

    // postgresql://postgres@127.0.0.1:PORT/postgres?passfile=FILE once created
    QString uri() const;
    quint16 port() const { return m_port; }

    // The set-up of the usage events (throwaway-postgres.sh events-role) in the database postgres:
    // the table and the role statdesk_events that may only insert into it, with a password file of
    // its own; false with the reason otherwise.
    bool createEventsRole(QString& error);
    // postgresql://statdesk_events@127.0.0.1:PORT/postgres?passfile=FILE once the role is made
    QString eventsUri() const { return m_eventsUri; }

    // The first column of every row of a query (as bytes, exactly as stored; none for a statement
    // without rows); empty with the reason in error when it fails. column asks as the superuser,
    // columnAs as the connection address says.
    QList<QByteArray> column(const QByteArray& sql, QString& error) const;
    static QList<QByteArray> columnAs(const QString& uri, const QByteArray& sql, QString& error);

    // The server's data folder (with its pg_hba.conf).
    QString dataFolder() const { return m_folder.filePath("data"); }

    // Whether initdb can run here: installed, and root or an ordinary user (never as root itself).
    static QString unavailableReason();
    // The script that creates, starts and stops the server.
    static QString script();

  private:
    // Runs the script with its standard output in output; false with the reason otherwise.
    bool run(const QStringList& arguments, QString& output, QString& error) const;

    QTemporaryDir m_folder;
    quint16 m_port = 0;
    QString m_uri;
    QString m_eventsUri;
    bool m_created = false;
};

} // namespace statdesk::test
