/*
 * Posts one query through a THttpCli into a local buffer; an EHttpException becomes "status
 * reason" in failure, which is left untouched on success.
 */
#include "ProgramQuery.h"

#include "EHttpException.h"
#include "THttpCli.h"

namespace statdesk::test {

QByteArray postAsProgram(THttpCli& http, quint16 port, const Query& query, QString& failure) {
    QByteArray reply;
    http.setURL(QStringLiteral("127.0.0.1:%1").arg(port) + QString::fromLatin1(query.path));
    http.setRequestBody(query.body);
    http.setReplyBuffer(&reply);
    try {
        http.Post();
    } catch (const EHttpException& error) {
        failure = QStringLiteral("%1 %2").arg(error.statusCode()).arg(error.reason());
    }
    // Unhooks the buffer so the client keeps no pointer to this local after it returns.
    http.setReplyBuffer(nullptr);
    return reply;
}

} // namespace statdesk::test
