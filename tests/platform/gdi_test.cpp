// The device context's drawing rules, read back from the pixels of an image:
// text cells, exclusive rectangle edges, lines without their end point, the
// viewport origin, the update rectangle and the draw log.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QRegion>
#include <memory>
#include <vector>

#include "platform/gdi.h"
#include "platform/qt/device_context.h"

namespace {

// The alpha byte is FF in these constants because an RGB32 image reports its pixels as opaque, and
// pixels are compared as whole values.
constexpr QRgb kUntouched = 0xFF123456;  // the image before drawing
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kLightGray = 0xFFC0C0C0;

// Each test draws through one device context onto a 220 by 80 image, then checks the pixels, the
// log or both. Reading a pixel ends the painting, so a test finishes its drawing first.
class GdiTest : public ::testing::Test {
 protected:
  GdiTest() : image_(220, 80, QImage::Format_RGB32) { image_.fill(kUntouched); }

  // The fixture owns the context and the caller gets a plain pointer that lasts until the test
  // ends. The default empty rectangle sets no limit on drawing.
  HDC Dc(QRect update = QRect()) {
    dc_ = std::make_unique<platform::DeviceContext>(&image_, platform::SystemFont(), &log_);
    dc_->SetUpdateRect(update);
    return dc_.get();
  }
  // Ends painting so that the image holds everything drawn.
  const QImage& Image() {
    dc_->End();
    return image_;
  }
  QRgb Pixel(int x, int y) { return Image().pixel(x, y); }
  // True when any pixel of rect differs from the untouched colour.
  bool Touched(const QRect& rect) {
    // Both loops include their last value, since QRect's right() is left + width - 1: QRect(30,
    // 20, 1, 21) covers column 30, rows 20 to 40. The rectangle has to lie inside the image.
    const QImage& image = Image();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (image.pixel(x, y) != kUntouched) return true;
    return false;
  }
  // Qt reads the text as UTF-8, so only plain ASCII measures the same here as in TextOut, which
  // takes code page 1252.
  static int Advance(const char* text) { return QFontMetrics(platform::SystemFont()).horizontalAdvance(text); }

  // The context holds pointers to the image and the log. Members are destroyed in reverse order,
  // so dc_ must stay declared after both.
  QImage image_;
  std::vector<platform::test::Drawn> log_;
  std::unique_ptr<platform::DeviceContext> dc_;
};

TEST_F(GdiTest, SystemFontIsDejaVuSansTwelvePixels) {
  const QFontInfo info(platform::SystemFont());
  EXPECT_EQ(info.family(), "DejaVu Sans");
  EXPECT_EQ(info.pixelSize(), 12);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(Dc(), &tm));
  // Later tests rely on this height: a text cell at y covers rows y to y + 13.
  EXPECT_EQ(tm.tmHeight, 14);
  EXPECT_EQ(tm.tmAveCharWidth, 6);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_GE(tm.tmExternalLeading, 0);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
}

TEST_F(GdiTest, DefaultStateAndSelectionAnswerThePreviousObject) {
  HDC dc = Dc();
  // The first answer shows the default; the second shows that the first call took effect.
  EXPECT_EQ(SetTextAlign(dc, TA_RIGHT), TA_LEFT);
  EXPECT_EQ(SetTextAlign(dc, TA_LEFT), TA_RIGHT);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
  EXPECT_EQ(SelectObject(dc, GetStockObject(LTGRAY_BRUSH)), WHITE_BRUSH);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), BLACK_PEN);
  // A pen leaves the brush alone and the other way round.
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), NULL_PEN);
  // Two pens were selected since the light gray brush, and it is still the brush answered here.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), LTGRAY_BRUSH);
}

TEST_F(GdiTest, UnknownObjectsAndModesChangeNothing) {
  HDC dc = Dc();
  EXPECT_EQ(GetStockObject(3), -1);
  EXPECT_EQ(GetStockObject(99), -1);
  EXPECT_EQ(SelectObject(dc, 99), -1);
  // The white brush answered here is still the default, so the failed selection above did not
  // disturb it.
  EXPECT_EQ(SelectObject(dc, GetStockObject(GRAY_BRUSH)), WHITE_BRUSH);
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_EQ(SetBkMode(dc, OPAQUE), OPAQUE);
}

