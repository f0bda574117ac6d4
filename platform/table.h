// The table control of a dialog (ControlKind::Table): rows of cells under
// column headings, each row with a tick box in its first cell when the
// dialog offers one. The keyboard moves through the rows with the arrow
// keys and turns a tick box with the space bar; screen readers read it as
// a table with column headings. Texts are code page 1252.
//
// Does not: sort, edit cells, or tell the dialog of a tick as it happens
// (the dialog reads the ticks when it closes).
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

// A row without a tick box.
inline constexpr int TableNoTick = -1;

// The column headings of table id of the dialog; the rows are emptied.
void SetTableColumns(HWND dialog, int id, const std::vector<std::string>& headings);
// Appends a row; tick is 1 (ticked), 0 (not) or TableNoTick. The rows
// show once FitTableColumns has taken them in.
void AddTableRow(HWND dialog, int id, const std::vector<std::string>& cells, int tick);
// Shows the rows added, the first one current, each column as wide as its
// heading and the texts of its first rows need.
void FitTableColumns(HWND dialog, int id);
// Whether the row's tick box is ticked (false for a row without one).
bool TableRowTicked(HWND dialog, int id, int row);
int TableRowCount(HWND dialog, int id);
