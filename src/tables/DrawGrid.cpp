/*
 * Draws a scrollable grid whose cell contents come from callbacks and keeps the scroll, selection
 * and resize state that mouse, keyboard and scroll bars change. Column widths sit in a vector;
 * rows exist only as a count and one height. Fixed rows and columns are drawn first, then the
 * scrolling ones from m_topRow and m_leftColumn. Setters clamp that state, refresh the bars,
 * repaint and tell gridAccessibility when the cells it counts change. The bars hold row and column
 * indices: updateScrollBars writes them under a guard, and scrollContentsBy reads them back
 * through setTopLeft.
 */
#include "DrawGrid.h"

#include "GridAccessible.h"

#include <QContextMenuEvent>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>

namespace statdesk {

namespace {
// Pixels on either side of a column's right border within which borderAt still reports that
// border.
constexpr int kResizeGrip = 3;
// A drag may shrink a column to zero width, which hides it.
constexpr int kMinimumDragWidth = 0;

// Over tens of thousands of rows a scroll step seldom moves the handle by a pixel; a bar that
// repainted for every new value would cost each step a third of a millisecond for nothing.
class StepScrollBar final : public QScrollBar {
  public:
    StepScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

  protected:
    void sliderChange(SliderChange change) override {
        // A value change that leaves the handle where it was last painted skips QScrollBar's
        // handling; range, step and other changes always go through.
        if (change == SliderValueChange && handleRect() == m_paintedHandle)
            return;
        QScrollBar::sliderChange(change);
    }
    void paintEvent(QPaintEvent* event) override {
        // Remembers the painted handle for the comparison in sliderChange.
        m_paintedHandle = handleRect();
        QScrollBar::paintEvent(event);
    }

  private:
    QRect handleRect() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        // Asks the style for the slider's rectangle with the bar's current option, the same
        // geometry its painting uses.
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    }

    QRect m_paintedHandle;
};
} // namespace

DrawGrid::DrawGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves without a button held, so mouseMoveEvent can show the resize cursor
    // over header borders.
    viewport()->setMouseTracking(true);
    // paintEvent fills its whole area with the base colour, so the viewport need not be cleared
    // first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // With both bars always shown, the viewport's size does not depend on the row or column count.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBar(new StepScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new StepScrollBar(Qt::Horizontal, this));
    // Lets eventFilter swallow the user's input on the bars while input is locked.
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
    gridAccessibility::install();
}

DrawGrid::~DrawGrid() = default;

void DrawGrid::setColumnCount(int count) {
    const int before = columnCount();
    // Existing widths are kept; new columns get m_defaultWidth, and a negative count gives no
    // columns.
    m_widths.resize(static_cast<size_t>(std::max(0, count)), m_defaultWidth);
    // Keeps the left column inside the scrolling columns: with one fixed column, left 7 and the
    // count cut to 3, it becomes 2.
    m_leftColumn = std::clamp(m_leftColumn, m_fixedColumns, std::max(m_fixedColumns, columnCount() - 1));
    updateScrollBars();
    viewport()->update();
    if (columnCount() != before)
        gridAccessibility::contentReset(*this);
}

void DrawGrid::setRowCount(int count) {
    const int before = m_rowCount;
    m_rowCount = std::max(0, count);
    // The current and anchor rows are pulled back to the last row, or to 0 when there are no rows.
    m_currentRow = std::min(m_currentRow, std::max(0, m_rowCount - 1));
    m_anchorRow = std::min(m_anchorRow, std::max(0, m_rowCount - 1));
    // A row selection lying wholly past the end is dropped; one partly past it is trimmed: rows 90
    // to 110 with 100 rows become 90 to 99.
    if (hasRowSelection() && firstSelectedRow() >= m_rowCount) {
        clearRowSelection();
    } else if (hasRowSelection()) {
        m_rowAnchor = std::min(m_rowAnchor, m_rowCount - 1);
        m_rowEnd = std::min(m_rowEnd, m_rowCount - 1);
    }
    updateScrollBars();
    viewport()->update();
    if (m_rowCount != before)
        gridAccessibility::contentReset(*this);
    // Runs after updateScrollBars, whose range still admits the old top row; setTopLeft refreshes
    // the bars again.
    if (m_topRow > maxTopRow())
        setTopLeft(maxTopRow(), m_leftColumn);
}

