#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace statdesk::test {

// A replica's event spool read and written with the test's own SQL: the table spooled_events
// (position, event_id, received_at, peer, replica, line).
namespace spool {

// The spooled event lines, oldest first; empty with the reason in error when it cannot be read.
QList<QByteArray> lines(const QString& path, QString& error);
// Writes count events "line0", "line1"... with ids "id0", "id1"...; false with the reason.
bool write(const QString& path, int count, const QByteArray& linePrefix, QString& error);

} // namespace spool
} // namespace statdesk::test
