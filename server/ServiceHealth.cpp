#include "ServiceHealth.h"

#include "RoutePattern.h"

#include <httplib.h>

#include <algorithm>
#include <vector>

namespace statdesk::server {

void ServiceHealth::set(State state) {
    m_state = state;
}

void ServiceHealth::install(httplib::Server& server) {
    server.Get(literalPattern("/health"),
               [this](const httplib::Request& request, httplib::Response& response) {
                   const State state = m_state;
                   {
                       const std::lock_guard lock(m_mutex);
                       Checker& checker = m_checkers[request.remote_addr];
                       const Clock::time_point now = Clock::now();
                       checker.interval = now - checker.lastAsked;
                       checker.lastAsked = now;
                       if (state == State::Stopping)
                           ++checker.toldStopping;
                   }
                   m_answered.notify_all();
                   std::string body = state == State::Serving    ? "OK\r\n"
                                      : state == State::Starting ? "Starting\r\n"
                                                                 : "Stopping\r\n";
                   if (const std::string note = m_events.refusalNote(); !note.empty())
                       body += note + "\r\n";
                   response.status = state == State::Serving ? 200 : 503;
                   response.set_content(body, "text/plain");
               });
}

size_t ServiceHealth::drain() {
    std::unique_lock lock(m_mutex);
    const Clock::time_point start = Clock::now();
    std::vector<const Checker*> recent;
    for (auto& [address, checker] : m_checkers) {
        if (checker.lastAsked >= start - kRecentCheck)
            recent.push_back(&checker);
    }
    const auto settled = [&] {
        const Clock::time_point now = Clock::now();
        return std::all_of(recent.begin(), recent.end(), [now](const Checker* checker) {
            // A checker three of its intervals overdue has gone (a balancer stopped before us).
            const auto overdue =
                3 * std::max<Clock::duration>(checker->interval, std::chrono::milliseconds(100));
            return checker->toldStopping >= kChecksToDrain || now - checker->lastAsked > overdue;
        });
    };
    while (!settled() && Clock::now() < start + kMaxDrain)
        m_answered.wait_for(lock, std::chrono::milliseconds(50));
    return recent.size();
}

} // namespace statdesk::server
