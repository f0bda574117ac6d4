// The account file: reading its lines and balance, rewriting it on save,
// and the names of an account's files.
#include "data/account_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/month_file.h"
#include "data/open_account_state.h"
#include "tests/data/data_test_support.h"

namespace {

using qftest::ReadBytes;
using qftest::WriteBytes;

// Runs the account reader and the save on real files in a temporary directory, then checks the
// path helpers that name an account's files. The fixture clears the globals before and after each
// test, because the reader and the save pass their data through them, and sets AccountPath before
// the first read. ReadFile puts the bytes on disk and reads them back through that path. The
// AccountNames tests need no files and only set AccountPath.
class AccountFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    std::snprintf(AccountPath, sizeof AccountPath, "%s", (dir / "home.qfn").c_str());
  }
  void TearDown() override { ResetGlobals(); }

  bool ReadFile(const std::string& bytes) {
    // The name on disk is in capitals while AccountPath is in small letters, so on a
    // case-sensitive file system the read succeeds only if the file layer ignores case.
    WriteBytes(dir / "HOME.QFN", bytes);
    return ReadAccountFile(nullptr);
  }

  qftest::TempDir dir;
};

TEST_F(AccountFileTest, TheJaneDoeFileReadsIntoTheAccountGlobals) {
  ASSERT_TRUE(ReadFile(ReadBytes(qftest::FixturePath("data/jane_doe.qfn"))));
  EXPECT_STREQ(NameLine, "Jane Doe");
  EXPECT_STREQ(StreetLine, "1 Main St");
  EXPECT_STREQ(CityLine, "Springfield IL 62701");
  EXPECT_STREQ(BalanceText, "-1234");
  EXPECT_EQ(Balance, -1234);
}

TEST_F(AccountFileTest, AnOpeningBalanceAsTypedIsRewrittenAsCents) {
  ASSERT_TRUE(ReadFile(ReadBytes(qftest::FixturePath("data/created_250.qfn"))));
  EXPECT_EQ(Balance, 25000);
  // The save takes a month file as well, so it gets a name inside the temporary directory and is
  // removed along with it.
  std::snprintf(MonthPath, sizeof MonthPath, "%s", (dir / "home1.dat").c_str());
  ASSERT_TRUE(SaveMonthAndAccount(MonthPath, MonthHandle));
  EXPECT_EQ(ReadBytes(dir / "HOME.QFN"), "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n25000\r\n");
}

// Without a point the line counts cents, so "100" is 100. With one, the digits on both sides run
// together, so "100.00" is 10000. An empty line or a lone minus reads as zero and does not fail
// the load.
TEST_F(AccountFileTest, BalanceLines) {
  struct Case {
    const char* line;
    std::int32_t cents;
  };
  const Case cases[] = {{"-0.50", -50}, {"100", 100}, {"100.00", 10000}, {"", 0}, {"-", 0}, {"0", 0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ReadFile(std::string("N\r\nS\r\nC\r\n") + c.line + "\r\n"));
    EXPECT_EQ(Balance, c.cents) << "line \"" << c.line << "\"";
  }
}

TEST_F(AccountFileTest, ALongestAddressSurvivesASave) {
  // The city line is 20 + 1 + 10 + 1 + 9 = 41 characters, and it must come back from the save with
  // nothing cut.
  const std::string name(30, 'N'), street(30, 'S'), city41 = std::string(20, 'C') + " " + std::string(10, 'T') + " " +
                                                              std::string(9, 'Z');
  ASSERT_EQ(city41.size(), 41u);
  ASSERT_TRUE(ReadFile(name + "\r\n" + street + "\r\n" + city41 + "\r\n-99\r\n"));
  EXPECT_EQ(std::string(CityLine), city41);
  std::snprintf(MonthPath, sizeof MonthPath, "%s", (dir / "home1.dat").c_str());
  ASSERT_TRUE(SaveMonthAndAccount(MonthPath, MonthHandle));
  EXPECT_EQ(ReadBytes(dir / "HOME.QFN"), name + "\r\n" + street + "\r\n" + city41 + "\r\n-99\r\n");
}

// The surplus of a long line has to be skipped up to its line end. If the five extra N's were
// taken as the next line, every later field would move down by one and the balance would no longer
// come from "1234".
TEST_F(AccountFileTest, OverlongLinesAreCutAndTheBalanceComesFromTheFourthLine) {
  const std::string city42 = std::string(20, 'C') + " " + std::string(10, 'T') + " " + std::string(10, 'Z');
  ASSERT_TRUE(ReadFile(std::string(35, 'N') + "\r\n" + std::string(31, 'S') + "\r\n" + city42 + "\r\n" +
                       "1234\r\n"));
  EXPECT_EQ(std::string(NameLine), std::string(30, 'N'));
  EXPECT_EQ(std::string(StreetLine), std::string(30, 'S'));
  EXPECT_EQ(std::string(CityLine), city42.substr(0, CityLineLimit));
  EXPECT_EQ(Balance, 1234);
}

