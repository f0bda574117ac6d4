// The check list: append, clear, index, the pool of read records, and
// what marks a deposit.
#include "data/check_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
  EXPECT_EQ(CheckCount, 1) << "appending counts";
  CheckRec* second = NewCheck("102");
  AppendCheck(second);
  EXPECT_EQ(CheckHead, first);
  EXPECT_EQ(first->Next, second);
  EXPECT_EQ(CheckTail, second);
  EXPECT_EQ(second->Next, nullptr);
  EXPECT_EQ(CheckCount, 2);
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
  }
  for (std::int16_t n = 1; n <= CheckCount; ++n) EXPECT_EQ(CheckAt(n), records[n - 1]);
  EXPECT_EQ(CheckAt(1), CheckHead);
  EXPECT_EQ(CheckAt(CheckCount), CheckTail);
}

TEST_F(CheckListTest, ClearEmptiesTheListAndTheCount) {
  for (int i = 0; i < 5; ++i) {
    AppendCheck(NewCheck("1"));
  }
  ClearCheckList();
  EXPECT_EQ(CheckHead, nullptr);
  EXPECT_EQ(CheckTail, nullptr);
  EXPECT_EQ(CheckCount, 0);
  ClearCheckList();  // an empty list: nothing to do
  EXPECT_EQ(CheckHead, nullptr);
}

// Records from the pool and records made with new, in any mix: the list
// keeps entry order, CheckAt finds each, and clearing frees every one of
// them exactly once (the sanitizer build checks for leaks and bad frees).
TEST_F(CheckListTest, PooledAndSingleRecordsMixInEntryOrder) {
  struct Case {
    const char* name;
    int pooled;     // pooled records first (enough to span several blocks)
    int single;     // then records made with new
    int pooledAfter;  // then pooled records again
  };
  const Case cases[] = {
      {"pool only", 10000, 0, 0}, {"new only", 0, 3, 0}, {"pool then new", 100, 2, 0},
      {"new between pool", 70, 1, 5000}, {"empty", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CheckRec*> made;
    auto add = [&](CheckRec* check) {
      ASSERT_NE(check, nullptr);
      std::snprintf(check->Number, sizeof check->Number, "%d", static_cast<int>(made.size() + 1));
      AppendCheck(check);
      made.push_back(check);
    };
    for (int i = 0; i < c.pooled; ++i) add(NewPooledCheck());
    for (int i = 0; i < c.single; ++i) add(NewCheck("x"));
    for (int i = 0; i < c.pooledAfter; ++i) add(NewPooledCheck());
    ASSERT_EQ(CheckCount, static_cast<int>(made.size()));
    std::size_t i = 0;
    for (const CheckRec* check = CheckHead; check != nullptr; check = check->Next, ++i) {
      ASSERT_LT(i, made.size());
      EXPECT_EQ(check, made[i]);
      EXPECT_EQ(std::atoi(check->Number), static_cast<int>(i + 1));
    }
    EXPECT_EQ(i, made.size());
    if (!made.empty()) {
      EXPECT_EQ(CheckAt(static_cast<std::int16_t>(made.size())), made.back());
      EXPECT_EQ(CheckTail, made.back());
      EXPECT_EQ(CheckAt(static_cast<std::int16_t>((made.size() + 1) / 2)), made[(made.size() + 1) / 2 - 1]);
    }
    ClearCheckList();
    EXPECT_EQ(CheckHead, nullptr);
    EXPECT_EQ(CheckCount, 0);
  }
}

// A pooled record starts out zeroed, also once the pool has been cleared
// and its memory reused.
TEST_F(CheckListTest, PooledRecordsStartZeroed) {
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 300; ++i) {
      CheckRec* check = NewPooledCheck();
      ASSERT_NE(check, nullptr);
      const CheckRec zero{};
      EXPECT_EQ(std::memcmp(check, &zero, sizeof zero), 0) << "round " << round << " record " << i;
      std::memset(check->Payee, 'p', sizeof check->Payee - 1);
      check->Cancelled = true;
      AppendCheck(check);
    }
    ClearCheckList();
  }
}

// Pooled records appended in another order than they were handed out are
// still the pool's: clearing must not delete them one by one.
TEST_F(CheckListTest, PooledRecordsAppendedOutOfOrder) {
  CheckRec* a = NewPooledCheck();
  CheckRec* b = NewPooledCheck();
  AppendCheck(b);
  AppendCheck(NewCheck("2"));
  AppendCheck(a);
  EXPECT_EQ(CheckCount, 3);
  EXPECT_EQ(CheckAt(1), b);
  EXPECT_EQ(CheckAt(3), a);
  ClearCheckList();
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
