#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QFocusFrame;
class QLabel;

namespace statdesk {

// Makes a label that opens an address when clicked a link for the keyboard and for assistive
// technology. Tab reaches it, a frame around it shows the focus, and Enter, Return or Space opens it
// as a click does. It reads as a link named by its text (by its accessible name where it shows a
// picture) and described by the address it opens; its press action opens it too.
class KeyboardLink final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyboardLink)

  public:
    // open runs what a click on the label runs; address tells what that opens at the moment.
    static KeyboardLink* attach(QLabel* label, std::function<void()> open, std::function<QString()> address);
    // The link a label was made, if any.
    static KeyboardLink* of(const QObject* label);
    ~KeyboardLink() override;

    void open() const { m_open(); }
    QString address() const { return m_address(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KeyboardLink(QLabel* label, std::function<void()> open, std::function<QString()> address);

    QLabel* m_label;
    std::function<void()> m_open;
    std::function<QString()> m_address;
    QPointer<QFocusFrame> m_focusFrame;
};

} // namespace statdesk
