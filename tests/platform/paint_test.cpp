// The persistent image: the paint step erases and paints what is invalid,
// with the update rectangle and the scroll origin; a GetDC drawing stays
// until the window is invalidated and repainted; double-clicks arrive only
// for classes that ask for them.
#include <cstring>

#include "platform/testing/driver.h"
#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

using platform::test::DoubleClick;
using platform::test::DrawLog;
using platform::test::Drawn;
using platform::test::PixelAt;

// Draws one numbered line per row, 14 pixels apart, and notes each update rect.
class Lines : public Document {
 public:
  Lines(Window* parent, Log* log, int count, bool dblclks = true) : Document(parent, "lines", log, dblclks), count_(count) {
    // The vertical unit of 14 is the row pitch used in Paint, so scrolling by one unit moves by
    // exactly one line.
    new Scroller(this, 0, 14, 1, count);
  }
  // Draws every line whatever the update rectangle is; leaving out those outside it is up to the
  // device context, which the update test relies on.
  void Paint(HDC dc, const RECT& update) override {
    updates.push_back(update);
    for (int i = 0; i < count_; ++i) {
      std::string text = "line " + std::to_string(i);
      TextOut(dc, 20, i * 14, text.c_str(), static_cast<int>(text.size()));
    }
  }
  // Rectangles as Paint received them, with the scroll position included: after scrolling by three
  // lines the top is 42, not 0.
  std::vector<RECT> updates;

 private:
  int count_;
};

class PaintTest : public WindowTest {
 protected:
  Lines* AddLines(int count, bool dblclks = true) {
    auto* lines = new Lines(app->frame, &log, count, dblclks);
    // The window must be made before its handle is used below. Maximising and then sizing the
    // frame gives the document a known height: 57 pixels lie above the MDI client, and the other
    // 140 hold ten lines of 14.
    app->MakeWindow(lines);
    HWND client = app->frame->ClientWnd->HWindow;
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(lines->HWindow), 0);
    platform::test::SetClientSize(app->frame->HWindow, 600, 57 + 140);
    return lines;
  }
  // Gives each text as "text@y", so one comparison covers the wording, the row and the order.
  // Shapes are left out.
  static std::vector<std::string> Texts(const std::vector<Drawn>& drawn) {
    std::vector<std::string> texts;
    for (const Drawn& d : drawn)
      if (d.kind == Drawn::Text) texts.push_back(d.text + "@" + std::to_string(d.y));
    return texts;
  }
};

// A window holds an image only once something is drawn into it: a paint
// that draws nothing, a window its children cover, and a context taken to
// measure text cost none; what shows is the class background either way.
TEST_F(PaintTest, AnImageIsMadeOnlyByTheFirstDraw) {
  // With no lines, Paint still runs but makes no drawing call.
  Lines* lines = AddLines(0);
  HWND wnd = lines->HWindow;
  HWND client = app->frame->ClientWnd->HWindow;
  DrawLog(wnd);
  EXPECT_FALSE(platform::test::HoldsImage(wnd)) << "an empty paint";
  EXPECT_FALSE(platform::test::HoldsImage(client)) << "covered by its maximised child";
  EXPECT_FALSE(platform::test::HoldsImage(app->frame->HWindow)) << "covered by its children";

  HDC dc = GetDC(wnd);
  TEXTMETRIC tm{};
  EXPECT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_GT(tm.tmHeight, 0);
  ReleaseDC(wnd, dc);
  EXPECT_FALSE(platform::test::HoldsImage(wnd)) << "measuring draws nothing";

  platform::test::SetClientSize(app->frame->HWindow, 640, 57 + 160);  // a resize keeps it so
  EXPECT_FALSE(platform::test::HoldsImage(wnd));

  dc = GetDC(wnd);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // Covers 100 to 109 across and 0 to 9 down, so (105, 5) lies well inside and (200, 5) well
  // outside.
  Rectangle(dc, 100, 0, 110, 10);
  ReleaseDC(wnd, dc);
  EXPECT_TRUE(platform::test::HoldsImage(wnd));
  EXPECT_EQ(PixelAt(wnd, 105, 5), 0x000000u);
  EXPECT_EQ(PixelAt(wnd, 200, 5), 0xFFFFFFu) << "the rest is the background";
  EXPECT_EQ(PixelAt(client, 1, 1), 0x808080u) << "an image asked for shows the background";
}

