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
  for (const auto& row : rows_)
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  auto line = [&](const std::vector<std::string>& cells) {
    std::string out = indent;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const std::string pad(widths[c] - DisplayWidth(cells[c]), ' ');
      out += right_[c] ? pad + cells[c] : cells[c] + (c + 1 < cells.size() ? pad : "");
      if (c + 1 < cells.size()) out += "  ";
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  };
  bool headed = false;
  for (const std::string& h : headings_) headed = headed || !h.empty();
  std::string text = headed ? line(headings_) : std::string();
  for (const auto& row : rows_) text += line(row);
  return text;
}
