#include "KeyboardLink.h"

#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QLabel>

namespace statdesk {
namespace {

class LinkAccessible final : public QAccessibleWidget {
  public:
    explicit LinkAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        if (kind == QAccessible::Description)
            return link() ? link()->address() : QString();
        return QAccessibleWidget::text(kind);
    }
    // A link that shows nothing yet (a ticker before its first headline) is not presented.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        const auto* label = static_cast<const QLabel*>(widget());
        if (label->text().isEmpty() && label->pixmap().isNull() && label->accessibleName().isEmpty())
            state.invisible = true;
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && link())
            link()->open();
        else
            QAccessibleWidget::doAction(action);
    }

  private:
    const KeyboardLink* link() const { return KeyboardLink::of(widget()); }
};

// Asked once per class of a widget, the most derived first: the link answers for any label.
QAccessibleInterface* linkFactory(const QString& className, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (!label || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return KeyboardLink::of(label) ? new LinkAccessible(label) : nullptr;
}

} // namespace

KeyboardLink* KeyboardLink::attach(QLabel* label, std::function<void()> open,
                                   std::function<QString()> address) {
    static const bool installed = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    Q_UNUSED(installed);
    auto* link = new KeyboardLink(label, std::move(open), std::move(address));
    // A label that showed a text before has the interface of a plain label already; the next query
    // makes the link's.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
    if (made && !dynamic_cast<LinkAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    return link;
}

KeyboardLink* KeyboardLink::of(const QObject* label) {
    return label->findChild<KeyboardLink*>(QString(), Qt::FindDirectChildrenOnly);
}

KeyboardLink::KeyboardLink(QLabel* label, std::function<void()> open, std::function<QString()> address)
    : QObject(label), m_label(label), m_open(std::move(open)), m_address(std::move(address)) {
    label->setFocusPolicy(Qt::TabFocus);
    label->installEventFilter(this);
}

KeyboardLink::~KeyboardLink() {
    delete m_focusFrame;
}

bool KeyboardLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_label)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool opens =
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (!opens || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            break;
        open();
        return true;
    }
    // Drawn around the label, not inside it: the label's text keeps all of its room.
    case QEvent::FocusIn:
        if (!m_focusFrame) {
            m_focusFrame = new QFocusFrame(m_label->parentWidget());
            m_focusFrame->setWidget(m_label);
        }
        break;
    case QEvent::FocusOut:
        delete m_focusFrame;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace statdesk