TEST_F(PaintTest, GetDCDrawingStaysUntilInvalidatedAndRepainted) {
  Lines* lines = AddLines(3);
  HWND wnd = lines->HWindow;
  DrawLog(wnd);
  HDC dc = GetDC(wnd);
  ASSERT_NE(dc, nullptr);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 100, 0, 110, 10);
  EXPECT_EQ(ReleaseDC(wnd, dc), 1);
  EXPECT_EQ(PixelAt(wnd, 105, 5), 0x000000u);
  std::vector<Drawn> after = DrawLog(wnd);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back().kind, Drawn::Rectangle);
  EXPECT_EQ(PixelAt(wnd, 105, 5), 0x000000u) << "events alone do not repaint";

  // TRUE asks for the background to be erased. Paint draws only text and would not cover the
  // rectangle by itself.
  InvalidateRect(wnd, nullptr, TRUE);
  std::vector<Drawn> repainted = DrawLog(wnd);
  EXPECT_EQ(Texts(repainted), (std::vector<std::string>{"line 0@0", "line 1@14", "line 2@28"}));
  EXPECT_EQ(PixelAt(wnd, 105, 5), 0xFFFFFFu);
}

TEST_F(PaintTest, UpdateRectIsTheInvalidPartAndOutsideLinesAreDropped) {
  Lines* lines = AddLines(10);
  DrawLog(lines->HWindow);
  // Drops the rectangles of the first paints, so that exactly one is expected after the
  // invalidation.
  lines->updates.clear();
  // Exactly row 2, from 2 * 14 to 3 * 14. The bottom is exclusive, so row 3, starting at 42, stays
  // out, as does row 1, which ends at 28.
  RECT part{0, 28, 200, 42};
  InvalidateRect(lines->HWindow, &part, TRUE);
  std::vector<Drawn> drawn = DrawLog(lines->HWindow);
  ASSERT_EQ(lines->updates.size(), 1u);
  EXPECT_EQ(lines->updates[0].top, 28);
  EXPECT_EQ(lines->updates[0].bottom, 42);
  EXPECT_EQ(Texts(drawn), (std::vector<std::string>{"line 2@28"}));
}

TEST_F(PaintTest, ScrollerMovesTheOriginOfEachPaint) {
  Lines* lines = AddLines(20);
  lines->AttachedScroller->ScrollTo(0, 3);
  std::vector<std::string> texts = Texts(DrawLog(lines->HWindow));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "line 3@0");
  EXPECT_EQ(lines->updates.back().top, 3 * 14);
}

TEST_F(PaintTest, GetDCHasNoScrollOffset) {
  Lines* lines = AddLines(20);
  lines->AttachedScroller->ScrollTo(0, 5);
  // Lets the repaint after the scroll finish first, so that the star is the last thing drawn.
  DrawLog(lines->HWindow);
  HDC dc = GetDC(lines->HWindow);
  TextOut(dc, 5, 14, "*", 1);
  ReleaseDC(lines->HWindow, dc);
  std::vector<Drawn> drawn = DrawLog(lines->HWindow);
  EXPECT_EQ(drawn.back().text, "*");
  // With the scroll offset of 5 * 14 = 70 applied, the star would stand at -56.
  EXPECT_EQ(drawn.back().y, 14);
}

TEST_F(PaintTest, DoubleClickCarriesClientCoordinates) {
  Lines* lines = AddLines(3);
  DoubleClick(lines->HWindow, 30, 17);
  EXPECT_TRUE(Logged("dblclk:30,17"));
}

TEST_F(PaintTest, NoDoubleClickWithoutTheClassStyle) {
  Lines* lines = AddLines(3, false);
  DoubleClick(lines->HWindow, 30, 17);
  // rfind with position 0 matches only at the start of the entry, so this tests for a prefix.
  for (const auto& e : log) EXPECT_NE(e.rfind("dblclk", 0), 0u) << e;
}

TEST_F(PaintTest, ClassBackgroundsFillTheImage) {
  // No lines, so the pixels read below cannot fall on text.
  Lines* lines = AddLines(0);
  HWND bar = app->frame->bar->HWindow;
  DrawLog(bar);
  EXPECT_EQ(PixelAt(lines->HWindow, 300, 100), 0xFFFFFFu);  // COLOR_WINDOW + 1
  EXPECT_EQ(PixelAt(bar, 300, 15), 0xC0C0C0u);              // brush value 2
}

TEST_F(PaintTest, ReleaseOfAForeignContextIsRefused) {
  Lines* lines = AddLines(1);
  HDC dc = GetDC(app->frame->bar->HWindow);
  EXPECT_EQ(ReleaseDC(lines->HWindow, dc), 0);
  // The refused release left the context valid, and its own window can still release it.
  EXPECT_EQ(ReleaseDC(app->frame->bar->HWindow, dc), 1);
  EXPECT_EQ(GetDC(nullptr), nullptr);
}

}  // namespace
}  // namespace window_test
