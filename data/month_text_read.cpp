// The split read: where each part begins and its first record's index come
// from counting the line ends of every part (side by side), then each part
// fills its records into slots taken from the pool for all of them at once.
#include "data/month_text_read.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "data/check_list.h"
#include "data/month_text_lines.h"
#include "data/record_fields.h"
#include "platform/workers.h"

namespace {

constexpr std::size_t kLinesPerRecord = 6;
// Less text than this a part is not worth a thread's waking.
constexpr std::size_t kSmallestPart = 256 * 1024;

struct Part {
  const char* begin = nullptr;
  const char* end = nullptr;
  month_text::LineEnds ends;
  std::size_t firstLine = 0;    // the index of the line it begins with
  std::size_t firstRecord = 0;  // the records that begin in it: [firstRecord, endRecord)
  std::size_t endRecord = 0;
  const char* readTo = nullptr;  // where its last record ends; nullptr: it has none
};

// Walks the records' slots in list order, over the runs the pool gave.
class SlotCursor {
 public:
  SlotCursor(const std::vector<std::span<CheckRec>>& runs, std::size_t index) : runs_(runs) {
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
  const std::vector<std::span<CheckRec>>& runs_;
  std::size_t run_ = 0;
  std::size_t at_ = 0;
};

// One part per kSmallestPart of text, as many as can run at once; asked
// for, exactly that many.
int PartsFor(std::size_t size, int asked) {
  if (asked > 0) return asked;
  return static_cast<int>(std::clamp<std::size_t>(size / kSmallestPart, 1, platform::ParallelWidth()));
}

std::vector<Part> SplitIntoParts(const char* begin, const char* end, int count) {
  std::vector<Part> parts(static_cast<std::size_t>(count));
  const std::size_t size = static_cast<std::size_t>(end - begin);
  for (std::size_t i = 0; i < parts.size(); ++i)
    parts[i].begin = i == 0 ? begin : month_text::LineStartFrom(begin, begin + size * i / parts.size(), end);
  for (std::size_t i = 0; i < parts.size(); ++i) parts[i].end = i + 1 < parts.size() ? parts[i + 1].begin : end;
  return parts;
}

// Numbers each part's first line; the count of lines that begin in the text.
std::size_t NumberLines(std::vector<Part>& parts, const char* end) {
  std::size_t lines = 0;
  const char* lastStart = parts.front().begin;  // where the line after the last line end begins
  for (Part& part : parts) {
    part.firstLine = lines;
    lines += part.ends.count;
    if (part.ends.count > 0) lastStart = part.ends.after;
  }
  return lines + (lastStart < end ? 1 : 0);  // a last line without a CR
}

// Gives each part the indexes of the records that begin in it, of the
// records the text holds.
void NumberRecords(std::vector<Part>& parts, std::size_t records) {
  auto firstRecordFrom = [records](std::size_t line) {
    return std::min(records, (line + kLinesPerRecord - 1) / kLinesPerRecord);
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i].firstRecord = firstRecordFrom(parts[i].firstLine);
    parts[i].endRecord = i + 1 < parts.size() ? firstRecordFrom(parts[i + 1].firstLine) : records;
  }
}

// Zeroes slots [from, to) at once: a memset per record costs more than
// reading the record.
void ZeroSlots(const std::vector<std::span<CheckRec>>& runs, std::size_t from, std::size_t to) {
  for (const std::span<CheckRec>& run : runs) {
    if (from < to && from < run.size()) {
      const std::size_t count = std::min(to, run.size()) - from;
      std::memset(static_cast<void*>(&run[from]), 0, count * sizeof(CheckRec));
    }
    from = from > run.size() ? from - run.size() : 0;
    to = to > run.size() ? to - run.size() : 0;
  }
}

// Fills the records that begin in the part: a record may run on into the
// next part's text.
void ReadPart(Part& part, const char* end, const std::vector<std::span<CheckRec>>& runs, std::size_t records) {
  if (part.firstRecord == part.endRecord) return;
  ZeroSlots(runs, part.firstRecord, part.endRecord);
  const std::size_t skipped = part.firstRecord * kLinesPerRecord - part.firstLine;
  platform::ReadView text{month_text::SkipLines(part.begin, skipped, end), end};
  record_fields::FromText fields{text};
  SlotCursor slots(runs, part.firstRecord);
  CheckRec* check = slots.Slot();
  for (std::size_t index = part.firstRecord; index < part.endRecord; ++index) {
    slots.Advance();
    CheckRec* next = index + 1 < records ? slots.Slot() : nullptr;
    record_fields::ReadCheckRecord(fields, *check);
    check->Next = next;
    check = next;
  }
  part.readTo = text.next;  // once: the parts' results share cache lines
}

}  // namespace

bool ReadRecordsOfText(platform::ReadView& text, std::int32_t count, int parts) {
  const char* begin = text.next;
  const char* end = text.end;
  if (count <= 0 || begin == end) return true;
  std::vector<Part> split = SplitIntoParts(begin, end, PartsFor(static_cast<std::size_t>(end - begin), parts));
  platform::RunInParallel(static_cast<int>(split.size()), [&](int i) {
    Part& part = split[static_cast<std::size_t>(i)];
    part.ends = month_text::CountLineEnds(part.begin, part.end);
  });
  const std::size_t lines = NumberLines(split, end);
  const std::size_t records =
      std::min(static_cast<std::size_t>(count), (lines + kLinesPerRecord - 1) / kLinesPerRecord);
  std::vector<std::span<CheckRec>> runs;
  if (!TakePooledChecks(records, runs)) return false;
  NumberRecords(split, records);
  platform::RunInParallel(static_cast<int>(split.size()),
                          [&](int i) { ReadPart(split[static_cast<std::size_t>(i)], end, runs, records); });
  AppendPooledChecks(&runs.front().front(), &runs.back().back());
  CheckCount = static_cast<std::int16_t>(CheckCount + static_cast<std::int16_t>(records));
  for (const Part& part : split)
    if (part.readTo != nullptr) text.next = part.readTo;
  return true;
}
