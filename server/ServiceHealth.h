#pragma once

#include "EventSink.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace statdesk::server {

// What the load balancer's check sees at GET /health: 200 "OK" while the service takes requests,
// 503 while it starts or stops, so that no new request is sent to it then. Refused usage events
// (a full spool) add a line to the body but leave the status alone: page queries go on.
class ServiceHealth {
  public:
    explicit ServiceHealth(const EventSink& events) : m_events(events) {}

    enum class State { Starting, Serving, Stopping };

    // A balancer takes a server out after a few failed checks (HAProxy's default is 3).
    static constexpr int kChecksToDrain = 3;
    static constexpr auto kRecentCheck = std::chrono::seconds(5);
    static constexpr auto kMaxDrain = std::chrono::seconds(10);

    void set(State state);
    void install(httplib::Server& server);

    // After set(Stopping): waits until every checker that asked in the last kRecentCheck has been
    // answered "Stopping" kChecksToDrain times, and so has stopped sending requests here, or has
    // stopped asking; at most kMaxDrain. Without checkers it returns at once. Returns how many
    // checkers it waited for.
    size_t drain();

  private:
    using Clock = std::chrono::steady_clock;
    struct Checker {
        Clock::time_point lastAsked;
        Clock::duration interval{}; // between its last two checks
        int toldStopping = 0;
    };

    const EventSink& m_events;
    std::atomic<State> m_state{State::Starting};
    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::map<std::string, Checker> m_checkers; // by address; guarded by m_mutex
};

} // namespace statdesk::server
