// The strict reading: lines taken by the format's scan, a block's CRs found
// once; each line's end, field and entry checked as it is taken.
#include "data/month_text_check.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "data/check_list.h"
#include "data/money.h"

namespace {

// Its result is false on every path, so a caller can record the fault and fail in one return;
// Count and Entries keep their values.
bool Refuse(TextCheck& check, TextFault fault, std::size_t line, std::string_view text = {}, int field = -1) {
  check.Fault = fault;
  check.Line = line;
  check.Text = text;
  check.Field = field;
  return false;
}

// What the program writes: digits, at most a month's entries.
bool ReadCount(std::string_view text, int& count) {
  // Five digits are enough for 32767, and no text this short can overflow the int.
  if (text.empty() || text.size() > 5) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // The end test refuses trailing bytes, as in "12a"; the sign test is needed for "-0", which
  // parses to 0 and would pass the limit.
  return error == std::errc() && end == text.data() + text.size() && text.front() != '-' && count <= MaxMonthEntries;
}

// One entry's six lines; false with the fault.
bool CheckEntry(CheckedLines& lines, CheckedEntry& entry, TextCheck& check) {
  for (std::size_t k = 0; k < month_format::LinesPerRecord; ++k) {
    // Tested before Next, which would report an exhausted text as NoLineEnd instead.
    if (lines.AtEnd()) return Refuse(check, TextFault::EndsWithinEntry, lines.Number());
    std::string_view& line = entry.Lines[k];
    if (!lines.Next(line, check)) return false;
    if (line.size() > static_cast<std::size_t>(month_format::RecordLines[k].Limit))
      return Refuse(check, TextFault::FieldTooLong, lines.Number(), line, static_cast<int>(k));
  }
  entry.Line = lines.Number() - 5;
  if (!IsAmountText(entry.Lines[3])) return Refuse(check, TextFault::AmountNotDigits, entry.Line + 3, entry.Lines[3], 3);
  if (entry.Lines[5] != "0" && entry.Lines[5] != "1")
    return Refuse(check, TextFault::FlagNotZeroOrOne, entry.Line + 5, entry.Lines[5], 5);
  return true;
}

}  // namespace

CheckedLines::CheckedLines(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {
  const void* nul = std::memchr(at_, 0, text.size());
  nul_ = nul != nullptr ? static_cast<const char*>(nul) : end_;
}

// The first CR from at_, or end_.
const char* CheckedLines::NextCr() {
  using month_format::ScanBlock;
  for (const char* from = at_;;) {
    if (block_ != nullptr && from >= block_ && static_cast<std::size_t>(from - block_) < ScanBlock) {
      // Drops the CRs before from: 10 bytes into the block, bits 0 to 9 are cleared. The range
      // test above keeps the shift below 64.
      const std::uint64_t left = crs_ & (~std::uint64_t{0} << (from - block_));
      if (left != 0) return block_ + std::countr_zero(left);
      from = block_ + ScanBlock;
    }
    // CrBits reads a full block, so a shorter tail goes to FindCr, which stays within end_.
    if (static_cast<std::size_t>(end_ - from) < ScanBlock) return month_format::FindCr(from, end_);
    block_ = from;
    crs_ = month_format::CrBits(from);
  }
}

bool CheckedLines::Next(std::string_view& line, TextCheck& check) {
  const char* cr = NextCr();
  if (cr == end_) return Refuse(check, TextFault::NoLineEnd, number_ + 1);
  // The distance is tested first, so cr[1] is never read at end_.
  if (end_ - cr < 2 || cr[1] != '\n') return Refuse(check, TextFault::CrWithoutLf, number_ + 1);
  // The lines before were free of it: the first NUL is in this line.
  if (nul_ < cr) return Refuse(check, TextFault::NulByte, number_ + 1);
  line = {at_, static_cast<std::size_t>(cr - at_)};
  // Position and number move only once the line has passed, which is why the faults above name
  // number_ + 1.
  at_ = cr + 2;
  ++number_;
  return true;
}

TextCheck CheckMonthText(std::string_view text, const std::function<void(const CheckedEntry&)>& take) {
  TextCheck check;
  CheckedLines lines(text);
  if (lines.AtEnd()) {
    Refuse(check, TextFault::NoCountLine, 0);
    return check;
  }
  std::string_view count;
  if (!lines.Next(count, check)) return check;
  if (!ReadCount(count, check.Count)) {
    Refuse(check, TextFault::CountNotANumber, 1, count);
    return check;
  }
  for (CheckedEntry entry; check.Entries < check.Count; ++check.Entries) {
    // Entries then equals the number of entries handed to take.
    if (!CheckEntry(lines, entry, check)) return check;
    // The same entry object is refilled on the next turn, and its lines are views into text: a
    // receiver that keeps them must copy the entry and keep text alive.
    take(entry);
  }
  if (!lines.AtEnd()) Refuse(check, TextFault::LinesAfterEntries, lines.Number() + 1);
  return check;
}
