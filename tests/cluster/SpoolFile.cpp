/*
 * Reads and writes a spool database directly with SQLite, outside the service. open wraps the
 * handle in a unique_ptr whose deleter closes it, so every early return closes the database. lines
 * reads the spooled lines in position order, and write builds a new spool of numbered events in
 * one transaction.
 */
#include "SpoolFile.h"

#include <sqlite3.h>

#include <memory>

namespace statdesk::test::spool {
namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

Database open(const QString& path, int flags, QString& error) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.toLocal8Bit().constData(), &raw, flags, nullptr);
    // The handle is wrapped before the check because SQLite can return one even when opening
    // fails, and that handle must still be closed.
    Database db(raw);
    if (opened != SQLITE_OK) {
        error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(raw)));
        return nullptr;
    }
    // A database locked by a running replica makes calls wait up to five seconds instead of
    // failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

} // namespace

QList<QByteArray> lines(const QString& path, QString& error) {
    QList<QByteArray> found;
    // The file is opened without SQLITE_OPEN_CREATE, so a missing spool is an error rather than a
    // new empty file.
    const Database db = open(path, SQLITE_OPEN_READWRITE, error);
    sqlite3_stmt* statement = nullptr;
    if (!db || sqlite3_prepare_v2(db.get(), "SELECT line FROM spooled_events ORDER BY position", -1,
                                  &statement, nullptr) != SQLITE_OK) {
        if (db)
            error = QString::fromUtf8(sqlite3_errmsg(db.get()));
        return found;
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
        found.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                                sqlite3_column_bytes(statement, 0)));
    sqlite3_finalize(statement);
    return found;
}

bool write(const QString& path, int count, const QByteArray& linePrefix, QString& error) {
    const Database db = open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db)
        return false;
    // CREATE TABLE fails if the table already exists, so the file must be new; BEGIN makes all the
    // inserts one transaction, ended by the COMMIT below.
    const char* schema =
        "CREATE TABLE spooled_events (position INTEGER PRIMARY KEY, event_id TEXT NOT NULL,"
        " received_at TEXT NOT NULL, peer TEXT NOT NULL, replica TEXT NOT NULL, line BLOB NOT NULL);"
        "BEGIN";
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_exec(db.get(), schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db.get(), "INSERT INTO spooled_events VALUES (NULL, ?, ?, '127.0.0.1', 'test', ?)",
                           -1, &insert, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db.get()));
        return false;
    }
    for (int n = 0; n < count; ++n) {
        const QByteArray id = "id" + QByteArray::number(n);
        const QByteArray line = linePrefix + QByteArray::number(n);
        // SQLITE_TRANSIENT copies id and line, which change on every pass; with count 2 and prefix
        // "line", the rows are ("id0", "line0") and ("id1", "line1"), with positions assigned from
        // the NULL.
        sqlite3_bind_text(insert, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, "2026-12-01 10:00:00+00", -1, SQLITE_STATIC);
        sqlite3_bind_blob(insert, 3, line.constData(), int(line.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            error = QString::fromUtf8(sqlite3_errmsg(db.get()));
            sqlite3_finalize(insert);
            return false;
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db.get()));
        return false;
    }
    return true;
}

} // namespace statdesk::test::spool
