// The Check Entry steps on the transfer record: the next number, the
// entry's checks, booking new and changed entries into the balance.
#include <gtest/gtest.h>

#include <cstring>

#include "data/money.h"
#include "data/open_account_state.h"
#include "register/check_entry_steps.h"

namespace {

// The steps work on globals, so these are reset on both sides of each test: none starts with
// another's checks or balance, and none leaves its own behind.
class EntrySteps : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobals(); }
  void TearDown() override { ResetGlobals(); }
  // Memo and Cancelled are left as they were, so a test can set them before or after. The texts
  // must fit the record's fields, as strcpy does not cut them.
  static void Fill(const char* number, const char* amount) {
    std::strcpy(CheckEntryData.Number, number);
    std::strcpy(CheckEntryData.Date, "1/1/92");
    std::strcpy(CheckEntryData.Payee, "P");
    std::strcpy(CheckEntryData.Amount, amount);
  }
};

// The whole text has to be a number, otherwise counting starts at "0001", as for "12a". The result
// is padded with zeros to four characters, sign included, so -5 gives "00-4". 9999 marks a deposit
// and stays, and 9998 runs into it.
TEST_F(EntrySteps, ProposeNextNumber) {
  struct Case {
    const char* number;
    const char* next;
  } cases[] = {{"0041", "0042"}, {"12", "0013"}, {"abc", "0001"}, {"9999", "9999"}, {"9998", "9999"},
               {"", "0001"},     {" 7", "0008"}, {"-5", "00-4"}, {"12a", "0001"}};
  for (const Case& c : cases) {
    std::strcpy(CheckEntryData.Number, c.number);
    ProposeNextNumber();
    EXPECT_STREQ(CheckEntryData.Number, c.next) << c.number;
  }
}

// The length that counts is that of the completed amount, at most 8 characters: "12345" becomes
// "12345.00" and just fits, while "123456" would become "123456.00" with 9.
TEST_F(EntrySteps, EntryFitsOnlyWhenCompleteAndShortEnough) {
  struct Case {
    const char* amount;
    bool fits;
  } cases[] = {{"12", true},       {"12.5", true},   {"12345", true},   {"99999.99", true}, {"123456", false},
               {"1234567.", false}, {"1.2.3", true}, {"1,0", false},   {"", false}};
  for (const Case& c : cases) {
    Fill("1", c.amount);
    EXPECT_EQ(EntryFits(), c.fits) << c.amount;
  }
  Fill("1", "5");
  CheckEntryData.Date[0] = '\0';
  EXPECT_FALSE(ValidateEntry());
}

// Number 9999 adds its amount and another number subtracts it. The Cancelled mark is stored with
// the second check but does not keep its 1.50 out of the balance.
TEST_F(EntrySteps, AddNewEntryBooksChecksAndDeposits) {
  Fill("9999", "100.00");
  ASSERT_TRUE(AddNewEntry());
  EXPECT_EQ(Balance, 10000);
  Fill("0999", "1.50");
  CheckEntryData.Cancelled = 1;
  ASSERT_TRUE(AddNewEntry());
  EXPECT_EQ(Balance, 10000 - 150);
  EXPECT_EQ(CheckCount, 2);
  EXPECT_TRUE(CheckTail->Cancelled);
  EXPECT_FALSE(CheckHead->Cancelled);
  EXPECT_FALSE(MonthSaved);
}

// The old entry is taken back out and the new one booked. A 100.00 deposit made a check gives
// -10000 - 10000 = -20000, and a check going from 10.00 to 12.50 gives 1000 - 1250 = -250.
TEST_F(EntrySteps, ApplyEditMovesBalanceFromTheOldEntryToTheNew) {
  struct Case {
    const char* oldNumber;
    const char* oldAmount;
    const char* newNumber;
    const char* newAmount;
    std::int32_t change;
  } cases[] = {{"9999", "100.00", "1234", "100.00", -20000},
               {"1234", "10.00", "1234", "12.50", -250},
               {"1234", "10.00", "9999", "10.00", 2000},
               {"1234", "10.00", "1234", "10.00", 0}};
  for (const Case& c : cases) {
    // Without this CheckHead would still be the entry of the first case.
    ResetGlobals();
    Fill(c.oldNumber, c.oldAmount);
    ASSERT_TRUE(AddNewEntry());
    std::int32_t before = Balance;
    SelectedCheck = CheckHead;
    Fill(c.newNumber, c.newAmount);
    // The old kind and amount are passed in because the transfer record already holds the new
    // ones.
    ApplyEdit(std::strcmp(c.oldNumber, "9999") == 0, AmountToCents(c.oldAmount));
    EXPECT_EQ(Balance - before, c.change) << c.oldNumber << " " << c.newAmount;
    EXPECT_STREQ(CheckHead->Amount, c.newAmount);
  }
}

// Each text is one or more characters too long for its field: the name line keeps 40, the number
// 4, the date and the amount 8.
TEST_F(EntrySteps, CopiesCutToTheRecordsFields) {
  std::strcpy(NameLine, "A name of exactly forty one characters!!!");
  CopyAddressLines();
  EXPECT_EQ(std::strlen(CheckEntryData.NameLine), 40u);
  CheckRec check{"123456", "1234567890", "P", "1234567890", "M", true, nullptr};
  CopyCheckToEntry(check);
  EXPECT_STREQ(CheckEntryData.Number, "1234");
  EXPECT_STREQ(CheckEntryData.Date, "12345678");
  EXPECT_STREQ(CheckEntryData.Amount, "12345678");
  EXPECT_EQ(CheckEntryData.Cancelled, 1);
}

}  // namespace
