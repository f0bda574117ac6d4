// gaps: missing check numbers as ranges, numbers used twice with their months.
#include <gtest/gtest.h>

#include "tests/cli/cli_support.h"

namespace {

using namespace clitest;

// Checks the text the gaps command prints for small made-up accounts: the range of check numbers,
// the holes in it, the numbers used twice and the checks set apart. Each test fills a Months,
// writes it with WriteAccount, runs Cli and searches the output for pieces of text, so the spacing
// and line order inside a piece count too. The accounts have a balance of 0, which no expectation
// looks at.
TEST(Gaps, MissingNumbersAndNumbersUsedTwice) {
  TempDir dir;
  Months m;
  m[0] = {{"98", "12/30/23", "Old", "1.00", "", true}};
  m[1] = {{"101", "1/2/24", "A", "1.00", "", false},  {"0104", "1/3/24", "B", "2.00", "", false},
          {"9999", "1/4/24", "Pay", "9.00", "", false}, {"", "1/5/24", "Card", "3.00", "", false},
          {"ATM", "1/6/24", "Cash", "4.00", "", false}};
  m[4] = {{"104", "4/1/24", "C", "5.00", "", false}, {"105", "4/2/24", "D", "6.00", "", false}};
  WriteAccount(dir, "HOME", "0", m);
  const CliRun run = Cli({"gaps", dir.File("HOME.QFN")});
  ASSERT_EQ(run.Code, 0) << run.Err;
  // The four are 101, 0104, 104 and 105: a number used twice counts twice. 98 is left out as month
  // 0's, 9999 as a deposit, and the empty one and ATM because they are not digits.
  EXPECT_NE(run.Out.find(": 4 numbered checks, 101 to 105.\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\nMissing (2): 102-103\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("Used more than once (1):\n"), std::string::npos) << run.Out;
  // 0104 and 104 are compared as numbers, so they clash; the first column shows the number, the
  // third the text as typed.
  EXPECT_NE(run.Out.find("    104      1  0104    1/3/24   -2.00  B\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("    104      4  104     4/1/24   -5.00  C\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("1 check has no number."), std::string::npos);
  EXPECT_NE(run.Out.find("1 check has a number that is not digits."), std::string::npos);
}

TEST(Gaps, LastYearsCarriedChecksAreListedApartNotCountedIntoTheRange) {
  TempDir dir;
  Months m;
  m[0] = {{"50", "12/20", "Old Check", "7.00", "", false}, {"9999", "12/30", "Old Deposit", "9.00", "", false}};
  // 101 to 105 go to month 1 and 106 to 111 to month 2, an unbroken run across two month files.
  for (int n = 101; n <= 111; ++n) m[n <= 105 ? 1 : 2].push_back({std::to_string(n), "1/5", "P", "1.00", "", false});
  WriteAccount(dir, "HOME", "0", m);
  const CliRun run = Cli({"gaps", dir.File("HOME.QFN")});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_NE(run.Out.find(": 11 numbered checks, 101 to 111.\nNo check number is missing.\n"), std::string::npos)
      << run.Out;
  // The carried deposit, 9999, is not among them, hence the 1.
  EXPECT_NE(run.Out.find("Carried over from last year, in month 0 (1):\n"
                         "  Number  Date   Amount  Payee\n"
                         "  50      12/20   -7.00  Old Check\n"),
            std::string::npos)
      << run.Out;
  // Only carried checks: the range is empty, the carried ones still shown.
  Months carriedOnly;
  carriedOnly[0] = m[0];
  WriteAccount(dir, "OLD", "0", carriedOnly);
  const CliRun old = Cli({"gaps", dir.File("OLD.QFN")});
  EXPECT_NE(old.Out.find("no check with a number.\nCarried over from last year, in month 0 (1):"), std::string::npos)
      << old.Out;
}

TEST(Gaps, AnUnbrokenRunAndAnAccountWithoutChecks) {
  TempDir dir;
  Months m;
  m[2] = {{"7", "2/1/24", "A", "1.00", "", false}, {"8", "2/1/24", "B", "1.00", "", false}};
  WriteAccount(dir, "HOME", "0", m);
  const CliRun run = Cli({"gaps", dir.File("HOME.QFN")});
  EXPECT_NE(run.Out.find("No check number is missing.\nNo check number is used twice.\n"), std::string::npos) << run.Out;
  WriteAccount(dir, "EMPTY", "0", Months{});
  EXPECT_NE(Cli({"gaps", dir.File("EMPTY.QFN")}).Out.find("no check with a number"), std::string::npos);
}

}  // namespace