TEST_F(GdiTest, NullHandleOrBadTextDrawsNothing) {
  TEXTMETRIC tm;
  EXPECT_FALSE(TextOut(nullptr, 0, 0, "x", 1));
  EXPECT_FALSE(Rectangle(nullptr, 0, 0, 5, 5));
  EXPECT_FALSE(LineTo(nullptr, 5, 5));
  EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
  HDC dc = Dc();
  EXPECT_FALSE(GetTextMetrics(dc, nullptr));
  EXPECT_FALSE(TextOut(dc, 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOut(dc, 0, 0, "abc", -1));
  // Refused calls must leave no log entry either, as tests elsewhere may read the log instead of
  // the pixels.
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(Touched(image_.rect()));
}

// One pen and brush pair with the colours expected on the outline and within it. The name becomes
// the end of the test's name, so it must be unique and use only characters GoogleTest accepts.
struct RectangleCase {
  const char* name;
  int pen, brush;
  QRgb edge, inside;
};

// GdiTest is a plain fixture, so the parameter interface is added beside it to give GetParam().
class RectangleTest : public GdiTest, public ::testing::WithParamInterface<RectangleCase> {};

// Rectangle (10, 20, 30, 40): pixels 10..29 by 20..39.
TEST_P(RectangleTest, FillsAndOutlinesUpToTheExclusiveEdges) {
  const RectangleCase& c = GetParam();
  HDC dc = Dc();
  SelectObject(dc, GetStockObject(c.pen));
  SelectObject(dc, GetStockObject(c.brush));
  ASSERT_TRUE(Rectangle(dc, 10, 20, 30, 40));
  // The four corners, then one point along the top edge and one along the left.
  for (QPoint corner : {QPoint(10, 20), QPoint(29, 20), QPoint(10, 39), QPoint(29, 39), QPoint(20, 20), QPoint(10, 30)})
    EXPECT_EQ(Pixel(corner.x(), corner.y()), c.edge) << corner.x() << "," << corner.y();
  // With an outline one pixel wide, (11, 21) and (28, 38) are the outermost inner pixels.
  EXPECT_EQ(Pixel(11, 21), c.inside);
  EXPECT_EQ(Pixel(28, 38), c.inside);
  EXPECT_FALSE(Touched(QRect(30, 20, 1, 21)));  // right column stays
  EXPECT_FALSE(Touched(QRect(10, 40, 21, 1)));  // bottom row stays
  // The row above and the column to the left, each running past the corners, show that the outline
  // does not spill outwards.
  EXPECT_FALSE(Touched(QRect(9, 19, 22, 1)));
  EXPECT_FALSE(Touched(QRect(9, 19, 1, 22)));
}

// Without a pen the fill has to reach the border pixels itself, so edge and inside are equal.
// Without a brush the inside keeps the untouched colour.
INSTANTIATE_TEST_SUITE_P(
    GdiPensAndBrushes, RectangleTest,
    ::testing::Values(RectangleCase{"BlackPenGrayBrush", BLACK_PEN, LTGRAY_BRUSH, kBlack, kLightGray},
                      RectangleCase{"WhitePenBlackBrush", WHITE_PEN, BLACK_BRUSH, kWhite, kBlack},
                      RectangleCase{"NullPenFillsEverything", NULL_PEN, LTGRAY_BRUSH, kLightGray, kLightGray},
                      RectangleCase{"NullBrushOutlineOnly", BLACK_PEN, NULL_BRUSH, kBlack, kUntouched},
                      RectangleCase{"GrayBrush", BLACK_PEN, GRAY_BRUSH, kBlack, 0xFF808080}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiTest, LinesStopBeforeTheirEndPoint) {
  HDC dc = Dc();
  MoveTo(dc, 10, 10);
  LineTo(dc, 20, 10);  // right
  // The first line leaves out (20, 10) but moves the position there, so this line draws that pixel
  // and the corner has no gap.
  LineTo(dc, 20, 2);   // up, from the previous end point
  MoveTo(dc, 40, 10);
  LineTo(dc, 45, 15);  // diagonal
  for (int x = 10; x < 20; ++x) EXPECT_EQ(Pixel(x, 10), kBlack) << x;
  for (int y = 3; y <= 10; ++y) EXPECT_EQ(Pixel(20, y), kBlack) << y;
  EXPECT_EQ(Pixel(20, 2), kUntouched);
  EXPECT_EQ(Pixel(9, 10), kUntouched);
  // The diagonal covers (40, 10) to (44, 14), one pixel for each step.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Pixel(40 + i, 10 + i), kBlack) << i;
  EXPECT_EQ(Pixel(45, 15), kUntouched);
}

TEST_F(GdiTest, MoveToAnswersThePreviousPositionAndNullPenOnlyMoves) {
  HDC dc = Dc();
  EXPECT_EQ(MoveTo(dc, 7, 9), static_cast<DWORD>(MAKELONG(0, 0)));
  SelectObject(dc, GetStockObject(NULL_PEN));
  EXPECT_TRUE(LineTo(dc, 30, 9));
  // The position is packed with x in the low word and y in the high word, so (30, 9) is 9 * 65536
  // + 30 = 589854. Getting it back proves that the undrawn line still moved the position.
  EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(30, 9)));
  SelectObject(dc, GetStockObject(WHITE_PEN));
  LineTo(dc, 0, 5);
  EXPECT_FALSE(Touched(QRect(1, 9, 40, 1)));
  // The white line runs from (0, 0) to (0, 5), so row 4 is its last pixel.
  EXPECT_EQ(Pixel(0, 4), kWhite);
}

