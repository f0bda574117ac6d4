// The scroller: ranges hold the position, line and page steps through the
// scroll bar, the box moving the view only when released when tracking is
// off, and automatic scrolling while the mouse drags outside.
#include <QApplication>
#include <QScrollBar>

#include "platform/qt/client_widget.h"
#include "platform/qt/window_native.h"
#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

using platform::test::DragOutside;
using platform::test::DragScrollBox;
using platform::test::ReleaseMouse;
using platform::test::ScrollLineDown;
using platform::test::ScrollLineUp;
using platform::test::ScrollPageDown;
using platform::test::ScrollPos;
using platform::test::ScrollRange;

class ScrollerTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    doc = app->AddDocument("doc");
    platform::test::SetClientSize(app->frame->HWindow, 600, 57 + 200);
    scroller = new Scroller(doc, 0, 14, 1, 1);
    scroller->YPage = 22;
    scroller->TrackMode = false;
    scroller->SetRange(0, 100);
  }
  Document* doc = nullptr;
  Scroller* scroller = nullptr;
};

TEST_F(ScrollerTest, PositionStaysWithinTheRange) {
  scroller->ScrollTo(0, 250);
  EXPECT_EQ(scroller->YPos, 100);
  scroller->ScrollBy(0, -500);
  EXPECT_EQ(scroller->YPos, 0);
  scroller->ScrollTo(0, 60);
  scroller->SetRange(0, 40);
  EXPECT_EQ(scroller->YPos, 40);
  scroller->SetRange(0, 90);
  EXPECT_EQ(scroller->YPos, 40);
  EXPECT_EQ(ScrollRange(doc->HWindow), 90);
}

// The wheel follows the desktop's lines a notch, over the lines as over
// the bar; a window without a scroll bar is not moved by it.
TEST_F(ScrollerTest, TheWheelScrollsTheDesktopsLinesANotch) {
  const int lines = QApplication::wheelScrollLines();
  QApplication::setWheelScrollLines(5);
  platform::test::TurnWheel(doc->HWindow, -1);
  EXPECT_EQ(ScrollPos(doc->HWindow), 5);
  platform::test::TurnWheelOverScrollBar(doc->HWindow, -1);
  EXPECT_EQ(ScrollPos(doc->HWindow), 10);
  QApplication::setWheelScrollLines(1);
  platform::test::TurnWheel(doc->HWindow, 2);
  EXPECT_EQ(ScrollPos(doc->HWindow), 8);
  QApplication::setWheelScrollLines(lines);
}

TEST_F(ScrollerTest, ScrollBarStepsByLineAndPageAndStopsAtTheRange) {
  ScrollLineDown(doc->HWindow, 3);
  EXPECT_EQ(ScrollPos(doc->HWindow), 3);
  ScrollLineUp(doc->HWindow);
  EXPECT_EQ(ScrollPos(doc->HWindow), 2);
  ScrollPageDown(doc->HWindow);
  EXPECT_EQ(ScrollPos(doc->HWindow), 24);
  scroller->SetRange(0, 26);
  ScrollLineDown(doc->HWindow, 5);
  EXPECT_EQ(ScrollPos(doc->HWindow), 26);
}

TEST_F(ScrollerTest, StepsChangedAfterCreationAreUsed) {
  scroller->YLine = 2;
  ScrollLineDown(doc->HWindow);
  EXPECT_EQ(ScrollPos(doc->HWindow), 2);
}

TEST_F(ScrollerTest, WithoutTrackingTheViewMovesWhenTheBoxIsReleased) {
  auto* native = platform::AsWindowNative(doc->HWindow);
  ASSERT_NE(native, nullptr);
  QScrollBar* bar = native->vscroll;
  ASSERT_NE(bar, nullptr);
  bar->setSliderDown(true);
  bar->setSliderPosition(30);
  EXPECT_EQ(scroller->YPos, 0);
  bar->setSliderDown(false);
  EXPECT_EQ(scroller->YPos, 30);
  DragScrollBox(doc->HWindow, 12);
  EXPECT_EQ(ScrollPos(doc->HWindow), 12);
}

struct DragCase {
  int y2;     // where the mouse is held, client coordinates (height 200)
  int ticks;  // timer steps
  long start;
  long expected;
};

class AutoScrollTest : public ScrollerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(AutoScrollTest, StepIsDistanceOverTenWithinOneAndAPage) {
  const DragCase& c = GetParam();
  scroller->ScrollTo(0, c.start);
  RECT client;
  GetClientRect(doc->HWindow, &client);
  ASSERT_EQ(client.bottom, 200);
  DragOutside(doc->HWindow, 50, 100, 50, c.y2, c.ticks);
  EXPECT_EQ(scroller->YPos, c.expected);
  ReleaseMouse(doc->HWindow);
  long held = scroller->YPos;
  DragOutside(doc->HWindow, 50, 100, 50, 100, 3);  // inside: no scrolling
  EXPECT_EQ(scroller->YPos, held);
  ReleaseMouse(doc->HWindow);
}

INSTANTIATE_TEST_SUITE_P(Drags, AutoScrollTest,
                         ::testing::Values(DragCase{205, 1, 0, 1},     // 5 below: at least 1
                                           DragCase{235, 2, 0, 6},     // 35 below: 3 a step
                                           DragCase{900, 1, 0, 22},    // far below: a page at most
                                           DragCase{-45, 2, 50, 42},   // 45 above: 4 a step up
                                           DragCase{-3, 3, 1, 0},      // stops at the top
                                           DragCase{400, 10, 90, 100}  // stops at the range
                                           ));

TEST_F(ScrollerTest, NoAutoScrollWhenTheModeIsOff) {
  scroller->AutoMode = false;
  DragOutside(doc->HWindow, 50, 100, 50, 400, 3);
  EXPECT_EQ(scroller->YPos, 0);
  ReleaseMouse(doc->HWindow);
}

TEST_F(ScrollerTest, ReleasedButtonStopsAutoScroll) {
  DragOutside(doc->HWindow, 50, 100, 50, 400, 1);
  long pos = scroller->YPos;
  ReleaseMouse(doc->HWindow);
  auto* native = platform::AsWindowNative(doc->HWindow);
  native->client->AutoScrollTick();
  EXPECT_EQ(scroller->YPos, pos);
}

TEST_F(ScrollerTest, ScrollerMadeBeforeTheWindowShowsOnItsBar) {
  auto* later = new Document(app->frame, "later", &log);
  auto* own = new Scroller(later, 0, 14, 0, 7);
  own->YPage = 3;
  app->MakeWindow(later);
  auto* native = platform::AsWindowNative(later->HWindow);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->vscroll->maximum(), 7);
  ScrollPageDown(later->HWindow);
  EXPECT_EQ(own->YPos, 3);
}

}  // namespace
}  // namespace window_test
