#include "EventSpool.h"

#include "EventSink.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace statdesk::server {
namespace {

constexpr int kBusyTimeoutMs = 5000;

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The file and its write-ahead log under a name that tells when the damage was found.
std::string moveAside(const std::string& path) {
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string aside = path + ".damaged-" + std::to_string(stamp);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0 && errno != ENOENT)
            throw std::runtime_error("cannot move the damaged event spool " + from +
                                     " aside: " + std::strerror(errno));
    }
    return aside;
}

} // namespace

EventSpool::EventSpool(std::string path, uint64_t limitBytes) : m_path(std::move(path)), m_limit(limitBytes) {
    claim();
    try {
        open();
    } catch (const std::runtime_error& error) {
        // A spool that cannot be read must not stop the service, nor be written over.
        close();
        const std::string aside = moveAside(m_path);
        std::cerr << "statdesk-service: " << error.what() << "; it is kept in " << aside
                  << " and a new spool begun" << std::endl;
        claim();
        open();
    }
}

EventSpool::~EventSpool() {
    close();
}

void EventSpool::claim() {
    // Created by hand: the database file and its log take its owner-only mode.
    m_claim = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_claim < 0)
        throw std::runtime_error("cannot create the event spool " + m_path + ": " + std::strerror(errno));
    // Two replicas on one spool would replay and remove each other's events.
    if (::flock(m_claim, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_claim);
        m_claim = -1;
        throw std::runtime_error(
            "the event spool " + m_path +
            " is in use by another process; each replica needs a spool of its own (--spool)");
    }
}

void EventSpool::close() {
    sqlite3_close(m_db);
    m_db = nullptr;
    // After SQLite's own descriptors: closing any descriptor of the file drops its locks on it.
    if (m_claim >= 0)
        ::close(m_claim);
    m_claim = -1;
}

void EventSpool::fail(const std::string& what) {
    throw std::runtime_error(what + " the event spool " + m_path + ": " + sqlite3_errmsg(m_db));
}

void EventSpool::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

EventSpool::Statement EventSpool::prepare(const char* sql, const char* what) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &raw, nullptr) != SQLITE_OK)
        fail(what);
    return Statement(raw);
}

void EventSpool::execute(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("cannot use");
}

void EventSpool::open() {
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        fail("cannot open");
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
            "CREATE TABLE IF NOT EXISTS spooled_events ("
            " position INTEGER PRIMARY KEY,"
            " event_id TEXT NOT NULL,"
            " received_at TEXT NOT NULL,"
            " peer TEXT NOT NULL,"
            " replica TEXT NOT NULL,"
            " line BLOB NOT NULL)");
    const Statement check = prepare("PRAGMA quick_check", "cannot check");
    if (sqlite3_step(check.get()) != SQLITE_ROW || columnText(check.get(), 0) != "ok")
        throw std::runtime_error("the event spool " + m_path + " is damaged");
}

void EventSpool::append(const std::vector<const EventRecord*>& records) {
    const std::lock_guard lock(m_mutex);
    if (const uint64_t used = usedBytes(); used >= m_limit) {
        if (!m_full.exchange(true))
            std::cerr << "statdesk-service: usage events: the event spool " << m_path << " is full (" << used
                      << " bytes, limit " << m_limit << "); events are refused with 503 until it has room"
                      << std::endl;
        throw EventsRefused(
            "Usage events refused for now: the event spool is full while the database is away");
    }
    execute("BEGIN IMMEDIATE");
    try {
        const Statement insert =
            prepare("INSERT INTO spooled_events (event_id, received_at, peer, replica, line)"
                    " VALUES (?, ?, ?, ?, ?)",
                    "cannot write to");
        sqlite3_stmt* raw = insert.get();
        for (const EventRecord* record : records) {
            bindText(raw, 1, record->id);
            bindText(raw, 2, record->receivedAt);
            bindText(raw, 3, record->peer);
            bindText(raw, 4, record->replica);
            sqlite3_bind_blob(raw, 5, record->line.data(), static_cast<int>(record->line.size()),
                              SQLITE_STATIC);
            if (sqlite3_step(raw) != SQLITE_DONE)
                fail("cannot write to");
            sqlite3_reset(raw);
        }
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail("cannot write to");
    } catch (...) {
        // A failed statement may have ended the transaction already; then this is a no-op.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

EventSpool::Batch EventSpool::oldest(size_t limit) {
    const std::lock_guard lock(m_mutex);
    const Statement select = prepare("SELECT position, event_id, received_at, peer, replica, line"
                                     " FROM spooled_events ORDER BY position LIMIT ?",
                                     "cannot read");
    sqlite3_stmt* raw = select.get();
    sqlite3_bind_int64(raw, 1, static_cast<sqlite3_int64>(limit));
    Batch batch;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
        batch.last = sqlite3_column_int64(raw, 0);
        batch.records.push_back({columnText(raw, 1), columnText(raw, 2), columnText(raw, 3),
                                 columnText(raw, 4), columnText(raw, 5)});
    }
    if (step != SQLITE_DONE)
        fail("cannot read");
    return batch;
}

void EventSpool::removeThrough(int64_t last) {
    const std::lock_guard lock(m_mutex);
    const Statement remove = prepare("DELETE FROM spooled_events WHERE position <= ?", "cannot empty");
    sqlite3_bind_int64(remove.get(), 1, last);
    if (sqlite3_step(remove.get()) != SQLITE_DONE)
        fail("cannot empty");
    if (m_full && usedBytes() < m_limit) {
        m_full = false;
        std::cerr << "statdesk-service: usage events: the event spool " << m_path
                  << " has room again; events are taken" << std::endl;
    }
}

uint64_t EventSpool::usedBytes() {
    const Statement pages = prepare("SELECT (SELECT page_count FROM pragma_page_count())"
                                    " - (SELECT freelist_count FROM pragma_freelist_count()),"
                                    " (SELECT page_size FROM pragma_page_size())",
                                    "cannot measure");
    if (sqlite3_step(pages.get()) != SQLITE_ROW)
        fail("cannot measure");
    return static_cast<uint64_t>(sqlite3_column_int64(pages.get(), 0)) *
           static_cast<uint64_t>(sqlite3_column_int64(pages.get(), 1));
}

size_t EventSpool::size() {
    const std::lock_guard lock(m_mutex);
    const Statement count = prepare("SELECT count(*) FROM spooled_events", "cannot read");
    if (sqlite3_step(count.get()) != SQLITE_ROW)
        fail("cannot read");
    return static_cast<size_t>(sqlite3_column_int64(count.get(), 0));
}

} // namespace statdesk::server
