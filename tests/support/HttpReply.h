#pragma once

#include <QByteArray>
#include <QString>

namespace statdesk::test {

// One HTTP reply as the bytes came: nothing is filled in unless the whole head arrived.
struct HttpReply {
    QByteArray statusLine;
    int status = 0; // 0: no reply
    QByteArray reason;
    QByteArray head; // the header lines, without the status line
    QByteArray body; // every byte after the head

    // A header's value, trimmed; empty without one.
    QByteArray header(const QByteArray& name) const;
};

HttpReply parseHttpReply(const QByteArray& received);

// Sends `request` as it is to 127.0.0.1:port and reads the reply until the server closes.
HttpReply exchangeHttp(quint16 port, const QByteArray& request);

} // namespace statdesk::test
