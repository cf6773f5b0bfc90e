#include "GridAccessible.h"

#include "DrawGrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace statdesk {
namespace {

// Accessible coordinates: row -1 is the header, rows from 0 are the grid's rows below the fixed ones,
// and columns count only the shown columns.
class GridGeometry {
  public:
    explicit GridGeometry(const DrawGrid& grid) : m_grid(grid) {
        for (int column = 0; column < grid.columnCount(); ++column)
            if (grid.columnWidth(column) > 0)
                m_shown.push_back(column);
    }
    int rowCount() const { return std::max(0, m_grid.rowCount() - m_grid.fixedRows()); }
    int columnCount() const { return static_cast<int>(m_shown.size()); }
    int gridRow(int row) const { return row + m_grid.fixedRows(); }
    int gridColumn(int column) const { return m_shown[static_cast<size_t>(column)]; }
    // -1 for a hidden column.
    int column(int gridColumn) const {
        const auto at = std::find(m_shown.begin(), m_shown.end(), gridColumn);
        return at == m_shown.end() ? -1 : static_cast<int>(at - m_shown.begin());
    }
    bool contains(int row, int column) const {
        return row >= -1 && row < rowCount() && column >= 0 && column < columnCount();
    }
    // Children are the header cells, then the rows' cells, row by row.
    int childCount() const { return (rowCount() + 1) * columnCount(); }
    int childIndex(int row, int column) const { return (row + 1) * columnCount() + column; }

  private:
    const DrawGrid& m_grid;
    std::vector<int> m_shown;
};

// A column's header rows joined: "EFF" over "FG%" reads "EFF FG%".
QString headerTitle(const DrawGrid& grid, int gridColumn) {
    QStringList lines;
    for (int row = 0; row < grid.fixedRows(); ++row)
        lines.append(grid.cellText(gridColumn, row));
    return lines.join(QLatin1Char(' ')).simplified();
}

class GridCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    GridCellAccessible(DrawGrid* grid, int row, int column) : m_grid(grid), m_row(row), m_column(column) {}

    bool isHeader() const { return m_row < 0; }
    int row() const { return m_row; }
    int column() const { return m_column; }

    bool isValid() const override { return m_grid && GridGeometry(*m_grid).contains(m_row, m_column); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        const GridGeometry geometry(*m_grid);
        const int gridColumn = geometry.gridColumn(m_column);
        if (kind == QAccessible::Description && isHeader())
            return m_grid->columnDescription(gridColumn);
        if (kind != QAccessible::Name)
            return {};
        if (isHeader())
            return headerTitle(*m_grid, gridColumn);
        // The blanks that right-align numbers in the fixed-pitch font are layout, not text.
        return m_grid->cellText(gridColumn, geometry.gridRow(m_row)).trimmed();
    }

    QRect rect() const override {
        if (!isValid())
            return {};
        const GridGeometry geometry(*m_grid);
        const int gridColumn = geometry.gridColumn(m_column);
        QRect drawn;
        if (isHeader()) {
            for (int row = 0; row < m_grid->fixedRows(); ++row)
                drawn |= m_grid->cellRect(gridColumn, row);
        } else {
            drawn = m_grid->cellRect(gridColumn, geometry.gridRow(m_row));
        }
        if (drawn.isEmpty())
            return {};
        return {m_grid->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.offscreen = rect().isEmpty();
        if (isHeader())
            return state;
        const GridGeometry geometry(*m_grid);
        const int gridRow = geometry.gridRow(m_row);
        state.focusable = true;
        state.selectable = true;
        state.focused = m_grid->hasFocus() && m_grid->currentRow() == gridRow &&
                        m_grid->currentColumn() == geometry.gridColumn(m_column);
        state.selected = m_grid->isRowSelected(gridRow);
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface && !isHeader())
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return state().selected; }
    // The header cells come first among the table's children, one per shown column.
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QAccessibleInterface* header = table() ? table()->child(m_column) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    QPointer<DrawGrid> m_grid;
    int m_row;
    int m_column;
};

class GridTableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridTableAccessible(DrawGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridTableAccessible() override { dropCells(); }

    DrawGrid* grid() const { return static_cast<DrawGrid*>(widget()); }

    int childCount() const override { return GridGeometry(*grid()).childCount(); }
    QAccessibleInterface* child(int index) const override {
        const GridGeometry geometry(*grid());
        if (index < 0 || index >= geometry.childCount())
            return nullptr;
        return cell(index / geometry.columnCount() - 1, index % geometry.columnCount());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
        if (!cell || !cell->isValid() || cell->parent() != this)
            return -1;
        return GridGeometry(*grid()).childIndex(cell->row(), cell->column());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const int gridRow = grid()->rowAt(at.y());
        const GridGeometry geometry(*grid());
        const int column = geometry.column(grid()->columnAt(at.x()));
        if (gridRow < 0 || column < 0)
            return nullptr;
        return cell(std::max(-1, gridRow - grid()->fixedRows()), column);
    }
    QAccessibleInterface* focusChild() const override {
        if (!grid()->hasFocus())
            return nullptr;
        const GridGeometry geometry(*grid());
        return cell(grid()->currentRow() - grid()->fixedRows(), geometry.column(grid()->currentColumn()));
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = grid()->inputLocked();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return row >= 0 ? cell(row, column) : nullptr;
    }
    int rowCount() const override { return GridGeometry(*grid()).rowCount(); }
    int columnCount() const override { return GridGeometry(*grid()).columnCount(); }
    QString columnDescription(int column) const override {
        const GridGeometry geometry(*grid());
        return geometry.contains(0, column) ? grid()->columnDescription(geometry.gridColumn(column))
                                            : QString();
    }
    QString rowDescription(int) const override { return {}; }

    // The selection is of whole rows.
    int selectedRowCount() const override {
        return grid()->hasRowSelection() ? grid()->lastSelectedRow() - grid()->firstSelectedRow() + 1 : 0;
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        if (grid()->hasRowSelection())
            for (int row = grid()->firstSelectedRow(); row <= grid()->lastSelectedRow(); ++row)
                rows.append(row - grid()->fixedRows());
        return rows;
    }
    bool isRowSelected(int row) const override { return grid()->isRowSelected(row + grid()->fixedRows()); }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        const int columns = columnCount();
        for (int row : selectedRows())
            for (int column = 0; column < columns; ++column)
                cells.append(cell(row, column));
        return cells;
    }
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    // Rows are selected with the keyboard and the mouse only, from the current row.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // A cell is a place in the table and reads its text afresh, so the ones held stay right while
    // texts change; a reset lets them go, as it tells a screen reader to drop what it holds.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            dropCells();
    }

  private:
    QAccessibleInterface* cell(int row, int column) const {
        const GridGeometry geometry(*grid());
        if (!geometry.contains(row, column))
            return nullptr;
        const std::pair<int, int> place{row, column};
        if (const auto held = m_cells.constFind(place); held != m_cells.cend())
            return QAccessible::accessibleInterface(*held);
        auto* made = new GridCellAccessible(grid(), row, column);
        m_cells.insert(place, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    void dropCells() {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // Cells made so far, by row and column; they live in the accessibility cache until dropped.
    mutable QHash<std::pair<int, int>, QAccessible::Id> m_cells;
};

QAccessibleInterface* gridFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(DrawGrid::staticMetaObject.className()))
        return nullptr;
    auto* grid = qobject_cast<DrawGrid*>(object);
    return grid ? new GridTableAccessible(grid) : nullptr;
}

} // namespace

namespace gridAccessibility {

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {

// An event of type on the current cell.
void announceCurrentCell(DrawGrid& grid, QAccessible::Event type) {
    const GridGeometry geometry(grid);
    const int row = grid.currentRow() - grid.fixedRows();
    const int column = geometry.column(grid.currentColumn());
    if (!geometry.contains(row, column) || row < 0)
        return;
    QAccessibleEvent event(&grid, type);
    event.setChild(geometry.childIndex(row, column));
    QAccessible::updateAccessibility(&event);
}

} // namespace

void currentCellMoved(DrawGrid& grid) {
    if (QAccessible::isActive() && grid.hasFocus())
        announceCurrentCell(grid, QAccessible::Focus);
}

// On the current cell, the row where the selection grew or shrank last; the bridge reads the
// cell's selected state from it.
void rowSelectionChanged(DrawGrid& grid) {
    if (QAccessible::isActive())
        announceCurrentCell(grid, QAccessible::Selection);
}

void contentReset(DrawGrid& grid) {
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(&grid, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

void rowsChanged(DrawGrid& grid, int firstRow, int lastRow) {
    if (!QAccessible::isActive())
        return;
    const GridGeometry geometry(grid);
    const int first = std::max(0, firstRow - grid.fixedRows());
    const int last = std::min(geometry.rowCount() - 1, lastRow - grid.fixedRows());
    if (first > last || geometry.columnCount() == 0)
        return;
    QAccessibleTableModelChangeEvent event(&grid, QAccessibleTableModelChangeEvent::DataChanged);
    event.setFirstRow(first);
    event.setLastRow(last);
    event.setFirstColumn(0);
    event.setLastColumn(geometry.columnCount() - 1);
    QAccessible::updateAccessibility(&event);
}

} // namespace gridAccessibility
} // namespace statdesk
