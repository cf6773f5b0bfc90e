#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QString>

namespace statdesk {

class THttpCli;

// The progress of a long read of rows through a window's client: rows done of rows in all, and
// Cancel, which also ends the exchange under way. It appears only when the read lasts; until then
// nothing flickers.
class ReadProgress final {
  public:
    ReadProgress(QWidget* parent, THttpCli& http, const QString& title, const QString& verb);
    ~ReadProgress();
    Q_DISABLE_COPY_MOVE(ReadProgress)

    // A ResultReader progress: shows the figures and lets events run; false once Cancel was pressed.
    bool operator()(long long done, long long total);
    // Cancel was pressed: what failed after it is the stop the user asked for, not an error.
    bool cancelled() const;

  private:
    QPointer<QProgressDialog> m_dialog;
    QString m_verb;
};

} // namespace statdesk
