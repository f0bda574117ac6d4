// Reconcile (command 145) end to end: the ending balance dialog, the sums
// over the month files and the report's seven figures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/qf_app.h"
#include "data/check_list.h"
#include "data/open_account_state.h"
#include "reconcile/reconciliation.h"
#include "tests/search/account_fixture.h"

namespace {

using namespace platform::test;

// The order in which QueueReport reads the report's controls, and so the order of the figures
// vector: figures[0] is the ending balance, figures[5] the account's own balance and figures[6]
// the difference. The tests index by it.
const int FigureIds[] = {100, 110, 120, 130, 140, 150, 160};

class ReconcileCommand : public ::testing::Test {
 protected:
  // The answers are queued before command 105 runs, because the command takes them while it is
  // running. The balance line is in cents, so "80000" is 800.00. A failed ASSERT here leaves only
  // this helper; the calling test goes on.
  void OpenAccount(const char* balanceLine = "80000", const std::set<int>& missing = {}) {
    const std::string path = fixture::WriteAccount(dir, "home", balanceLine, fixture::ExampleYear(), missing);
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
    fixture::QueueOpen(user, path);
    ASSERT_TRUE(ChooseMenu(105));
    ASSERT_TRUE(AccountOpen);
  }
  // The box is cleared first because the dialog opens with the text of its last use, and typing
  // would add to it.
  void QueueBalance(const std::string& typed) {
    user.InDialog(140, {ClearText(100), Type(100, typed), Press(1)});
  }
  // The report: its seven figures noted, then OK.
  void QueueReport() {
    // The figures are appended, so a test that shows more than one report must clear the vector
    // between them.
    user.InDialog(160, {Look([this](const DialogView& v) {
                          EXPECT_EQ(v.caption, "Reconciliation Report");
                          for (int id : FigureIds) figures.push_back(v.Text(id));
                        }),
                        Press(1)});
  }

