#pragma once

#include <QByteArray>
#include <QString>

namespace statdesk {
class THttpCli;
}

namespace statdesk::test {

// A page or list query and the reply a healthy replica gives it.
struct Query {
    QByteArray path;
    QByteArray body;
    QByteArray expected;
};

// Posts query to 127.0.0.1:port with the program's own client: the reply body, or the reason it
// failed in failure.
QByteArray postAsProgram(THttpCli& http, quint16 port, const Query& query, QString& failure);

} // namespace statdesk::test
