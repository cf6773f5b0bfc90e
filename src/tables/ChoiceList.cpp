/*
 * Keeps a multi-selection list's keyboard from changing the selection: arrows, Page keys, Home and
 * End only move the current item, Space toggles it, and typed text goes to the search field passed
 * to the constructor. keyPressEvent picks the case, goesToSearchField decides which remaining keys
 * belong to the field, and typeInSearchField focuses it and applies the key at its end. Every
 * other key goes on to QListWidget's own handling.
 */
#include "ChoiceList.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace statdesk {

ChoiceList::ChoiceList(QLineEdit* searchField, QWidget* parent)
    : QListWidget(parent), m_searchField(searchField) {
    setSelectionMode(QAbstractItemView::MultiSelection);
    setUniformItemSizes(true);
}

ChoiceList::~ChoiceList() = default;

void ChoiceList::moveCurrentTo(int row) {
    // Out-of-range rows are ignored, so Up on the first row, Down on the last, and every move in
    // an empty list do nothing.
    if (row < 0 || row >= count())
        return;
    const QModelIndex index = model()->index(row, 0);
    // NoUpdate moves the current index without selecting or deselecting anything.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
}

// Keys with Ctrl, Alt or Meta are commands, not typing.
bool ChoiceList::goesToSearchField(const QKeyEvent& event) const {
    if (event.key() == Qt::Key_Backspace)
        return !m_searchField->text().isEmpty();
    const bool command =
        event.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return !command && !event.text().isEmpty() && event.text().front().isPrint();
}

// Typing goes on at the end of what the field holds, whatever part of it was selected before.
void ChoiceList::typeInSearchField(const QKeyEvent& event) {
    m_searchField->setFocus(Qt::OtherFocusReason);
    // Moves the cursor to the end without selecting, dropping any selection so the insert cannot
    // replace it.
    m_searchField->end(false);
    if (event.key() == Qt::Key_Backspace)
        m_searchField->backspace();
    else
        m_searchField->insert(event.text());
}

void ChoiceList::keyPressEvent(QKeyEvent* event) {
    // Rows per page from the viewport and the first row's height: 200 pixels over 20-pixel rows
    // gives 10. Both max(1, …) guard against a zero or negative height.
    const int page = std::max(1, viewport()->height() / std::max(1, sizeHintForRow(0)));
    const int row = currentRow();
    switch (event->key()) {
    case Qt::Key_Up:
        // With no current item currentRow() is -1: Down then reaches row 0, and Up's -2 is
        // ignored.
        moveCurrentTo(row - 1);
        break;
    case Qt::Key_Down:
        moveCurrentTo(row + 1);
        break;
    case Qt::Key_PageUp:
        moveCurrentTo(std::max(0, row - page));
        break;
    case Qt::Key_PageDown:
        moveCurrentTo(std::min(count() - 1, row + page));
        break;
    case Qt::Key_Home:
        moveCurrentTo(0);
        break;
    case Qt::Key_End:
        moveCurrentTo(count() - 1);
        break;
    case Qt::Key_Space:
        if (currentIndex().isValid())
            selectionModel()->select(currentIndex(), QItemSelectionModel::Toggle);
        break;
    default:
        if (!goesToSearchField(*event)) {
            // Returns before the accept below, leaving acceptance to QListWidget.
            QListWidget::keyPressEvent(event);
            return;
        }
        typeInSearchField(*event);
    }
    event->accept();
}

} // namespace statdesk
