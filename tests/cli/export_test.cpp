// export: the year as RFC 4180 CSV, and as a journal that parses back (here
// and, where installed, in ledger and hledger) to the program's balance.
#include <gtest/gtest.h>
#include <stdio.h>

#include <cctype>
#include <map>

#include "platform/file_calls.h"
#include "platform/write_failure.h"
#include "tests/cli/cli_support.h"
#include "tests/support/write_calls.h"

namespace {

using namespace clitest;

// Builds on the shared January account and appends, so 111 is the last entry of month 1 and 112
// the last of month 3. The journal tests pick transactions by index and rely on that order.
Months ExportMonths() {
  Months m = JanuaryMonths();
  // The comma and the double quotes force CSV quoting, the byte E9 has to come out as the UTF-8
  // pair C3 A9, and the semicolon in the memo must survive both a CSV field and a journal comment.
  m[1].push_back({"111", "1/29/24", "Caf\xE9 \"Le Coin\", Inc", "8.75", "lunch; tip", false});  // code page 1252
  // Neither the date nor the payee suits a journal as it stands: "sometime" gives no day, and text
  // in parentheses after the day would be read as a check code.
  m[3].push_back({"112", "sometime", "(Cash) Store", "3.00", "", true});
  return m;
}

// The account stores amounts without a sign and the export supplies it: a 9999 entry counts up,
// the others count down, so the stored 8.75 becomes -8.75.
TEST(ExportCsv, TheYearRowByRowQuotedWhereNeeded) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, ExportMonths());
  const CliRun run = Cli({"export", dir.File("HOME.QFN"), "--format", "csv"});
  // Stops here when the run fails, so that the error text is shown and not a long difference of
  // outputs.
  ASSERT_EQ(run.Code, 0) << run.Err;
  const std::string expected =
      "Month,Number,Date,Payee,Amount,Memo,Cleared\r\n"
      "0,95,12/28/23,Old Check,-20.00,,no\r\n"
      "1,101,1/3/24,ACME Hardware,-12.50,nails,no\r\n"
      "1,9999,1/1/24,Payroll,1500.00,,no\r\n"
      "1,102,1/5/24,City Water,-45.00,,no\r\n"
      "1,103,1/12/24,Grocer,-45.00,,no\r\n"
      "1,104,1/20/24,Bob,-40.00,,yes\r\n"
      "1,105,1/25/24,Gas Co,-60.00,,no\r\n"
      "1,106,1/28/24,Book Store,-25.00,,no\r\n"
      "1,107,1/28/24,Shoe Store,-25.00,,no\r\n"
      "1,111,1/29/24,\"Caf\xC3\xA9 \"\"Le Coin\"\", Inc\",-8.75,lunch; tip,no\r\n"
      "2,108,2/1/24,Rent,-500.00,February,no\r\n"
      "2,109,2/10/24,Phone,-30.00,,no\r\n"
      "3,110,3/1/24,Dentist,-80.00,,no\r\n"
      "3,112,sometime,(Cash) Store,-3.00,,yes\r\n";
  // Compares the whole text, so the CR LF line ends and the row order count too. Rows go month by
  // month and then in register order, not by date: Payroll of 1/1/24 stands after ACME Hardware of
  // 1/3/24.
  EXPECT_EQ(run.Out, expected);
  const CliRun month = Cli({"export", dir.File("HOME.QFN"), "--format", "csv", "--month", "2"});
  EXPECT_EQ(month.Out, "Month,Number,Date,Payee,Amount,Memo,Cleared\r\n2,108,2/1/24,Rent,-500.00,February,no\r\n"
                       "2,109,2/10/24,Phone,-30.00,,no\r\n");
}

// A journal read back: every transaction's day, mark, code, description,
// and its postings' accounts and cents (an elided amount balances the rest).
struct Posting {
  std::string Account;
  // Signed whole cents, so that sums can be compared exactly, without floating-point rounding.
  long long Cents = 0;
};
struct Transaction {
  // Day keeps the journal's own YYYY-MM-DD text. Code stays empty when the head line has no
  // parentheses after the day and mark.
  std::string Day, Code, Description;
  bool Cleared = false;
  std::vector<std::string> Comments;
  // In the order of the lines. The tests expect the checking account at index 0 and the balancing
  // account at index 1.
  std::vector<Posting> Postings;
};

