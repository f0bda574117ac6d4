// The open month's entries: a singly linked list in entry order, and the
// pool its file-read records come from.
#include "data/check_list.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QF_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define QF_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define QF_POISON(at, size) ((void)(at), (void)(size))
#define QF_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

CheckRec* CheckHead = nullptr;
CheckRec* CheckTail = nullptr;
std::int16_t CheckCount = 0;

namespace {

// Blocks grow from a small month's size to a cap, so a month of ten entries
// takes a few kilobytes and a full month some twenty blocks.
constexpr std::size_t FirstBlockRecords = 64;
constexpr std::size_t LargestBlockRecords = 4096;

struct FreeBlock {
  void operator()(CheckRec* records) const { ::operator delete(records); }
};

struct Block {
  std::unique_ptr<CheckRec[], FreeBlock> records;
  std::size_t capacity = 0;
  bool Holds(const CheckRec* check) const {
    return std::less_equal<>()(records.get(), check) && std::less<>()(check, records.get() + capacity);
  }
};

// The blocks stay when the list is cleared: the next month is read into
// memory already mapped and warm, not into pages the system must fault in
// and zero again (which cost more than reading the month).
struct Pool {
  std::vector<Block> blocks;
  std::size_t inUse = 0;               // blocks[0, inUse) hold records of the list
  std::size_t used = 0;                // records handed out of blocks[inUse - 1]
  const CheckRec* lastHanded = nullptr;  // the record NewPooledCheck gave last
  // Records appended other than the one just handed out: when there were
  // none, every record is the pool's and clearing need not walk the list.
  std::size_t others = 0;

  // Whether a record came from the pool; hint, the block of the last record
  // asked about, is tried first (a list walk meets the blocks in order).
  bool Holds(const CheckRec* check, std::size_t& hint) const {
    if (hint < blocks.size() && blocks[hint].Holds(check)) return true;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (blocks[i].Holds(check)) {
        hint = i;
        return true;
      }
    }
    return false;
  }
};

Pool ThePool;

// One block more in use, its records zeroed unless the taker fills them.
bool Grow(Pool& pool, bool zeroed) {
  if (pool.inUse < pool.blocks.size()) {  // a block kept from an earlier list
    Block& kept = pool.blocks[pool.inUse++];
    QF_UNPOISON(kept.records.get(), kept.capacity * sizeof(CheckRec));
    if (zeroed) new (kept.records.get()) CheckRec[kept.capacity]();
    pool.used = 0;
    return true;
  }
  const std::size_t capacity =
      pool.blocks.empty() ? FirstBlockRecords : std::min(pool.blocks.back().capacity * 2, LargestBlockRecords);
  if (pool.blocks.size() == pool.blocks.capacity()) {
    try {
      pool.blocks.reserve(pool.blocks.size() + 16);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  Block block;
  void* storage = ::operator new(capacity * sizeof(CheckRec), std::nothrow);
  if (storage == nullptr) return false;
  // Zeroed at once, not record by record.
  block.records.reset(zeroed ? new (storage) CheckRec[capacity]() : new (storage) CheckRec[capacity]);
  block.capacity = capacity;
  pool.blocks.push_back(std::move(block));
  pool.inUse = pool.blocks.size();
  pool.used = 0;
  return true;
}

// Blocks [from, to) hold no record of the list: a stale pointer into them
// is caught under AddressSanitizer.
void PoisonBlocks(const Pool& pool, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    QF_POISON(pool.blocks[i].records.get(), pool.blocks[i].capacity * sizeof(CheckRec));
}

bool BlockFull(const Pool& pool) { return pool.inUse == 0 || pool.used == pool.blocks[pool.inUse - 1].capacity; }

// Deletes the records of the list that came from new.
void DeleteSingleRecords(const Pool& pool) {
  std::size_t hint = 0;
  CheckRec* check = CheckHead;
  while (check != nullptr) {
    CheckRec* next = check->Next;
    if (!pool.Holds(check, hint)) delete check;
    check = next;
  }
}

}  // namespace

bool IsDeposit(const char* number) { return std::strcmp(number, DepositNumber) == 0; }

void AppendCheck(CheckRec* check) {
  if (check != ThePool.lastHanded) ++ThePool.others;
  AppendPooledChecks(check, check, 1);
}

CheckRec* NewPooledCheck() {
  if (BlockFull(ThePool) && !Grow(ThePool, true)) return nullptr;
  CheckRec* check = &ThePool.blocks[ThePool.inUse - 1].records[ThePool.used++];
  ThePool.lastHanded = check;
  return check;
}

bool TakePooledChecks(std::size_t n, std::vector<std::span<CheckRec>>& runs) {
  runs.clear();
  const std::size_t inUse = ThePool.inUse, used = ThePool.used;
  while (n > 0) {
    if (BlockFull(ThePool) && !Grow(ThePool, false)) {
      PoisonBlocks(ThePool, inUse, ThePool.inUse);
      ThePool.inUse = inUse;
      ThePool.used = used;
      runs.clear();
      return false;
    }
    Block& block = ThePool.blocks[ThePool.inUse - 1];
    const std::size_t taken = std::min(n, block.capacity - ThePool.used);
    runs.emplace_back(block.records.get() + ThePool.used, taken);
    ThePool.used += taken;
    n -= taken;
  }
  ThePool.lastHanded = nullptr;
  return true;
}

void AppendPooledChecks(CheckRec* first, CheckRec* last, std::size_t count) {
  last->Next = nullptr;
  CheckCount = static_cast<std::int16_t>(CheckCount + static_cast<std::int16_t>(count));
  if (CheckHead == nullptr) {
    CheckHead = first;
  } else {
    CheckTail->Next = first;
  }
  CheckTail = last;
  ThePool.lastHanded = nullptr;
}

void ClearCheckList() {
  if (ThePool.others > 0) DeleteSingleRecords(ThePool);
  PoisonBlocks(ThePool, 0, ThePool.inUse);
  ThePool.inUse = 0;
  ThePool.used = 0;
  ThePool.lastHanded = nullptr;
  ThePool.others = 0;
  CheckHead = nullptr;
  CheckTail = nullptr;
  CheckCount = 0;
}

void FreeCheckList() {
  ClearCheckList();
  ThePool = Pool{};
}

CheckRec* CheckAt(std::int16_t n) {
  CheckRec* check = CheckHead;
  for (std::int16_t i = 1; i < n && check != nullptr; ++i) check = check->Next;
  return check;
}
