// Cancel mode: switching it, and marks switched by double-clicks and drawn
// on the spot.
#include "tests/app/app_session.h"

namespace qftest {
namespace {

// The texts drawn after the paint, through GetDC.
std::vector<Drawn> DrawnSince(HWND wnd, std::size_t before) {
  // The start is clamped to the size of the log, so a log shorter than `before` gives an empty
  // list instead of an iterator past the end.
  std::vector<Drawn> texts = Session::Texts(wnd);
  return {texts.begin() + static_cast<long>(std::min(before, texts.size())), texts.end()};
}

// The box has to be expected before the key, because the key press itself brings it up.
void CancelModeOn(Session& s) {
  s.user.ExpectBox("Select checks to cancel", "Cancel Mode", IDOK);
  PressCtrl('L');
  EXPECT_TRUE(CancelMode);
  EXPECT_EQ(s.user.Shown.back().style, MB_ICONINFORMATION);
}

TEST(CancelMode, TwoDoubleClicksSetThenClearTheMark) {
  Session s;
  s.Open();
  CancelModeOn(s);
  // Counted after the switch and before the first click, so that what is drawn later is the marks
  // alone.
  std::size_t painted = Session::Texts(s.Register()).size();
  // The top of the fourth line. The click lands 3 pixels inside it, and since CheckAt counts from
  // 1 the entry is CheckAt(4).
  int y = 3 * RowHeight;
  DoubleClick(s.Register(), 100, y + 3);
  EXPECT_TRUE(CheckAt(4)->Cancelled);
  EXPECT_FALSE(MonthSaved);
  std::vector<Drawn> marks = DrawnSince(s.Register(), painted);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].text, "*");
  EXPECT_EQ(marks[0].x, 5);
  EXPECT_EQ(marks[0].y, y);
  EXPECT_EQ(marks[0].bkMode, OPAQUE);
  // Put back by hand, so that the second double-click has to clear it again by itself.
  MonthSaved = true;
  DoubleClick(s.Register(), 100, y + 3);
  EXPECT_FALSE(CheckAt(4)->Cancelled);
  EXPECT_FALSE(MonthSaved);
  // One more than before skips the star of the first double-click. Clearing draws two blanks, at x
  // 5 and 9.
  marks = DrawnSince(s.Register(), painted + 1);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].text, " ");
  EXPECT_EQ(marks[0].x, 5);
  EXPECT_EQ(marks[1].text, " ");
  EXPECT_EQ(marks[1].x, 9);
  EXPECT_EQ(marks[1].y, y);
  EXPECT_EQ(Balance, 25000);
  EXPECT_EQ(s.user.Shown.size(), 3u);  // no entry dialog
}

TEST(CancelMode, ScrolledRegisterMarksTheLineThatWasClicked) {
  Session s;
  s.Open();
  CancelModeOn(s);
  ScrollLineDown(s.Register(), 2);
  std::size_t painted = Session::Texts(s.Register()).size();
  // With two lines scrolled off, the top line on the screen is the third entry. Its mark is drawn
  // at y 0, the place in the window and not in the month.
  DoubleClick(s.Register(), 100, 3);
  EXPECT_FALSE(CheckAt(1)->Cancelled);
  EXPECT_TRUE(CheckAt(3)->Cancelled);
  std::vector<Drawn> marks = DrawnSince(s.Register(), painted);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].y, 0);
}

TEST(CancelMode, BelowTheLastLineNothingChanges) {
  Session s;
  s.Open();
  CancelModeOn(s);
  // The month has six entries, so this point lies in the seventh line, one past the last.
  DoubleClick(s.Register(), 100, 6 * RowHeight + 1);
  EXPECT_TRUE(MonthSaved);
  // The second entry comes cancelled from the month file, so it alone may carry the mark.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(CheckAt(static_cast<std::int16_t>(i))->Cancelled, i == 2) << i;
}

TEST(CancelMode, StaysOnAcrossCloseAndOpenUntilSwitchedOff) {
  Session s;
  s.Open();
  CancelModeOn(s);
  ASSERT_TRUE(ChooseMenu(107));
  s.Open();
  EXPECT_TRUE(CancelMode);
  s.user.ExpectBox("Cancel mode off", "Cancel Mode", IDOK);
  ASSERT_TRUE(ChooseMenu(140));
  EXPECT_FALSE(CancelMode);
  s.user.InDialog(110, {Press(IDCANCEL)});
  DoubleClick(s.Register(), 100, 3);  // opens the entry again
  EXPECT_TRUE(s.user.Done());
}

}  // namespace
}  // namespace qftest
