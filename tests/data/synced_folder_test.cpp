// An account kept in a folder that a sync tool keeps in step on two
// machines: the balance record finds a set torn between two saves, and the
// conflict copies' entries are taken in with the balance the entries give.
#include <algorithm>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/account_file.h"
#include "data/balance_record.h"
#include "data/conflict_copies.h"
#include "data/interrupted_work.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/file_calls.h"
#include "platform/file_set.h"
#include "platform/journal.h"
#include "tests/data/data_test_support.h"
#include "tests/support/account_files.h"

namespace {

namespace fs = std::filesystem;
using qftest::ReadBytes;
using qftest::TempDir;
using qftest::WriteBytes;

// One check as text, with the amount in the month file's decimal form. The pointers own nothing,
// so the strings behind them must outlive the Entry.
struct Entry {
  const char* Number;
  const char* Payee;
  const char* Amount;
  bool Cleared = false;
};

// Fields not set here stay empty through the zeroed record. The fixed date is the one MonthText
// writes, so a month staged from these records can be compared byte for byte with MonthText of the
// same entries.
MonthFileRecord Record(const Entry& e) {
  MonthFileRecord r{};
  std::strcpy(r.Number, e.Number);
  std::strcpy(r.Date, "1/4/27");
  std::strcpy(r.Payee, e.Payee);
  std::strcpy(r.Amount, e.Amount);
  std::strcpy(r.Flag, e.Cleared ? "1" : "0");
  return r;
}

// The first line is the number of entries, then come six lines for each: number, date, payee,
// amount, an empty line and the cleared flag. No entries gives "0" and a line end, the empty month
// StartAccount writes.
std::string MonthText(const std::vector<Entry>& entries) {
  std::string text = std::to_string(entries.size()) + "\r\n";
  for (const Entry& e : entries)
    text += std::string(e.Number) + "\r\n1/4/27\r\n" + e.Payee + "\r\n" + e.Amount + "\r\n\r\n" + (e.Cleared ? "1" : "0") + "\r\n";
  return text;
}

// The balance is the fourth line, in whole cents: 100000 stands for 1000.00.
std::string AccountText(long cents) { return "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n" + std::to_string(cents) + "\r\n"; }

// Makes the account in this folder the open one by setting the globals the staging functions work
// from. A failed ASSERT returns from this helper only; the caller's test goes on, marked as
// failed.
void Use(const std::string& dir) {
  std::snprintf(AccountPath, sizeof AccountPath, "%s/HOME.QFN", dir.c_str());
  AccountBaseFromPath();
  ASSERT_TRUE(ReadAccountFile(nullptr));
}

// A saved account as one machine leaves it: the month's entries and the
// balance they move, committed with the record.
void SaveMonth(const std::string& dir, int month, const std::vector<Entry>& entries, long balance) {
  // This leaves AccountPath on the folder saved last. A test with two machines has to point it
  // back before it looks at the other one.
  Use(dir);
  // Set after Use has read the account file, so that the caller's balance is the one staged.
  Balance = static_cast<std::int32_t>(balance);
  std::vector<MonthFileRecord> records;
  for (const Entry& e : entries) records.push_back(Record(e));
  // The month and the account file are staged in one set, so the commit replaces both together and
  // an entry never lands without its balance.
  FileSet files("Save", AccountPath);
  ASSERT_TRUE(StageMonthRecords(files, MonthPathOf(AccountPath, month).c_str(), records));
  ASSERT_TRUE(StageAccountFile(files));
  ASSERT_TRUE(CommitOrReportRecorded(files, AccountPath));
}

// Both machines start from the same saved account: 1000.00, empty months.
void StartAccount(const std::string& dir) {
  WriteBytes(dir + "/HOME.QFN", AccountText(100000));
  // Months 1 to 12 are the year's own; month 0 takes what a new year carries over.
  for (int m = 0; m <= 12; ++m) WriteBytes(dir + "/HOME" + std::to_string(m) + ".DAT", "0\r\n");
  // Saving an empty January changes no entry but writes the first balance record, so a folder
  // copied from here starts with the same record.
  SaveMonth(dir, 1, {}, 100000);
}

// Takes the files whose names begin with a dot as well, and so the balance record. AccountPath is
// not touched and still names the folder it named before.
void CopyFolder(const std::string& from, const std::string& to) {
  for (const auto& entry : fs::directory_iterator(from)) fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

const std::string RecordName = ".HOME.QFN.qf-balance";

TEST(BalanceRecord, ReadsBackWhatItWritesAndRefusesAnythingElse) {
  BalanceRecord record;
  record.Year = 3;
  record.Account = {true, {47, 0x1234}, 97000, {2049, 77, 0, 1799000000123456789}};
  record.Months[1] = {true, {3, 99}, -3000, {}};
  BalanceRecord read;
  ASSERT_TRUE(ParseBalanceRecord(FormatBalanceRecord(record), read));
  EXPECT_EQ(read, record);
  // The opening balance is the account's balance less what the months moved: 97000 - (-3000) =
  // 100000.
  EXPECT_EQ(read.Opening(), 100000);
  const std::string text = FormatBalanceRecord(record);
  // Empty, cut short, with something before it, with something after it, and with one month number
  // changed. The last keeps its length, so only a check of the content can refuse it.
  for (const std::string& bad : {std::string(), text.substr(0, text.size() - 5), "x" + text, text + "more\r\n",
                                 std::string(text).replace(text.find("month 3"), 7, "month 4")})
    EXPECT_FALSE(ParseBalanceRecord(bad, read)) << bad;
}

// A missing record and one that cannot be parsed are different findings: the first is an ordinary
// older account, the second is reported as unreadable.
TEST(BalanceRecord, AnAccountWithoutARecordOpensAsBefore) {
  TempDir dir;
  WriteBytes(dir / "HOME.QFN", AccountText(100000));
  std::snprintf(AccountPath, sizeof AccountPath, "%s", (dir / "HOME.QFN").c_str());
  EXPECT_EQ(CheckBalanceRecord(AccountPath).State, BalanceState::NoRecord);
  WriteBytes(dir / RecordName, "garbage\r\n");
  EXPECT_EQ(CheckBalanceRecord(AccountPath).State, BalanceState::Unreadable);
}

// Different months on the two machines; the sync tool then brings some of
// B's files to A, each on its own. Whatever mix arrives, the balance the
// entries give is 1000.00 - 50.00 - 30.00.
TEST(BalanceRecord, ASetTornBetweenTwoMachinesGivesTheBalanceOfItsEntries) {
  // FromB lists the files that reach A. Changed lists those that then disagree with the record on
  // disk, the account file before the months. Recorded is the balance in HOME.QFN, not the one in
  // the record.
  struct Case {
    std::vector<std::string> FromB;
    std::vector<std::string> Changed;
    long Recorded;
  };
  // In the second case A's record stays while HOME.QFN and HOME2.DAT come from B, so both differ
  // from it and the balance read is B's 97000. In the fourth only the month and B's record arrive:
  // HOME.QFN still holds A's 95000, and A's January is unknown to that record.
  const std::vector<Case> cases = {
      {{"HOME2.DAT", "HOME.QFN", RecordName}, {"HOME1.DAT"}, 97000},
      {{"HOME2.DAT", "HOME.QFN"}, {"HOME.QFN", "HOME2.DAT"}, 97000},
      {{"HOME2.DAT"}, {"HOME2.DAT"}, 95000},
      {{"HOME2.DAT", RecordName}, {"HOME.QFN", "HOME1.DAT"}, 95000},
  };
  for (const Case& c : cases) {
    TempDir a, b;
    StartAccount(a.Path());
    CopyFolder(a.Path(), b.Path());
    SaveMonth(a.Path(), 1, {{"201", "Grocer", "50.00"}}, 95000);
    SaveMonth(b.Path(), 2, {{"301", "Power", "30.00"}}, 97000);
    for (const std::string& name : c.FromB) fs::copy_file(b / name, a / name, fs::copy_options::overwrite_existing);
    // The last save was B's, so the path has to be turned back to A.
    std::snprintf(AccountPath, sizeof AccountPath, "%s", (a / "HOME.QFN").c_str());
    const BalanceFinding found = CheckBalanceRecord(AccountPath);
    EXPECT_EQ(found.State, BalanceState::Torn) << c.FromB.size();
    EXPECT_EQ(found.Changed, c.Changed);
    EXPECT_EQ(found.Recorded, c.Recorded);
    // 100000 - 5000 - 3000. Neither machine ever saved this figure, so it can only come from the
    // entries of both months.
    EXPECT_EQ(found.FromEntries, 92000);
    EXPECT_TRUE(found.BalanceWrong());
  }
}

// A first save where another file cannot be read (here a folder where a
// month should be) goes on without a record, as the account did before.
TEST(BalanceRecord, AFirstSaveThatCannotReadEveryFileWritesNoRecord) {
  TempDir dir;
  // Written by hand because StartAccount would already have saved once and left a record.
  WriteBytes(dir / "HOME.QFN", AccountText(100000));
  for (int m = 0; m <= 12; ++m) WriteBytes(dir / ("HOME" + std::to_string(m) + ".DAT"), "0\r\n");
  // A folder under the month's name exists but cannot be read as a file, which is different from a
  // month that is absent.
  fs::remove(dir / "HOME5.DAT");
  fs::create_directory(dir / "HOME5.DAT");
  SaveMonth(dir.Path(), 1, {{"201", "Grocer", "50.00"}}, 95000);
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), MonthText({{"201", "Grocer", "50.00"}}));
  EXPECT_FALSE(fs::exists(dir / RecordName));
  EXPECT_EQ(CheckBalanceRecord(AccountPath).State, BalanceState::NoRecord);
}

