// The register as a screen reader reads it: a table of the open month's
// entries with the heading ribbon's columns and the Cancelled mark, its
// cells made only when asked for, and an invisible current row that the
// arrow and page keys move (a focus event each time) and Enter opens.
#include "platform/testing/accessible_view.h"
#include "tests/app/app_session.h"

namespace qftest {
namespace {

// The index is the column number the tests use, so the order matters: Amount comes before Payee,
// and the mark is column 5.
const std::vector<std::string> Headings = {"Number", "Date", "Amount", "Payee", "Memo", "Cleared"};

// The five texts a line draws, in column order.
std::vector<std::string> Drawn(const Entry& e) {
  // Amount moves ahead of payee here, as on the line, and the payee is cut to the 24 characters
  // that are drawn.
  return {e.number, e.date, e.amount, e.payee.substr(0, 24), e.memo};
}

// Column 5 is left out because it holds the mark, which the tests check by its state and not by
// its text alone.
std::vector<std::string> RowTexts(HWND wnd, int row) {
  std::vector<std::string> texts;
  for (int c = 0; c < 5; ++c) texts.push_back(TableCell(wnd, row, c).name);
  return texts;
}

// This takes events of the other kinds out of the log as well. A test that needs those has to go
// through the log itself.
std::vector<AccessibleEventSeen> Focuses() {
  std::vector<AccessibleEventSeen> focus;
  for (const auto& e : TakeAccessibleEvents())
    if (e.type == "focus") focus.push_back(e);
  return focus;
}

// A month of n checks numbered from 1, with every seventh one cancelled.
std::vector<Entry> LongMonth(int n) {
  std::vector<Entry> entries;
  for (int i = 1; i <= n; ++i) {
    char number[8];
    // The remainder keeps the number at four digits. Numbers repeat in a very long month: entry
    // 10000 gets "0000" and entry 32767 gets "2767".
    std::snprintf(number, sizeof number, "%04d", i % 10000);
    entries.push_back({number, "1/2/92", "Payee " + std::to_string(i), "1.00", "m" + std::to_string(i), i % 7 == 0});
  }
  return entries;
}

// The cells are compared with the entries written to the month file, so both the column order and
// the cutting of the payee are covered.
TEST(RegisterAccessible, EveryEntryIsARowOfWhatItsLineDraws) {
  // Declared before the session, so that it is still in force while the session is torn down.
  AccessibilityOn on;
  Session s;
  s.Open();
  HWND reg = s.Register();
  AccessibleNode table = WindowNode(reg);
  EXPECT_EQ(table.role, "table");
  EXPECT_EQ(table.name, MonthPath);
  ASSERT_EQ(TableRows(reg), 6);
  ASSERT_EQ(TableColumns(reg), 6);
  for (int c = 0; c < 6; ++c) {
    AccessibleNode heading = ColumnHeading(reg, c);
    EXPECT_EQ(heading.role, "column header");
    EXPECT_EQ(heading.name, Headings[static_cast<std::size_t>(c)]);
  }
  const std::vector<Entry> january = January();
  for (int r = 0; r < 6; ++r) {
    const Entry& e = january[static_cast<std::size_t>(r)];
    EXPECT_EQ(RowTexts(reg, r), Drawn(e)) << "row " << r;
    AccessibleNode mark = TableCell(reg, r, 5);
    EXPECT_EQ(mark.role, "cell");
    EXPECT_TRUE(mark.checkable);
    EXPECT_EQ(mark.checked, e.cancelled) << "row " << r;
    // The mark is told in three ways that must agree: the checked state, the name and the
    // description. An entry without it has both texts empty.
    EXPECT_EQ(mark.name, e.cancelled ? "Cleared" : "");
    EXPECT_EQ(mark.description, e.cancelled ? "*" : "");
    EXPECT_EQ(TableCell(reg, r, 0).row, r);
  }
  // The long payee is cut as the line cuts it.
  EXPECT_EQ(TableCell(reg, 1, 3).name, "City Water Department Bi");
  // Row 6 and column 6 are each one past the end, and asking for them must give no cell.
  EXPECT_FALSE(TableCell(reg, 6, 0).exists);
  EXPECT_FALSE(TableCell(reg, 0, 6).exists);
}

// The session is not opened here. The register is a table all the same, but with no rows there is
// no cell to have the focus, and a key must not raise a focus event.
TEST(RegisterAccessible, NoAccountOpenIsAnEmptyTable) {
  AccessibilityOn on;
  Session s;
  EXPECT_EQ(WindowNode(s.Register()).role, "table");
  EXPECT_EQ(TableRows(s.Register()), 0);
  EXPECT_FALSE(TableCell(s.Register(), 0, 0).exists);
  EXPECT_NE(TableFocus(s.Register()).role, "cell");
  PressKeyChord("Down", s.Register());
  EXPECT_TRUE(Focuses().empty());
}

TEST(RegisterAccessible, AFullMonthAnswersWithoutMakingARowObjectPerEntry) {
  AccessibilityOn on;
  Session s;
  // 32767 is the highest number that the 16-bit index of CheckAt can hold.
  const std::vector<Entry> entries = LongMonth(32767);
  WriteFileBytes(s.File("home1.dat"), MonthBytes(entries));
  s.Open();
  HWND reg = s.Register();
  ASSERT_EQ(TableRows(reg), 32767);
  // Asking for the number of rows must not make cells, or a screen reader would wait for a whole
  // month of them.
  EXPECT_LE(CellObjectsMade(reg), 2u);
  for (int r : {0, 6, 16383, 32766}) {
    EXPECT_EQ(RowTexts(reg, r), Drawn(entries[static_cast<std::size_t>(r)])) << "row " << r;
    EXPECT_EQ(TableCell(reg, r, 5).checked, entries[static_cast<std::size_t>(r)].cancelled);
  }
  // Four rows of six cells have been read, 24 in all, so 30 leaves a little room and still rules
  // out one object per entry.
  EXPECT_LE(CellObjectsMade(reg), 30u);
  // A row out of view is there, and says it is out of view.
  EXPECT_TRUE(TableCell(reg, 32766, 0).invisible);
  EXPECT_FALSE(TableCell(reg, 0, 0).invisible);
  // End goes to the last entry and scrolls only as far as shows it.
  PressKeyChord("End", reg);
  EXPECT_EQ(AccessibleCurrentRow(reg), 32766);
  std::vector<AccessibleEventSeen> focus = Focuses();
  ASSERT_FALSE(focus.empty());
  EXPECT_EQ(focus.back().about.row, 32766);
  EXPECT_EQ(focus.back().about.name, entries.back().number);
  EXPECT_FALSE(TableCell(reg, 32766, 0).invisible);
  // The top line stays short of the last entry by about a window's height. At 32767 the view would
  // have scrolled past everything.
  EXPECT_LT(s.frame->RegisterWindow->RegisterScroller->YPos, 32767);
  EXPECT_GT(s.frame->RegisterWindow->RegisterScroller->YPos, 32700);
}

// Both rows count from 0, so in the month of 60 used here the last one is 59.
struct KeyMove {
  const char* key;
  long from, to;
};

class RegisterCurrentRow : public ::testing::TestWithParam<KeyMove> {};

// From a current row, a key moves it (clamped to the month) and raises a
// focus event on its first cell, which names the entry; the view scrolls
// only as far as keeps it in view.
TEST_P(RegisterCurrentRow, KeysMoveItWithAFocusEvent) {
  const KeyMove& m = GetParam();
  AccessibilityOn on;
  Session s;
  const std::vector<Entry> entries = LongMonth(60);
  WriteFileBytes(s.File("home1.dat"), MonthBytes(entries));
  s.Open();
  HWND reg = s.Register();
  // Puts the current row where the case starts. This may scroll and raise a focus event itself, so
  // the position is read and the events are thrown away only afterwards.
  CellAction(reg, static_cast<int>(m.from), 0, "focus");
  ASSERT_EQ(AccessibleCurrentRow(reg), m.from);
  Scroller* view = s.frame->RegisterWindow->RegisterScroller;
  long shownBefore = view->YPos;
  TakeAccessibleEvents();
  PressKeyChord(m.key, reg);
  EXPECT_EQ(AccessibleCurrentRow(reg), m.to);
  std::vector<AccessibleEventSeen> focus = Focuses();
  // At either end of the month the row cannot move, and a key that moves nothing must stay silent.
  if (m.to == m.from) {
    EXPECT_TRUE(focus.empty());
  } else {
    // Exactly one event, or the entry would be read out twice.
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].about.row, m.to);
    EXPECT_EQ(focus[0].about.column, 0);
    EXPECT_EQ(focus[0].about.name, entries[static_cast<std::size_t>(m.to)].number);
    EXPECT_TRUE(focus[0].about.focused);
    EXPECT_EQ(TableFocus(reg).row, m.to);
  }
  EXPECT_FALSE(TableCell(reg, static_cast<int>(m.to), 0).invisible) << "the current row stays in view";
  if (m.to >= m.from) {
    EXPECT_GE(view->YPos, shownBefore) << "the view never scrolls back for a move down";
  }
}

