// The companion command on an account a sync tool changed: check lists what
// there is to do, import refuses a torn set, export writes the balance the
// entries give.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_app.h"
#include "tests/cli/cli_support.h"

namespace {

using namespace clitest;

// January's account after an import, which writes its balance record.
void RecordedAccount(const TempDir& dir) {
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  // The command itself writes the record, so the tests start from files as the program leaves
  // them. A failed ASSERT leaves only this helper; the test that called it goes on.
  ASSERT_EQ(Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx")}).Code, 0);
}

// February as the other machine saved it, one more check, arrived alone.
void TearFebruary(const TempDir& dir) {
  // Built on the state after the import, so that February differs from the saved one by check 111
  // alone.
  Months other = JanuaryMonthsAfterImport();
  other[2].push_back({"111", "2/20/24", "Power", "30.00", "", false});
  // Goes straight to the month's file: the account file and the balance record still speak of the
  // set before it, which is what tears the set.
  WriteBytes(dir.File("HOME2.DAT"), MonthBytes(other[2]));
}

// Gives the text from "Opening balance" through the end of the next line, without its newline. A
// journal without that heading gives an empty string.
std::string OpeningLine(const std::string& journal) {
  const std::size_t at = journal.find("Opening balance\n");
  return at == std::string::npos ? "" : journal.substr(at, journal.find('\n', journal.find('\n', at) + 1) - at);
}

TEST(SyncCheck, AWholeSetHasNothingToDo) {
  TempDir dir;
  RecordedAccount(dir);
  const CliRun run = Cli({"check", dir.File("HOME.QFN")});
  EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
  EXPECT_NE(run.Out.find("every file is as its last save wrote it, and no conflict copy is there"), std::string::npos)
      << run.Out;
}

TEST(SyncCheck, ATornSetIsListedRefusedByImportAndExportedWithTheEntriesBalance) {
  TempDir dir;
  RecordedAccount(dir);
  // Exported while the set is whole, to have an opening balance to compare with after the tear.
  const CliRun before = Cli({"export", dir.File("HOME.QFN"), "--format", "ledger"});
  ASSERT_EQ(before.Code, 0);
  TearFebruary(dir);
  const CliRun check = Cli({"check", dir.File("HOME.QFN")});
  EXPECT_EQ(check.Code, 1);
  EXPECT_NE(check.Out.find("were not all written by the same save: HOME2.DAT changed since"), std::string::npos)
      << check.Out;
  // Check 111 lowers what the entries give but not the stored balance: 2110.67 - 30.00 = 2080.67.
  EXPECT_NE(check.Out.find("The balance is 2110.67; the entries in the month files give 2080.67."), std::string::npos)
      << check.Out;

  const auto files = DirectoryFiles(dir.Path());
  const CliRun import = Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx")});
  EXPECT_EQ(import.Code, 1);
  EXPECT_NE(import.Err.find("its files were not all written by the same save (HOME2.DAT changed since); nothing was "
                            "changed"),
            std::string::npos)
      << import.Err;
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);

  // Unlike import, export goes on with a torn set: it exits 0 and puts its note on standard error,
  // apart from the journal.
  const CliRun exported = Cli({"export", dir.File("HOME.QFN"), "--format", "ledger"});
  EXPECT_EQ(exported.Code, 0);
  EXPECT_NE(exported.Err.find("the balance in the account file (2110.67) is not the one its entries give (2080.67); "
                              "the export uses 2080.67"),
            std::string::npos)
      << exported.Err;
  EXPECT_EQ(OpeningLine(exported.Out), OpeningLine(before.Out)) << "the opening balance is the record's";
  // Two missing headings would also compare equal, so the line has to be there.
  EXPECT_FALSE(OpeningLine(before.Out).empty());
}

TEST(SyncCheck, EveryConflictCopyIsListedWithWhatItWouldTakeIn) {
  TempDir dir;
  RecordedAccount(dir);
  Months other = JanuaryMonthsAfterImport();
  // The one entry March lacks; taken in, it gives 2110.67 - 64.10 = 2046.57.
  other[3].push_back({"112", "3/9/24", "Garage", "64.10", "tyres", false});
  // Two ways of naming a conflict copy are tried: a mark before the extension here, words in
  // parentheses below.
  WriteBytes(dir.File("HOME3.sync-conflict-20270104-193453-V3UKCYT.DAT"), MonthBytes(other[3]));
  WriteBytes(dir.File("HOME (conflicted copy 2027-01-04 193453).QFN"), AccountBytes("1"));
  const CliRun run = Cli({"check", dir.File("HOME.QFN")});
  EXPECT_EQ(run.Code, 1);
  // The whole output is compared, so the order counts too: the account file's copy comes before
  // the month's.
  EXPECT_EQ(run.Out,
            "Conflict copies:\n"
            "HOME (conflicted copy 2027-01-04 193453).QFN: a copy of the account file or its balance record; it holds "
            "no entries.\n"
            "HOME3.sync-conflict-20270104-193453-V3UKCYT.DAT: 1 entry that March lacks:\n"
            "    112  3/9/24  Garage  64.10  tyres\n"
            "Taken in, the balance would be 2046.57. Open the account in Quillfen to take them in.\n");
  EXPECT_TRUE(std::filesystem::exists(dir.File("HOME3.sync-conflict-20270104-193453-V3UKCYT.DAT"))) << "check changes nothing";
}

}  // namespace
