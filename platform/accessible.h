// What a painted window shows, told to assistive technology (a screen
// reader, a braille display) by the code that paints it: a window whose
// lines are the rows of a table, and texts drawn at fixed places (a label,
// a column heading). Qt-free: the system's windows include it.
//
// A table window also has a current row, kept by the platform: the first
// visible row when its rows are replaced, moved by the arrow, page, Home and
// End keys (the view scrolls only as far as keeps it in view) and spoken on
// each move, and the row a double-click was on. Enter, while an assistive technology listens, and the
// table's action run the rows' Activate on it.
//
// Does not: draw anything, or change what a window draws; a window that
// tells nothing here is read as a plain pane.
#pragma once

#include <string>

#include "platform/wintypes.h"

// The rows a table window shows, asked for when they are read: nothing is
// built for a row that is not asked about. Texts are ANSI (code page 1252).
class AccessibleRows {
 public:
  virtual ~AccessibleRows() = default;
  virtual long RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual std::string ColumnName(int column) const = 0;
  // The text of one cell, as the row draws it ("" when it draws none).
  virtual std::string CellText(long row, int column) const = 0;
  // A mark column: its cell is checked while its text is not "".
  virtual bool IsMarkColumn(int column) const = 0;
  // The pixels a column's cells span from the window's left edge.
  virtual void ColumnSpan(int column, int& left, int& right) const = 0;
  // Enter on the current row, or the table's action on a row: what a
  // double-click on that row does.
  virtual void Activate(long row) = 0;
};

// The window shows rows (nullptr: it shows none). The rows object must
// outlive the window or be taken back with nullptr first.
void SetAccessibleRows(HWND wnd, AccessibleRows* rows);
// The rows were replaced (another list): the current row goes to the
// first visible row and is spoken.
void AccessibleRowsReset(HWND wnd);
// Rows were added or changed; the current row stays where it is.
void AccessibleRowsChanged(HWND wnd);
// One row's mark changed: its mark cell tells of its new state.
void AccessibleRowMarkChanged(HWND wnd, long row);
// The current row, -1 when there is none.
long AccessibleCurrentRow(HWND wnd);

// A status (the balance) reads as a status bar, which a screen reader
// reads on its own key, and each new text of it is spoken as it comes.
enum class AccessibleTextKind { Label, ColumnHeading, Status };

// A text the window draws at a place, under an id of the window's choosing:
// a new text replaces the old one (and is announced when it differs); ""
// or nullptr takes it away.
void SetAccessibleText(HWND wnd, int id, const char* text, const RECT& where, AccessibleTextKind kind);