// A page is 22 rows here: 0 goes to 22 and 30 to 8. 50 + 22 = 72 is clamped to 59, and 5 - 22 to
// 0. Ctrl+Down is not one of the moving keys and leaves the row alone.
INSTANTIATE_TEST_SUITE_P(Keys, RegisterCurrentRow,
                         ::testing::Values(KeyMove{"Down", 0, 1}, KeyMove{"Up", 1, 0}, KeyMove{"Up", 0, 0},
                                           KeyMove{"Down", 59, 59}, KeyMove{"PgDown", 0, 22},
                                           KeyMove{"PgDown", 50, 59}, KeyMove{"PgUp", 30, 8},
                                           KeyMove{"PgUp", 5, 0}, KeyMove{"Home", 40, 0}, KeyMove{"End", 3, 59},
                                           KeyMove{"Ctrl+Down", 3, 3}));

TEST(RegisterAccessible, TheCurrentRowStartsAtTheFirstEntryAndNothingDrawnChanges) {
  AccessibilityOn on;
  Session s;
  s.Open();
  HWND reg = s.Register();
  EXPECT_EQ(AccessibleCurrentRow(reg), 0);
  // Pending painting is carried out before each count, so the two sizes differ only if moving the
  // row had something drawn.
  UpdateWindow(reg);
  std::size_t drawn = DrawLog(reg).size();
  long top = s.frame->RegisterWindow->RegisterScroller->YPos;
  PressKeyChord("Down", reg);
  PressKeyChord("Down", reg);
  UpdateWindow(reg);
  EXPECT_EQ(AccessibleCurrentRow(reg), 2);
  EXPECT_EQ(DrawLog(reg).size(), drawn) << "moving the current row draws nothing";
  EXPECT_EQ(s.frame->RegisterWindow->RegisterScroller->YPos, top);
}

