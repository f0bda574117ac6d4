/*
 * Collects table rows in one string and lines them up when the text is asked for. Add fits each
 * row to the number of headings, and Cell appends the text to cells_ with its end in ends_ and its
 * width in widths_. Text takes each column's width from its headings and cells, then writes the
 * lines from the same arrays.
 */
#include "cli/text_table.h"

#include <algorithm>

#include "cli/text.h"

TextTable::TextTable(std::vector<std::string> headings) {
  for (std::string& h : headings) {
    right_.push_back(!h.empty() && h[0] == '>');
    headings_.push_back(right_.back() ? h.substr(1) : h);
  }
}

void TextTable::Add(const std::vector<std::string>& cells) {
  std::vector<std::string_view> views(cells.begin(), cells.end());
  Add(views.data(), views.size());
}

void TextTable::Add(const std::string_view* cells, std::size_t count) {
  // Runs over the headings, not the cells given, so each row adds exactly one entry per column;
  // Text relies on this to find row r, column c at r * columns + c.
  for (std::size_t c = 0; c < headings_.size(); ++c) Cell(c < count ? cells[c] : std::string_view());
  ++rows_;
}

void TextTable::Cell(std::string_view cell) {
  const std::size_t start = cells_.size();
  if (cell.find_first_of("\n\r\t") == std::string_view::npos) {
    cells_ += cell;
  } else {
    for (std::size_t i = 0; i < cell.size(); ++i) {
      const char c = cell[i];
      if (c == '\n') cells_ += kLineEndMark;
      else if (c == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n') continue;  // one line end
      else if (c == '\r' || c == '\t') cells_ += ' ';
      else cells_ += c;
    }
  }
  ends_.push_back(cells_.size());
  widths_.push_back(DisplayWidth(std::string_view(cells_).substr(start)));
}

std::string TextTable::Text(const std::string& indent) const {
  const std::size_t columns = headings_.size();
  std::vector<std::size_t> widths, headingWidths;
  for (const std::string& h : headings_) headingWidths.push_back(DisplayWidth(h));
  widths = headingWidths;
  // With three columns, cell 7 is 7 % 3, column 1. Without columns there are no cells, so the
  // remainder by zero is never taken.
  for (std::size_t i = 0; i < widths_.size(); ++i) widths[i % columns] = std::max(widths[i % columns], widths_[i]);
  std::size_t size = indent.size() + 1;
  for (std::size_t w : widths) size += w + 2;
  bool headed = false;
  for (const std::string& h : headings_) headed = headed || !h.empty();
  std::string text;
  text.reserve((rows_ + 1) * size);
  // One line of cells: cell(c) its text, width[c] its characters.
  const auto line = [&](auto cell, const std::size_t* width) {
    const std::size_t start = text.size();
    text += indent;
    for (std::size_t c = 0; c < columns; ++c) {
      // Cannot wrap below zero, since widths[c] is the largest width in the column, heading
      // included.
      const std::size_t pad = widths[c] - width[c];
      if (right_[c]) text.append(pad, ' ');
      text += cell(c);
      if (!right_[c] && c + 1 < columns) text.append(pad, ' ');
      if (c + 1 < columns) text += "  ";
    }
    while (text.size() > start && text.back() == ' ') text.pop_back();
    text += '\n';
  };
  if (headed) line([&](std::size_t c) -> std::string_view { return headings_[c]; }, headingWidths.data());
  for (std::size_t r = 0; r < rows_; ++r) {
    const std::size_t first = r * columns;
    line(
        [&](std::size_t c) {
          const std::size_t i = first + c, begin = i == 0 ? 0 : ends_[i - 1];
          return std::string_view(cells_).substr(begin, ends_[i] - begin);
        },
        widths_.data() + first);
  }
  return text;
}
