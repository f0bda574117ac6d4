// A window's text placed from the glyph table (or laid out once) against
// the toolkit's own drawing of the same text: the same pixels, the same
// width (right-aligned text starts its width before x), for kerned pairs,
// ligatures, every character of the code page and control characters.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/device_context.h"
#include "platform/qt/text_glyphs.h"

namespace {

constexpr QSize kSize(700, 24);
constexpr int kRight = 690;  // right-aligned text ends here
constexpr int kLeft = 4;

// Every byte of the code page from first up to last, in order.
std::string Bytes(int first, int last) {
  std::string out;
  for (int c = first; c <= last; ++c) out += static_cast<char>(c);
  return out;
}

std::vector<std::string> Samples() {
  std::vector<std::string> samples = {
      "",          " ",           "  ",           "*",         "AVAWAYAT To Ty Wa Yo LT",
      "V.A. Tavern, L'Yacht",     "Fifi flo office ffl",       "Springfield Water Depart",
      "12/31/92",  "1234.56",     "quarterly bill                         ",
      "\xc0\xc9\xd6\xfc\xe9 caf\xe9 na\xefve",   "\x80\x85\x89\x8a\x8c\x91\x92\x93\x94\x96\x97\x99\x9f",
      "tab\there", "line\r\nend", "soft\xadhyphen", "undefined \x81\x8d\x8f\x90\x9d bytes",
      "WWWWWWWWWWWWWWWWWWWWWWWW",  "rrrrrrrrrrrrrrrrrrrrrrrrr"};
  for (int start = 0x20; start < 0x100; start += 40) samples.push_back(Bytes(start, std::min(start + 39, 0xFF)));
  // Every pair of printable ASCII characters, a line at a time.
  for (int a = 0x20; a < 0x7F; ++a) {
    std::string line;
    for (int b = 0x20; b < 0x7F; ++b) {
      line.push_back(static_cast<char>(a));
      line.push_back(static_cast<char>(b));
      line.push_back(' ');
    }
    samples.push_back(line.substr(0, 90));
    samples.push_back(line.substr(90));
  }
  return samples;
}

// The toolkit draws the text as the device context did before the table:
// measured, its cell filled white, drawn at the font's ascent; a tab is one
// character, the blank of a space, not a move to a tab stop.
QImage Reference(std::string text, UINT align) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  QImage image(kSize, QImage::Format_RGB32);
  image.fill(Qt::lightGray);
  QPainter painter(&image);
  painter.setFont(platform::SystemFont());
  const QFontMetrics metrics(platform::SystemFont(), &image);
  const QString shown = platform::FromAnsi(text);
  const int width = metrics.horizontalAdvance(shown);
  const int left = align == TA_RIGHT ? kRight - width : kLeft;
  painter.fillRect(QRect(left, 2, width, metrics.height()), Qt::white);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(left, 2 + metrics.ascent()), shown);
  return image;
}

// The same text through a window's device context.
QImage Drawn(const std::string& text, UINT align) {
  QImage image(kSize, QImage::Format_RGB32);
  image.fill(Qt::lightGray);
  {
    platform::DeviceContext dc([&image] { return &image; }, 1.0, platform::SystemFont());
    dc.SetTextAlign(align);
    dc.TextOut(align == TA_RIGHT ? kRight : kLeft, 2, text.data(), static_cast<int>(text.size()));
  }
  return image;
}

// Each sample is drawn left and then right aligned: a line laid out for the
// first is drawn from what was kept for the second.
TEST(TextGlyphsTest, WindowTextDrawsAsTheToolkitDoes) {
  for (const std::string& text : Samples()) {
    for (UINT align : {TA_LEFT, TA_RIGHT}) {
      SCOPED_TRACE("text \"" + text + "\" aligned " + (align == TA_RIGHT ? "right" : "left"));
      EXPECT_TRUE(Drawn(text, align) == Reference(text, align));
    }
  }
}

// Which lines take which way: the table places kerned text, a ligature is
// laid out once, a control character or a byte the font has no glyph for
// goes to the full drawing; each measured as the toolkit measures it.
TEST(TextGlyphsTest, LinesTakeTheWayTheirCharactersAllow) {
  QImage image(4, 4, QImage::Format_RGB32);
  const QFont font(platform::SystemFont(), &image);
  platform::TextGlyphs* table = platform::TextGlyphs::For(platform::SystemFont(), &image);
  ASSERT_NE(table, nullptr);
  const QRawFont raw = QRawFont::fromFont(font);
  const QFontMetrics metrics(font);
  struct Case {
    std::string text;
    bool placed, laidOut;
  } cases[] = {
      {"AVAWAYAT To Ty", true, true}, {"", true, true},           {"   ", true, true},
      {"office", false, true},        {"tab\there", false, false}, {"odd \x81 byte", false, false},
      {"soft\xadhyphen", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString shown = platform::FromAnsi(c.text);
    platform::PlacedText placed;
    EXPECT_EQ(table->Place(c.text, font, placed), c.placed);
    if (c.placed) {
      EXPECT_EQ(placed.width, metrics.horizontalAdvance(shown));
      // One glyph a character, but none for the blanks, which draw nothing.
      EXPECT_EQ(placed.glyphs.size(), c.text.size() - std::count(c.text.begin(), c.text.end(), ' '));
    }
    EXPECT_EQ(platform::LayOutOnce(shown, font, raw, placed), c.laidOut);
    if (c.laidOut) {
      EXPECT_EQ(placed.width, metrics.horizontalAdvance(shown));
    }
    // Kept: the first time laid out, the second from what was kept; both as
    // the layout itself.
    for (int time = 1; time <= 2; ++time) {
      platform::PlacedText kept;
      EXPECT_EQ(table->LayOutKept(c.text, font, raw, kept), c.laidOut) << "time " << time;
      EXPECT_EQ(kept.glyphs, placed.glyphs) << "time " << time;
      EXPECT_EQ(kept.positions, placed.positions) << "time " << time;
      EXPECT_EQ(kept.width, placed.width) << "time " << time;
    }
  }
  // Kerning is kept: "AV" is narrower than "A" and "V" apart.
  platform::PlacedText av;
  ASSERT_TRUE(table->Place("AV", font, av));
  EXPECT_LT(av.positions[1].x(), QFontMetricsF(font).horizontalAdvance("A"));
}

TEST(TextGlyphsTest, NoTableAtAnotherPixelRatio) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.setDevicePixelRatio(2.0);
  EXPECT_EQ(platform::TextGlyphs::For(platform::SystemFont(), &image), nullptr);
}

}  // namespace
