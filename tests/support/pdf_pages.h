// Reads a printed PDF back for the printer and print tests: fields of
// pdfinfo (Title, Pages), the words of each page with their positions in
// points (pdftotext -bbox), and the pages as text lines rebuilt at their
// character columns. Header-only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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
  const std::string info = "\n" + RunCommand("pdfinfo '" + path + "' 2>/dev/null");
  const std::size_t at = info.find("\n" + field + ":");
  if (at == std::string::npos) return {};
  std::size_t start = at + field.size() + 2;
  while (start < info.size() && (info[start] == ' ' || info[start] == '\t')) ++start;
  return info.substr(start, info.find('\n', start) - start);
}

inline std::string Title(const std::string& path) { return Info(path, "Title"); }

inline std::string Unescape(std::string s) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::strlen(from), to);
  }
  return s;
}

// The number after name=" in the tag, or 0.
inline double Attribute(const std::string& tag, const char* name) {
  const std::size_t at = tag.find(std::string(name) + "=\"");
  return at == std::string::npos ? 0 : std::strtod(tag.c_str() + at + std::strlen(name) + 2, nullptr);
}

// pdftotext -bbox: <page ...> starts a page, <word xMin="" yMin="" ...>text</word> is a word.
inline std::vector<std::vector<Word>> Words(const std::string& path) {
  const std::string html = RunCommand("pdftotext -bbox '" + path + "' - 2>/dev/null");
  std::vector<std::vector<Word>> pages;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (html.compare(at, 6, "<page ") == 0) {
      pages.emplace_back();
    } else if (html.compare(at, 6, "<word ") == 0 && !pages.empty()) {
      const std::size_t close = html.find('>', at), end = html.find("</word>", at);
      if (close == std::string::npos || end == std::string::npos) break;
      const std::string tag = html.substr(at, close - at);
      pages.back().push_back({Attribute(tag, "xMin"), Attribute(tag, "yMin"), Unescape(html.substr(close + 1, end - close - 1))});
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
