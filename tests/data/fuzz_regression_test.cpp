// Replays every input kept under fixtures/fuzz/ (findings of the fuzz
// target and the malformed files it started from) through the month and
// account readers: each must load without overrun, with CheckCount equal
// to the list and every text ended within its field.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/account_file.h"
#include "data/money.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "tests/data/data_test_support.h"

namespace {

template <std::size_t N>
bool Ends(const char (&field)[N]) {
  return strnlen(field, N) < N;
}

void ExpectSoundMonth(const std::string& path, const std::string& name) {
  ClearCheckList();
  HFILE f = _lopen(path.c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR) << name;
  EXPECT_NE(ReadMonthFile(f), MonthLoad::OutOfMemory) << name;
  _lclose(f);
  int records = 0;
  for (const CheckRec* c = CheckHead; c != nullptr; c = c->Next, ++records) {
    ASSERT_TRUE(Ends(c->Number) && Ends(c->Date) && Ends(c->Payee) && Ends(c->Amount) && Ends(c->Memo)) << name;
  }
  EXPECT_EQ(records, CheckCount) << name;
  ClearCheckList();
}

void ExpectSoundAccount(const std::string& path, const std::string& name) {
  std::snprintf(AccountPath, sizeof AccountPath, "%s", path.c_str());
  ASSERT_TRUE(ReadAccountFile(nullptr)) << name;
  EXPECT_TRUE(Ends(NameLine) && Ends(StreetLine) && Ends(CityLine) && Ends(BalanceText)) << name;
  EXPECT_EQ(Balance, BalanceTextToCents(BalanceText)) << name;
}

TEST(FuzzRegressions, EveryKeptInputReadsSoundly) {
  ResetGlobals();
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(qftest::FixturePath("fuzz"))) {
    if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
    const std::string name = entry.path().filename().string();
    ExpectSoundMonth(entry.path().string(), name);
    ExpectSoundAccount(entry.path().string(), name);
    ++replayed;
  }
  EXPECT_GT(replayed, 0) << "the regression inputs are missing";
  ResetGlobals();
}

}  // namespace