void DrawGrid::setFixedRows(int count) {
    m_fixedRows = std::max(0, count);
    // The top and current rows are pushed below the new fixed rows, and the anchor collapses onto
    // the current row, leaving a one-cell selection.
    m_topRow = std::max(m_topRow, m_fixedRows);
    m_currentRow = std::max(m_currentRow, m_fixedRows);
    m_anchorRow = m_currentRow;
    updateScrollBars();
    viewport()->update();
    gridAccessibility::contentReset(*this);
}

void DrawGrid::setFixedColumns(int count) {
    m_fixedColumns = std::max(0, count);
    m_leftColumn = std::max(m_leftColumn, m_fixedColumns);
    m_currentColumn = std::max(m_currentColumn, m_fixedColumns);
    m_anchorColumn = m_currentColumn;
    updateScrollBars();
    viewport()->update();
}

void DrawGrid::setDefaultRowHeight(int pixels) {
    // Kept at least 1 because the row height divides in visibleRowCount, maxTopRow, rowAt and
    // moveCurrent.
    m_rowHeight = std::max(1, pixels);
    updateScrollBars();
    viewport()->update();
}

void DrawGrid::setColumnWidth(int column, int pixels) {
    if (column < 0 || column >= columnCount())
        return;
    int& width = m_widths[static_cast<size_t>(column)];
    // A column without width is hidden, and assistive technology no longer counts it.
    const bool shownChanged = (width > 0) != (pixels > 0);
    width = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
    if (shownChanged)
        gridAccessibility::contentReset(*this);
}

int DrawGrid::columnWidth(int column) const {
    if (column < 0 || column >= columnCount())
        return 0;
    return m_widths[static_cast<size_t>(column)];
}

void DrawGrid::setTopRow(int row) {
    setTopLeft(row, m_leftColumn);
}

void DrawGrid::setLeftColumn(int column) {
    setTopLeft(m_topRow, column);
}

int DrawGrid::visibleRowCount() const {
    // Only whole rows count. A 300-pixel viewport, one fixed 15-pixel row and a top row of 90 out
    // of 100 rows give min(10, 19) = 10.
    const int fit = std::max(0, (viewport()->height() - fixedHeight()) / m_rowHeight);
    return std::clamp(m_rowCount - m_topRow, 0, fit);
}

int DrawGrid::visibleColumnCount() const {
    const int room = viewport()->width() - fixedWidth();
    int used = 0;
    int count = 0;
    // Counts columns from the left column until the first that overflows. With 200 pixels of room
    // and 64-pixel columns: 64, 128, 192 fit, 256 stops at 3. Zero-width columns count.
    for (int c = m_leftColumn; c < columnCount(); ++c) {
        used += columnWidth(c);
        if (used > room)
            break;
        ++count;
    }
    return count;
}

QRect DrawGrid::selection() const {
    // Columns are x and rows y; built from two corner points, so the rectangle includes both the
    // anchor and the current cell.
    return QRect(QPoint(std::min(m_anchorColumn, m_currentColumn), std::min(m_anchorRow, m_currentRow)),
                 QPoint(std::max(m_anchorColumn, m_currentColumn), std::max(m_anchorRow, m_currentRow)));
}

void DrawGrid::selectRows(int first, int last) {
    // Fixed rows are cut off: with one fixed row, selectRows(0, 5) selects rows 1 to 5; nothing
    // left after clipping clears the selection.
    first = std::max(first, m_fixedRows);
    last = std::min(last, m_rowCount - 1);
    if (first > last) {
        clearRowSelection();
        return;
    }
    // The anchor is the first row, so a later Shift move extends from there.
    m_rowAnchor = first;
    m_rowEnd = last;
    viewport()->update();
    gridAccessibility::rowSelectionChanged(*this);
}

