#pragma once

#include "EventRecord.h"
#include "EventSink.h"
#include "EventSpool.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

struct pg_conn;

namespace statdesk::server {

// Usage events in the PostgreSQL table usage_events, shared by every replica. A writer thread
// commits what has queued in one transaction (many waiting requests, one commit); several writers
// on connections of their own take turns, so that the next batch gathers and goes while earlier ones
// wait for their commits (the disk's flush, a few milliseconds, is what a commit waits for). While the
// database is out of reach the events go to a local spool, on the disk before they are answered. A
// thread of its own moves the spool into the database in bounded batches once it is back and at
// every start, so that requests never wait for a replay; the event id makes a replayed event that
// was committed already a no-op.
class PostgresEventLog final : public EventSink {
  public:
    static constexpr size_t kMaxBatch = 1000;
    static constexpr size_t kWriters = 4;

    PostgresEventLog(std::string address, std::string replica, std::string spoolPath, uint64_t spoolLimit);
    // Stores what is queued and replays the spool if the database can be reached.
    ~PostgresEventLog() override;
    PostgresEventLog(const PostgresEventLog&) = delete;
    PostgresEventLog& operator=(const PostgresEventLog&) = delete;

    void append(std::string_view peer, std::string_view line, std::string_view requestId) override;
    std::string refusalNote() const override;

  private:
    struct Pending {
        EventRecord record;
        bool done = false;
        bool refused = false; // for now: the spool is full
        std::string error;
    };

    // One connection to the database, kept by one thread.
    struct Connection {
        pg_conn* handle = nullptr;
        std::chrono::steady_clock::time_point nextAttempt{};
    };

    void run(Connection& connection);
    void store(Connection& connection, const std::vector<Pending*>& batch);
    // Connected once it returns true; tries again only after a pause.
    bool reachable(Connection& connection);
    // Why events cannot go into the table (it is missing and this role may not make it); empty
    // when they can.
    std::string tableMissing(Connection& connection);
    void warnOfSuperuser(Connection& connection);
    void replay();
    // Moves the spool into the database batch by batch; false when a batch could not go.
    bool replaySpool(Connection& connection);
    bool insert(Connection& connection, const std::vector<const EventRecord*>& records);
    void disconnect(Connection& connection, const std::string& why);
    std::string newId(std::string_view line, std::string_view requestId);

    const std::string m_address;
    const std::string m_replica;
    EventSpool m_spool;
    std::atomic<bool> m_unreachableSaid{false};
    std::atomic<bool> m_superuserSaid{false};
    std::array<Connection, kWriters> m_writers;
    Connection m_replayer;

    std::mutex m_replayMutex;
    std::condition_variable m_replayWanted;
    bool m_spoolGrew = false;      // guarded by m_replayMutex
    bool m_replayStopping = false; // guarded by m_replayMutex
    std::thread m_replayThread;

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_stored;
    std::deque<Pending*> m_queue; // guarded by m_mutex
    bool m_stopping = false;      // guarded by m_mutex
    std::mt19937_64 m_random;     // guarded by m_mutex
    std::vector<std::thread> m_threads;
};

} // namespace statdesk::server