// The text ends without a line end, which still counts as a complete first line.
TEST_F(AccountFileTest, AShortFileLeavesTheMissingLinesEmpty) {
  ASSERT_TRUE(ReadFile("Only a name"));
  EXPECT_STREQ(NameLine, "Only a name");
  EXPECT_STREQ(StreetLine, "");
  EXPECT_STREQ(CityLine, "");
  EXPECT_STREQ(BalanceText, "");
  EXPECT_EQ(Balance, 0);
}

TEST(AccountNames, BaseNameFromThePath) {
  struct Case {
    const char* path;
    const char* base;
  };
  // Both kinds of slash end the directory part, and a dot inside a directory name does not start
  // the extension. The base is cut to seven characters, so "verylongname" gives "verylon".
  const Case cases[] = {
      {"c:\\checks\\home.qfn", "home"}, {"c:\\my.dir\\home.qfn", "home"}, {"/home/ann/checks/home.qfn", "home"},
      {"/a.b/c\\d.qfn", "d"},          {"home.qfn", "home"},              {"noext", "noext"},
      {"/x/verylongname.qfn", "verylon"}, {"/x/.qfn", ""},                {"", ""},
      {"/x/dir/", ""},
  };
  for (const auto& c : cases) {
    ResetGlobals();
    std::strcpy(AccountPath, c.path);
    // The filler shows that an empty base is really written, rather than left over from the reset.
    std::memset(AccountBase, '#', sizeof AccountBase);
    AccountBaseFromPath();
    EXPECT_STREQ(AccountBase, c.base) << "of " << c.path;
  }
}

TEST(AccountNames, MonthFileNamesDropTheLastFourCharacters) {
  struct Case {
    const char* path;
    int month;
    const char* extension;
    const char* name;
  };
  // The four characters go whatever they are: "home.qfnx" keeps its dot and "home.q" loses "me.q".
  // A path shorter than four characters leaves no prefix, so "abc" gives just "2.DAT".
  const Case cases[] = {
      {"c:\\checks\\home.qfn", 0, ".dat", "c:\\checks\\home0.dat"},
      {"c:\\checks\\home.qfn", 12, ".dat", "c:\\checks\\home12.dat"},
      {"/x/HOME.QFN", 3, ".DAT", "/x/HOME3.DAT"},
      {"/x/home.qfnx", 1, ".DAT", "/x/home.1.DAT"},
      {"/x/home.q", 1, ".DAT", "/x/ho1.DAT"},
      {"abc", 2, ".DAT", "2.DAT"},
  };
  for (const auto& c : cases) {
    ResetGlobals();
    std::strcpy(AccountPath, c.path);
    char out[PathBufferSize];
    MonthFilePath(c.month, out, sizeof out, c.extension);
    EXPECT_STREQ(out, c.name) << c.path << " month " << c.month;
  }
  // "/x/home1.DAT" needs 13 bytes with its terminator, so eight are too few.
  char small[8];
  std::strcpy(AccountPath, "/x/home.qfn");
  MonthFilePath(1, small, sizeof small);
  EXPECT_STREQ(small, "") << "a name that does not fit is not cut into another name";
  char defaulted[32];
  MonthFilePath(7, defaulted, sizeof defaulted);
  EXPECT_STREQ(defaulted, "/x/home7.DAT");
}

// The prefix of the month files and the directory, as Start New Year names
// the files beside the account.
TEST(AccountNames, PrefixAndDirectoryOfTheAccountPath) {
  struct Case {
    const char* path;
    const char* prefix;
    std::size_t directory;
  };
  // The directory length includes the last separator: "c:\checks\" is 10 characters. It is 0 for a
  // bare file name.
  const Case cases[] = {
      {"c:\\checks\\home.qfn", "c:\\checks\\home", 10}, {"/a/b/household.qfn", "/a/b/household", 5},
      {"home.qfn", "home", 0},                          {"abc", "", 0},
  };
  for (const auto& c : cases) {
    ResetGlobals();
    std::strcpy(AccountPath, c.path);
    char prefix[PathBufferSize];
    MonthFilePrefix(prefix, sizeof prefix);
    EXPECT_STREQ(prefix, c.prefix) << c.path;
    EXPECT_EQ(AccountDirectoryLength(), c.directory) << c.path;
  }
}

}  // namespace