TEST(BalanceRecord, EveryCommitLeavesTheSetWhole) {
  TempDir dir;
  StartAccount(dir.Path());
  EXPECT_EQ(CheckBalanceRecord(AccountPath).State, BalanceState::Whole);
  // An entry numbered 9999 adds its amount where the other numbers here subtract it: 100000 +
  // 50000 = 150000. The opening balance therefore stays at 100000.
  SaveMonth(dir.Path(), 3, {{"9999", "Pay", "500.00"}}, 150000);
  const BalanceFinding found = CheckBalanceRecord(AccountPath);
  EXPECT_EQ(found.State, BalanceState::Whole);
  EXPECT_EQ(found.Opening, 100000);
  EXPECT_FALSE(found.BalanceWrong());
}

// A new year started on A (January's open check carried into month 0, the
// months emptied, the balance kept) while B entered a check in February of
// the old year. The sync tool keeps B's record and sets A's aside as a
// copy: the months on disk are A's, so A's record is their basis.
TEST(BalanceRecord, ANewYearOnOneSideIsCountedFromItsOwnRecord) {
  TempDir a, b;
  StartAccount(a.Path());
  // 1000.00 - 10.00 - 20.00 = 970.00. Check 201 is still open and 202 is cleared, so only 201 is
  // carried over below.
  SaveMonth(a.Path(), 1, {{"201", "Grocer", "10.00"}, {"202", "Power", "20.00", true}}, 97000);
  CopyFolder(a.Path(), b.Path());
  {
    Use(a.Path());
    // The account file is not staged, because a new year keeps the balance; the commit still
    // writes a record for the emptied months.
    FileSet files(kStartNewYearCommand, AccountPath);
    ASSERT_TRUE(StageMonthRecords(files, MonthPathOf(AccountPath, 0).c_str(), {Record({"201", "Grocer", "10.00"})}));
    for (int m = 1; m <= 12; ++m) ASSERT_TRUE(StageMonthRecords(files, MonthPathOf(AccountPath, m).c_str(), {}));
    ASSERT_TRUE(CommitOrReportRecorded(files, AccountPath));
  }
  SaveMonth(b.Path(), 2, {{"301", "Water", "5.00"}}, 96500);
  // A's record has to be set aside before the loop below puts B's in its place.
  fs::copy_file(a / RecordName, a / ".HOME.QFN.sync-conflict-20270104-193453-V3UKCYT.qf-balance");
  for (const std::string& name : {std::string("HOME.QFN"), std::string("HOME2.DAT"), RecordName})
    fs::copy_file(b / name, a / name, fs::copy_options::overwrite_existing);
  std::snprintf(AccountPath, sizeof AccountPath, "%s", (a / "HOME.QFN").c_str());
  const BalanceFinding found = CheckBalanceRecord(AccountPath);
  EXPECT_EQ(found.State, BalanceState::Torn);
  // A's record holds 970.00 with the months already empty, so only B's new check counts against
  // it. Measured against B's record, the emptied January would look like 30.00 given back.
  EXPECT_EQ(found.FromEntries, 96500) << "1000.00 - 10.00 - 20.00 - 5.00";
  // Torn does not have to mean a wrong balance: B's account file already holds 96500, the same as
  // the entries give.
  EXPECT_FALSE(found.BalanceWrong());
}

