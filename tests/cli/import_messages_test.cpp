// What import says beyond its report: who holds the lock, the file layer's
// lines under the command's name, the delimiter a file seems to use, the
// limits of a statement, and the check numbers it finds in descriptions.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "cli/account_guard.h"
#include "cli/description_number.h"
#include "cli/statement_file.h"
#include "platform/instance_lock.h"
#include "tests/cli/cli_support.h"

namespace {

using namespace clitest;

// A process named as the command is, holding the program's lock until it
// is ended.
class OtherCliRun {
 public:
  // Forks a child that takes the lock and reports over a pipe whether it got it. The parent waits
  // for that report, so Holds() is settled once construction ends, with no sleeping or polling.
  OtherCliRun() {
    int ready[2];
    // On failure the members keep their defaults, so Holds() is false and the destructor has
    // nothing to end.
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_NAME, "quillfen-cli");
      platform::InstanceLock lock(ProgramLockName);
      // Reports 'n' when someone else already holds the lock, so the test stops at its ASSERT and
      // does not blame the command.
      const char held = lock.HeldElsewhere() ? 'n' : 'y';
      if (::write(ready[1], &held, 1) != 1) ::_exit(1);
      ::pause();
      ::_exit(0);
    }
    ::close(ready[1]);
    // The parent closed its own write end first. A child that dies before reporting therefore
    // gives end of file, and holds_ stays false, where the read would otherwise block for ever.
    char held = 0;
    holds_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
  }
  ~OtherCliRun() {
    // Covers a failed pipe or fork. This check must stay: kill with a pid of -1 would signal every
    // process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  bool Holds() const { return holds_; }

 private:
  pid_t pid_ = -1;
  bool holds_ = false;
};

TEST(ImportMessages, ALockHeldByAnotherRunOfTheCommandIsNamedSo) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  const auto files = DirectoryFiles(dir.Path());
  {
    // The inner block ends the other process, and the destructor waits for it, so its lock is free
    // again when the test takes the lock itself further down.
    OtherCliRun other;
    ASSERT_TRUE(other.Holds());
    const CliRun run = Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "quillfen-cli: another quillfen-cli is working on an account; run this again once it is done. "
                       "Nothing was changed.\n");
    EXPECT_EQ(DirectoryFiles(dir.Path()), files);
  }
  // The program's own hold is the program's.
  platform::InstanceLock program(ProgramLockName);
  // Guards the next check: the message proves nothing unless this process really has the lock.
  ASSERT_FALSE(program.HeldElsewhere());
  EXPECT_NE(Cli({"import", dir.File("HOME.QFN"), Fixture("january.ofx")}).Err.find("Quillfen is running"),
            std::string::npos);
}

TEST(ImportMessages, TheFileLayersLinesCarryTheCommandsName) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  // January's file has entries to tick, so the import has to write it and meets the read-only
  // mode.
  ASSERT_EQ(::chmod(dir.File("HOME1.DAT").c_str(), 0444), 0);
  // The order of the redirections matters: standard error is sent to the pipe first, then standard
  // output is dropped. The other way round, both would be lost.
  const std::string command = std::string(QF_CLI_PROGRAM) + " import " + dir.File("HOME.QFN") + " " +
                              Fixture("january.ofx") + " 2>&1 >/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string err;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) err += buffer;
  const int status = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(err.find("quillfen-cli: " + dir.File("HOME1.DAT") + ": is read-only\n"), std::string::npos) << err;
  // The colon directly after the name keeps this from matching "quillfen-cli: ".
  EXPECT_EQ(err.find("quillfen: "), std::string::npos) << err;
  EXPECT_EQ(ReadBytes(dir.File("HOME1.DAT")), MonthBytes(JanuaryMonths()[1]));
}

