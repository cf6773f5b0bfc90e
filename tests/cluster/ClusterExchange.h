#pragma once

#include <QByteArray>

namespace statdesk::test {

// What a client compares of a reply: the status line and the body. The head in between may differ
// between the replica and the load balancer (its connection fields).
struct StatusAndBody {
    QByteArray statusLine;
    QByteArray body;
    bool operator==(const StatusAndBody&) const = default;
};

// One HTTP/1.0 exchange on 127.0.0.1:port from any thread; an empty status line when no reply came.
StatusAndBody exchangeOnce(quint16 port, const QByteArray& request);

// A reply as read by a client of its own loopback address.
struct AddressReply {
    int status = 0; // 0: no reply, the connection was refused or closed
    QByteArray reason;
    QByteArray retryAfter; // the Retry-After header's value; empty without one
    QByteArray body;
};

// A connection to 127.0.0.1:port from the loopback address source ("127.0.0.2"...), which HAProxy
// counts as a client of its own; -1 when it fails. The caller closes it.
int connectFrom(const char* source, quint16 port);
// One HTTP/1.0 exchange on such a connection, with blocking sockets: fast enough for a flood.
AddressReply exchangeFrom(const char* source, quint16 port, const QByteArray& request);

QByteArray postRequest(const QByteArray& path, const QByteArray& body);
QByteArray getRequest(const QByteArray& target);

} // namespace statdesk::test
