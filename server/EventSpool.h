#pragma once

#include "EventRecord.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace statdesk::server {

// A local SQLite file (write-ahead log, synchronous commits) where usage events wait while the
// database is out of reach. Each append is one transaction: it is on the disk when append returns,
// and a failed append leaves nothing of itself behind. The events it holds take at most its limit
// and one batch more; then it is full and refuses events until some are removed. Safe to use from
// several threads.
class EventSpool {
  public:
    // The oldest spooled events and the position to remove them through once they are stored.
    struct Batch {
        std::vector<EventRecord> records;
        int64_t last = 0;
    };

    // Opens or creates the spool; a file that is not a readable spool is moved aside (and named on
    // standard error) and a new one begun. Throws std::runtime_error when the spool cannot be made
    // or another process has it open. limitBytes: what the spooled events may take in the file.
    EventSpool(std::string path, uint64_t limitBytes);
    ~EventSpool();
    EventSpool(const EventSpool&) = delete;
    EventSpool& operator=(const EventSpool&) = delete;

    const std::string& path() const { return m_path; }

    // Throws EventsRefused, writing nothing, while the spooled events take the limit or more, and
    // std::runtime_error when the records cannot be written; none of them is then kept. Becoming
    // full and having room again are said once each on standard error.
    void append(const std::vector<const EventRecord*>& records);
    bool full() const { return m_full; }
    // At most limit of the oldest events, oldest first.
    Batch oldest(size_t limit);
    // Forgets the events up to and including position last.
    void removeThrough(int64_t last);
    size_t size();

  private:
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    Statement prepare(const char* sql, const char* what);
    void claim();
    void open();
    void close();
    void execute(const char* sql);
    // The bytes of the file's pages in use (free pages left by removed events do not count).
    uint64_t usedBytes();
    [[noreturn]] void fail(const std::string& what);

    const std::string m_path;
    const uint64_t m_limit;
    std::atomic<bool> m_full{false};
    std::mutex m_mutex;
    int m_claim = -1;        // the spool file, locked for this process
    sqlite3* m_db = nullptr; // guarded by m_mutex
};

} // namespace statdesk::server
