// The records' slots are taken from the pool for all of them at once; each
// part zeroes and fills the slots of the records that begin in it.
#include "data/month_text_read.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "data/check_list.h"
#include "data/record_fields.h"
#include "platform/workers.h"

namespace {

using Runs = std::vector<std::span<CheckRec>>;

// Walks the records' slots in list order, over the runs the pool gave.
class SlotCursor {
 public:
  SlotCursor(const Runs& runs, std::size_t index) : runs_(runs) {
    while (run_ < runs_.size() && index >= runs_[run_].size()) index -= runs_[run_++].size();
    at_ = index;
  }
  // The slot under the cursor; nullptr past the last.
  CheckRec* Slot() const { return run_ < runs_.size() ? &runs_[run_][at_] : nullptr; }
  void Advance() {
    if (++at_ == runs_[run_].size()) {
      ++run_;
      at_ = 0;
    }
  }

 private:
  const Runs& runs_;
  std::size_t run_ = 0;
  std::size_t at_ = 0;
};

// Zeroes slots [from, to) at once: a memset per record costs more than
// reading the record.
void ZeroSlots(const Runs& runs, std::size_t from, std::size_t to) {
  for (const std::span<CheckRec>& run : runs) {
    if (from < to && from < run.size()) {
      const std::size_t count = std::min(to, run.size()) - from;
      std::memset(static_cast<void*>(&run[from]), 0, count * sizeof(CheckRec));
    }
    from = from > run.size() ? from - run.size() : 0;
    to = to > run.size() ? to - run.size() : 0;
  }
}

// Fills the records that begin in the part, each linked to the next.
void ReadPart(MonthTextPart& part, const MonthTextSplit& split, const Runs& runs) {
  if (part.firstRecord == part.endRecord) return;
  ZeroSlots(runs, part.firstRecord, part.endRecord);
  platform::ReadView text = FirstRecordOf(part, split);
  record_fields::FromText fields{text};
  SlotCursor slots(runs, part.firstRecord);
  CheckRec* check = slots.Slot();
  for (std::size_t index = part.firstRecord; index < part.endRecord; ++index) {
    slots.Advance();
    CheckRec* next = index + 1 < split.records ? slots.Slot() : nullptr;
    record_fields::ReadCheckRecord(fields, *check);
    check->Next = next;
    check = next;
  }
  part.readTo = text.next;  // once: the parts' results share cache lines
}

}  // namespace

bool ReadRecordsOfText(platform::ReadView& text, std::int32_t count, int parts) {
  MonthTextSplit split = SplitMonthText(text, count, parts);
  if (split.records == 0) return true;
  Runs runs;
  if (!TakePooledChecks(split.records, runs)) return false;
  platform::RunInParallel(static_cast<int>(split.parts.size()),
                          [&](int i) { ReadPart(split.parts[static_cast<std::size_t>(i)], split, runs); });
  AppendPooledChecks(&runs.front().front(), &runs.back().back(), split.records);
  text.next = ReadUpTo(split, text.next);
  return true;
}