TEST(ConflictCopies, TheSyncToolsNamesAreKnownWithoutRegardToCase) {
  // Entry is a name found in the folder and Own the account file it may be a copy of; inside this
  // test it hides the Entry struct above.
  struct Case {
    const char* Entry;
    const char* Own;
    bool Copy;
  };
  // The refused names each miss by one thing: another month (HOME10), a date of seven digits,
  // nothing after the last dash, no conflict wording, another extension, or a sync tool's
  // temporary file.
  const Case cases[] = {
      {"HOME1.sync-conflict-20270104-193453-V3UKCYT.DAT", "HOME1.DAT", true},
      {"home1.sync-conflict-20270104-193453-V3UKCYT.dat", "HOME1.DAT", true},
      {"HOME.sync-conflict-20270104-193453-V3UKCYT.QFN", "HOME.QFN", true},
      {".HOME.QFN.sync-conflict-20270104-193453-V3UKCYT.qf-balance", ".HOME.QFN.qf-balance", true},
      {"HOME1 (conflicted copy 2027-01-04 193453).DAT", "HOME1.DAT", true},
      {"HOME1 (Ann's conflicted copy 2027-01-04).DAT", "HOME1.DAT", true},
      {"HOME1 (Ann's conflicted copy 2027-01-04 (1)).DAT", "HOME1.DAT", true},
      {"HOME10.sync-conflict-20270104-193453-V3UKCYT.DAT", "HOME1.DAT", false},
      {"HOME1.sync-conflict-2027014-193453-V3UKCYT.DAT", "HOME1.DAT", false},
      {"HOME1.sync-conflict-20270104-193453-.DAT", "HOME1.DAT", false},
      {"HOME1 (copy).DAT", "HOME1.DAT", false},
      {"HOME1.DAT", "HOME1.DAT", false},
      {"HOME1 (conflicted copy 2027-01-04 193453).QFN", "HOME1.DAT", false},
      {".syncthing.HOME1.DAT.tmp", "HOME1.DAT", false},
      {"~syncthing~HOME1.DAT.tmp", "HOME1.DAT", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsConflictCopyName(c.Entry, c.Own), c.Copy) << c.Entry;
}

// The same month on both machines: the sync tool keeps B's and leaves A's
// beside it as a copy.
void SameMonthOnBoth(const TempDir& a, const std::string& copyName) {
  TempDir b;
  StartAccount(a.Path());
  CopyFolder(a.Path(), b.Path());
  SaveMonth(a.Path(), 1, {{"201", "Grocer", "50.00"}}, 95000);
  SaveMonth(b.Path(), 1, {{"202", "Power", "30.00"}}, 97000);
  // A's January is saved under the copy's name first, since the next loop overwrites it with B's.
  fs::copy_file(a / "HOME1.DAT", a / copyName);
  for (const std::string& name : {std::string("HOME1.DAT"), std::string("HOME.QFN"), RecordName})
    fs::copy_file(b / name, a / name, fs::copy_options::overwrite_existing);
  // The globals still name B's folder after its save. From here on the open account is A, holding
  // B's January and B's balance of 97000.
  Use(a.Path());
}

TEST(ConflictCopies, TheEntriesACopyHoldsAreTakenInWithTheBalanceTheyGive) {
  TempDir a;
  const std::string copy = "HOME1.sync-conflict-20270104-193453-V3UKCYT.DAT";
  SameMonthOnBoth(a, copy);
  MergePlan plan;
  // With -1 the plan is not limited to one month; the tests below pass 1 to look at January alone.
  ASSERT_TRUE(PlanConflictCopies(AccountPath, -1, plan));
  ASSERT_EQ(plan.Copies.size(), 1u);
  ASSERT_EQ(plan.Copies[0].Adds.size(), 1u);
  EXPECT_STREQ(plan.Copies[0].Adds[0].Payee, "Grocer");
  // B's balance less the check found only in the copy: 97000 - 5000.
  EXPECT_EQ(plan.Balance, 92000);
  std::vector<std::string> notMoved;
  std::string folder;
  ASSERT_TRUE(TakeInConflictCopies(AccountPath, plan, notMoved, folder));
  EXPECT_TRUE(notMoved.empty());
  // Entries taken in follow the month's own, whose order does not change.
  EXPECT_EQ(ReadBytes(a / "HOME1.DAT"), MonthText({{"202", "Power", "30.00"}, {"201", "Grocer", "50.00"}}));
  EXPECT_EQ(ReadBytes(a / "HOME.QFN"), AccountText(92000));
  // The open account's global has to follow the file, or a later save would write the old balance
  // back.
  EXPECT_EQ(Balance, 92000);
  EXPECT_FALSE(fs::exists(a / copy));
  // A copy that was taken in is moved to a folder named after the account, not deleted. The second
  // plan below is empty for that reason, so its entries cannot be added twice.
  EXPECT_TRUE(fs::exists(a / ("HOME conflict copies/" + copy)));
  EXPECT_EQ(CheckBalanceRecord(AccountPath).State, BalanceState::Whole);
  ASSERT_TRUE(PlanConflictCopies(AccountPath, -1, plan));
  EXPECT_TRUE(plan.Empty());
}

TEST(ConflictCopies, AnEntryDifferingOnlyByItsMarkIsTheSameEntryClearedIfEitherIs) {
  TempDir dir;
  StartAccount(dir.Path());
  SaveMonth(dir.Path(), 1, {{"201", "Grocer", "50.00"}, {"202", "Power", "30.00", true}, {"202", "Power", "30.00"}}, 92000);
  WriteBytes(dir / "HOME1 (conflicted copy 2027-01-04 193453).DAT",
             MonthText({{"201", "Grocer", "50.00", true}, {"202", "Power", "30.00"}, {"202", "Power", "30.00"},
                        {"202", "Power", "30.00"}}));
  MergePlan plan;
  ASSERT_TRUE(PlanConflictCopies(AccountPath, 1, plan));
  ASSERT_EQ(plan.Copies.size(), 1u);
  // Only 201 is newly cleared. Of the copy's three 202 entries two pair with the month's two,
  // where the cleared one stays cleared, and the third is left over as an addition.
  EXPECT_EQ(plan.Copies[0].Clears, 1);
  ASSERT_EQ(plan.Copies[0].Adds.size(), 1u) << "a third like entry where the month has two";
  // The saved 92000 less 30.00 for the added entry; clearing a check moves no money.
  EXPECT_EQ(plan.Balance, 89000);
  std::vector<std::string> notMoved;
  std::string folder;
  ASSERT_TRUE(TakeInConflictCopies(AccountPath, plan, notMoved, folder));
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"),
            MonthText({{"201", "Grocer", "50.00", true}, {"202", "Power", "30.00", true}, {"202", "Power", "30.00"},
                       {"202", "Power", "30.00"}}));
}

