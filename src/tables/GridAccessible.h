#pragma once

namespace statdesk {

class DrawGrid;

// The grid as assistive technology reads it: a table whose rows are the grid's rows below its fixed
// header rows (the whole result, not only the rows on screen) and whose columns are the shown ones
// (a hidden column has no width). Each column header is named by the header rows' texts and
// described by the grid's column description; each cell is named by the text the grid draws in it,
// read from the grid's cell texts, so reading a cell never fetches anything.
//
// The grid calls these where what a screen reader follows changes; each does nothing while no
// assistive technology is active.
namespace gridAccessibility {

// Registers the table for every DrawGrid; once per process.
void install();
// Focus moved to the current cell, or the grid got the focus.
void currentCellMoved(DrawGrid& grid);
// The row selection grew, shrank or went.
void rowSelectionChanged(DrawGrid& grid);
// Rows, shown columns or the whole result changed: any cell may be another one now.
void contentReset(DrawGrid& grid);
// Grid rows first..last hold other texts now, in the same columns.
void rowsChanged(DrawGrid& grid, int firstRow, int lastRow);

} // namespace gridAccessibility
} // namespace statdesk
