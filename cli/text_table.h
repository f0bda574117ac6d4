// Rows of cells lined up in columns for the terminal: each column as wide as
// its widest cell (counted in characters of UTF-8), left- or right-aligned.
// The cells of all rows are kept in one text, so that a table of many rows
// costs no allocation per cell.
//
// A line end inside a cell (an LF or CR LF that a payee of a month file or
// of a CSV statement holds) is shown as a mark, a lone CR or a tab as a
// blank, so that every row stays one line.
//
// Does not: wrap or cut cells.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The mark a table shows for an LF inside a cell.
inline constexpr const char kLineEndMark[] = "\u21B5";

class TextTable {
 public:
  // One heading per column; a heading that starts with '>' is right-aligned
  // (the '>' is not shown). With no heading text at all, no heading line.
  explicit TextTable(std::vector<std::string> headings);
  // A row: missing cells are empty, cells beyond the columns are dropped.
  void Add(std::initializer_list<std::string_view> cells) { Add(cells.begin(), cells.size()); }
  void Add(const std::vector<std::string>& cells);
  bool Empty() const { return rows_ == 0; }
  // The headings and rows, each line indented and ended with '\n'.
  std::string Text(const std::string& indent = "  ") const;

 private:
  void Add(const std::string_view* cells, std::size_t count);
  void Cell(std::string_view cell);

  std::vector<std::string> headings_;
  std::vector<bool> right_;
  std::size_t rows_ = 0;
  std::string cells_;                // row by row, cell by cell
  std::vector<std::size_t> ends_;    // of each cell in cells_
  std::vector<std::size_t> widths_;  // of each cell, in characters
};
