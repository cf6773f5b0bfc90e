/*
 * Client helpers for the cluster tests that send raw HTTP/1.0 requests over blocking IPv4 sockets
 * to loopback ports. connectFrom binds a socket to a chosen loopback source address, so HAProxy
 * sees each source as a separate client. exchangeFrom sends one request over such a socket and
 * reads until the peer closes. exchangeOnce goes through exchangeHttp and keeps only the status
 * line and the body. The two builders produce the request heads these exchanges send.
 */
#include "ClusterExchange.h"

#include "HttpReply.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace statdesk::test {

StatusAndBody exchangeOnce(quint16 port, const QByteArray& request) {
    const HttpReply reply = exchangeHttp(port, request);
    return {reply.statusLine, reply.body};
}

int connectFrom(const char* source, quint16 port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    // The port is chosen at connect: thousands of connections a second from one address do not
    // run out of ports.
    const int yes = 1;
    setsockopt(socket, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    // The zeroed sin_port leaves port 0 in bind, so only the address is fixed and the kernel picks
    // the port.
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
        // Reading stops when recv returns 0 or fails, so the reply is whole only because an
        // HTTP/1.0 server closes after answering.
        for (ssize_t got; (got = recv(socket, buffer, sizeof buffer, 0)) > 0;)
            received.append(buffer, got);
    }
    close(socket);
    const HttpReply reply = parseHttpReply(received);
    return {reply.status, reply.reason.trimmed(), reply.header("Retry-After"), reply.body};
}

QByteArray postRequest(const QByteArray& path, const QByteArray& body) {
    return "POST " + path + " HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray getRequest(const QByteArray& target) {
    return "GET " + target + " HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1\r\n\r\n";
}

} // namespace statdesk::test
