#include "PostgresEventLog.h"
#include "PrintableAscii.h"
#include "UtcNow.h"

#include <libpq-fe.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace statdesk::server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRetryPause = std::chrono::milliseconds(500);
constexpr auto kIdleWake = std::chrono::seconds(1);
constexpr size_t kMaxRequestId = 200;
constexpr size_t kColumns = 5;

// The table comes from the set-up, made by the schema's owner; a role that owns the schema (a
// database of one user) makes it itself, any other only inserts into it. An advisory lock keeps
// replicas that start together from racing to create it.
constexpr const char* kTableState =
    "SELECT to_regclass('usage_events') IS NOT NULL, coalesce((SELECT pg_has_role(nspowner, 'USAGE')"
    " FROM pg_namespace WHERE nspname = current_schema()), false), current_user,"
    " coalesce(current_schema(), '(none)')";
constexpr const char* kCreateTable = "BEGIN; SELECT pg_advisory_xact_lock(747001);"
                                     "CREATE TABLE IF NOT EXISTS usage_events ("
                                     " event_id text PRIMARY KEY,"
                                     " received_at timestamptz NOT NULL,"
                                     " peer text NOT NULL,"
                                     " line bytea NOT NULL,"
                                     " replica text NOT NULL);"
                                     "COMMIT;";

std::string hex64(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

uint64_t fnv1a(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}

std::string insertStatement(size_t rows) {
    std::string sql = "INSERT INTO usage_events (event_id, received_at, peer, replica, line) VALUES ";
    for (size_t row = 0; row < rows; ++row) {
        sql += row == 0 ? "(" : ",(";
        for (size_t column = 0; column < kColumns; ++column) {
            sql += (column == 0 ? "$" : ",$") + std::to_string(row * kColumns + column + 1);
            if (column == 1)
                sql += "::timestamptz";
            if (column == 4)
                sql += "::bytea";
        }
        sql += ")";
    }
    return sql + " ON CONFLICT (event_id) DO NOTHING";
}

std::string oneLine(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    for (char& c : text) {
        if (c == '\n' || c == '\t')
            c = ' ';
    }
    return text;
}

} // namespace

PostgresEventLog::PostgresEventLog(std::string address, std::string replica, std::string spoolPath,
                                   uint64_t spoolLimit)
    : m_address(std::move(address)), m_replica(std::move(replica)), m_spool(std::move(spoolPath), spoolLimit),
      m_random(std::random_device{}()) {
    // What an earlier run left in the spool goes in as soon as the database answers.
    m_spoolGrew = m_spool.size() > 0;
    for (Connection& writer : m_writers)
        m_threads.emplace_back([this, &writer] { run(writer); });
    m_replayThread = std::thread([this] { replay(); });
}

PostgresEventLog::~PostgresEventLog() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    // After the writers: what they spooled last is replayed too when the database can take it.
    {
        const std::lock_guard lock(m_replayMutex);
        m_replayStopping = true;
    }
    m_replayWanted.notify_all();
    m_replayThread.join();
    for (Connection& writer : m_writers)
        PQfinish(writer.handle);
    PQfinish(m_replayer.handle);
}

std::string PostgresEventLog::newId(std::string_view line, std::string_view requestId) {
    // A request the load balancer retries on another replica carries the same identity: both
    // attempts make the same id, so the event is stored once.
    // Text columns take printable ASCII only, so that no event can be refused by the database's encoding.
    if (!requestId.empty() && requestId.size() <= kMaxRequestId && printableAscii(requestId))
        return "lb:" + std::string(requestId) + ":" + hex64(fnv1a(line));
    return hex64(m_random()) + hex64(m_random());
}

void PostgresEventLog::append(std::string_view peer, std::string_view line, std::string_view requestId) {
    Pending pending;
    std::unique_lock lock(m_mutex);
    pending.record = {newId(line, requestId), utcNow(UtcForm::Microseconds), std::string(peer), m_replica,
                      std::string(line)};
    m_queue.push_back(&pending);
    m_queued.notify_one();
    m_stored.wait(lock, [&] { return pending.done; });
    if (pending.refused)
        throw EventsRefused(pending.error);
    if (!pending.error.empty())
        throw std::runtime_error(pending.error);
}

std::string PostgresEventLog::refusalNote() const {
    if (!m_spool.full())
        return {};
    return "Usage events refused: the event spool is full while the database is out of reach";
}

void PostgresEventLog::run(Connection& connection) {
    std::vector<Pending*> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_queued.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty())
                break;
            while (!m_queue.empty() && batch.size() < kMaxBatch) {
                batch.push_back(m_queue.front());
                m_queue.pop_front();
            }
        }
        store(connection, batch);
        {
            const std::lock_guard lock(m_mutex);
            for (Pending* pending : batch)
                pending->done = true;
        }
        m_stored.notify_all();
        batch.clear();
    }
}

void PostgresEventLog::store(Connection& connection, const std::vector<Pending*>& batch) {
    std::vector<const EventRecord*> records;
    for (const Pending* pending : batch)
        records.push_back(&pending->record);
    if (reachable(connection) && insert(connection, records))
        return;
    try {
        m_spool.append(records);
    } catch (const EventsRefused& refusal) {
        for (Pending* pending : batch) {
            pending->error = refusal.what();
            pending->refused = true;
        }
        return;
    } catch (const std::runtime_error& error) {
        for (Pending* pending : batch)
            pending->error = std::string("usage event not stored: database out of reach and ") + error.what();
        return;
    }
    {
        const std::lock_guard lock(m_replayMutex);
        m_spoolGrew = true;
    }
    m_replayWanted.notify_one();
}