TEST_F(GdiTest, OpaqueTextFillsItsCellAndTransparentDoesNot) {
  HDC dc = Dc();
  // Spaces have no ink, so a changed pixel can only come from the background fill.
  const int width = Advance("   ");
  TextOut(dc, 10, 10, "   ", 3);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 10, 40, "   ", 3);
  EXPECT_EQ(Pixel(10, 10), kWhite);
  // The last pixel of the cell: its 14 rows end at 10 + 13, and the column and row after it stay
  // untouched below.
  EXPECT_EQ(Pixel(10 + width - 1, 10 + 13), kWhite);
  EXPECT_EQ(Pixel(10 + width, 10), kUntouched);
  EXPECT_EQ(Pixel(10, 10 + 14), kUntouched);
  EXPECT_FALSE(Touched(QRect(10, 40, width, 14)));
}

TEST_F(GdiTest, TextStaysInsideItsCellWithTheTopAtY) {
  HDC dc = Dc();
  SetBkMode(dc, TRANSPARENT);
  const int width = Advance("Mg");
  TextOut(dc, 30, 20, "Mg", 2);
  EXPECT_TRUE(Touched(QRect(30, 20, width, 14)));
  // The transparent mode leaves only the glyphs' ink, which must not reach the strips above, below
  // or to the right of the cell (rows 20 to 33).
  EXPECT_FALSE(Touched(QRect(0, 0, 220, 20)));
  EXPECT_FALSE(Touched(QRect(0, 34, 220, 46)));
  EXPECT_FALSE(Touched(QRect(30 + width, 0, 220 - 30 - width, 80)));
}

TEST_F(GdiTest, RightAlignedTextEndsAtX) {
  const int width = Advance("Amount");
  QImage left(220, 80, QImage::Format_RGB32);
  left.fill(kUntouched);
  {
    // The same word drawn left-aligned at 150 - width serves as the expected picture. The block
    // ends this context before the two images are compared.
    platform::DeviceContext other(&left, platform::SystemFont());
    other.TextOut(150 - width, 30, "Amount", 6);
  }
  HDC dc = Dc();
  SetTextAlign(dc, TA_RIGHT);
  TextOut(dc, 150, 30, "Amount", 6);
  EXPECT_EQ(Image(), left);
  EXPECT_FALSE(Touched(QRect(150, 0, 70, 80)));
}

