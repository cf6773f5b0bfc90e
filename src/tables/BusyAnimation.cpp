/*
 * Draws a fixed-size row of dots in which a strongly coloured dot steps one place to the right on
 * each timer tick, with a lighter dot trailing it. play() restarts from the first dot and starts
 * the timer; each timeout advances m_frame and schedules a repaint. stop() only halts the timer,
 * so the last frame stays drawn. An accessibility factory is installed at the first construction
 * and gives each BusyAnimation an interface whose animated and busy flags follow isPlaying().
 */
#include "BusyAnimation.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace statdesk {

namespace {
// Milliseconds between frames, about eleven steps a second.
constexpr int kFrameMs = 90;

// An animation to assistive technology, busy while it plays; hidden, it is not shown to it either.
class BusyAccessible final : public QAccessibleWidget {
  public:
    explicit BusyAccessible(BusyAnimation* animation)
        : QAccessibleWidget(animation, QAccessible::Animation) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The cast holds because busyAnimationFactory creates this interface only for a
        // BusyAnimation.
        state.animated = state.busy = static_cast<const BusyAnimation*>(widget())->isPlaying();
        return state;
    }
};

QAccessibleInterface* busyAnimationFactory(const QString& className, QObject* object) {
    auto* animation = qobject_cast<BusyAnimation*>(object);
    // Any other class name gives nullptr, so this interface is built only when the name asked for
    // is exactly BusyAnimation's.
    if (!animation || className != QLatin1String(BusyAnimation::staticMetaObject.className()))
        return nullptr;
    return new BusyAccessible(animation);
}

} // namespace

BusyAnimation::BusyAnimation(QWidget* parent) : QWidget(parent) {
    // A function-local static runs its initializer once per process, so the factory is installed
    // only at the first construction.
    static const bool installed = [] {
        QAccessible::installFactory(busyAnimationFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAccessibleName(QStringLiteral("Busy"));
    setFixedSize(90, 21);
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % kFrameCount;
        update();
    });
}

BusyAnimation::~BusyAnimation() = default;

void BusyAnimation::play() {
    m_frame = 0;
    m_timer.start();
    update();
}

void BusyAnimation::stop() {
    m_timer.stop();
}

// A row of dots with a bright one running from left to right.
void BusyAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int step = width() / kFrameCount;
    const int size = step - 2;
    const int top = (height() - size) / 2;
    for (int i = 0; i < kFrameCount; ++i) {
        // How far dot i trails the moving one; adding kFrameCount keeps the remainder
        // non-negative. With m_frame 0 and i the last dot, distance is 1, so the trailing colour
        // wraps to the right end.
        const int distance = (m_frame - i + kFrameCount) % kFrameCount;
        const QColor colour = distance == 0   ? QColor(0, 0, 128)
                              : distance == 1 ? QColor(96, 96, 192)
                                              : QColor(200, 200, 220);
        painter.setBrush(colour);
        painter.drawEllipse(i * step + 1, top, size, size);
    }
}

} // namespace statdesk
