// Places one line of code page 1252 text in one font without shaping it
// each time. Internal to the platform.
//
// The toolkit's layout of every character alone and of every pair of
// characters met so far is kept: the glyph each character becomes, its
// advance alone, and its advance when a given character follows (kerning).
// A line made only of such characters is then placed glyph by glyph at the
// same 1/64-pixel positions, and measured at the same width, as the
// toolkit's layout of the whole line would place and measure it; a painter
// draws the glyphs with drawGlyphRun.
//
// Does not: place a line whose characters or pairs the font does not keep
// simple (a control character, a character the font lacks, a ligature, a
// pair that moves the second glyph): Place answers false and the caller
// shapes that line in full. Fonts at a device pixel ratio other than 1 are
// not placed at all (the painter's scaling draws them another way).
#pragma once

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace platform {

// One placed line: glyph i's pen position is positions[i] from the
// line's start on its baseline; width is the line's advance in whole pixels.
// Glyphs that draw nothing may be left out.
struct PlacedText {
  std::vector<quint32> glyphs;
  std::vector<QPointF> positions;
  int width = 0;
};

class TextGlyphs {
 public:
  // The table of font as drawn on device, made on first use and kept for
  // the run of the program; null when the device's pixel ratio is not 1.
  static TextGlyphs* For(const QFont& font, const QPaintDevice* device);

  // Places bytes as the toolkit lays them out in font (as resolved for the
  // table's device); false when some character or pair needs the full
  // layout.
  bool Place(std::string_view bytes, const QFont& font, PlacedText& placed);

  // LayOutOnce (below) of the bytes' text, kept: a line that comes again
  // (a payee in every repaint) is placed from what its first layout gave.
  bool LayOutKept(std::string_view bytes, const QFont& font, const QRawFont& rawFont, PlacedText& placed);

 private:
  static constexpr std::int32_t Unknown = -32768;
  static constexpr std::int32_t Complex = -32767;
  struct Char {
    quint32 glyph = 0;
    std::int32_t advance = Unknown;  // 1/64 px, alone; or Complex
    bool blank = false;              // draws no pixel (a space): left out of the glyphs
  };
  const Char& Learn(unsigned char c, const QFont& font);
  std::int32_t PairAdvance(unsigned char a, unsigned char b, const QFont& font);
  std::int32_t LearnPair(unsigned char a, unsigned char b, const QFont& font);

  std::array<Char, 256> chars_{};
  // 256 x 256, made on first use: the first's advance before the second.
  std::vector<std::int16_t> pairs_;
  struct LaidOutLine {
    bool laidOut = false;
    PlacedText placed;
  };
  // Emptied when it is full: lines that need a layout are few.
  static constexpr std::size_t kLinesKept = 1024;
  std::unordered_map<std::string, LaidOutLine> laidOut_;
};

// A line the table cannot place, laid out by the toolkit once (to be
// measured and drawn from the same layout) when it is of printable
// characters all in rawFont, the font as resolved for the device; false
// otherwise (control characters, a fallback font).
bool LayOutOnce(const QString& text, const QFont& font, const QRawFont& rawFont, PlacedText& placed);

}  // namespace platform
