#pragma once

#include <QListWidget>

class QLineEdit;

namespace statdesk {

// A list where each click or Space toggles one item and the arrow keys only move the current item.
// Typing belongs to the search field above it (the platform's own type-ahead would choose every
// entry it passes): a printable character other than Space goes there, and the keyboard with it;
// Backspace goes there too while the field holds text, and does nothing while it is empty.
class ChoiceList final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoiceList)

  public:
    explicit ChoiceList(QLineEdit* searchField, QWidget* parent = nullptr);
    ~ChoiceList() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void moveCurrentTo(int row);
    bool goesToSearchField(const QKeyEvent& event) const;
    void typeInSearchField(const QKeyEvent& event);

    QLineEdit* m_searchField;
};

} // namespace statdesk