// "DAY[ *][ (CODE)][ DESCRIPTION]"
bool ParseHead(const std::string& line, Transaction& t) {
  // The length is checked before the fixed positions 4 and 7 are read. The cast matters because
  // isdigit is undefined for a negative char, which a byte above 127 can be. Indented lines fail
  // here and go on to the comment and posting checks.
  if (line.size() < 10 || line[4] != '-' || line[7] != '-' || !std::isdigit(static_cast<unsigned char>(line[0])))
    return false;
  t.Day = line.substr(0, 10);
  std::string rest = line.substr(10);
  // The mark is taken off before the code is looked for, as it stands first. "2024-01-20 * (104)
  // Bob" leaves " * (104) Bob", then " (104) Bob" with Cleared set, then " Bob" with Code "104",
  // and so the description "Bob".
  if (rest.rfind(" *", 0) == 0) {
    t.Cleared = true;
    rest = rest.substr(2);
  }
  // Without a closing parenthesis the text stays part of the description. A payee such as "(Cash)
  // Store" directly after the day would lose "Cash" to the code here, which is why the journal is
  // expected to put "- " before it.
  if (rest.rfind(" (", 0) == 0 && rest.find(')') != std::string::npos) {
    t.Code = rest.substr(2, rest.find(')') - 2);
    rest = rest.substr(rest.find(')') + 1);
  }
  if (!rest.empty() && rest[0] == ' ') t.Description = rest.substr(1);
  // Text stuck to the day, mark or code without a space is no head line. The transaction may be
  // partly filled by then, so callers must drop it on false.
  return rest.empty() || rest[0] == ' ';
}

// "    ACCOUNT[  $[-]D.CC]"; an elided amount balances the postings before it.
bool ParsePosting(const std::string& line, Transaction& t) {
  // Exactly four spaces introduce a posting. A fifth space or a semicolon means something else,
  // and the size check keeps line[4] within the text.
  if (line.rfind("    ", 0) != 0 || line.size() < 5 || line[4] == ' ' || line[4] == ';') return false;
  // Two spaces end the account name, so a name may hold single ones, as "Equity:Opening Balances"
  // does. The search starts at 4 to pass over the indent.
  const std::size_t gap = line.find("  ", 4);
  Posting p{line.substr(4, gap == std::string::npos ? std::string::npos : gap - 4), 0};
  if (gap == std::string::npos) {
    // The elided amount is the negated sum of the postings already stored: after one of -4000
    // cents it is 4000. The new posting is appended only at the end, so it never counts itself.
    for (const Posting& other : t.Postings) p.Cents -= other.Cents;
  } else {
    std::string amount = line.substr(line.find_first_not_of(' ', gap));
    if (amount.empty() || amount[0] != '$') return false;
    amount = amount.substr(1);
    const bool negative = !amount.empty() && amount[0] == '-';
    if (negative) amount = amount.substr(1);
    const std::size_t point = amount.find('.');
    // Insists on exactly two digits after the point, because the next step joins both parts and
    // reads them as cents: "$-40.00" gives "40" and "00", then 4000, then -4000.
    if (point == std::string::npos || amount.size() != point + 3) return false;
    p.Cents = std::stoll(amount.substr(0, point) + amount.substr(point + 1)) * (negative ? -1 : 1);
  }
  t.Postings.push_back(p);
  return true;
}

// Tries each line as a head, then as a comment, then as a posting. A head opens a new transaction,
// and the comments and postings after it go to the one opened last.
std::vector<Transaction> ParseJournal(const std::string& text) {
  std::vector<Transaction> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    // Fresh for each line, so whatever a rejected line left in it is thrown away.
    Transaction head;
    if (ParseHead(line, head)) {
      out.push_back(head);
    } else if (!out.empty() && line.rfind("    ; ", 0) == 0) {
      // Six characters go: the four spaces of the indent, the semicolon and the space after it.
      out.back().Comments.push_back(line.substr(6));
    } else if (out.empty() || !ParsePosting(line, out.back())) {
      // Records a failure and reads on, so one run shows every line that does not parse. The test
      // for an empty list comes first in the condition above, since back() on an empty vector is
      // undefined.
      ADD_FAILURE() << "not a journal line: " << line;
    }
  }
  return out;
}

