#pragma once

#include <QDeadlineTimer>
#include <QThread>

namespace statdesk::test {

// Polls condition until it holds; false when it does not within the limit. Tests wait for the event
// they need this way rather than for a time: the limit only ends a test that would hang otherwise.
template <typename Condition> bool waitFor(Condition condition, int milliseconds = 120000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace statdesk::test
