// New Account's starting balance is kept as signed 32-bit cents: one beyond
// 21474836.47 is refused with the incomplete-entries message and the dialog
// stays open, so that no balance is ever saved wrapped round.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/qf_app.h"
#include "data/open_account_state.h"
#include "tests/search/account_fixture.h"

namespace {

using namespace platform::test;

// One row drives both outcomes: a null written means the entry must be refused and cents is not
// looked at, otherwise the balance is followed from the typed text through the saved line to the
// cents read back.
struct BalanceCase {
  const char* typed;
  const char* written;  // nullptr: refused
  std::int32_t cents;   // what opening the account reads
};

class NewAccountBalance : public ::testing::TestWithParam<BalanceCase> {
 protected:
  void SetUp() override {
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
  }
  // Members are destroyed in reverse order, so the app goes first, then the scripted user, and the
  // directory last.
  TempDir dir;
  ScriptedUser user;
  std::unique_ptr<QFApp> app;
};

TEST_P(NewAccountBalance, IsTakenOnlyWithinTheRangeOfCents) {
  const BalanceCase& c = GetParam();
  std::vector<DialogStep> steps;
  // The first element spells out std::pair because the braced ones after it give the compiler no
  // type to deduce.
  for (auto [id, text] : {std::pair{101, "Jane Doe"}, {104, "1 Main St"}, {107, "Springfield"}, {109, "IL"},
                          {111, "62701"}, {113, c.typed}, {115, "HOME"}})
    steps.push_back(Type(id, text));
  steps.push_back(Press(117));
  if (!c.written) {
    // Still open, with what was typed.
    steps.push_back(Look([&c](const DialogView& v) { EXPECT_EQ(v.Text(113), c.typed); }));
    steps.push_back(Press(IDCANCEL));
    user.InDialog(130, steps).ExpectBox("New Account Information Incomplete", "Entry Error", IDOK);
  } else {
    user.InDialog(130, steps).ExpectBox("New Account Files Created", "Files Created", IDOK);
  }
  ASSERT_TRUE(ChooseMenu(100));
  EXPECT_TRUE(user.Done());
  if (!c.written) {
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    // Shown[0] is the dialog itself, so the message box it raised is at index 1.
    EXPECT_EQ(user.Shown[1].style, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EXPECT_EQ(ReadFileBytes(dir.File("HOME.qfn")),
            std::string("Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n") + c.written + "\r\n");
  // Reading the file back through the open command checks that the saved text, not just the typed
  // one, stays within range.
  fixture::QueueOpen(user, dir.File("home.qfn"));
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_EQ(Balance, c.cents);
}

// 21474836.4 becomes 2147483640 cents, 7 below the 32-bit limit, while 21474836.5 would be
// 2147483650. With several dots the digits simply run together: 1.234.5678 is saved with .00 added
// and read as 1234567800.
INSTANTIATE_TEST_SUITE_P(
    Balances, NewAccountBalance,
    ::testing::Values(BalanceCase{"21474836.4", "21474836.40", 2147483640},
                      BalanceCase{"21474836.", "21474836.00", 2147483600},
                      BalanceCase{"0021474836", "0021474836.00", 2147483600},
                      BalanceCase{"1.234.5678", "1.234.5678.00", 1234567800},
                      BalanceCase{"21474836.5", nullptr, 0}, BalanceCase{"21474837", nullptr, 0},
                      BalanceCase{"2147483647", nullptr, 0}, BalanceCase{"9999999999", nullptr, 0},
                      BalanceCase{"9.99999999", nullptr, 0}));

}  // namespace