void DrawGrid::clearRowSelection() {
    // Returns without a repaint or accessibility notice when nothing is selected.
    if (!hasRowSelection())
        return;
    m_rowAnchor = m_rowEnd = -1;
    viewport()->update();
    gridAccessibility::rowSelectionChanged(*this);
}

void DrawGrid::extendRowSelection() {
    if (!hasRowSelection())
        m_rowAnchor = m_currentRow;
    m_rowEnd = m_currentRow;
    viewport()->update();
    gridAccessibility::rowSelectionChanged(*this);
}

// The scroll bars stay enabled while locked and ignore the user instead: greying them for the
// moment of each page request would repaint the whole grid twice a step.
void DrawGrid::setInputLocked(bool locked) {
    m_inputLocked = locked;
    if (locked) {
        // Ends any drag in progress; mouseMoveEvent would otherwise keep resizing while locked.
        m_selecting = false;
        m_resizingColumn = -1;
    }
}

int DrawGrid::fixedWidth() const {
    int width = 0;
    for (int c = 0; c < std::min(m_fixedColumns, columnCount()); ++c)
        width += columnWidth(c);
    return width;
}

int DrawGrid::fixedHeight() const {
    return std::min(m_fixedRows, m_rowCount) * m_rowHeight;
}

int DrawGrid::columnLeft(int column) const {
    int x = 0;
    // Fixed columns count from x 0, scrolling ones from the fixed width on. With a 40-pixel fixed
    // column, left column 5 and 64-pixel columns, column 7 starts at 168.
    const int first = column < m_fixedColumns ? 0 : m_leftColumn;
    if (column >= m_fixedColumns)
        x = fixedWidth();
    for (int c = first; c < column; ++c)
        x += columnWidth(c);
    return x;
}

int DrawGrid::maxTopRow() const {
    // At least one row fits, so a viewport shorter than a row still lets the last row reach the
    // top. With 100 rows and 19 fitting, this gives 81.
    const int fit = std::max(1, (viewport()->height() - fixedHeight()) / m_rowHeight);
    return std::max(m_fixedRows, m_rowCount - fit);
}

int DrawGrid::maxLeftColumn() const {
    const int room = viewport()->width() - fixedWidth();
    int used = 0;
    int left = columnCount();
    // Walks back from the last column while columns still fit; when all fit the result is the
    // first scrolling column.
    while (left > m_fixedColumns && used + columnWidth(left - 1) <= room) {
        used += columnWidth(left - 1);
        --left;
    }
    return std::clamp(left, m_fixedColumns, std::max(m_fixedColumns, columnCount() - 1));
}

QRect DrawGrid::cellRect(int column, int row) const {
    if (column < 0 || column >= columnCount() || row < 0 || row >= m_rowCount)
        return {};
    // Scrolling columns and rows before the left column or top row are scrolled away, so their
    // rectangle is empty.
    if ((column >= m_fixedColumns && column < m_leftColumn) || (row >= m_fixedRows && row < m_topRow))
        return {};
    const int y = row < m_fixedRows ? row * m_rowHeight : fixedHeight() + (row - m_topRow) * m_rowHeight;
    const QRect rect(columnLeft(column), y, columnWidth(column), m_rowHeight);
    // A partly visible cell keeps its full rectangle, not clipped to the viewport.
    return rect.intersects(viewport()->rect()) ? rect : QRect();
}

int DrawGrid::columnAt(int x) const {
    int left = 0;
    for (int c = 0; c < std::min(m_fixedColumns, columnCount()); ++c) {
        if (x < left + columnWidth(c))
            return c;
        left += columnWidth(c);
    }
    // Scrolled-away columns are skipped, matching paint order; a zero-width column never matches.
    for (int c = m_leftColumn; c < columnCount(); ++c) {
        if (x < left + columnWidth(c))
            return c;
        left += columnWidth(c);
    }
    return -1;
}

