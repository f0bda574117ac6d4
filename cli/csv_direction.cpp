/*
 * Looks up a direction cell, trimmed and upper-cased, in two fixed word lists and tells money out
 * from money in.
 */
#include "cli/csv_direction.h"

#include <string>

#include "cli/text.h"

namespace {

constexpr const char* kOut[] = {"D", "DR", "DEBIT", "DEBET", "AF", "S", "SOLL", "-"};
constexpr const char* kIn[] = {"C", "CR", "CREDIT", "BIJ", "H", "HABEN", "+"};

template <std::size_t N>
bool OneOf(const char* const (&words)[N], const std::string& word) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

}  // namespace

bool ReadCsvDirection(std::string_view text, CsvDirection& direction) {
  const std::string word = UpperAscii(Trim(text));
  // The whole word has to match: an empty cell or "DEB" returns false and leaves direction as it
  // was.
  if (OneOf(kOut, word)) direction = CsvDirection::Out;
  else if (OneOf(kIn, word)) direction = CsvDirection::In;
  else return false;
  return true;
}

const char* CsvDirectionWords() {
  // Separate from kOut and kIn: a word added there needs adding here too.
  return "D or C, DR or CR, Debit or Credit, Debet, Af or Bij, S or H, Soll or Haben, - or +";
}