// Matches the full account name, so subaccounts are not added in, and an account that never occurs
// totals 0.
long long AccountTotal(const std::vector<Transaction>& journal, const std::string& account) {
  long long total = 0;
  for (const Transaction& t : journal)
    for (const Posting& p : t.Postings) total += p.Account == account ? p.Cents : 0;
  return total;
}

TEST(ExportJournal, ParsesBackToTheProgramsBalance) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, ExportMonths());
  const CliRun run = Cli({"export", dir.File("HOME.QFN"), "--format", "ledger"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  const std::vector<Transaction> journal = ParseJournal(run.Out);
  ASSERT_EQ(journal.size(), 15u) << run.Out;  // the opening balance and 14 entries
  // The entries sum to 605.75 (1500.00 in, 894.25 out), so the total is right only if the opening
  // balance was worked back to 1504.92.
  EXPECT_EQ(AccountTotal(journal, "Assets:Checking"), 211067);
  for (const Transaction& t : journal) {
    // Has to be an ASSERT, as the next line and the checks below index both postings.
    ASSERT_EQ(t.Postings.size(), 2u) << t.Description;
    EXPECT_EQ(t.Postings[0].Cents + t.Postings[1].Cents, 0) << t.Description;
  }
  const Transaction& opening = journal[0];
  EXPECT_EQ(opening.Description, "Opening balance");
  EXPECT_EQ(opening.Day, "2023-12-28") << "the first entry's day";
  EXPECT_EQ(opening.Postings[1].Account, "Equity:Opening Balances");
  // Index 3 because the opening balance, month 0's check 95 and January's 101 come first.
  const Transaction& deposit = journal[3];
  EXPECT_EQ(deposit.Description, "Payroll");
  EXPECT_EQ(deposit.Code, "") << "a deposit's 9999 is no check number";
  EXPECT_EQ(deposit.Postings[1].Account, "Income:Deposits");
  const Transaction& bob = journal[6];
  EXPECT_TRUE(bob.Cleared);
  EXPECT_EQ(bob.Code, "104");
  EXPECT_EQ(bob.Postings[0].Cents, -4000);
  EXPECT_FALSE(journal[7].Cleared);
  // The last January entry: the opening balance, one entry of month 0 and eight of January stand
  // before it.
  const Transaction& cafe = journal[10];
  EXPECT_EQ(cafe.Description, "Caf\xC3\xA9 \"Le Coin\", Inc");
  EXPECT_EQ(cafe.Comments, std::vector<std::string>{"lunch; tip"});
  const Transaction& cash = journal[14];
  EXPECT_EQ(cash.Description, "- (Cash) Store") << "not a code";
  // The entry before it in the register is Dentist of 3/1/24, whose day is borrowed. The text as
  // typed is kept in a comment, so nothing is lost.
  EXPECT_EQ(cash.Day, "2024-03-01") << "the day before it, for a date that cannot be read";
  EXPECT_EQ(cash.Comments, std::vector<std::string>{"date as entered: sometime"});
}

TEST(ExportJournal, OneMonthOpensWithTheBalanceBeforeIt) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, ExportMonths());
  const std::string out = dir.File("feb.ledger");
  const CliRun run = Cli({"export", dir.File("HOME.QFN"), "--format", "ledger", "--month", "2", "-o", out});
  ASSERT_EQ(run.Code, 0) << run.Err;
  // With -o the journal goes to the file and standard output stays empty.
  EXPECT_EQ(run.Out, "");
  const std::vector<Transaction> journal = ParseJournal(ReadBytes(out));
  ASSERT_EQ(journal.size(), 3u);
  // Months 2 and 3 took 530.00 and 83.00 off: before month 2 the account
  // held 2110.67 + 613.00; after it, 2110.67 + 83.00.
  EXPECT_EQ(journal[0].Postings[0].Cents, 272367);
  // The opening 2723.67 less Rent 500.00 and Phone 30.00 gives 2193.67.
  EXPECT_EQ(AccountTotal(journal, "Assets:Checking"), 219367);
}

TEST(Export, NeverWritesOverTheAccountsOwnFiles) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, ExportMonths());
  const auto files = DirectoryFiles(dir.Path());
  // The second name is not spelled as on disk, where the file is HOME3.DAT: the refusal must
  // ignore case.
  for (const char* name : {"HOME.QFN", "home3.dat"}) {
    const CliRun run = Cli({"export", dir.File("HOME.QFN"), "--format", "csv", "-o", dir.File(name)});
    // Refused as a usage error, which exits with 2, not as a failed run, which exits with 1.
    EXPECT_EQ(run.Code, 2) << name;
    EXPECT_NE(run.Err.find("is one of the account's own files"), std::string::npos) << run.Err;
  }
  EXPECT_EQ(DirectoryFiles(dir.Path()), files);
}

