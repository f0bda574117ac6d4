// An account kept in a folder that two real Syncthing instances keep in
// step (on 127.0.0.1): each side works offline, then the two meet again;
// once each side has opened the account and answered Yes, both hold every
// entry of both sides and the balance those entries give.
#include <filesystem>
#include <set>

#include "data/balance_record.h"
#include "data/conflict_copies.h"
#include "platform/file_calls.h"
#include "platform/file_open_mark.h"
#include "tests/app/app_session.h"
#include "tests/support/syncthing_pair.h"

namespace qftest {
namespace {

namespace fs = std::filesystem;

std::string Account(const syncpair::Instance& side) { return (side.Folder / "HOME.QFN").string(); }

// Opens the account on one side on month; Yes to what it offers (the
// conflict copies, or a torn set's balance: one question at most here).
void OpenOn(Session& s, const syncpair::Instance& side, int month) {
  const std::string path = Account(side);
  MergePlan plan;
  ASSERT_TRUE(PlanConflictCopies(path.c_str(), -1, plan));
  s.user.ChooseFile(path);
  // A command of the other side that arrived half-way is completed, and said so.
  if (fs::exists(side.Folder / ".HOME.QFN.qf-journal")) s.user.Answer(IDOK);
  if (plan.AnyToTake() || CheckBalanceRecord(path.c_str()).BalanceWrong()) s.user.Answer(IDYES);
  s.user.InDialog(120, {Tick(MonthButton(month)), Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(105));
  ASSERT_TRUE(s.user.Done());
  ASSERT_TRUE(AccountOpen);
}

void Close() { ASSERT_TRUE(ChooseMenu(107)); }

// Opens month, enters one check, saves, closes.
void AddCheck(Session& s, const syncpair::Instance& side, int month, const char* number, const char* payee,
              const char* amount) {
  OpenOn(s, side, month);
  s.user.InDialog(110, {ClearText(108), Type(108, number), ClearText(110), Type(110, "1/4/27"), ClearText(106),
                        Type(106, payee), ClearText(112), Type(112, amount), Press(IDOK)});
  PressCtrl('E');
  s.user.ExpectBox("File Saved", "Message", IDOK);
  PressCtrl('S');
  EXPECT_TRUE(MonthSaved);
  Close();
}

struct Check {
  const char* Number;
  const char* Payee;
  const char* Amount;
};

std::string Lines(const Check& c) { return std::string(c.Number) + "\r\n1/4/27\r\n" + c.Payee + "\r\n" + c.Amount + "\r\n\r\n0\r\n"; }

class SyncthingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pair_ = std::make_unique<syncpair::Pair>(fs::path(s.dir->Path()) / "sync");
    if (!pair_->Skip().empty()) GTEST_SKIP() << pair_->Skip();
    // The account as it stands on both machines before: 1000.00, saved once here.
    const fs::path a = pair_->A().Folder;
    WriteFileBytes((a / "HOME.QFN").string(), AccountBytes("100000"));
    for (int m = 0; m <= 12; ++m) WriteFileBytes((a / ("HOME" + std::to_string(m) + ".DAT")).string(), "0\r\n");
    OpenOn(s, pair_->A(), 1);
    s.user.ExpectBox("File Saved", "Message", IDOK);
    PressCtrl('S');
    Close();
    ASSERT_TRUE(pair_->Settle());
  }
  void TearDown() override { pair_.reset(); }

  // Each side opens the account once, answering Yes, the folders settling
  // after each; then both hold these checks and their balance, and no
  // copy is left beside the account.
  void ExpectBothSidesHold(const std::vector<std::pair<int, Check>>& checks, std::int32_t balance, bool bFirst = false) {
    const std::vector<const syncpair::Instance*> order =
        bFirst ? std::vector<const syncpair::Instance*>{&pair_->B(), &pair_->A()}
               : std::vector<const syncpair::Instance*>{&pair_->A(), &pair_->B()};
    for (const syncpair::Instance* side : order) {
      OpenOn(s, *side, 1);
      Close();
      ASSERT_TRUE(pair_->Settle()) << side->Name;
    }
    std::set<std::string> beside;  // nothing was made outside the two folders
    for (const auto& entry : fs::directory_iterator(pair_->A().Folder.parent_path()))
      beside.insert(entry.path().filename().string());
    EXPECT_EQ(beside, (std::set<std::string>{"A", "B", "a-home", "b-home"}));
    for (const syncpair::Instance* side : {&pair_->A(), &pair_->B()}) {
      for (const auto& [month, check] : checks) {
        const std::string bytes = ReadFileBytes((side->Folder / ("HOME" + std::to_string(month) + ".DAT")).string());
        EXPECT_NE(bytes.find(Lines(check)), std::string::npos) << side->Name << " month " << month << ": " << bytes;
      }
      EXPECT_EQ(ReadFileBytes(Account(*side)), AccountBytes(std::to_string(balance))) << side->Name;
      const BalanceFinding found = CheckBalanceRecord(Account(*side).c_str());
      EXPECT_EQ(found.State, BalanceState::Whole) << side->Name;
      MergePlan plan;
      ASSERT_TRUE(PlanConflictCopies(Account(*side).c_str(), -1, plan));
      EXPECT_TRUE(plan.Empty()) << side->Name << ": " << (plan.Empty() ? "" : plan.Copies[0].Name);
    }
  }