TEST_F(GdiTest, LengthCountsBytesOfCodePage1252) {
  HDC dc = Dc();
  TextOut(dc, 0, 0, "ABCDEF", 3);
  TextOut(dc, 0, 20, "\x80\xE9", 2);  // euro sign, e acute
  ASSERT_EQ(log_.size(), 2u);
  // Only the first three of six bytes count, and the log keeps text as the caller's bytes, not as
  // UTF-8.
  EXPECT_EQ(log_[0].text, "ABC");
  EXPECT_EQ(log_[1].text, "\x80\xE9");
  EXPECT_EQ(Advance("ABC"), QFontMetrics(platform::SystemFont()).horizontalAdvance(QString::fromUtf8("ABC")));
  // The background of the second text must be exactly as wide as the two characters, which shows
  // that its bytes were decoded as code page 1252 before being measured.
  const int euro = QFontMetrics(platform::SystemFont()).horizontalAdvance(QString::fromUtf8("\u20AC\u00E9"));
  EXPECT_EQ(Pixel(euro - 1, 20), kWhite);
  EXPECT_EQ(Pixel(euro, 20), kUntouched);
}

TEST_F(GdiTest, OriginMovesDrawingAndTheLog) {
  HDC dc = Dc();
  // The origin is added to each logical position: (0, 30) lands on (5, 2) and (10, 40) on (15,
  // 12). The call answers the origin it replaces, as the second call shows with -28.
  EXPECT_EQ(SetViewportOrg(dc, 5, -28).y, 0);
  Rectangle(dc, 0, 30, 10, 40);
  MoveTo(dc, 0, 50);
  LineTo(dc, 10, 50);
  TextOut(dc, 20, 28, "x", 1);
  EXPECT_EQ(SetViewportOrg(dc, 0, 0).y, -28);
  EXPECT_EQ(Pixel(5, 2), kBlack);
  EXPECT_EQ(Pixel(4, 2), kUntouched);
  EXPECT_EQ(Pixel(5, 22), kBlack);
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_EQ(log_[0].kind, platform::test::Drawn::Rectangle);
  // The log holds positions after the origin was added, and setting the origin back to zero does
  // not alter earlier entries. The line's y of 50 is logged as 22, and the text's (20, 28) as (25,
  // 0).
  EXPECT_EQ(log_[0].x, 5);
  EXPECT_EQ(log_[0].y, 2);
  EXPECT_EQ(log_[0].x2, 15);
  EXPECT_EQ(log_[0].y2, 12);
  EXPECT_EQ(log_[1].kind, platform::test::Drawn::Line);
  EXPECT_EQ(log_[1].y, 22);
  EXPECT_EQ(log_[1].x2, 15);
  EXPECT_EQ(log_[2].x, 25);
  EXPECT_EQ(log_[2].y, 0);
}

TEST_F(GdiTest, LogRecordsTheStateOfEachDraw) {
  HDC dc = Dc();
  SetTextAlign(dc, TA_RIGHT);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 205, 14, "45.10", 5);
  SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  SelectObject(dc, GetStockObject(NULL_PEN));
  // This rectangle lies to the right of the 220-pixel image, yet it is logged: only an update
  // rectangle keeps a draw out of the log, not the image's size.
  Rectangle(dc, 440, 6, 590, 26);
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[0].kind, platform::test::Drawn::Text);
  EXPECT_EQ(log_[0].x, 205);
  EXPECT_EQ(log_[0].y, 14);
  EXPECT_EQ(log_[0].align, TA_RIGHT);
  EXPECT_EQ(log_[0].bkMode, TRANSPARENT);
  EXPECT_EQ(log_[1].brush, LTGRAY_BRUSH);
  EXPECT_EQ(log_[1].pen, NULL_PEN);
}

// Update rectangle: columns 0 to 119, rows 20 to 33 of the image.
TEST_F(GdiTest, DrawsOutsideTheUpdateRectAreDroppedAndNotLogged) {
  HDC dc = Dc(QRect(0, 20, 120, 14));
  TextOut(dc, 0, 6, "above", 5);   // rows 6..19
  TextOut(dc, 0, 34, "below", 5);  // rows 34..47
  // Its rows match the update rectangle, but it starts to the right of column 119, so columns are
  // tested as well as rows.
  TextOut(dc, 150, 20, "beside", 6);
  // The exclusive bottom edge makes row 19 the last one drawn, just short of the update rectangle.
  Rectangle(dc, 0, 0, 50, 20);
  MoveTo(dc, 0, 40);
  LineTo(dc, 100, 40);
  TextOut(dc, 0, 7, "kept", 4);  // rows 7..20: its last row is inside
  // The test against the update rectangle has to use the moved position: row 52 becomes 22, which
  // is inside, while 52 itself would be dropped.
  SetViewportOrg(dc, 0, -30);
  TextOut(dc, 60, 52, "scrolled", 8);  // client rows 22..35
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[0].text, "kept");
  EXPECT_EQ(log_[1].text, "scrolled");
  EXPECT_EQ(log_[1].y, 22);
  // Kept draws are clipped to the update rectangle.
  EXPECT_FALSE(Touched(QRect(0, 0, 220, 20)));
  EXPECT_FALSE(Touched(QRect(0, 34, 220, 46)));
  EXPECT_FALSE(Touched(QRect(120, 0, 100, 80)));
  // The last background row of "kept" is 7 + 13 = 20, the single row of it that survives the
  // clipping.
  EXPECT_EQ(Pixel(0, 20), kWhite);
}