// A month large enough to be read on several threads, its copy in another
// order: only what the copy adds or clears is found, like entries one for one.
TEST(ConflictCopies, ALargeMonthsCopyIsMatchedEntryForEntryWhateverItsOrder) {
  TempDir dir;
  StartAccount(dir.Path());
  std::vector<std::string> numbers;
  // 6000 entries run over the numbers 1000 to 5999, then 1000 to 1999 once more. The list is
  // filled before any Entry points into it and must not change afterwards.
  for (int i = 0; i < 6000; ++i) numbers.push_back(std::to_string(1000 + i % 5000));  // 1000 numbers twice
  std::vector<Entry> month, copy;
  for (const std::string& n : numbers) month.push_back({n.c_str(), "Grocer", "1.00"});
  copy = month;
  std::reverse(copy.begin(), copy.end());
  // This runs before the two additions, while the size is 6000, so it marks positions 0, 1000 and
  // so on up to 5000. Positions 0 and 5000 are both number 1999, so like entries are cleared as a
  // pair too.
  for (std::size_t i = 0; i < copy.size(); i += 1000) copy[i].Cleared = true;  // six cleared
  copy.push_back({"1000", "Grocer", "1.00"});  // a third where the month has two
  copy.push_back({"8888", "Grocer", "1.00"});
  // 6000 entries of 1.00 come to 600000 cents, which takes the balance below zero.
  SaveMonth(dir.Path(), 1, month, 100000 - 600000);
  WriteBytes(dir / "HOME1.sync-conflict-20270104-193453-V3UKCYT.DAT", MonthText(copy));
  MergePlan plan;
  ASSERT_TRUE(PlanConflictCopies(AccountPath, 1, plan));
  ASSERT_EQ(plan.Copies.size(), 1u);
  EXPECT_EQ(plan.Copies[0].Clears, 6);
  ASSERT_EQ(plan.Copies[0].Adds.size(), 2u);
  EXPECT_STREQ(plan.Copies[0].Adds[0].Number, "1000");
  EXPECT_STREQ(plan.Copies[0].Adds[1].Number, "8888");
  // The two additions take another 200 cents; the six newly cleared entries take nothing.
  EXPECT_EQ(plan.Balance, 100000 - 600200);
  ASSERT_EQ(plan.Months.size(), 1u);
  // The plan holds the whole merged month, 6000 entries and the two added, not just the changes.
  EXPECT_EQ(plan.Months[0].second.size(), 6002u);
}

