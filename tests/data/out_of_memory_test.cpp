// Reading a month when memory for a record runs out: the records read so
// far stay, CheckCount matches them, and the reader says so.
//
// This program replaces the no-throw operator new (and new[]) so that a
// test can make it fail; everything else allocates as usual.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "data/month_file.h"
#include "data/month_text_read.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "tests/data/data_test_support.h"

namespace {
int NoThrowAllocationsLeft = -1;  // -1: never fail

// Counts one no-throw allocation; true when it is to fail.
bool Refused() {
  if (NoThrowAllocationsLeft == 0) return true;
  if (NoThrowAllocationsLeft > 0) --NoThrowAllocationsLeft;
  return false;
}
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (Refused()) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (Refused()) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

void operator delete[](void* p, const std::nothrow_t&) noexcept { ::operator delete[](p); }

namespace {

// Records come in blocks, so memory runs out at a block's boundary: the
// reader keeps every whole record it read, in order, and says it stopped.
// A month large enough to be read whole first takes memory for its text; when
// the records' memory then runs out, it is read one record after another.
TEST(OutOfMemory, ReadingStopsAndKeepsWhatWasRead) {
  for (const int records : {3000, kRecordsWorthSplitting + 1000}) {
    qftest::TempDir dir;
    std::string bytes = std::to_string(records) + "\r\n";
    for (int i = 1; i <= records; ++i) bytes += std::to_string(i) + "\r\nd\r\np\r\n1.00\r\nm\r\n0\r\n";
    qftest::WriteBytes(dir / "m.dat", bytes);
    const int forText = records >= kRecordsWorthSplitting ? 1 : 0;
    for (const int allocations : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::to_string(records) + " records, " + std::to_string(allocations) + " allocations");
      ResetGlobals();
      HFILE f = _lopen((dir / "m.dat").c_str(), OF_READ);
      NoThrowAllocationsLeft = allocations;
      const MonthLoad read = ReadMonthFile(f);
      NoThrowAllocationsLeft = -1;
      _lclose(f);
      EXPECT_EQ(read, MonthLoad::OutOfMemory);
      ASSERT_LT(CheckCount, records);
      EXPECT_EQ(CheckCount == 0, allocations <= forText) << "no block for a record";
      if (CheckCount == 0) {
        EXPECT_EQ(CheckHead, nullptr);
        continue;
      }
      int n = 0;
      for (const CheckRec* c = CheckHead; c != nullptr; c = c->Next) EXPECT_EQ(std::string(c->Number), std::to_string(++n));
      EXPECT_EQ(n, CheckCount);
      EXPECT_EQ(std::string(CheckTail->Number), std::to_string(CheckCount));
      EXPECT_EQ(CheckTail->Next, nullptr);
    }
    // Once memory is back, the same file reads whole.
    ResetGlobals();
    HFILE f = _lopen((dir / "m.dat").c_str(), OF_READ);
    EXPECT_EQ(ReadMonthFile(f), MonthLoad::Complete);
    _lclose(f);
    EXPECT_EQ(CheckCount, records);
    ResetGlobals();
  }
}

}  // namespace