// Names alone, without contents, because the export under test may rightly change what its target
// holds.
std::string Names(const std::string& dir) {
  std::string names;
  for (const auto& file : DirectoryFiles(dir)) names += file.first + "\n";
  return names;
}

// An export into a file is written as it goes, in parts, and is all or
// nothing: with each call of the file layer failing in turn, either the
// new file is complete or the old one is as it was, no temporary file is
// left, and a failed write says why.
TEST(Export, IntoAFileIsAllOrNothingWithEachCallFailing) {
  using platform::calls::Kind;
  Months months = ExportMonths();
  for (int i = 0; i < 3000; ++i)  // several parts of the export's buffer
    months[4].push_back({std::to_string(2000 + i), "4/2/24", "Payee of a long month", "1.25", "memo", i % 2 == 0});
  TempDir clean;
  WriteAccount(clean, "HOME", JanuaryBalance, months);
  // A run to standard output gives the bytes a complete file must hold.
  const CliRun whole = Cli({"export", clean.File("HOME.QFN"), "--format", "csv"});
  ASSERT_EQ(whole.Code, 0) << whole.Err;
  // Makes sure the export is over 131072 bytes, so that it takes more than one write and a failure
  // can fall between parts.
  ASSERT_GT(whole.Out.size(), 2u * 64 * 1024);
  for (const Kind kind : {Kind::Open, Kind::Read, Kind::Write, Kind::Sync, Kind::Rename, Kind::SyncDir, Kind::Close}) {
    // Moves the failure one call further each time. If a run makes four calls of a kind, n from 1
    // to 4 fails each of them, and n = 5 fails none and ends the loop.
    for (long n = 1;; ++n) {
      TempDir dir;
      WriteAccount(dir, "HOME", JanuaryBalance, months);
      const std::string out = dir.File("year.csv");
      // The target exists beforehand, so the list of names must be the same whether the export
      // succeeds or fails.
      WriteBytes(out, "the old export\n");
      const std::string names = Names(dir.Path());
      platform::fault::Reset();
      platform::fault::FailNth(kind, n, EDQUOT);
      const CliRun run = Cli({"export", dir.File("HOME.QFN"), "--format", "csv", "-o", out});
      const long calls = platform::fault::CallsMade(kind);
      // Disarms the failure before the test itself reads files below.
      platform::fault::Reset();
      const std::string what = std::string(platform::fault::KindName(kind)) + " call " + std::to_string(n) + ": " + run.Err;
      // An injected failure may be survived, giving 0, but then the file must be complete. With 1
      // the old text must still be there.
      ASSERT_TRUE(run.Code == 0 || run.Code == 1) << what;
      EXPECT_EQ(ReadBytes(out), run.Code == 0 ? whole.Out : "the old export\n") << what;
      EXPECT_EQ(Names(dir.Path()), names) << what << ": no file added or left behind";
      if (run.Code == 1 && qftest::WritesToDisk(kind)) {
        EXPECT_NE(run.Err.find(": the disk quota is exceeded"), std::string::npos) << what;
      }
      if (calls < n) break;
    }
  }
}

// The tool's answer to "balance of Assets:Checking" for the journal, or ""
// when the tool is not installed.
std::string ToolBalance(const std::string& command) {
  // Standard error is merged in, so what a failing tool complains of reaches the test's message.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  const int status = ::pclose(pipe);
  return status == 0 ? out : "(failed: " + out + ")";
}