TEST(RegisterAccessible, ScrollingTheCurrentRowOutOfViewMovesItToTheFirstVisible) {
  AccessibilityOn on;
  Session s;
  WriteFileBytes(s.File("home1.dat"), MonthBytes(LongMonth(100)));
  s.Open();
  HWND reg = s.Register();
  // Thirty lines down, row 0 is out of view and row 30 is the first on the screen, so the current
  // row moves there.
  ScrollLineDown(reg, 30);
  EXPECT_EQ(AccessibleCurrentRow(reg), 30);
  // Another month starts again at its first entry.
  s.user.InDialog(120, {Tick(MonthButton(1)), Press(IDOK)});
  EXPECT_TRUE(ChooseMenu(115));
  EXPECT_EQ(AccessibleCurrentRow(reg), 0);
}

// Two steps down from row 0 lead to the third entry, the paycheck. Enter and the table's own
// action must both open it, and after Escape EditMode must be off again.
TEST(RegisterAccessible, EnterOpensTheCurrentEntryAsADoubleClickDoes) {
  AccessibilityOn on;
  Session s;
  s.Open();
  HWND reg = s.Register();
  PressKeyChord("Down", reg);
  PressKeyChord("Down", reg);
  s.user.InDialog(110, {Look([](const DialogView& v) {
                          EXPECT_EQ(v.Text(106), "Paycheck");
                          EXPECT_EQ(v.Text(108), "9999");
                        }),
                        PressEscape()});
  PressKeyChord("Return", reg);
  EXPECT_TRUE(s.user.Done());
  ASSERT_FALSE(s.user.Shown.empty());
  EXPECT_EQ(s.user.Shown.back().resourceId, 110);
  // The table's action does the same.
  s.user.InDialog(110, {Look([](const DialogView& v) { EXPECT_EQ(v.Text(106), "Paycheck"); }), PressEscape()});
  TableAction(reg);
  EXPECT_TRUE(s.user.Done());
  EXPECT_FALSE(EditMode);
}

