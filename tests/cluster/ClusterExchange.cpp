#include "ClusterExchange.h"

#include "RawExchange.h"

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace statdesk::test {

StatusAndBody exchangeOnce(quint16 port, const QByteArray& request) {
    const QByteArray received = exchangeRaw(QStringLiteral("127.0.0.1"), port, request);
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return {};
    return {received.left(received.indexOf("\r\n")), received.mid(headEnd + 4)};
}

int connectFrom(const char* source, quint16 port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    // The port is chosen at connect: thousands of connections a second from one address do not
    // run out of ports.
    const int yes = 1;
    setsockopt(socket, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        connect(socket, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

AddressReply exchangeFrom(const char* source, quint16 port, const QByteArray& request) {
    const int socket = connectFrom(source, port);
    if (socket < 0)
        return {};
    QByteArray received;
    if (send(socket, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
        char buffer[16384];
        for (ssize_t got; (got = recv(socket, buffer, sizeof buffer, 0)) > 0;)
            received.append(buffer, got);
    }
    close(socket);
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return {};
    AddressReply reply;
    const QList<QByteArray> head = received.left(headEnd).split('\n');
    reply.status = head[0].mid(9, 3).toInt();
    reply.reason = head[0].mid(13).trimmed();
    for (const QByteArray& line : head.mid(1)) {
        if (line.toLower().startsWith("retry-after:"))
            reply.retryAfter = line.mid(12).trimmed();
    }
    reply.body = received.mid(headEnd + 4);
    return reply;
}

QByteArray postRequest(const QByteArray& path, const QByteArray& body) {
    return "POST " + path + " HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray getRequest(const QByteArray& target) {
    return "GET " + target + " HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1\r\n\r\n";
}

} // namespace statdesk::test