bool Installed(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

TEST(ExportJournal, LedgerAndHledgerReadTheProgramsBalance) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, ExportMonths());
  const std::string journal = dir.File("home.ledger");
  ASSERT_EQ(Cli({"export", dir.File("HOME.QFN"), "--format", "ledger", "-o", journal}).Code, 0);
  const std::map<std::string, std::string> tools = {
      {"ledger", "ledger -f " + journal + " balance --flat Assets:Checking"},
      {"hledger", "hledger -f " + journal + " balance --flat --no-total Assets:Checking"},
  };
  int checked = 0;
  for (const auto& [tool, command] : tools) {
    if (!Installed(tool.c_str())) continue;
    ++checked;
    const std::string out = ToolBalance(command);
    EXPECT_NE(out.find("$2110.67"), std::string::npos) << tool << ": " << out;
    const std::string deposits = ToolBalance(tool + " -f " + journal + " balance --flat Income:Deposits");
    // Income is negative in double entry: the 1500.00 added to checking is taken from
    // Income:Deposits.
    EXPECT_NE(deposits.find("$-1500.00"), std::string::npos) << tool << ": " << deposits;
  }
  // Skips only when neither tool ran. With one installed, its checks decide.
  if (checked == 0) GTEST_SKIP() << "neither ledger nor hledger is installed";
}

// Last year's check carried in month 0 and a January entry, both typed
// without a year, and payees and memos holding a lone LF.
Months CarriedMonths() {
  Months m;
  m[0] = {{"50", "12/28", "Old\nCheck", "20.00", "carried\nfrom last year", false}};
  m[1] = {{"101", "1/3", "Grocer", "45.00", "milk\nbread", true}, {"9999", "1/15/24", "Pay\nroll", "500.00", "", false}};
  m[2] = {{"102", "2/2/24", "Rent", "300.00", "", false}};
  return m;
}

TEST(ExportJournal, DatesWithoutAYearAndLineEndsInPayeesReadInLedgerAndHledger) {
  TempDir dir;
  WriteAccount(dir, "HOME", "100000", CarriedMonths());
  const std::string journal = dir.File("home.ledger");
  ASSERT_EQ(Cli({"export", dir.File("HOME.QFN"), "--format", "ledger", "-o", journal}).Code, 0);
  const std::string text = ReadBytes(journal);
  EXPECT_NE(text.find("2023-12-28 (50) Old Check\n    ; carried\n    ; from last year\n"), std::string::npos) << text;
  EXPECT_NE(text.find("2024-01-03 * (101) Grocer\n    ; milk\n    ; bread\n"), std::string::npos) << text;
  EXPECT_NE(text.find("2024-01-15 Pay roll\n"), std::string::npos) << text;
  const std::vector<Transaction> parsed = ParseJournal(text);
  // The balance is written as cents, so "100000" is 1000.00. The entries sum to 135.00 (500.00
  // less 20.00, 45.00 and 300.00), which puts the opening balance at 865.00.
  EXPECT_EQ(AccountTotal(parsed, "Assets:Checking"), 100000);
  // After January the account held its balance less February's entries.
  const struct {
    const char* tool;
    // A format with two places: the journal's path and any further options, which are empty for
    // the whole year.
    const char* command;
  } tools[] = {{"ledger", "ledger -f %s balance --flat Assets:Checking%s"},
               {"hledger", "hledger -f %s balance --flat --no-total Assets:Checking%s"}};
  int checked = 0;
  for (const auto& t : tools) {
    if (!Installed(t.tool)) continue;
    ++checked;
    char whole[512], january[512];
    std::snprintf(whole, sizeof whole, t.command, journal.c_str(), "");
    // The end date is exclusive in both tools, so Rent of 2/2/24 is left out: 865.00 - 20.00 -
    // 45.00 + 500.00 is 1300.00.
    std::snprintf(january, sizeof january, t.command, journal.c_str(), " -e 2024-02-01");
    const std::string all = ToolBalance(whole), afterJanuary = ToolBalance(january);
    EXPECT_NE(all.find("$1000.00"), std::string::npos) << t.tool << ": " << all;
    EXPECT_NE(afterJanuary.find("$1300.00"), std::string::npos) << t.tool << ": " << afterJanuary;
  }
  if (checked == 0) GTEST_SKIP() << "neither ledger nor hledger is installed";
}

TEST(ExportJournal, TheYearGivenIsTheRegistersMonthZerosTheYearBefore) {
  TempDir dir;
  WriteAccount(dir, "HOME", "100000", CarriedMonths());
  const CliRun run = Cli({"export", dir.File("HOME.QFN"), "--format", "ledger", "--year", "2030"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_NE(run.Out.find("2029-12-28 (50) Old Check"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("2030-01-03 * (101) Grocer"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("2024-01-15 Pay roll"), std::string::npos) << "a date with its year keeps it";
}

}  // namespace
