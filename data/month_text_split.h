// A month file's text held whole, split into parts that threads read side
// by side: each part begins on a line of its own (month_format.h), and
// knows the index of its first line and which records begin in it.
//
// Does: split the text, count the parts' line ends side by side, number the
// records (at most a count), and place a part's reading at its first record.
// Does not: read the records (the readers that split do: the month reader
// into the check list, the month pass into its action).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/month_format.h"
#include "platform/files.h"

struct MonthTextPart {
  const char* begin = nullptr;
  const char* end = nullptr;
  month_format::LineEnds ends;
  std::size_t firstLine = 0;    // the index of the line it begins with
  std::size_t firstRecord = 0;  // the records that begin in it: [firstRecord, endRecord)
  std::size_t endRecord = 0;
  const char* readTo = nullptr;  // where its last record ends, once read; nullptr: none
};

struct MonthTextSplit {
  std::vector<MonthTextPart> parts;
  std::size_t records = 0;  // the records the text holds, at most the count
  const char* end = nullptr;
};

// A month is worth splitting from this many entries on.
inline constexpr std::int32_t kRecordsWorthSplitting = 4096;

// parts: at most this many parts; 0 for what the machine and the text's size
// make worth it.
MonthTextSplit SplitMonthText(const platform::ReadView& text, std::int32_t count, int parts);

// The part's text from its first record on, to the end of the whole text
// (its last record may run on into the next part).
platform::ReadView FirstRecordOf(const MonthTextPart& part, const MonthTextSplit& split);

// Where the last record read ends; the text's start when there was none.
const char* ReadUpTo(const MonthTextSplit& split, const char* start);
