// Rows of cells lined up in columns for the terminal: each column as wide as
// its widest cell (counted in characters of UTF-8), left- or right-aligned.
//
// Does not: wrap or cut cells.
#pragma once

#include <string>
#include <vector>

class TextTable {
 public:
  // One heading per column; a heading that starts with '>' is right-aligned
  // (the '>' is not shown). With no heading text at all, no heading line.
  explicit TextTable(std::vector<std::string> headings);
  void Add(std::vector<std::string> cells);
  bool Empty() const { return rows_.empty(); }
  // The headings and rows, each line indented and ended with '\n'.
  std::string Text(const std::string& indent = "  ") const;

 private:
  std::vector<std::string> headings_;
  std::vector<bool> right_;
  std::vector<std::vector<std::string>> rows_;
};