void PostgresEventLog::replay() {
    bool stopping = false;
    while (!stopping) {
        {
            std::unique_lock lock(m_replayMutex);
            m_replayWanted.wait_for(lock, kIdleWake, [this] { return m_spoolGrew || m_replayStopping; });
            m_spoolGrew = false;
            stopping = m_replayStopping;
        }
        replaySpool(m_replayer);
    }
}

bool PostgresEventLog::replaySpool(Connection& connection) {
    size_t stored = 0;
    for (;;) {
        EventSpool::Batch batch;
        try {
            batch = m_spool.oldest(kMaxBatch);
            if (!batch.records.empty() && !reachable(connection))
                return false;
            std::vector<const EventRecord*> records;
            for (const EventRecord& record : batch.records)
                records.push_back(&record);
            if (batch.records.empty() || !insert(connection, records))
                break;
            m_spool.removeThrough(batch.last);
        } catch (const std::runtime_error& error) {
            // A damaged spool holds up only itself: new events still go straight to the database.
            std::cerr << "statdesk-service: usage events: " << error.what() << std::endl;
            break;
        }
        stored += batch.records.size();
    }
    if (stored > 0)
        std::cerr << "statdesk-service: usage events: " << stored << " spooled events stored" << std::endl;
    return stored > 0;
}

bool PostgresEventLog::reachable(Connection& connection) {
    if (connection.handle)
        return true;
    // The pause spares a database that is away; once another connection got in, it is back.
    if (Clock::now() < connection.nextAttempt && m_unreachableSaid)
        return false;
    // Defaults first: what the address itself says takes precedence over them.
    const char* keywords[] = {"connect_timeout", "tcp_user_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"3", "5000", "statdesk-service", m_address.c_str(), nullptr};
    connection.handle = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(connection.handle) == CONNECTION_OK) {
        // "already exists, skipping" and the like are no news to the operator.
        PQsetNoticeProcessor(
            connection.handle, [](void*, const char*) {}, nullptr);
        const std::string missing = tableMissing(connection);
        if (missing.empty()) {
            warnOfSuperuser(connection);
            if (m_unreachableSaid.exchange(false))
                std::cerr << "statdesk-service: usage events: database reachable again" << std::endl;
            return true;
        }
        disconnect(connection, missing);
        return false;
    }
    disconnect(connection, PQerrorMessage(connection.handle));
    return false;
}

std::string PostgresEventLog::tableMissing(Connection& connection) {
    PGresult* state = PQexec(connection.handle, kTableState);
    if (PQresultStatus(state) != PGRES_TUPLES_OK || PQntuples(state) != 1) {
        const std::string error = oneLine(PQresultErrorMessage(state));
        PQclear(state);
        return error.empty() ? "cannot see whether the table usage_events exists" : error;
    }
    const bool exists = std::string_view(PQgetvalue(state, 0, 0)) == "t";
    const bool ownsSchema = std::string_view(PQgetvalue(state, 0, 1)) == "t";
    const std::string role = PQgetvalue(state, 0, 2);
    const std::string schema = PQgetvalue(state, 0, 3);
    PQclear(state);
    if (exists)
        return {};
    if (!ownsSchema)
        return "the table usage_events does not exist, and the role " + role +
               " may not create it in schema " + schema +
               ": its owner creates it (statdesk-service(8), DATABASE)";
    PGresult* created = PQexec(connection.handle, kCreateTable);
    const std::string error =
        PQresultStatus(created) == PGRES_COMMAND_OK ? std::string() : oneLine(PQresultErrorMessage(created));
    PQclear(created);
    return error;
}

void PostgresEventLog::warnOfSuperuser(Connection& connection) {
    const char* superuser = PQparameterStatus(connection.handle, "is_superuser");
    if (superuser && std::string_view(superuser) == "on" && !m_superuserSaid.exchange(true))
        std::cerr << "statdesk-service: usage events: connected to the database as a superuser; a role that "
                     "may only insert into usage_events is enough (statdesk-service(8), DATABASE)"
                  << std::endl;
}

void PostgresEventLog::disconnect(Connection& connection, const std::string& why) {
    if (!m_unreachableSaid.exchange(true))
        std::cerr << "statdesk-service: usage events: database out of reach (" << oneLine(why.c_str())
                  << "); events wait in " << m_spool.path() << std::endl;
    if (connection.handle)
        PQfinish(connection.handle);
    connection.handle = nullptr;
    connection.nextAttempt = Clock::now() + kRetryPause;
}

bool PostgresEventLog::insert(Connection& connection, const std::vector<const EventRecord*>& records) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const EventRecord* record : records) {
        for (const std::string* field :
             {&record->id, &record->receivedAt, &record->peer, &record->replica, &record->line}) {
            values.push_back(field->data());
            lengths.push_back(static_cast<int>(field->size()));
            formats.push_back(field == &record->line ? 1 : 0); // the line goes as bytes, exactly
        }
    }
    PGresult* result = PQexecParams(connection.handle, insertStatement(records.size()).c_str(),
                                    static_cast<int>(values.size()), nullptr, values.data(), lengths.data(),
                                    formats.data(), 0);
    const bool stored = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string error = stored ? std::string() : oneLine(PQresultErrorMessage(result));
    PQclear(result);
    if (!stored)
        disconnect(connection, error);
    return stored;
}

} // namespace statdesk::server