int DrawGrid::rowAt(int y) const {
    if (y < 0)
        return -1;
    // The fixed band maps directly; below it rows count from the top row. With 15-pixel rows, one
    // fixed row and top row 50, y 47 gives 50 + 32 / 15 = 52.
    const int row = y < fixedHeight() ? y / m_rowHeight : m_topRow + (y - fixedHeight()) / m_rowHeight;
    return row < m_rowCount ? row : -1;
}

// The column whose right border lies under the mouse in the header rows, or -1.
int DrawGrid::borderAt(const QPoint& position) const {
    if (position.y() >= fixedHeight())
        return -1;
    int right = 0;
    auto near = [&](int c) {
        right += columnWidth(c);
        return std::abs(position.x() - right) <= kResizeGrip;
    };
    int found = -1;
    // The last match wins: a zero-width column's border coincides with its left neighbour's, so a
    // drag there reopens the hidden column.
    for (int c = 0; c < std::min(m_fixedColumns, columnCount()); ++c)
        if (near(c))
            found = c;
    // Stops once the borders pass the viewport's right edge plus the grip.
    for (int c = m_leftColumn; c < columnCount() && right <= viewport()->width() + kResizeGrip; ++c)
        if (near(c))
            found = c;
    return found;
}

void DrawGrid::setTopLeft(int row, int column) {
    // The clamp stops at the last row, not maxTopRow, so a caller may still set a top row past the
    // last full page.
    row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, m_rowCount - 1));
    column = std::clamp(column, m_fixedColumns, std::max(m_fixedColumns, columnCount() - 1));
    // Nothing changed: no callback and no repaint.
    if (row == m_topRow && column == m_leftColumn)
        return;
    m_topRow = row;
    m_leftColumn = column;
    // The callback may wait for a new page while events run; moving the bars and asking for the
    // repaint afterwards paints the step once, with the new page, instead of the old rows at their
    // new places first.
    struct RepaintAfter {
        DrawGrid* grid;
        ~RepaintAfter() {
            grid->updateScrollBars();
            grid->viewport()->update();
        }
    } repaint{this};
    // The callback sees the new top row and left column already set; the bars and repaint follow
    // when RepaintAfter leaves scope.
    if (m_topLeftChanged)
        m_topLeftChanged();
}

// The bars count rows and columns. A top row past the last full page (a grid made taller) stays
// where it is: only a new row count moves it.
void DrawGrid::updateScrollBars() {
    // setRange and setValue can call scrollContentsBy; the flag keeps those calls from reaching
    // setTopLeft.
    m_updatingScrollBars = true;
    QScrollBar* vertical = verticalScrollBar();
    // Including the current top row in the maximum keeps setValue from clamping it: 100 rows,
    // maxTopRow 81 and top row 90 give 1 to 90.
    vertical->setRange(m_fixedRows, std::max(maxTopRow(), m_topRow));
    vertical->setPageStep(std::max(1, visibleRowCount()));
    vertical->setSingleStep(1);
    vertical->setValue(m_topRow);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(m_fixedColumns, std::max(maxLeftColumn(), m_leftColumn));
    horizontal->setPageStep(std::max(1, visibleColumnCount()));
    horizontal->setSingleStep(1);
    horizontal->setValue(m_leftColumn);
    m_updatingScrollBars = false;
}

void DrawGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QPalette& colours = palette();
    // Needed because the viewport is painted opaque.
    painter.fillRect(area, colours.base());
    const QRect selected = selection();
    const int height = viewport()->height();
    const int width = viewport()->width();

    auto paintRow = [&](int row, int y) {
        auto paintCell = [&](int column, int x) {
            const int w = columnWidth(column);
            if (w <= 0)
                return;
            const QRect rect(x, y, w, m_rowHeight);
            if (!rect.intersects(area))
                return;
            const bool fixed = row < m_fixedRows || column < m_fixedColumns;
            // A selected row is highlighted across its fixed cells too; otherwise fixed cells are
            // white, and only scrolling cells show the rectangle selection.
            if (isRowSelected(row))
                painter.fillRect(rect, colours.highlight());
            else if (fixed)
                painter.fillRect(rect, Qt::white);
            else if (selected.contains(column, row))
                painter.fillRect(rect, colours.highlight());
            if (m_painter) {
                // The clip keeps the callback's drawing inside its cell; clipping is switched off
                // again for the next cell.
                painter.setClipRect(rect);
                m_painter(painter, column, row, rect);
                painter.setClipping(false);
            }
        };
        int x = 0;
        // Stops at the viewport's right edge; zero-width columns advance nothing and are skipped
        // in paintCell.
        for (int c = 0; c < std::min(m_fixedColumns, columnCount()) && x < width; ++c) {
            paintCell(c, x);
            x += columnWidth(c);
        }
        for (int c = m_leftColumn; c < columnCount() && x < width; ++c) {
            paintCell(c, x);
            x += columnWidth(c);
        }
    };

    int y = 0;
    for (int r = 0; r < std::min(m_fixedRows, m_rowCount) && y < height; ++r, y += m_rowHeight)
        paintRow(r, y);
    for (int r = m_topRow; r < m_rowCount && y < height; ++r, y += m_rowHeight)
        paintRow(r, y);
}

bool DrawGrid::eventFilter(QObject* watched, QEvent* event) {
    // Only input on the two bars while locked is swallowed; paint and other events pass, so the
    // bars still show new values.
    if (!m_inputLocked || (watched != verticalScrollBar() && watched != horizontalScrollBar()))
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        return true;
    default:
        return QAbstractScrollArea::eventFilter(watched, event);
    }
}

void DrawGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's size sets the fit counts, so ranges and page steps need refreshing.
    updateScrollBars();
}

void DrawGrid::scrollContentsBy(int, int) {
    if (m_updatingScrollBars)
        return;
    // The deltas are ignored: the bars' values are row and column indices, read directly.
    setTopLeft(verticalScrollBar()->value(), horizontalScrollBar()->value());
}

void DrawGrid::wheelEvent(QWheelEvent* event) {
    // Accepted even while locked, so the wheel never passes to a parent.
    event->accept();
    if (m_inputLocked)
        return;
    // 120 angle units a notch; smaller deltas divide to 0 and scroll nothing. One notch with three
    // lines a notch moves the top row up 3.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        setTopRow(m_topRow - notches * QApplication::wheelScrollLines());
}