TEST(ImportMessages, AFileOfAnotherDelimiterGetsTheHint) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  WriteBytes(dir.File("semi.csv"), "\"Date\";\"Check Number\";\"Description\";\"Amount\"\n\"01/15/2024\";\"101\";\"X\";\"-12.50\"\n");
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), dir.File("semi.csv")});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find(dir.File("semi.csv") + ":1: not CSV: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("(read with the delimiter ','; is it --delimiter ';'?)"), std::string::npos) << run.Err;
  EXPECT_EQ(Cli({"import", dir.File("HOME.QFN"), dir.File("semi.csv"), "--delimiter", ";", "--dry-run"}).Code, 0);
}

// A statement of count transactions, in CSV and in OFX.
std::string CsvOf(std::size_t count) {
  std::string rows = "Date,Check Number,Description,Amount\n";
  for (std::size_t i = 0; i < count; ++i) rows += "01/15/2024,,X,-1.00\n";
  return rows;
}
// Repeats the fixture's first transaction count times between the unchanged head and tail of the
// file, so only the number of transactions differs from a statement that is accepted.
std::string OfxOf(std::size_t count) {
  const std::string ofx = ReadBytes(Fixture("january.ofx"));
  const std::size_t from = ofx.find("<STMTTRN>"), to = ofx.find("</BANKTRANLIST>");
  // The 12 is the ten characters of the closing tag and the CR LF after it, so the copies stay on
  // lines of their own.
  const std::string one = ofx.substr(from, ofx.find("</STMTTRN>", from) + 12 - from);
  std::string list;
  for (std::size_t i = 0; i < count; ++i) list += one;
  return ofx.substr(0, from) + list + ofx.substr(to);
}

// The limit itself is read; one more is refused at once (an OFX before
// libofx reads it), and so is a file beyond the size limit.
TEST(ImportMessages, AStatementBeyondTheLimitsIsRefusedAtOnce) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  struct Case {
    const char* file;
    std::string bytes;
    int code;
    const char* says;  // "" for a statement read
  } cases[] = {
      {"limit.csv", CsvOf(kStatementTransactionLimit), 0, ""},
      {"many.csv", CsvOf(kStatementTransactionLimit + 1), 1, "more than the 20000 a statement may hold"},
      {"limit.ofx", OfxOf(kStatementTransactionLimit), 0, ""},
      {"many.ofx", OfxOf(kStatementTransactionLimit + 1), 1, "holds 20001 transactions, more than the 20000"},
      {"big.csv", std::string(kStatementSizeLimit + 1, ' '), 1, "is larger than the 20 MB a statement may be"},
  };
  for (const Case& c : cases) {
    WriteBytes(dir.File(c.file), c.bytes);
    // A dry run leaves the account alone, so each case starts from the same state.
    const CliRun run = Cli({"import", dir.File("HOME.QFN"), dir.File(c.file), "--dry-run"});
    EXPECT_EQ(run.Code, c.code) << c.file << ": " << run.Err;
    // An empty text marks the cases at the limit itself, where only the exit code is checked.
    if (c.says[0] != 0) {
      EXPECT_NE(run.Err.find(c.says), std::string::npos) << c.file << ": " << run.Err;
    }
  }
}