  Session s;
  std::unique_ptr<syncpair::Pair> pair_;
};

TEST_F(SyncthingTest, DifferentMonthsOfflineOnBothSides) {
  pair_->Pause();
  AddCheck(s, pair_->A(), 1, "201", "Grocer", "50.00");
  AddCheck(s, pair_->B(), 2, "301", "Power", "30.00");
  pair_->Resume();
  ASSERT_TRUE(pair_->Settle());
  ExpectBothSidesHold({{1, {"201", "Grocer", "50.00"}}, {2, {"301", "Power", "30.00"}}}, 92000);
}

TEST_F(SyncthingTest, TheSameMonthOfflineOnBothSides) {
  pair_->Pause();
  AddCheck(s, pair_->A(), 1, "201", "Grocer", "50.00");
  AddCheck(s, pair_->B(), 1, "202", "Power", "30.00");
  pair_->Resume();
  ASSERT_TRUE(pair_->Settle());
  ExpectBothSidesHold({{1, {"201", "Grocer", "50.00"}}, {1, {"202", "Power", "30.00"}}}, 92000);
}

TEST_F(SyncthingTest, TheOpenMarkTravelsToTheOtherSideAndIsGoneAfterClose) {
  OpenOn(s, pair_->A(), 1);
  ASSERT_TRUE(pair_->Settle());
  platform::OpenMarkText mark;
  const std::string onB = Account(pair_->B());
  EXPECT_NE(platform::ReadOpenMark(onB.c_str(), mark), platform::OpenMarkState::None);
  EXPECT_EQ(mark.Pid, platform::OwnOpenMark().Pid);
  Close();
  ASSERT_TRUE(pair_->Settle());
  EXPECT_EQ(platform::ReadOpenMark(onB.c_str(), mark), platform::OpenMarkState::None);
}

// A Save on A whose journal is in place but whose files are not yet (every
// rename after the journal's fails): the sync tool brings the journal and
// the staged files to B, where opening completes the command, A's own.
TEST_F(SyncthingTest, ACommitThatArrivesHalfWayIsCompletedNotUndone) {
  OpenOn(s, pair_->A(), 1);
  s.user.InDialog(110, {ClearText(108), Type(108, "201"), ClearText(110), Type(110, "1/4/27"), ClearText(106),
                        Type(106, "Grocer"), ClearText(112), Type(112, "50.00"), Press(IDOK)});
  PressCtrl('E');
  s.user.Answer(IDOK).ExpectBox("File Saved", "Message", IDOK);  // recorded, to be completed at the next open
  platform::fault::FailNth(platform::calls::Kind::Rename, 2, EIO, 0);
  PressCtrl('S');
  platform::fault::Reset();
  ASSERT_TRUE(s.user.Done());
  Close();
  ASSERT_TRUE(fs::exists(pair_->A().Folder / ".HOME.QFN.qf-journal"));
  ASSERT_TRUE(pair_->Settle());
  ASSERT_TRUE(fs::exists(pair_->B().Folder / ".HOME.QFN.qf-journal")) << "the journal travelled with its files";
  ExpectBothSidesHold({{1, {"201", "Grocer", "50.00"}}}, 95000, true);
  EXPECT_FALSE(fs::exists(pair_->A().Folder / ".HOME.QFN.qf-journal"));
}

// Start New Year on A, January's open check carried into month 0, while B
// enters a check in February.
TEST_F(SyncthingTest, StartNewYearOnOneSideWhileTheOtherAddsAnEntry) {
  AddCheck(s, pair_->A(), 1, "201", "Grocer", "10.00");
  ASSERT_TRUE(pair_->Settle());
  pair_->Pause();
  s.user.ExpectBox("Are you sure you want to start a new year?", "Verify", IDYES)
      .ExpectBox("Did you backup your data files?", "Verify", IDYES)
      .ExpectBox("This function will delete your Quillfen data!", "Verify", IDOK)
      .ChooseFile(Account(pair_->A()))
      .Answer(IDOK);  // the year kept in its folder
  ASSERT_TRUE(ChooseMenu(160));
  ASSERT_TRUE(s.user.Done());
  AddCheck(s, pair_->B(), 2, "301", "Water", "5.00");
  pair_->Resume();
  ASSERT_TRUE(pair_->Settle());
  ExpectBothSidesHold({{0, {"201", "Grocer", "10.00"}}, {2, {"301", "Water", "5.00"}}}, 98500);
}

}  // namespace
}  // namespace qftest
