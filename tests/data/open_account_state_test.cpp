// The globals' start-up values, as the frame's constructor sets them.
#include "data/open_account_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every byte of the object counts, not just the text up to its NUL: if only the first character of
// "Jane" were cleared, the 'a' behind it would still fail. Pass the array itself; for a pointer,
// sizeof would cover just the pointer.
template <typename T>
bool AllZero(const T& value) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  for (std::size_t i = 0; i < sizeof value; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(OpenAccountState, ResetGivesTheStartUpValues) {
  HMENU menu = reinterpret_cast<HMENU>(0x10);
  MainMenu = menu;
  AppendCheck(new CheckRec{});
  Balance = 42;
  // These two start as true, so they are set to false here; otherwise a reset that left them alone
  // would still pass.
  MonthSaved = false;
  AccountOpen = true;
  RegisterExists = false;
  CancelMode = true;
  EditMode = true;
  std::strcpy(AccountPath, "/x/home.qfn");
  std::strcpy(NameLine, "Jane");
  CheckEntryData.Cancelled = 1;
  SearchData.PayeeText[0] = 'x';
  NewMonthData.MonthState[4] = 1;
  MonthHandle = 7;
  PrintStatus = -1;

  ResetGlobals();

  EXPECT_EQ(MainMenu, menu) << "start-up's menu stays";
  EXPECT_EQ(CheckHead, nullptr);
  EXPECT_EQ(CheckTail, nullptr);
  EXPECT_EQ(CheckCount, 0);
  EXPECT_EQ(Balance, 0);
  EXPECT_TRUE(MonthSaved);
  EXPECT_FALSE(AccountOpen);
  EXPECT_TRUE(RegisterExists);
  EXPECT_FALSE(CancelMode);
  EXPECT_FALSE(EditMode);
  EXPECT_EQ(SelectedCheck, nullptr);
  EXPECT_EQ(MonthHandle, 0);
  EXPECT_EQ(PrintStatus, 0);
  EXPECT_TRUE(AllZero(AccountPath));
  EXPECT_TRUE(AllZero(NameLine));
  EXPECT_TRUE(AllZero(NewAccountData));
  EXPECT_TRUE(AllZero(CheckEntryData));
  EXPECT_TRUE(AllZero(ReconcileData));
  EXPECT_TRUE(AllZero(SearchData));
  EXPECT_EQ(NewMonthData.MonthState[0], 1) << "January selected";
  for (int i = 1; i < 13; ++i) EXPECT_EQ(NewMonthData.MonthState[i], 0) << "state " << i;
  // The made-up handle must not stay behind for tests that run later in this program.
  MainMenu = nullptr;
}

}  // namespace