TEST(ImportMessages, AFileLibofxAcceptsIsReadAsBeforeWithoutWarnings) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  for (const char* file : {"january.ofx", "january-2x.ofx"}) {
    const CliRun run = Cli({"import", dir.File("HOME.QFN"), Fixture(file), "--dry-run"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out.find("Warning"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find(" of account 4400123456 (bank 121000248, checking): 8 transactions"), std::string::npos)
        << run.Out;
  }
}

TEST(ImportMessages, AnOfxOfAnEmptyTransactionListIsAQuietStatement) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  std::string ofx = ReadBytes(Fixture("january.ofx"));
  const std::size_t from = ofx.find("<STMTTRN>"), to = ofx.find("</BANKTRANLIST>");
  // Cuts from the first transaction to the end tag of the list. The list itself and the ledger
  // balance after it stay.
  ofx.erase(from, to - from);
  WriteBytes(dir.File("none.ofx"), ofx);
  const auto files = DirectoryFiles(dir.Path());
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), dir.File("none.ofx")});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_NE(run.Out.find("): 0 transactions; ledger balance 2345.67 on 2024-02-05\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("Nothing to tick; no file was changed."), std::string::npos) << run.Out;
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
}

TEST(ImportMessages, AnAccountChoiceForACsvFileIsAUsageError) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  const CliRun run = Cli({"import", dir.File("HOME.QFN"), Fixture("january-us.csv"), "--account", "123"});
  // The option does not fit a CSV file, so this is a usage error (2) and not a bad statement (1).
  EXPECT_EQ(run.Code, 2);
  EXPECT_NE(run.Err.find("--account chooses among the statements of an OFX file"), std::string::npos) << run.Err;
}

TEST(DescriptionNumber, ChecksWordsAndLeadingNumberSigns) {
  // The word must stand whole and be followed by the number: PAYCHECK, CHECKING and CHECK CARD
  // give none, nor does 101A with its letter. A number sign counts only at the start, so SHOE
  // STORE #12 gives none, and leading zeros are kept.
  const struct {
    const char* description;
    const char* number;
  } cases[] = {{"CHECK 101", "101"},     {"Check #101", "101"},   {"CHK 101", "101"},     {"CHQ 0101", "0101"},
               {"CHEQUE NO. 77", "77"},  {"#101", "101"},         {"# 101 RENT", "101"},  {"SHOE STORE #12", ""},
               {"CHECK CARD 4411", ""},  {"CHECKING FEE 5", ""},  {"PAYCHECK 12", ""},    {"CHECK 101A", ""},
               {"", ""},                 {"DEPOSIT", ""}};
  for (const auto& c : cases) EXPECT_EQ(CheckNumberInDescription(c.description), c.number) << c.description;
}

}  // namespace

namespace {

// A month a tool saved with LF alone is read, and the import that writes
// it back with CR LF says so, once; the next import has nothing to say.
TEST(ImportMessages, AnLfOnlyMonthWrittenBackIsSaidOnce) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  std::string lf = MonthBytes(JanuaryMonths()[1]);
  // Dropping each CR turns the month's CR LF into LF and changes nothing else.
  lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
  WriteBytes(dir.File("HOME1.DAT"), lf);
  // The statement ticks entries in months 0, 1 and 2 only, so month 3 must neither be rewritten
  // nor mentioned.
  WriteBytes(dir.File("HOME3.DAT"), "0\n");  // LF alone too, but not written
  const std::vector<std::string> args = {"import", dir.File("HOME.QFN"), Fixture("january-us.csv")};
  const CliRun dry = Cli({"import", dir.File("HOME.QFN"), Fixture("january-us.csv"), "--dry-run"});
  EXPECT_EQ(dry.Code, 0);
  // A dry run writes nothing back, so it has no line ends to report.
  EXPECT_EQ(dry.Err, "");
  const CliRun run = Cli(args);
  ASSERT_EQ(run.Code, 0) << run.Err;
  // The whole text is compared, which also shows that the line appears once and for no other file.
  EXPECT_EQ(run.Err, "quillfen-cli: " + dir.File("HOME1.DAT") +
                         ": its lines ended with LF alone; written back with CR LF, as the program writes them\n");
  EXPECT_EQ(ReadBytes(dir.File("HOME1.DAT")), MonthBytes(JanuaryMonthsAfterImport()[1]));
  EXPECT_EQ(ReadBytes(dir.File("HOME3.DAT")), "0\n");
  // January now has CR LF and its marks, so the second run has nothing to write or say.
  const CliRun again = Cli(args);
  EXPECT_EQ(again.Code, 0);
  EXPECT_EQ(again.Err, "");
}

}  // namespace
