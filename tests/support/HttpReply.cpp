#include "HttpReply.h"

#include "RawExchange.h"

#include <QList>

#include <algorithm>

namespace statdesk::test {

QByteArray HttpReply::header(const QByteArray& name) const {
    const QByteArray wanted = name.toLower() + ':';
    for (const QByteArray& line : head.split('\n')) {
        if (line.toLower().startsWith(wanted))
            return line.mid(wanted.size()).trimmed();
    }
    return {};
}

HttpReply parseHttpReply(const QByteArray& received) {
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return {};
    HttpReply reply;
    const qsizetype lineEnd = received.indexOf("\r\n");
    reply.statusLine = received.left(lineEnd);
    reply.status = reply.statusLine.mid(9, 3).toInt();
    reply.reason = reply.statusLine.mid(13);
    reply.head = received.mid(lineEnd + 2, std::max<qsizetype>(0, headEnd - lineEnd - 2));
    reply.body = received.mid(headEnd + 4);
    return reply;
}

HttpReply exchangeHttp(quint16 port, const QByteArray& request) {
    return parseHttpReply(exchangeRaw(QStringLiteral("127.0.0.1"), port, request));
}

} // namespace statdesk::test
