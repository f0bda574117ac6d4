// The pass over an account's month files: months in order, records in file
// order, a missing month reported once, a short or absurd count never
// inventing records, and an action that stops the pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/month_file_pass.h"
#include "data/open_account_state.h"
#include "platform/file_calls.h"
#include "platform/testing/scripted_user.h"
#include "tests/data/data_test_support.h"

namespace {

std::string Record(const std::string& number) { return number + "\r\nd\r\np\r\n1.00\r\nm\r\n0\r\n"; }

class MonthFilePass : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    std::snprintf(AccountPath, sizeof AccountPath, "%s", (dir / "acct.qfn").c_str());
  }
  void TearDown() override { ResetGlobals(); }
  void WriteMonth(int month, const std::string& bytes) {
    qftest::WriteBytes(dir / ("ACCT" + std::to_string(month) + ".DAT"), bytes);
  }
  // The numbers the pass hands over, in order.
  std::vector<std::string> Numbers(const MonthPassOptions& options, int stopAfter = -1) {
    std::vector<std::string> seen;
    ForEachMonthRecord(options, [&](const MonthFileRecord& r) {
      seen.emplace_back(r.Number);
      return stopAfter < 0 || static_cast<int>(seen.size()) < stopAfter;
    });
    return seen;
  }

  qftest::TempDir dir;
};

TEST_F(MonthFilePass, MonthsInOrderAndAMissingOneReportedOnce) {
  WriteMonth(1, "1\r\n" + Record("11"));
  WriteMonth(3, "2\r\n" + Record("31") + Record("32"));
  WriteMonth(2, "0\r\n");
  platform::test::ScriptedUser user;
  user.ExpectBox("File open error!", "Error", IDOK);  // month 4 has no file
  MonthPassOptions options;
  options.FromMonth = 1;
  options.ToMonth = 4;
  EXPECT_EQ(Numbers(options), (std::vector<std::string>{"11", "31", "32"}));
  EXPECT_TRUE(user.Done());
}

// A month whose reading fails part way is reported like one that does not
// open, its records up to the break handed on, and the pass goes on.
TEST_F(MonthFilePass, AReadErrorPartWayIsReportedAndThePassGoesOn) {
  std::string longMonth = "3000\r\n";
  for (int i = 0; i < 3000; ++i) longMonth += Record(std::to_string(i));
  ASSERT_GT(longMonth.size(), 65536u);
  WriteMonth(1, longMonth);
  WriteMonth(2, "1\r\n" + Record("last"));
  platform::test::ScriptedUser user;
  user.ExpectBox("File open error!", "Error", IDOK);
  MonthPassOptions options;
  options.FromMonth = 1;
  options.ToMonth = 2;
  platform::fault::Reset();
  platform::fault::FailNth(platform::calls::Kind::Read, 2, EIO);
  const std::vector<std::string> seen = Numbers(options);
  platform::fault::Reset();
  EXPECT_TRUE(user.Done());
  ASSERT_GE(seen.size(), 2u);
  ASSERT_LT(seen.size(), 3001u) << "the month broke off";
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], std::to_string(i));
  EXPECT_EQ(seen.back(), "last");
}

TEST_F(MonthFilePass, CountsThatDoNotMatchTheFileInventNothing) {
  const struct {
    std::string bytes;
    std::vector<std::string> numbers;
  } cases[] = {
      {"5\r\n" + Record("1") + Record("2"), {"1", "2"}},  // count beyond the records
      {"-3\r\n" + Record("1"), {}},
      {"x\r\n" + Record("1"), {}},
      {"99999999\r\n" + Record("1"), {"1"}},
      {"", {}},
  };
  MonthPassOptions options;
  options.FromMonth = options.ToMonth = 0;
  for (const auto& c : cases) {
    WriteMonth(0, c.bytes);
    EXPECT_EQ(Numbers(options), c.numbers) << c.bytes;
  }
}

TEST_F(MonthFilePass, AnActionThatSaysStopEndsThePass) {
  WriteMonth(0, "2\r\n" + Record("1") + Record("2"));
  WriteMonth(1, "1\r\n" + Record("3"));
  MonthPassOptions options;
  options.ToMonth = 1;
  EXPECT_EQ(Numbers(options, 1), (std::vector<std::string>{"1"}));
}

// With a test, a month large enough is read whole and tested on several
// threads: the action still gets exactly the records the test accepts, in
// file order, and can stop the pass; a read error part way still hands on a
// prefix and is reported.
TEST_F(MonthFilePass, ATestedPassHandsOnTheAcceptedRecordsInOrder) {
  const int records = 20000;  // read in more than one part
  std::string big = std::to_string(records) + "\r\n";
  for (int i = 0; i < records; ++i)
    big += std::to_string(i % 10000) + "\r\nd\r\np\r\n1.00\r\nmemo " + std::to_string(i) + "\r\n" +
           std::to_string(i % 2) + "\r\n";
  WriteMonth(1, big);
  WriteMonth(2, "1\r\n" + Record("7"));
  MonthPassOptions options;
  options.FromMonth = 1;
  options.ToMonth = 2;
  std::vector<std::string> all;
  ForEachMonthRecord(options, [&](const MonthFileRecord& r) {
    if (r.Number[std::strlen(r.Number) - 1] == '7') all.push_back(std::string(r.Number) + " " + r.Memo);
    return true;
  });
  ASSERT_EQ(all.size(), records / 10 + 1u);
  options.Match = [](const MonthFileRecord& r) { return r.Number[std::strlen(r.Number) - 1] == '7'; };
  auto tested = [&](int stopAfter) {
    std::vector<std::string> seen;
    ForEachMonthRecord(options, [&](const MonthFileRecord& r) {
      seen.push_back(std::string(r.Number) + " " + r.Memo);
      return stopAfter < 0 || static_cast<int>(seen.size()) < stopAfter;
    });
    return seen;
  };
  EXPECT_EQ(tested(-1), all);
  EXPECT_EQ(tested(5), std::vector<std::string>(all.begin(), all.begin() + 5));
  for (long failing = 2; failing <= 4; ++failing) {  // the month's reads after the open's
    SCOPED_TRACE("failing read " + std::to_string(failing));
    platform::test::ScriptedUser user;
    user.ExpectBox("File open error!", "Error", IDOK);
    platform::fault::Reset();
    platform::fault::FailNth(platform::calls::Kind::Read, failing, EIO);
    const std::vector<std::string> seen = tested(-1);
    platform::fault::Reset();
    EXPECT_TRUE(user.Done());
    // The records before the break (the one it cut may lack its memo), then
    // the next month's.
    ASSERT_GE(seen.size(), 2u);
    ASSERT_LE(seen.size(), all.size());
    const auto whole = static_cast<long>(seen.size()) - 2;
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + whole),
              std::vector<std::string>(all.begin(), all.begin() + whole));
    EXPECT_EQ(seen.back(), all.back()) << "the next month's record";
  }
}

}  // namespace
