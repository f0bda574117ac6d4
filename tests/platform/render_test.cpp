// A window painted offscreen, read back as pixels: the system font's
// metrics, and where the words of the column heading land, which the
// register's columns rely on.
#include <QImage>

#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

constexpr const char* kHeading = "Number      Date        Amount";

class Heading : public Window {
 public:
  explicit Heading(Window* parent) : Window(parent, "") {
    Attr.MDIChild = false;
    Attr.Style = WS_CHILD | WS_VISIBLE;
  }
  void Paint(HDC dc, const RECT&) override {
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 8, 5, kHeading, 30);
  }
};

// Ink columns of a row band, merged into words where the gap is wider than
// a letter's own gaps.
std::vector<std::pair<int, int>> Words(const QImage& image, int top, int bottom) {
  std::vector<bool> ink(image.width(), false);
  for (int x = 0; x < image.width(); ++x)
    for (int y = top; y < bottom; ++y)
      if (qGray(image.pixel(x, y)) < 160) ink[x] = true;
  std::vector<std::pair<int, int>> words;
  for (int x = 0; x < image.width(); ++x) {
    if (!ink[x]) continue;
    if (!words.empty() && x - words.back().second <= 4)
      words.back().second = x + 1;
    else
      words.push_back({x, x + 1});
  }
  return words;
}

using RenderTest = WindowTest;

TEST_F(RenderTest, SystemFontMetrics) {
  HDC dc = GetDC(app->frame->HWindow);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  ReleaseDC(app->frame->HWindow, dc);
  EXPECT_EQ(tm.tmHeight, 14);
  EXPECT_EQ(tm.tmAveCharWidth, 6);
  EXPECT_GE(tm.tmExternalLeading, 0);
  std::printf("system font: height %d, external leading %d, average width %d\n", tm.tmHeight,
              tm.tmExternalLeading, tm.tmAveCharWidth);
}

TEST_F(RenderTest, HeadingWordsFallIntoTheirColumns) {
  auto* heading = new Heading(app->frame);
  ASSERT_TRUE(app->MakeWindow(heading));
  MoveWindow(heading->HWindow, 0, 0, 300, 26, TRUE);
  platform::test::DrawLog(heading->HWindow);
  std::string png = testing::TempDir() + "heading.png";
  ASSERT_TRUE(platform::test::SaveImage(heading->HWindow, png));
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  image = image.scaled(300, 26);  // logical pixels, whatever the screen's ratio
  auto words = Words(image, 5, 19);
  ASSERT_EQ(words.size(), 3u);
  std::printf("heading words: Number %d-%d, Date %d-%d, Amount %d-%d (%s)\n", words[0].first, words[0].second,
              words[1].first, words[1].second, words[2].first, words[2].second, png.c_str());
  EXPECT_NEAR(words[0].first, 8, 2);
  EXPECT_LT(words[0].second, 66);  // number column
  EXPECT_NEAR(words[1].first, 79, 2);
  EXPECT_LT(words[1].second, 128);  // date column
  EXPECT_NEAR(words[2].first, 138, 2);
  EXPECT_NEAR(words[2].second, 185, 2);
  EXPECT_LT(words[2].second, 210);  // amount column
}

}  // namespace
}  // namespace window_test
