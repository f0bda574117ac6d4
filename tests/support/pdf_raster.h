// A printed PDF as pictures, for output whose text cannot be read back (the
// print server's queue passes jobs through Ghostscript, whose fonts
// pdftotext cannot decode): each page rasterised in gray by pdftoppm, its
// rows of ink grouped into bands, and a check of the page against the text
// lines it must show, character cell by character cell. Header-only.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace raster {

// Rows [top, bottom] with ink, and the columns [left, right] the ink spans.
struct Band {
  int top = 0, bottom = 0, left = 0, right = 0;
};

// One page: a binary PGM picture (P5, 8 bits) and its bands.
struct Page {
  int width = 0, height = 0;
  std::string pixels;
  std::vector<Band> bands;
  bool Ink(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && static_cast<unsigned char>(pixels[y * width + x]) < 128;
  }
  bool InkIn(int left, int top, int right, int bottom) const {
    for (int y = std::max(top, 0); y <= std::min(bottom, height - 1); ++y)
      for (int x = std::max(left, 0); x <= std::min(right, width - 1); ++x)
        if (Ink(x, y)) return true;
    return false;
  }
};

inline Page ReadPgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  Page p;
  in >> magic >> p.width >> p.height >> maxValue;
  in.get();
  if (magic != "P5" || maxValue != 255 || p.width <= 0 || p.height <= 0) return {};
  p.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (p.pixels.size() < static_cast<std::size_t>(p.width) * p.height) return {};
  return p;
}

// Rows with ink, grouped into bands; a blank row ends a band.
inline std::vector<Band> FindBands(const Page& p) {
  std::vector<Band> bands;
  bool open = false;
  for (int y = 0; y < p.height; ++y) {
    int left = p.width, right = -1;
    for (int x = 0; x < p.width; ++x) {
      if (p.Ink(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (right < 0) {
      open = false;
      continue;
    }
    if (!open) bands.push_back({y, y, left, right});
    Band& b = bands.back();
    b.bottom = y;
    b.left = std::min(b.left, left);
    b.right = std::max(b.right, right);
    open = true;
  }
  return bands;
}

// Every page of the PDF at dpi, in order.
inline std::vector<Page> Pages(const std::string& pdf, int dpi) {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "quillfen-raster-XXXXXX").string();
  if (!::mkdtemp(dir.data())) return {};
  std::ostringstream command;
  command << "pdftoppm -r " << dpi << " -gray '" << pdf << "' '" << dir << "/page' 2>/dev/null";
  std::vector<Page> pages;
  if (std::system(command.str().c_str()) == 0) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
    // page-1.pgm ... page-9.pgm or page-01.pgm ...: pdftoppm pads to one width.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      Page p = ReadPgm(file.string());
      p.bands = FindBands(p);
      pages.push_back(std::move(p));
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return pages;
}

// Where a page's text lines are, in the printer's device pixels (300 dpi):
// the printable area's corner on the paper, the character cell's width,
// the line pitch and the characters' height.
struct Geometry {
  double marginX = 0, marginY = 0;
  double cell = 0;
  double textHeight = 0;
  int leftX = 10;  // where every line starts within the printable area
};
// A line the page must show: its top y in the printable area, and its text.
struct Line {
  int y = 0;
  std::string text;
};

// Checks that the page shows exactly these lines: each line has ink in the
// middle of every character cell that holds a character and none in a
// blank one, all of it inside its line's rows and on the paper, and there
// is no ink anywhere else. "" when it does, else what differs.
inline std::string CompareLines(const Page& page, const std::vector<Line>& lines, const Geometry& g, int dpi) {
  const double scale = dpi / 300.0;
  std::vector<bool> claimed(page.bands.size(), false);
  std::ostringstream why;
  for (const Line& line : lines) {
    const double top = (g.marginY + line.y) * scale, bottom = (g.marginY + line.y + g.textHeight) * scale;
    for (std::size_t i = 0; i < page.bands.size(); ++i) {
      const Band& b = page.bands[i];
      if (b.bottom < top || b.top > bottom) continue;
      claimed[i] = true;
      if (b.top < top - 1 || b.bottom > bottom + 1)
        why << "ink of the line at y " << line.y << " outside its rows; ";
    }
    if (bottom > page.height) why << "the line at y " << line.y << " is below the paper's edge; ";
    std::string seen;
    for (std::size_t c = 0; c < line.text.size() + 3; ++c) {
      const double left = (g.marginX + g.leftX + c * g.cell) * scale;
      const double width = g.cell * scale;
      const bool ink = page.InkIn(static_cast<int>(left + 0.2 * width), static_cast<int>(top),
                                  static_cast<int>(left + 0.8 * width), static_cast<int>(bottom));
      seen += ink ? '#' : '.';
    }
    std::string expected;
    for (std::size_t c = 0; c < line.text.size() + 3; ++c) expected += c < line.text.size() && line.text[c] != ' ' ? '#' : '.';
    if (seen != expected) why << "the line at y " << line.y << " \"" << line.text << "\" shows " << seen << ", not " << expected << "; ";
    if (!why.str().empty()) return why.str();
  }
  for (std::size_t i = 0; i < page.bands.size(); ++i) {
    if (!claimed[i]) {
      why << "ink where no line is, rows " << page.bands[i].top << " to " << page.bands[i].bottom;
      return why.str();
    }
  }
  return {};
}

}  // namespace raster