// The Nextcloud and Dropbox names, and a copy that is not a month, from
// fixture files beside an account of 1000.00.
TEST(ConflictCopies, CopiesNamedByOtherToolsAreTakenInAndOneThatIsNoMonthIsLeft) {
  TempDir dir;
  StartAccount(dir.Path());
  for (const auto& entry : fs::directory_iterator(qftest::FixturePath("data/synced")))
    fs::copy_file(entry.path(), dir / entry.path().filename().string());
  MergePlan plan;
  ASSERT_TRUE(PlanConflictCopies(AccountPath, -1, plan));
  ASSERT_EQ(plan.Copies.size(), 3u);
  // Looked up by name, so the order of the plan does not matter. The pointers lead into
  // plan.Copies, and a name that was not found gives null, which the assertion below catches.
  std::map<std::string, const ConflictCopy*> byName;
  for (const ConflictCopy& c : plan.Copies) byName[c.Name] = &c;
  const ConflictCopy* nextcloud = byName["HOME1 (conflicted copy 2027-01-04 193453).DAT"];
  const ConflictCopy* dropbox = byName["home2 (Ann's conflicted copy 2027-01-04).dat"];
  const ConflictCopy* broken = byName["HOME3.sync-conflict-20270104-193453-V3UKCYT.DAT"];
  ASSERT_TRUE(nextcloud && dropbox && broken);
  EXPECT_EQ(nextcloud->Adds.size(), 2u);
  EXPECT_EQ(dropbox->Adds.size(), 1u);
  EXPECT_FALSE(broken->Readable);
  // The three entries taken in move the balance by -50.00, -7.25 and +12.00, giving 95475 cents.
  // The unreadable copy counts for nothing.
  EXPECT_EQ(plan.Balance, 100000 - 5000 - 725 + 1200);
  std::vector<std::string> notMoved;
  std::string folder;
  ASSERT_TRUE(TakeInConflictCopies(AccountPath, plan, notMoved, folder));
  EXPECT_EQ(ReadBytes(dir / "HOME.QFN"), AccountText(100000 - 5000 - 725 + 1200));
  EXPECT_TRUE(fs::exists(dir / "HOME3.sync-conflict-20270104-193453-V3UKCYT.DAT")) << "left as it is";
  EXPECT_TRUE(fs::exists(dir / "HOME conflict copies/HOME1 (conflicted copy 2027-01-04 193453).DAT"));
  EXPECT_EQ(CheckBalanceRecord(AccountPath).State, BalanceState::Whole);
}

