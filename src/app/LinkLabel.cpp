#include "LinkLabel.h"

#include "KeyboardLink.h"
#include "Seams.h"

#include <QMouseEvent>

namespace statdesk {

LinkLabel::LinkLabel(const QString& text, QString address, QWidget* parent)
    : QLabel(text, parent), m_address(std::move(address)) {
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    KeyboardLink::attach(
        this, [this] { seams::opener().open(m_address); }, [this] { return m_address; });
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        seams::opener().open(m_address);
    QLabel::mouseReleaseEvent(event);
}

} // namespace statdesk