  // Members are destroyed in reverse order: the program goes before the scripted user that answers
  // it and the directory that holds its files.
  TempDir dir;
  ScriptedUser user;
  std::unique_ptr<QFApp> app;
  std::vector<std::string> figures;
};

TEST_F(ReconcileCommand, TheExampleGivesItsSevenFigures) {
  OpenAccount();
  QueueBalance("1000");
  QueueReport();
  EXPECT_TRUE(ChooseMenu(145));
  // 1000.00 less the open checks 250.00 is 750.00; plus the open deposit 50.00 it is 800.00, which
  // equals the account's balance and leaves 0.00. Check 103 is flagged as cleared, so its 30.00 is
  // in no sum.
  EXPECT_EQ(figures, (std::vector<std::string>{"1000.00", "250.00", "750.00", "50.00", "800.00", "800.00", "0.00"}));
  EXPECT_STREQ(ReconcileData.EndingBalance, "1000.00");
  EXPECT_TRUE(user.Boxes().empty());
  EXPECT_FALSE(CursorIsWait());
}

struct DifferenceCase {
  const char* balanceLine;
  const char* balance;
  const char* difference;
};
class ReconcileDifference : public ReconcileCommand, public ::testing::WithParamInterface<DifferenceCase> {};

TEST_P(ReconcileDifference, FollowsTheAccountsBalance) {
  OpenAccount(GetParam().balanceLine);
  QueueBalance("1000");
  QueueReport();
  ChooseMenu(145);
  ASSERT_EQ(figures.size(), 7u);
  EXPECT_EQ(figures[5], GetParam().balance);
  EXPECT_EQ(figures[6], GetParam().difference);
}

// The difference is the reconciled 800.00 less the account's balance: 800.00 - 800.05 = -0.05, and
// 800.00 + 12.34 = 812.34 for an overdrawn account.
INSTANTIATE_TEST_SUITE_P(Balances, ReconcileDifference,
                         ::testing::Values(DifferenceCase{"80005", "800.05", "-0.05"},
                                           DifferenceCase{"79958", "799.58", "0.42"},
                                           DifferenceCase{"-1234", "-12.34", "812.34"}));

// What the typed ending balance becomes: the completed text and its cents
// as the report shows them.
TEST_F(ReconcileCommand, TheEndingBalanceIsCompletedToTwoDecimals) {
  OpenAccount();
  // Only the digits after the last point decide the completion: "1.2.3" has one and gains a "0",
  // while "12.345" has three and gains ".00". The cents then come from the digits with the points
  // passed over, so "12.345.00" counts as 1234500, or 12345.00.
  const struct {
    const char* typed;
    const char* completed;
    const char* figure;
  } cases[] = {{"12", "12.00", "12.00"},   {"12.", "12.00", "12.00"},   {"12.5", "12.50", "12.50"},
               {"12.34", "12.34", "12.34"}, {".5", ".50", "0.50"},       {".", ".00", "0.00"},
               {"1.2.3", "1.2.30", "12.30"}, {"12.345", "12.345.00", "12345.00"}, {"1234567", "1234567.00", "1234567.00"}};
  for (const auto& c : cases) {
    figures.clear();
    QueueBalance(c.typed);
    QueueReport();
    ChooseMenu(145);
    EXPECT_STREQ(ReconcileData.EndingBalance, c.completed) << c.typed;
    ASSERT_EQ(figures.size(), 7u) << c.typed;
    EXPECT_EQ(figures[0], c.figure) << c.typed;
  }
}

TEST_F(ReconcileCommand, RefusedBalancesKeepTheDialogOpenAndStayForTheNextUse) {
  OpenAccount();
  // 12345678 would complete to 12345678.00, more than the field holds.
  for (const char* typed : {"", "-5", "1,000", "$5", "5 0", "12345678"}) {
    // OK brings up the box, the Look finds the dialog still open with the text as typed, and
    // Cancel ends it.
    user.InDialog(140, {ClearText(100), Type(100, typed), Press(1),
                        Look([&](const DialogView& v) { EXPECT_EQ(v.Text(100), typed); }), Press(2)})
        .ExpectBox("Balance Information Incomplete", "Entry Error", IDOK);
    ChooseMenu(145);
    // The refused text is in the buffer even though the dialog was cancelled, which is why the
    // dialog opened below shows "12345678".
    EXPECT_STREQ(ReconcileData.EndingBalance, typed);
    EXPECT_TRUE(user.Done()) << typed;
  }
  user.InDialog(140, {Look([](const DialogView& v) { EXPECT_EQ(v.Text(100), "12345678"); }), Press(2)});
  ChooseMenu(145);
  EXPECT_TRUE(figures.empty());
}

TEST_F(ReconcileCommand, AMissingMonthIsReportedOnceAndTheReportStillShows) {
  OpenAccount("80000", {3});
  QueueBalance("1000");
  user.ExpectBox("File open error!", "Error", IDOK);
  QueueReport();
  ChooseMenu(145);
  // Without March both open checks drop out: 1000.00 + 50.00 = 1050.00, and 1050.00 - 800.00 =
  // 250.00. The deposit in month 0 still counts.
  EXPECT_EQ(figures, (std::vector<std::string>{"1000.00", "0.00", "1000.00", "50.00", "1050.00", "800.00", "250.00"}));
  EXPECT_EQ(user.Boxes().size(), 1u);
}

TEST_F(ReconcileCommand, AnUnsavedEntryIsSavedBeforeTheDialogAndCounted) {
  OpenAccount();
  AppendCheck(new CheckRec{"150", "1/9/26", "Newco", "7.00", "", false, nullptr});
  MonthSaved = false;
  user.InDialog(140, {Press(2)});  // cancelled: nothing computed, but saved
  ChooseMenu(145);
  EXPECT_TRUE(MonthSaved);
  EXPECT_TRUE(figures.empty());
  const OutstandingTotals totals = SumOutstanding(nullptr);
  // March's 25000 cents plus the new entry's 700.
  EXPECT_EQ(totals.Checks, 25700);
  EXPECT_EQ(totals.Deposits, 5000);
}

TEST_F(ReconcileCommand, AFailedSaveEndsTheCommandBeforeTheDialog) {
  OpenAccount();
  MonthSaved = false;
  std::strcpy(MonthPath, "/nonexistent-dir/home1.dat");
  user.ExpectBox("File save error!", "Warning!", IDOK);
  ChooseMenu(145);
  EXPECT_TRUE(user.Done());
  // Reconcile's box for a failed save has the plain style; the Save command shows its own with
  // MB_ICONEXCLAMATION.
  EXPECT_EQ(user.Shown.back().style, MB_OK);
  for (const ShownItem& item : user.Shown) EXPECT_NE(item.resourceId, 140);
}

// Only entries whose flag line begins with "0" are outstanding; the number
// alone tells a deposit ("9999" exactly) from a check.
TEST_F(ReconcileCommand, OnlyEntriesFlaggedZeroAreOutstanding) {
  using fixture::Entry;
  fixture::WriteAccount(dir, "home", "0",
                        {{5,
                          {{"9999", "", "a", "150.00", "", false},
                           {"9999", "", "b", "150.00", "", true},
                           {"0999", "", "c", "1.00", "", false},
                           {"9998", "", "d", "2.00", "", false}}}});
  // A flag line of other text, and a count beyond the records the file holds.
  WriteFileBytes(dir.File("home7.DAT"), "3\r\n101\r\n\r\nx\r\n5.00\r\n\r\n\r\n102\r\n\r\ny\r\n6.00\r\n\r\n0\r\n");
  ResetGlobals();
  // No program is started here: the account path is enough for SumOutstanding to find the month
  // files.
  std::strcpy(AccountPath, dir.File("home.QFN").c_str());
  const OutstandingTotals totals = SumOutstanding(nullptr);
  EXPECT_EQ(totals.Deposits, 15000);
  // Month 5 gives 1.00 + 2.00, since "0999" and "9998" are ordinary check numbers. Month 7 gives
  // only the 6.00 of check 102: the flag line of 101 is empty, and the third record its count
  // promises adds nothing.
  EXPECT_EQ(totals.Checks, 300 + 600);
}

}  // namespace