// The window code clips to its exact invalid region, then gives its bounds.
TEST_F(GdiTest, UpdateRectKeepsTheClipRegionAlreadySet) {
  HDC dc = Dc();
  // Two bands, rows 0 to 9 and 30 to 39, with a gap between them. The bounds given next span the
  // gap, so replacing the clip region with them would let the rectangle paint rows 10 to 29.
  dc_->Painter().setClipRegion(QRegion(0, 0, 220, 10) + QRegion(0, 30, 220, 10));
  dc_->SetUpdateRect(QRect(0, 0, 220, 40));
  Rectangle(dc, 0, 0, 50, 40);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(Pixel(0, 0), kBlack);
  EXPECT_EQ(Pixel(0, 39), kBlack);
  EXPECT_FALSE(Touched(QRect(0, 10, 220, 20)));
}

// A high-DPI window image: every logical pixel is 2 by 2 image pixels.
TEST_F(GdiTest, ImageAtPixelRatioTwoScalesEveryPositionAsOne) {
  QImage sharp(100, 100, QImage::Format_RGB32);
  sharp.fill(kUntouched);
  // The ratio is set before the context is made, so painting starts with it: 100 image pixels are
  // then 50 logical ones, the width HORZRES must report.
  sharp.setDevicePixelRatio(2);
  {
    platform::DeviceContext dc(&sharp, platform::SystemFont());
    dc.Select(LTGRAY_BRUSH);
    dc.Rectangle(5, 5, 10, 10);
    dc.MoveTo(20, 5);
    dc.LineTo(25, 10);
    EXPECT_EQ(dc.DeviceCaps(HORZRES), 50);
  }
  // Logical pixels 5 to 9 are image pixels 10 to 19. The outline is one logical pixel, so it takes
  // columns 10 and 11, and the fill begins at 12.
  EXPECT_EQ(sharp.pixel(10, 10), kBlack);
  EXPECT_EQ(sharp.pixel(19, 19), kBlack);
  EXPECT_EQ(sharp.pixel(12, 12), kLightGray);
  EXPECT_EQ(sharp.pixel(20, 20), kUntouched);
  EXPECT_EQ(sharp.pixel(9, 9), kUntouched);
  EXPECT_EQ(sharp.pixel(48, 18), kBlack);  // logical (24, 9), the last pixel of the line
  EXPECT_EQ(sharp.pixel(49, 19), kBlack);
  EXPECT_EQ(sharp.pixel(50, 20), kUntouched);
}

TEST_F(GdiTest, ColumnHeadingFallsIntoItsColumns) {
  HDC dc = Dc();
  // The wide gaps between the words must stay unpainted for the last check, and the opaque mode
  // would fill them with background.
  SetBkMode(dc, TRANSPARENT);
  const char* heading = "Number      Date        Amount";
  TextOut(dc, 8, 5, heading, 30);
  // The text starts at x = 8, so 8 plus the advance of the leading part, spaces included, is where
  // the next word begins: Date near 79 and Amount near 138, with the whole heading ending near
  // 185. One pixel of tolerance is allowed.
  EXPECT_NEAR(8 + Advance("Number      "), 79, 1);
  EXPECT_NEAR(8 + Advance("Number      Date        "), 138, 1);
  EXPECT_NEAR(8 + Advance(heading), 185, 1);
  // Nothing of the heading crosses the date column's line at 129.
  EXPECT_FALSE(Touched(QRect(8 + Advance("Number      Date"), 5, 138 - 8 - Advance("Number      Date") - 1, 14)));
}

}  // namespace
