// The strict reading of a month file's or an account file's text held
// whole, for a reader that changes month files in place and so must see
// each exactly as the program reads it (the companion command): the same
// lines, by the format's rule (month_format.h), with every place where the
// program would read otherwise than the bytes say found, with its line.
// Such places: a line that does not end with CR LF (the program drops the
// byte after a CR, whatever it is), a line longer than its field (the
// program cuts it), a count line that is not the number of entries that
// follow (the program reads what is not a count as none, and stops at the
// count or the end), a cancelled flag other than 0 or 1, an amount of other
// than digits and points (its cents would be read otherwise), a NUL byte
// (the program's text of its line ends there).
//
// Does: scan and check the lines, hand each entry's lines on in file order.
// Does not: read files, keep what it hands on, or word its findings (the
// command does, naming the file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "data/month_format.h"

enum class TextFault {
  None,
  NoCountLine,        // the text is empty
  CountNotANumber,    // the count line is not 0 to 32767 in digits
  NoLineEnd,          // the last line has no CR
  CrWithoutLf,        // a CR followed by a byte other than LF, or by none
  NulByte,            // a NUL byte in a line
  FieldTooLong,       // a line longer than its field
  AmountNotDigits,    // not digits and points with at least one digit
  FlagNotZeroOrOne,
  EndsWithinEntry,    // the text ends before the entries the count names
  LinesAfterEntries,  // lines after them
};

struct TextCheck {
  TextFault Fault = TextFault::None;
  std::size_t Line = 0;    // where, from 1; 0 for the text as a whole
  int Field = -1;          // the record line (month_format::RecordLines) of a field's fault
  std::string_view Text;   // the line's text, for a fault in one
  int Count = 0;           // what the count line says, once read
  int Entries = 0;         // the entries checked whole before the fault
  explicit operator bool() const { return Fault == TextFault::None; }
};

// One entry as the strict reading takes it.
struct CheckedEntry {
  std::string_view Lines[month_format::LinesPerRecord];  // in the text, without their CR LF
  std::size_t Line = 0;  // of its number, from 1
};

// A text's lines one at a time, each ended by CR LF. The CRs of a scan
// block are found once for all the lines that end in it.
class CheckedLines {
 public:
  explicit CheckedLines(std::string_view text);
  bool AtEnd() const { return at_ == end_; }
  std::size_t Number() const { return number_; }  // of the last line taken
  // The next line, of which at least one byte is left: false, with the
  // fault in check, when it does not end with CR LF.
  bool Next(std::string_view& line, TextCheck& check);

 private:
  const char* NextCr();

  const char* at_;
  const char* end_;
  const char* nul_;  // the text's first NUL byte, or end_
  std::size_t number_ = 0;
  const char* block_ = nullptr;  // the scan block whose CRs are crs_
  std::uint64_t crs_ = 0;
};

// Checks a month file's text, handing each entry to take as it is checked:
// the entries before a fault have been handed on.
TextCheck CheckMonthText(std::string_view text, const std::function<void(const CheckedEntry&)>& take);
