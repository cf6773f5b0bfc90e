#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace statdesk::server {

// Thrown by append when an event cannot be taken for now while the service is otherwise well (the
// spool is full while the database is away): the client is told 503, not 500.
class EventsRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where the usage events go: a local file, or a database shared by every replica.
class EventSink {
  public:
    virtual ~EventSink() = default;

    // Returns once the event is stored for good; throws EventsRefused or std::runtime_error when it
    // cannot be. requestId: the load balancer's identity of the request (empty without one), the
    // same on each retry of it, so that a retried event is stored once.
    virtual void append(std::string_view peer, std::string_view line, std::string_view requestId) = 0;

    // A line for the health check's body while events are refused; empty while they are taken.
    virtual std::string refusalNote() const { return {}; }

    // target: a file path, or a postgresql:// connection address; replica names this process in
    // the stored events, spoolPath is where events wait while the database is out of reach, and
    // spoolLimit how many bytes they may take there.
    static std::unique_ptr<EventSink> open(const std::string& target, const std::string& replica,
                                           const std::string& spoolPath, uint64_t spoolLimit);
};

} // namespace statdesk::server
