// Splitting: the parts' starts from LineStartFrom, their lines numbered from
// the counts of line ends before them, their records from their lines.
#include "data/month_text_split.h"

#include <algorithm>

#include "platform/workers.h"

namespace {

using month_format::LinesPerRecord;
// Less text than this a part is not worth a thread's waking.
constexpr std::size_t kSmallestPart = 256 * 1024;

// One part per kSmallestPart of text, as many as can run at once; asked
// for, exactly that many.
std::size_t PartsFor(std::size_t size, int asked) {
  if (asked > 0) return static_cast<std::size_t>(asked);
  return std::clamp<std::size_t>(size / kSmallestPart, 1, static_cast<std::size_t>(platform::ParallelWidth()));
}

std::vector<MonthTextPart> SplitIntoParts(const char* begin, const char* end, std::size_t count) {
  std::vector<MonthTextPart> parts(count);
  const std::size_t size = static_cast<std::size_t>(end - begin);
  for (std::size_t i = 0; i < parts.size(); ++i)
    parts[i].begin = month_format::LineStartFrom(begin, begin + size * i / parts.size(), end);
  for (std::size_t i = 0; i < parts.size(); ++i) parts[i].end = i + 1 < parts.size() ? parts[i + 1].begin : end;
  return parts;
}

// Numbers each part's first line; the count of lines that begin in the text.
// A part at the text's end begins after a last line without a CR, too.
std::size_t NumberLines(std::vector<MonthTextPart>& parts, const char* end) {
  std::size_t lines = 0;
  const char* lastStart = parts.front().begin;  // where the line after the last line end begins
  for (MonthTextPart& part : parts) {
    part.firstLine = lines;
    lines += part.ends.count;
    if (part.ends.count > 0) lastStart = part.ends.after;
  }
  if (lastStart < end) ++lines;
  for (MonthTextPart& part : parts)
    if (part.begin == end) part.firstLine = lines;
  return lines;
}

// Gives each part the indexes of the records that begin in it.
void NumberRecords(std::vector<MonthTextPart>& parts, std::size_t records) {
  auto firstRecordFrom = [records](std::size_t line) {
    return std::min(records, (line + LinesPerRecord - 1) / LinesPerRecord);
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i].firstRecord = firstRecordFrom(parts[i].firstLine);
    parts[i].endRecord = i + 1 < parts.size() ? firstRecordFrom(parts[i + 1].firstLine) : records;
  }
}

}  // namespace

MonthTextSplit SplitMonthText(const platform::ReadView& text, std::int32_t count, int parts) {
  MonthTextSplit split;
  split.end = text.end;
  if (count <= 0 || text.next == text.end) return split;
  split.parts = SplitIntoParts(text.next, text.end, PartsFor(static_cast<std::size_t>(text.end - text.next), parts));
  platform::RunInParallel(static_cast<int>(split.parts.size()), [&](int i) {
    MonthTextPart& part = split.parts[static_cast<std::size_t>(i)];
    part.ends = month_format::CountLineEnds(part.begin, part.end);
  });
  const std::size_t lines = NumberLines(split.parts, text.end);
  split.records = std::min(static_cast<std::size_t>(count), (lines + LinesPerRecord - 1) / LinesPerRecord);
  NumberRecords(split.parts, split.records);
  return split;
}

platform::ReadView FirstRecordOf(const MonthTextPart& part, const MonthTextSplit& split) {
  const std::size_t skipped = part.firstRecord * LinesPerRecord - part.firstLine;
  return {month_format::SkipLines(part.begin, skipped, split.end), split.end};
}

const char* ReadUpTo(const MonthTextSplit& split, const char* start) {
  for (auto part = split.parts.rbegin(); part != split.parts.rend(); ++part)
    if (part->readTo != nullptr) return part->readTo;
  return start;
}
