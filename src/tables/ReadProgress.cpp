#include "ReadProgress.h"

#include "THttpCli.h"

#include <QApplication>

#include <algorithm>

namespace statdesk {
namespace {
constexpr int kShowAfterMs = 400;
}

ReadProgress::ReadProgress(QWidget* parent, THttpCli& http, const QString& title, const QString& verb)
    : m_dialog(new QProgressDialog(parent)), m_verb(verb) {
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(kShowAfterMs);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
    // Until the first page arrives the service may take long to answer; the box says so.
    m_dialog->setLabelText(QStringLiteral("%1: waiting for the statistics service").arg(verb));
    m_dialog->setRange(0, 0);
    m_dialog->setValue(0);
    // A service that does not answer would otherwise hold the window until the exchange times out.
    QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, [&http] { http.Abort(); });
}

ReadProgress::~ReadProgress() {
    delete m_dialog;
}

bool ReadProgress::operator()(long long done, long long total) {
    if (!m_dialog)
        return false;
    // The bar counts in thousandths so that results past the range of an int still fit.
    m_dialog->setMaximum(1000);
    m_dialog->setLabelText(QStringLiteral("%1: %2 of %3 rows").arg(m_verb).arg(done).arg(total));
    m_dialog->setValue(total > 0 ? static_cast<int>(std::min(done, total) * 1000 / total) : 0);
    QApplication::processEvents();
    return !m_dialog->wasCanceled();
}

bool ReadProgress::cancelled() const {
    return !m_dialog || m_dialog->wasCanceled();
}

} // namespace statdesk
