// The check list: append, clear, index, and what marks a deposit.
#include "data/check_list.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/open_account_state.h"

namespace {

CheckRec* NewCheck(const char* number) {
  CheckRec* c = new CheckRec{};
  std::strcpy(c->Number, number);
  c->Next = reinterpret_cast<CheckRec*>(0x1);  // AppendCheck must not trust it
  return c;
}

class CheckListTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
  void TearDown() override { ClearCheckList(); }
};

TEST_F(CheckListTest, AppendLinksBehindTheTail) {
  CheckRec* first = NewCheck("101");
  AppendCheck(first);
  EXPECT_EQ(CheckHead, first);
  EXPECT_EQ(CheckTail, first);
  EXPECT_EQ(first->Next, nullptr);
  EXPECT_EQ(CheckCount, 0) << "the appender keeps the count";
  CheckRec* second = NewCheck("102");
  AppendCheck(second);
  EXPECT_EQ(CheckHead, first);
  EXPECT_EQ(first->Next, second);
  EXPECT_EQ(CheckTail, second);
  EXPECT_EQ(second->Next, nullptr);
}

TEST_F(CheckListTest, AppendTestsEmptinessByTheHead) {
  CheckTail = reinterpret_cast<CheckRec*>(0x1);  // stale tail of an empty list
  CheckRec* first = NewCheck("101");
  AppendCheck(first);
  EXPECT_EQ(CheckHead, first);
  EXPECT_EQ(CheckTail, first);
}

TEST_F(CheckListTest, CheckAtCountsFromOne) {
  CheckRec* records[3];
  const char* numbers[] = {"101", "102", "103"};
  for (int i = 0; i < 3; ++i) {
    records[i] = NewCheck(numbers[i]);
    AppendCheck(records[i]);
    ++CheckCount;
  }
  for (std::int16_t n = 1; n <= CheckCount; ++n) EXPECT_EQ(CheckAt(n), records[n - 1]);
  EXPECT_EQ(CheckAt(1), CheckHead);
  EXPECT_EQ(CheckAt(CheckCount), CheckTail);
}

TEST_F(CheckListTest, ClearEmptiesTheListAndTheCount) {
  for (int i = 0; i < 5; ++i) {
    AppendCheck(NewCheck("1"));
    ++CheckCount;
  }
  ClearCheckList();
  EXPECT_EQ(CheckHead, nullptr);
  EXPECT_EQ(CheckTail, nullptr);
  EXPECT_EQ(CheckCount, 0);
  ClearCheckList();  // an empty list: nothing to do
  EXPECT_EQ(CheckHead, nullptr);
}

TEST(Deposit, OnlyTheExactNumberMarksADeposit) {
  struct Case {
    const char* number;
    bool deposit;
  };
  const Case cases[] = {{"9999", true}, {"999", false}, {"0999", false}, {"99999", false}, {"9999 ", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsDeposit(c.number), c.deposit) << c.number;
}

}  // namespace
