// The register's lines as painted, scrolling, and the double-click that
// opens an entry.
#include "tests/app/app_session.h"

namespace qftest {
namespace {

// The texts painted at one y, in drawing order.
std::vector<Drawn> Line(const std::vector<Drawn>& texts, int y) {
  std::vector<Drawn> line;
  for (const Drawn& d : texts)
    if (d.y == y) line.push_back(d);
  return line;
}

// The one table every reader of the columns takes them from: the designed
// register's places, each text inside its column, the columns in order
// with a line's room between them.
TEST(RegisterColumns, StandWhereTheDesignedRegisterHasThem) {
  // The numbers are written out here and not taken from the table, so that a changed column fails
  // the test. Each row gives name, left, right and text position.
  const RegisterColumn designed[] = {
      {"Number", 20, 67, 20},   {"Date", 69, 129, 72},   {"Amount", 131, 211, 205},
      {"Payee", 213, 411, 215}, {"Memo", 413, 599, 415}, {"Cleared", 0, 20, 5},
  };
  // Must hold before the loop, which uses one index for both tables.
  ASSERT_EQ(std::size(RegisterColumns), std::size(designed));
  for (std::size_t i = 0; i < std::size(designed); ++i) {
    const RegisterColumn& c = RegisterColumns[i];
    EXPECT_STREQ(c.name, designed[i].name);
    EXPECT_EQ(c.left, designed[i].left) << c.name;
    EXPECT_EQ(c.right, designed[i].right) << c.name;
    EXPECT_EQ(c.textX, designed[i].textX) << c.name;
    EXPECT_TRUE(c.left <= c.textX && c.textX < c.right) << c.name;
    // Each column starts 2 after the one before it ends, as in 67 + 2 = 69. The Cleared column is
    // left out: it is last in the table but stands at the far left.
    if (i > 0 && i < RegisterCleared) {
      EXPECT_EQ(c.left, RegisterColumns[i - 1].right + 2) << c.name;
    }
  }
  EXPECT_EQ(RegisterColumns[RegisterCleared].right, RegisterColumns[RegisterNumber].left);
  // The wipe starts 1 before the payee column's right edge at 411 and 5 before the memo's text at
  // 415.
  EXPECT_EQ(RegisterMemoWipeX, 410);
}

TEST(RegisterPaint, EachFieldStandsInItsColumn) {
  Session s;
  s.Open();
  std::vector<Drawn> texts = Session::Texts(s.Register());
  struct Field {
    int x;
    std::string text;
    UINT align;
  };
  // The second entry: cancelled, with a payee of 29 characters and no memo.
  const auto x = [](RegisterColumnIndex column) { return RegisterColumns[column].textX; };
  // Listed in drawing order, with the mark first. The payee is cut to 24 characters. Two spaces
  // are painted at the wipe position, and 25 spaces follow the memo even when it is empty.
  const Field second[] = {
      {x(RegisterCleared), "*", TA_LEFT},
      {x(RegisterNumber), "0102", TA_LEFT},
      {x(RegisterDate), "1/3/92", TA_LEFT},
      {x(RegisterAmount), "40.00", TA_RIGHT},
      {x(RegisterPayee), "City Water Department Bi", TA_LEFT},
      {RegisterMemoWipeX, "  ", TA_LEFT},
      {x(RegisterMemo), std::string(25, ' '), TA_LEFT},
  };
  std::vector<Drawn> line = Line(texts, RowHeight);
  ASSERT_EQ(line.size(), std::size(second));
  for (std::size_t i = 0; i < line.size(); ++i) {
    EXPECT_EQ(line[i].x, second[i].x) << i;
    EXPECT_EQ(line[i].text, second[i].text) << i;
    EXPECT_EQ(line[i].align, second[i].align) << i;
  }
  std::vector<Drawn> first = Line(texts, 0);
  // One text fewer than the cancelled line, because an entry without the mark draws nothing in the
  // Cleared column.
  ASSERT_EQ(first.size(), 6u);  // no mark
  EXPECT_EQ(first[0].x, RegisterColumns[RegisterNumber].textX);
  EXPECT_EQ(first.back().text, "nails" + std::string(25, ' '));
  EXPECT_EQ(Line(texts, 5 * RowHeight).size(), 6u);
  EXPECT_TRUE(Line(texts, 6 * RowHeight).empty());
}

TEST(RegisterPaint, ScrollingStopsWhenEveryLineIsAboveTheTop) {
  Session s;
  s.Open();
  ScrollLineDown(s.Register(), 10);
  // Ten steps are asked for, but the position stops at 6, the number of entries, where the last
  // line has just left the top.
  EXPECT_EQ(ScrollPos(s.Register()), 6);
  EXPECT_EQ(ScrollRange(s.Register()), 6);
  EXPECT_TRUE(Session::Texts(s.Register()).empty());
}

TEST(RegisterPaint, APageIsTwentyTwoLines) {
  Session s;
  std::vector<Entry> many(40, Entry{"1", "d", "p", "1.00", "", false});
  // Month 2 is written before it is opened; its 40 entries leave room for a full page of
  // scrolling.
  WriteFileBytes(s.File("home2.dat"), MonthBytes(many));
  s.Open(2);
  ScrollPageDown(s.Register());
  EXPECT_EQ(ScrollPos(s.Register()), 22);
  EXPECT_EQ(Session::Texts(s.Register())[0].y, 0);
}

TEST(RegisterPaint, ScrolledThreeLinesTheTopLineOpensTheFourthCheck) {
  Session s;
  s.Open();
  // With three lines above the top, the click at y 2 must have the scroll position added: row 0 +
  // 3 is the fourth entry, number 0104.
  ScrollLineDown(s.Register(), 3);
  ASSERT_EQ(ScrollPos(s.Register()), 3);
  std::vector<Drawn> texts = Session::Texts(s.Register());
  ASSERT_FALSE(Line(texts, 0).empty());
  EXPECT_EQ(Line(texts, 0)[0].text, "0104");
  s.user.InDialog(110, {Look([](const DialogView& v) {
                          EXPECT_EQ(v.Text(108), "0104");
                          EXPECT_EQ(v.Text(106), "Grocer");
                          EXPECT_EQ(v.Text(112), "23.10");
                          EXPECT_EQ(v.Text(101), "Jane Doe");
                          // Next is disabled when an existing entry is opened; a new one has it
                          // enabled.
                          EXPECT_FALSE(v.Enabled(119));
                        }),
                        Press(IDCANCEL)});
  DoubleClick(s.Register(), 50, 2);
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(SelectedCheck, CheckAt(4));
  // Closing the dialog ends the edit state, but the selection stays on the entry.
  EXPECT_FALSE(EditMode);
}

TEST(RegisterPaint, DoubleClickBelowTheLastLineDoesNothing) {
  Session s;
  s.Open();
  // Six entries fill rows 0 to 5, so this is the first row without one.
  DoubleClick(s.Register(), 50, 6 * RowHeight + 2);
  DoubleClick(s.Register(), 50, 20 * RowHeight);
  EXPECT_EQ(s.user.Shown.size(), 2u);  // the file dialog and the month only
  EXPECT_EQ(SelectedCheck, nullptr);
}

TEST(RegisterPaint, DoubleClickOnTheEmptyStartRegisterDoesNothing) {
  Session s;
  DoubleClick(s.Register(), 50, 2);
  // With no account open there is no entry to find, and the click brings up no dialog or box.
  EXPECT_TRUE(s.user.Shown.empty());
}

}  // namespace
}  // namespace qftest
