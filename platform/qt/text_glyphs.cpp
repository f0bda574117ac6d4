/*
 * Places text from remembered glyphs and advances, with one full layout for a line that cannot be
 * placed that way. For picks the table of a font and resolution; Place walks the bytes, while
 * Learn and PairAdvance fill chars_ and pairs_ when a character or pair first turns up, accepting
 * it only when the toolkit's own layout agrees. For a line that Place refuses, LayOutKept runs
 * LayOutOnce and keeps the result. Advances are counted in 1/64 px and rounded to whole pixels
 * only at the line's end.
 */
#include "platform/qt/text_glyphs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainterPath>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/qt/cp1252.h"

namespace platform {
namespace {

// A length in 1/64 px, the toolkit's own unit of text positions; false when
// it is not a whole number of them.
bool Sixtyfourths(qreal pixels, std::int32_t& out) {
  const qreal scaled = pixels * 64;
  out = static_cast<std::int32_t>(std::lround(scaled));
  // 7.25 px gives 464 and passes; 7.3 px gives 467.2 and is refused. The bound, 500 px, keeps an
  // advance within the 16-bit pair table and clear of its two markers.
  return std::abs(scaled - out) < 1e-6 && std::abs(out) < 32000;
}

// The toolkit's own layout of a text on one line; empty when it cannot be
// laid out. ascent and width are the line's.
QList<QGlyphRun> LaidOut(const QString& text, const QFont& font, qreal& ascent, qreal* width = nullptr) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  // Without this flag naturalTextWidth would leave out spaces at the end of the line.
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return {};
  }
  line.setLineWidth(1e6);
  layout.endLayout();
  ascent = line.ascent();
  if (width) *width = line.naturalTextWidth();
  return layout.glyphRuns();
}

// Whether the toolkit may treat the character other than as one glyph.
bool Special(QChar c) {
  const QChar::Category category = c.category();
  return category == QChar::Other_Control || category == QChar::Other_Format || c.isSurrogate() ||
         category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// A glyph without outline whose image is all transparent, as a space.
bool Blank(const QRawFont& font, quint32 glyph) {
  // A missing outline is not enough to call a glyph blank: a bitmap glyph has none and still
  // draws.
  if (!font.pathForGlyph(glyph).isEmpty()) return false;
  const QImage image = font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0 || qGray(image.pixel(x, y)) != 0) return false;
  return true;
}

// Rounded to the nearest pixel, as the toolkit measures a line.
int WholePixels(std::int32_t sixtyfourths) { return ((sixtyfourths + 32) & -64) >> 6; }

std::int32_t Advance(const QString& text, const QFont& font, bool& exact) {
  std::int32_t out = 0;
  exact = Sixtyfourths(QFontMetricsF(font).horizontalAdvance(text), out);
  return out;
}

}  // namespace

// The key joins the resolved font and the device's resolution, ending for example in "@96x96",
// since either can change the advances. The pointer stays good as the map grows, because the map
// holds each table through a unique_ptr.
TextGlyphs* TextGlyphs::For(const QFont& font, const QPaintDevice* device) {
  if (!device || device->devicePixelRatioF() != 1.0) return nullptr;
  // Plain numbers only, so the tables may outlive the toolkit at exit.
  static std::unordered_map<std::string, std::unique_ptr<TextGlyphs>> tables;
  QFont deviceFont(font, device);
  const std::string key = (deviceFont.key() + QStringLiteral("@%1x%2").arg(device->logicalDpiX()).arg(device->logicalDpiY()))
                              .toStdString();
  auto& table = tables[key];
  if (!table) table = std::make_unique<TextGlyphs>();
  return table.get();
}

const TextGlyphs::Char& TextGlyphs::Learn(unsigned char byte, const QFont& font) {
  Char& c = chars_[byte];
  if (c.advance != Unknown) return c;
  // Set first, so that every early return below leaves the character remembered as needing the
  // full layout.
  c.advance = Complex;
  const char ch = static_cast<char>(byte);
  const QString text = FromAnsi(std::string_view(&ch, 1));
  if (Special(text[0])) return c;
  qreal ascent = 0;
  const QList<QGlyphRun> runs = LaidOut(text, font, ascent);
  // Another raw font here means that the toolkit took the glyph from a fallback font.
  if (runs.size() != 1 || runs[0].rawFont() != QRawFont::fromFont(font)) return c;
  const QList<quint32> glyphs = runs[0].glyphIndexes();
  const QList<QPointF> positions = runs[0].positions();
  if (glyphs.size() != 1 || positions.size() != 1 || positions[0] != QPointF(0, ascent)) return c;
  bool exact = false;
  const std::int32_t advance = Advance(text, font, exact);
  if (!exact) return c;
  c.glyph = glyphs[0];
  c.advance = advance;
  c.blank = Blank(runs[0].rawFont(), c.glyph);
  return c;
}

