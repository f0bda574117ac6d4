// The mouse wheel over the register's lines scrolls it as over its scroll
// bar: the desktop's lines a notch (three unless set otherwise), within the
// scroll range; nothing else of the register changes.
#include "tests/app/app_session.h"

namespace qftest {
namespace {

class RegisterWheel : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<Entry> many;
    for (int i = 0; i < 40; ++i) many.push_back(Entry{std::to_string(1000 + i), "d", "p", "1.00", "", false});
    WriteFileBytes(s.File("home2.dat"), MonthBytes(many));
    s.Open(2);
  }
  std::string TopLine() {
    for (const Drawn& d : Session::Texts(s.Register()))
      if (d.y == 0 && d.x == 20) return d.text;
    return "";
  }
  Session s;
};

TEST_F(RegisterWheel, ANotchScrollsThreeLinesAsOverTheScrollBar) {
  TurnWheel(s.Register(), -1);
  EXPECT_EQ(ScrollPos(s.Register()), 3);
  EXPECT_EQ(TopLine(), "1003");
  TurnWheel(s.Register(), -2, 300, 5 * RowHeight);
  EXPECT_EQ(ScrollPos(s.Register()), 9);
  TurnWheel(s.Register(), 1);
  EXPECT_EQ(ScrollPos(s.Register()), 6);
  EXPECT_EQ(TopLine(), "1006");

  TurnWheelOverScrollBar(s.Register(), -1);
  EXPECT_EQ(ScrollPos(s.Register()), 9);
  TurnWheelOverScrollBar(s.Register(), 3);
  EXPECT_EQ(ScrollPos(s.Register()), 0);
}

TEST_F(RegisterWheel, StopsAtTheEndsOfTheRangeAndChangesNothingElse) {
  const std::size_t shown = s.user.Shown.size();
  TurnWheel(s.Register(), 2);
  EXPECT_EQ(ScrollPos(s.Register()), 0);
  for (int i = 0; i < 20; ++i) TurnWheel(s.Register(), -1);
  EXPECT_EQ(ScrollPos(s.Register()), 40);
  EXPECT_EQ(ScrollRange(s.Register()), 40);
  EXPECT_TRUE(Session::Texts(s.Register()).empty());
  EXPECT_EQ(s.user.Shown.size(), shown);  // no dialog, no box
  EXPECT_EQ(SelectedCheck, nullptr);
  EXPECT_TRUE(MonthSaved);
  EXPECT_EQ(CheckCount, 40);
}

// "No Account Open" keeps its start range of one line: the wheel moves it
// just as far as its scroll bar does.
TEST(RegisterWheelEmpty, TheStartRegisterMovesAsItsScrollBar) {
  Session s;
  TurnWheel(s.Register(), -1);
  const long wheeled = ScrollPos(s.Register());
  TurnWheel(s.Register(), 1);
  EXPECT_EQ(ScrollPos(s.Register()), 0);
  TurnWheelOverScrollBar(s.Register(), -1);
  EXPECT_EQ(ScrollPos(s.Register()), wheeled);
  EXPECT_EQ(wheeled, ScrollRange(s.Register()));
}

}  // namespace
}  // namespace qftest
