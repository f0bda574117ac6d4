// Reading a month when memory for a record runs out: the records read so
// far stay, CheckCount matches them, and the reader says so.
//
// This program replaces the no-throw operator new so that a test can make
// it fail; everything else allocates as usual.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "tests/data/data_test_support.h"

namespace {
int NoThrowAllocationsLeft = -1;  // -1: never fail
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (NoThrowAllocationsLeft == 0) return nullptr;
  if (NoThrowAllocationsLeft > 0) --NoThrowAllocationsLeft;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }

namespace {

TEST(OutOfMemory, ReadingStopsAndKeepsWhatWasRead) {
  ResetGlobals();
  qftest::TempDir dir;
  std::string bytes = "5\r\n";
  for (int i = 1; i <= 5; ++i) bytes += std::to_string(i) + "\r\nd\r\np\r\n1.00\r\nm\r\n0\r\n";
  qftest::WriteBytes(dir / "m.dat", bytes);
  HFILE f = _lopen((dir / "m.dat").c_str(), OF_READ);
  NoThrowAllocationsLeft = 2;
  const bool read = ReadMonthFile(f) == MonthLoad::Complete;
  NoThrowAllocationsLeft = -1;
  _lclose(f);
  EXPECT_FALSE(read);
  ASSERT_EQ(CheckCount, 2);
  EXPECT_STREQ(CheckHead->Number, "1");
  EXPECT_STREQ(CheckTail->Number, "2");
  EXPECT_EQ(CheckTail->Next, nullptr);
  ResetGlobals();
}

}  // namespace