TEST(RegisterAccessible, ADoubleClickedLineBecomesTheCurrentRow) {
  AccessibilityOn on;
  Session s;
  s.Open();
  HWND reg = s.Register();
  ScrollLineDown(reg, 1);
  s.user.InDialog(110, {Look([](const DialogView& v) { EXPECT_EQ(v.Text(106), "Grocer"); }), PressEscape()});
  // Scrolled by one line, the third line on the screen is row 1 + 2 = 3. The scroll position has
  // to be added for the click, the current row and Enter to agree.
  DoubleClick(reg, 100, 2 * RowHeight + 3);
  EXPECT_EQ(AccessibleCurrentRow(reg), 3);
  // Enter opens it again.
  s.user.InDialog(110, {Look([](const DialogView& v) { EXPECT_EQ(v.Text(106), "Grocer"); }), PressEscape()});
  PressKeyChord("Return", reg);
  EXPECT_TRUE(s.user.Done());
}

// There is no AccessibilityOn here, so Enter does not open an entry but brings up dialog 120.
TEST(RegisterAccessible, WithoutAScreenReaderEnterStaysNewMonth) {
  Session s;
  s.Open();
  s.user.InDialog(120, {PressEscape()});
  PressKeyChord("Return", s.Register());
  EXPECT_TRUE(s.user.Done());
}

TEST(RegisterAccessible, CancelModeTellsOfEachMarkItSwitches) {
  AccessibilityOn on;
  Session s;
  s.Open();
  HWND reg = s.Register();
  s.user.ExpectBox("Select checks to cancel", "Cancel Mode", IDOK);
  PressCtrl('L');
  // Drops what opening the month and the box have raised, so that only the two marks are counted.
  TakeAccessibleEvents();
  PressKeyChord("Return", reg);  // the first entry
  EXPECT_TRUE(CheckAt(1)->Cancelled);
  // This entry was cancelled in the month file, so the double-click clears its mark. The two
  // events thus cover both directions.
  DoubleClick(reg, 100, 1 * RowHeight + 3);  // the second, cancelled already
  EXPECT_FALSE(CheckAt(2)->Cancelled);
  std::vector<AccessibleEventSeen> changes;
  for (const auto& e : TakeAccessibleEvents())
    if (e.type == "state") changes.push_back(e);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[0].checkedChanged);
  EXPECT_EQ(changes[0].about.row, 0);
  // The event is about the mark's own cell, so a reader can announce the new state without reading
  // the row again.
  EXPECT_EQ(changes[0].about.column, 5);
  EXPECT_TRUE(changes[0].about.checked);
  EXPECT_EQ(changes[1].about.row, 1);
  EXPECT_FALSE(changes[1].about.checked);
  EXPECT_EQ(TableCell(reg, 0, 5).name, "Cleared");
  EXPECT_EQ(s.user.Shown.size(), 3u) << "no entry dialog in cancel mode";
}

// The new check is added below as row 6, with its amount completed to "10.00". The current row
// stays on the first entry and does not follow it.
TEST(RegisterAccessible, AnEnteredCheckIsANewRow) {
  AccessibilityOn on;
  Session s;
  s.Open();
  HWND reg = s.Register();
  s.user.InDialog(110, {Type(108, "0107"), Type(110, "1/30/92"), Type(106, "Gas"), Type(112, "10"), Press(IDOK)});
  PressCtrl('E');
  ASSERT_EQ(TableRows(reg), 7);
  EXPECT_EQ(RowTexts(reg, 6), (std::vector<std::string>{"0107", "1/30/92", "10.00", "Gas", ""}));
  EXPECT_EQ(AccessibleCurrentRow(reg), 0);
}

}  // namespace
}  // namespace qftest