// The pair is simple when the toolkit lays it out as the two characters'
// own glyphs, the second at the first's advance, and measures it as that
// advance plus the second's own: kerning then changes only the advance.
std::int32_t TextGlyphs::LearnPair(unsigned char a, unsigned char b, const QFont& font) {
  // Both references stay valid, as chars_ is a fixed array that the second Learn cannot move.
  const Char& first = Learn(a, font);
  const Char& second = Learn(b, font);
  if (first.advance == Complex || second.advance == Complex) return Complex;
  const char bytes[2] = {static_cast<char>(a), static_cast<char>(b)};
  const QString text = FromAnsi(std::string_view(bytes, 2));
  qreal ascent = 0;
  const QList<QGlyphRun> runs = LaidOut(text, font, ascent);
  if (runs.size() != 1 || runs[0].rawFont() != QRawFont::fromFont(font)) return Complex;
  const QList<quint32> glyphs = runs[0].glyphIndexes();
  const QList<QPointF> positions = runs[0].positions();
  if (glyphs.size() != 2 || positions.size() != 2 || glyphs[0] != first.glyph || glyphs[1] != second.glyph)
    return Complex;
  std::int32_t advance = 0;
  if (positions[0] != QPointF(0, ascent) || positions[1].y() != ascent || !Sixtyfourths(positions[1].x(), advance))
    return Complex;
  bool exact = false;
  const std::int32_t width = Advance(text, font, exact);
  // With A and V each 640 alone and V placed at 600, the pair must measure 1240; any other width
  // means that V's own advance changed too.
  if (!exact || width != advance + second.advance) return Complex;
  return advance;
}

std::int32_t TextGlyphs::PairAdvance(unsigned char a, unsigned char b, const QFont& font) {
  if (pairs_.empty()) pairs_.assign(256 * 256, Unknown);
  std::int16_t& pair = pairs_[a * 256 + b];
  // Complex is stored like an advance, so a refused pair is not laid out again.
  if (pair == Unknown) pair = static_cast<std::int16_t>(LearnPair(a, b, font));
  return pair;
}

// Each byte but the last moves the pen by its advance before its neighbour, the last by its
// advance alone. For "AV" with 600 and 640 the glyphs stand at 0 and 9.375 px, and the pen ends at
// 1240, which rounds to 19 px. On false, placed may hold the start of the line and must not be
// drawn.
bool TextGlyphs::Place(std::string_view bytes, const QFont& font, PlacedText& placed) {
  placed.glyphs.clear();
  placed.positions.clear();
  std::int32_t pen = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const Char& c = Learn(byte, font);
    const std::int32_t advance =
        i + 1 < bytes.size() ? PairAdvance(byte, static_cast<unsigned char>(bytes[i + 1]), font) : c.advance;
    if (advance == Complex) return false;
    if (!c.blank) {
      placed.glyphs.push_back(c.glyph);
      placed.positions.emplace_back(pen / 64.0, 0.0);
    }
    pen += advance;
  }
  placed.width = WholePixels(pen);
  return true;
}

// The key is the bytes alone, so font and rawFont must be the ones this table was made for.
// Failures are kept too, which spares a refused line a second layout.
bool TextGlyphs::LayOutKept(std::string_view bytes, const QFont& font, const QRawFont& rawFont, PlacedText& placed) {
  const std::string key(bytes);
  auto kept = laidOut_.find(key);
  if (kept == laidOut_.end()) {
    if (laidOut_.size() >= kLinesKept) laidOut_.clear();
    LaidOutLine line;
    line.laidOut = LayOutOnce(FromAnsi(bytes), font, rawFont, line.placed);
    kept = laidOut_.emplace(key, std::move(line)).first;
  }
  placed = kept->second.placed;
  return kept->second.laidOut;
}

bool LayOutOnce(const QString& text, const QFont& font, const QRawFont& rawFont, PlacedText& placed) {
  placed.glyphs.clear();
  placed.positions.clear();
  for (QChar c : text)
    if (Special(c)) return false;
  qreal ascent = 0, width = 0;
  const QList<QGlyphRun> runs = LaidOut(text, font, ascent, &width);
  std::int32_t sixtyfourths = 0;
  if (runs.size() > 1 || !Sixtyfourths(width, sixtyfourths)) return false;
  // A text without runs, such as an empty one, still counts as placed, with no glyphs.
  if (!runs.empty()) {
    if (runs[0].rawFont() != rawFont) return false;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() != positions.size()) return false;
    placed.glyphs.assign(glyphs.begin(), glyphs.end());
    // The layout measures y from the line's top; taking off the ascent puts 0 on the baseline.
    for (const QPointF& p : positions) placed.positions.emplace_back(p.x(), p.y() - ascent);
  }
  placed.width = WholePixels(sixtyfourths);
  return true;
}

}  // namespace platform
