#include "cli/text_table.h"

#include <algorithm>

#include "cli/text.h"

TextTable::TextTable(std::vector<std::string> headings) {
  for (std::string& h : headings) {
    right_.push_back(!h.empty() && h[0] == '>');
    headings_.push_back(right_.back() ? h.substr(1) : h);
  }
}

void TextTable::Add(std::vector<std::string> cells) {
  cells.resize(headings_.size());
  rows_.push_back(std::move(cells));
}

std::string TextTable::Text(const std::string& indent) const {
  std::vector<std::size_t> widths;
  for (const std::string& h : headings_) widths.push_back(DisplayWidth(h));
  std::vector<std::size_t> cellWidths;
  cellWidths.reserve(rows_.size() * headings_.size());
  std::size_t size = 0;
  for (const auto& row : rows_)
    for (std::size_t c = 0; c < row.size(); ++c) {
      cellWidths.push_back(DisplayWidth(row[c]));
      widths[c] = std::max(widths[c], cellWidths.back());
    }
  for (std::size_t w : widths) size += w + 2;
  bool headed = false;
  for (const std::string& h : headings_) headed = headed || !h.empty();
  std::string text;
  text.reserve((rows_.size() + 1) * (size + indent.size() + 1));
  auto line = [&](const std::vector<std::string>& cells, const std::size_t* cellWidth) {
    const std::size_t start = text.size();
    text += indent;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const std::size_t pad = widths[c] - cellWidth[c];
      if (right_[c]) text.append(pad, ' ');
      text += cells[c];
      if (!right_[c] && c + 1 < cells.size()) text.append(pad, ' ');
      if (c + 1 < cells.size()) text += "  ";
    }
    while (text.size() > start && text.back() == ' ') text.pop_back();
    text += '\n';
  };
  if (headed) {
    std::vector<std::size_t> headingWidths;
    for (const std::string& h : headings_) headingWidths.push_back(DisplayWidth(h));
    line(headings_, headingWidths.data());
  }
  for (std::size_t r = 0; r < rows_.size(); ++r) line(rows_[r], cellWidths.data() + r * headings_.size());
  return text;
}