// The account's own files, the copies left aside.
std::map<std::string, std::string> OwnFiles(const std::string& dir) {
  auto files = qftest::AccountFiles(dir);
  // Drops January's copies, the only ones these tests make, so that the comparison does not depend
  // on whether the copy has been moved yet.
  std::erase_if(files, [](const auto& f) { return IsConflictCopyName(f.first, "HOME1.DAT"); });
  return files;
}

TEST(ConflictCopies, EveryFailingCallOfTheTakingInLeavesTheAccountAsBeforeOrAsAfter) {
  const std::string copy = "HOME1.sync-conflict-20270104-193453-V3UKCYT.DAT";
  std::map<std::string, std::string> after;
  {
    // A run without faults gives the files that a completed taking in must leave.
    TempDir a;
    SameMonthOnBoth(a, copy);
    MergePlan plan;
    std::vector<std::string> notMoved;
    std::string folder;
    ASSERT_TRUE(PlanConflictCopies(AccountPath, -1, plan));
    ASSERT_TRUE(TakeInConflictCopies(AccountPath, plan, notMoved, folder));
    after = OwnFiles(a.Path());
  }
  using platform::calls::Kind;
  for (int k = 0; k < platform::calls::KindCount; ++k) {
    // Fails the first call of this kind, then the second, and so on. With three such calls, n = 4
    // meets no failure, the count of 3 is below 4 and the loop ends.
    for (long n = 1;; ++n) {
      TempDir a;
      SameMonthOnBoth(a, copy);
      const auto before = OwnFiles(a.Path());
      MergePlan plan;
      // Planned before the fault is set, so that only calls made by the taking in are counted and
      // failed.
      ASSERT_TRUE(PlanConflictCopies(AccountPath, -1, plan));
      std::vector<std::string> notMoved;
      std::string folder;
      platform::fault::Reset();
      platform::fault::FailNth(static_cast<Kind>(k), n, EIO);
      const bool taken = TakeInConflictCopies(AccountPath, plan, notMoved, folder);
      const long calls = platform::fault::CallsMade(static_cast<Kind>(k));
      // The fault is lifted before recovery, which has to finish or undo the work with calls that
      // succeed.
      platform::fault::Reset();
      RecoverAccountFiles(AccountPath);
      const auto now = OwnFiles(a.Path());
      const std::string what = std::string(platform::fault::KindName(static_cast<Kind>(k))) + " call " + std::to_string(n);
      // Reported as taken, the account must be in its final state. Reported as not taken, it may
      // be in either, because recovery can still complete a set that was already committed, but
      // never in a mix of the two.
      EXPECT_TRUE(now == (taken ? after : before) || (!taken && now == after)) << what << qftest::Differences(now, after);
      EXPECT_TRUE(qftest::WorkFiles(a.Path()).empty()) << what;
      if (!taken) {
        EXPECT_TRUE(fs::exists(a / copy)) << what << ": a copy not taken in stays";
      }
      if (calls < n) break;
    }
  }
}

}  // namespace