void DrawGrid::keyPressEvent(QKeyEvent* event) {
    // While locked, every key is accepted and dropped.
    if (m_inputLocked) {
        event->accept();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const int page = std::max(1, visibleRowCount());
    // Up and down with Shift select whole rows; without it they drop the selection. The selection
    // stands before the move: a page fetched inside the scroll step sets the row count, which keeps
    // the selection inside the grid.
    auto moveRow = [&](int row, int top) {
        if (!extend)
            clearRowSelection();
        else if (!hasRowSelection())
            m_rowAnchor = m_rowEnd = m_currentRow;
        moveCurrent(m_currentColumn, row, false, top);
        if (extend)
            extendRowSelection();
    };
    switch (event->key()) {
    case Qt::Key_Up:
        moveRow(m_currentRow - 1, m_topRow);
        break;
    case Qt::Key_Down:
        moveRow(m_currentRow + 1, m_topRow);
        break;
    case Qt::Key_PageUp:
        // Moves both the current row and the top row a page: top 50, current 55 and a 19-row page
        // give top 31, current 36.
        moveRow(m_currentRow - page, std::max(m_fixedRows, m_topRow - page));
        break;
    case Qt::Key_PageDown:
        moveRow(m_currentRow + page, std::min(m_topRow + page, maxTopRow()));
        break;
    case Qt::Key_Escape:
        if (!hasRowSelection()) {
            // With no rows selected, Escape goes to the base class, leaving the key free to reach
            // the parent.
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        clearRowSelection();
        break;
    case Qt::Key_Left:
        // Left and Right extend the rectangle selection with Shift instead of selecting rows.
        moveCurrent(m_currentColumn - 1, m_currentRow, extend, m_topRow);
        break;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            moveRow(m_fixedRows, m_fixedRows);
        else
            moveCurrent(shownColumn(false), m_currentRow, extend, m_topRow);
        break;
    case Qt::Key_End:
        // The last row brings the last page, as scrolling there does.
        if (event->modifiers() & Qt::ControlModifier)
            moveRow(m_rowCount - 1, maxTopRow());
        else
            moveCurrent(shownColumn(true), m_currentRow, extend, m_topRow);
        break;
    case Qt::Key_F10:
        // Only exactly Shift+F10 opens the menu; any other modifier passes the key on.
        if (event->modifiers() != Qt::ShiftModifier) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        contextMenuAtCurrentCell();
        break;
    case Qt::Key_Right:
        moveCurrent(m_currentColumn + 1, m_currentRow, extend, m_topRow);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

int DrawGrid::shownColumn(bool last) const {
    const int first = m_fixedColumns;
    // Searches scrolling columns only; when all are hidden, the current column is kept.
    for (int i = 0; i < columnCount() - first; ++i) {
        const int column = last ? columnCount() - 1 - i : first + i;
        if (columnWidth(column) > 0)
            return column;
    }
    return m_currentColumn;
}

void DrawGrid::contextMenuEvent(QContextMenuEvent* event) {
    if (m_inputLocked || !m_contextMenuWanted)
        return;
    // A keyboard request opens at the current cell instead of the pointer.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        contextMenuAtCurrentCell();
        return;
    }
    // Delivered through the viewport: the position is the viewport's already.
    m_contextMenuWanted(columnAt(event->pos().x()), event->globalPos());
}

// The focus event of the widget itself follows this handler; the current cell's comes after it.
void DrawGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    QMetaObject::invokeMethod(
        this, [this] { gridAccessibility::currentCellMoved(*this); }, Qt::QueuedConnection);
}

void DrawGrid::contextMenuAtCurrentCell() {
    if (m_inputLocked || !m_contextMenuWanted)
        return;
    const QRect cell = cellRect(m_currentColumn, m_currentRow);
    // A cell out of view puts the menu at the viewport's top-left corner; otherwise it opens below
    // the cell.
    const QPoint at = cell.isEmpty() ? QPoint(0, 0) : cell.bottomLeft();
    m_contextMenuWanted(m_currentColumn, viewport()->mapToGlobal(at));
}

// Moves the current cell and scrolls from top just far enough to keep it in view.
void DrawGrid::moveCurrent(int column, int row, bool extend, int top) {
    m_currentRow = std::clamp(row, m_fixedRows, std::max(m_fixedRows, m_rowCount - 1));
    m_currentColumn = std::clamp(column, m_fixedColumns, std::max(m_fixedColumns, columnCount() - 1));
    // Without extend the anchor follows, leaving a one-cell rectangle.
    if (!extend) {
        m_anchorRow = m_currentRow;
        m_anchorColumn = m_currentColumn;
    }
    const int fit = std::max(1, (viewport()->height() - fixedHeight()) / m_rowHeight);
    // Scrolls just enough: top 50, 19 rows fitting and current row 70 give top 52.
    if (m_currentRow < top)
        top = m_currentRow;
    else if (m_currentRow >= top + fit)
        top = m_currentRow - fit + 1;
    // Starts no further right than the current column, so moving left scrolls back to show it.
    int left = std::min(m_leftColumn, m_currentColumn);
    auto rightEdge = [&](int first) {
        int x = fixedWidth();
        for (int c = first; c <= m_currentColumn; ++c)
            x += columnWidth(c);
        return x;
    };
    // Then steps right while the current column's right edge is past the viewport, but never past
    // maxLeftColumn.
    while (left < m_currentColumn && left < maxLeftColumn() && rightEdge(left) > viewport()->width())
        ++left;
    // Repaints even when setTopLeft changes nothing, so the new current cell still shows.
    viewport()->update();
    setTopLeft(top, left);
    gridAccessibility::currentCellMoved(*this);
}

void DrawGrid::mousePressEvent(QMouseEvent* event) {
    if (m_inputLocked || event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    const int border = borderAt(position);
    // A press on a header border starts a resize instead of a selection.
    if (border >= 0) {
        m_resizingColumn = border;
        m_resizeStartX = position.x();
        m_resizeStartWidth = columnWidth(border);
        return;
    }
    const int column = columnAt(position.x());
    const int row = rowAt(position.y());
    // Shift selects whole rows from the current one, from any column; a plain click drops them.
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift-clicks on header rows, or below the last row (-1), are ignored.
        if (row < m_fixedRows)
            return;
        if (!hasRowSelection())
            m_rowAnchor = m_rowEnd = m_currentRow;
        m_currentRow = row;
        // A click in a fixed column keeps the current column.
        if (column >= m_fixedColumns)
            m_currentColumn = column;
        // The anchor collapses onto the current cell, so while rows are selected the rectangle is
        // that single cell.
        m_anchorColumn = m_currentColumn;
        m_anchorRow = m_currentRow;
        extendRowSelection();
        m_selecting = true;
        gridAccessibility::currentCellMoved(*this);
        return;
    }
    // A plain click drops the row selection even when it lands in a header.
    clearRowSelection();
    // Clicks on headers, or past the last row or column (-1), move nothing.
    if (column < m_fixedColumns || row < m_fixedRows)
        return;
    m_currentColumn = column;
    m_currentRow = row;
    m_anchorColumn = column;
    m_anchorRow = row;
    m_selecting = true;
    viewport()->update();
    gridAccessibility::currentCellMoved(*this);
}

void DrawGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (m_resizingColumn >= 0) {
        // Width follows the drag from where it began: 64 pixels at x 200 dragged to x 230 gives
        // 94; dragging far left stops at 0 and hides the column.
        setColumnWidth(m_resizingColumn,
                       std::max(kMinimumDragWidth, m_resizeStartWidth + position.x() - m_resizeStartX));
        return;
    }
    if (m_selecting && !m_inputLocked) {
        const int column = columnAt(position.x());
        const int row = rowAt(position.y());
        // Positions on headers or past the ends, and the same cell again, change nothing.
        if (column >= m_fixedColumns && row >= m_fixedRows &&
            (column != m_currentColumn || row != m_currentRow)) {
            m_currentColumn = column;
            m_currentRow = row;
            // With rows selected the anchor follows the pointer and only the row range grows;
            // otherwise the anchor stays and the rectangle grows.
            if (hasRowSelection()) {
                m_anchorColumn = column;
                m_anchorRow = row;
                extendRowSelection();
            }
            viewport()->update();
            gridAccessibility::currentCellMoved(*this);
        }
        return;
    }
    // With no drag, shows the resize cursor over a header border unless input is locked.
    viewport()->setCursor(!m_inputLocked && borderAt(position) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void DrawGrid::mouseReleaseEvent(QMouseEvent*) {
    // Any button's release ends both kinds of drag.
    m_resizingColumn = -1;
    m_selecting = false;
}

void DrawGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_inputLocked || event->button() != Qt::LeftButton)
        return;
    // A double click on a header border does not reach the callback.
    if (borderAt(event->position().toPoint()) >= 0)
        return;
    if (m_doubleClicked)
        m_doubleClicked(columnAt(event->position().toPoint().x()));
}

bool DrawGrid::viewportEvent(QEvent* event) {
    // The scroll area would route wheel events to the scroll bars; we want our own step size.
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace statdesk
