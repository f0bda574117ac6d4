// Reads a printed PDF back for the printer and print tests: fields of
// pdfinfo (Title, Pages), the words of each page with their positions in
// points (pdftotext -bbox), and the pages as text lines rebuilt at their
// character columns. Header-only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace pdf {

struct Word {
  double x, y;
  std::string text;
};
struct Line {
  double top;
  std::string text;
};
using Page = std::vector<Line>;

inline std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// One field of pdfinfo's answer, such as "Title" or "Pages".
inline std::string Info(const std::string& path, const std::string& field) {
  std::smatch m;
  const std::string info = RunCommand("pdfinfo '" + path + "' 2>/dev/null");
  return std::regex_search(info, m, std::regex("(^|\\n)" + field + ":\\s*([^\\n]*)")) ? m[2].str() : std::string();
}

inline std::string Title(const std::string& path) { return Info(path, "Title"); }

inline std::string Unescape(std::string s) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::strlen(from), to);
  }
  return s;
}

inline std::vector<std::vector<Word>> Words(const std::string& path) {
  const std::string html = RunCommand("pdftotext -bbox '" + path + "' - 2>/dev/null");
  std::vector<std::vector<Word>> pages;
  const std::regex token("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), token); it != std::sregex_iterator(); ++it) {
    if ((*it)[1].length() == 0) {
      pages.emplace_back();
    } else if (!pages.empty()) {
      pages.back().push_back({std::stod((*it)[1]), std::stod((*it)[2]), Unescape((*it)[3])});
    }
  }
  return pages;
}

// Character columns from the heading of the first page: "NUM" stands at
// column 2 and "MEMO" at column 55.
struct Columns {
  double origin = 0, width = 1;
};
inline Columns MeasureColumns(const std::vector<std::vector<Word>>& pages) {
  double num = -1, memo = -1;
  if (!pages.empty()) {
    for (const Word& w : pages[0]) {
      if (w.text == "NUM" && num < 0) num = w.x;
      if (w.text == "MEMO" && memo < 0) memo = w.x;
    }
  }
  Columns c;
  c.width = (memo - num) / 53;
  c.origin = num - 2 * c.width;
  return c;
}

// Every page's lines, top to bottom, each word placed at its column.
inline std::vector<Page> Pages(const std::string& path) {
  const auto words = Words(path);
  const Columns columns = MeasureColumns(words);
  std::vector<Page> pages;
  for (const auto& pageWords : words) {
    std::map<long, std::vector<Word>> rows;  // by top in tenths of a point
    for (const Word& w : pageWords) rows[std::lround(w.y * 10)].push_back(w);
    Page page;
    for (auto& [top, row] : rows) {
      std::sort(row.begin(), row.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
      std::string text;
      for (const Word& w : row) {
        const long column = std::lround((w.x - columns.origin) / columns.width);
        if (static_cast<long>(text.size()) < column) text.resize(static_cast<std::size_t>(column), ' ');
        else if (!text.empty()) text += ' ';
        text += w.text;
      }
      page.push_back({top / 10.0, text});
    }
    pages.push_back(page);
  }
  return pages;
}

}  // namespace pdf