namespace {

// Another machine's Save of January, as far as the sync tool has brought it:
// its journal, and its staged file or not.
void ArriveHalfWay(const TempDir& dir, const std::string& staged, bool withStaged) {
  // The journal carries the sum of these bytes even when the staged file is not written, so it
  // always describes a complete command.
  const std::string bytes = MonthText({{"401", "Far", "9.00"}});
  platform::ContentSum sum;
  sum.Add(bytes.data(), bytes.size());
  platform::Journal journal{"Save", {{staged, "HOME1.DAT", sum}}};
  WriteBytes(dir / ".HOME.QFN.qf-journal", platform::FormatJournal(journal));
  if (withStaged) WriteBytes(dir / staged, bytes);
}

// Names that sync tools use for their own files. One of them contains the name of a staged file,
// so a search for leftovers that matched loosely would take it for the program's own.
const std::vector<std::string> SyncToolFiles = {".syncthing.HOME1.DAT.tmp", "~syncthing~HOME1.DAT.tmp",
                                                ".syncthing..HOME1.DAT.qf-999-1.tmp", ".~HOME1.DAT", ".dropbox.cache"};

TEST(HalfArrived, AJournalWithoutItsFilesBlocksNothingAndIsNeverCarriedOut) {
  TempDir dir;
  StartAccount(dir.Path());
  for (const std::string& name : SyncToolFiles) WriteBytes(dir / name, "theirs " + name);
  ArriveHalfWay(dir, ".HOME1.DAT.qf-999-1", false);
  const std::string january = ReadBytes(dir / "HOME1.DAT");
  // The journal names a staged file that is not here, so the work is taken to belong to another
  // machine and January must stay as it was.
  EXPECT_EQ(RecoverAccountFiles(AccountPath).Outcome, Recovery::Elsewhere);
  EXPECT_TRUE(FinishInterruptedWork(nullptr, AccountPath));
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), january);
  // A save here goes on: the other machine's journal is no longer needed by anyone here.
  SaveMonth(dir.Path(), 2, {{"301", "Power", "30.00"}}, 97000);
  EXPECT_EQ(ReadBytes(dir / "HOME2.DAT"), MonthText({{"301", "Power", "30.00"}}));
  // The save made here has replaced the foreign journal and left none of its own behind.
  EXPECT_FALSE(fs::exists(dir / ".HOME.QFN.qf-journal"));
  for (const std::string& name : SyncToolFiles) EXPECT_EQ(ReadBytes(dir / name), "theirs " + name) << name;
}

TEST(HalfArrived, AJournalThatArrivedWithItsFilesCompletesTheOtherMachinesCommand) {
  TempDir dir;
  StartAccount(dir.Path());
  for (const std::string& name : SyncToolFiles) WriteBytes(dir / name, "theirs " + name);
  // The staged file is the only difference from the test above, and its presence alone turns the
  // outcome from Elsewhere to Completed.
  ArriveHalfWay(dir, ".HOME1.DAT.qf-999-1", true);
  EXPECT_EQ(RecoverAccountFiles(AccountPath).Outcome, Recovery::Completed);
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), MonthText({{"401", "Far", "9.00"}}));
  for (const std::string& name : SyncToolFiles) EXPECT_EQ(ReadBytes(dir / name), "theirs " + name) << name;
}

}  // namespace
