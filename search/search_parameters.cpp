/*
 * Turns the search dialog's texts into numeric bounds and upper-case patterns, then tests records
 * against them. ReadSearchParameters must run first and return true, since RecordMatches trusts
 * the bounds and patterns it is given. Both sides of an amount comparison are whole cents, so no
 * floating point is involved.
 */
#include "search/search_parameters.h"

#include <cstring>

#include "data/money.h"

namespace {

constexpr std::int32_t HighestMonth = 12;
constexpr std::int32_t HighestNumber = 9999;
constexpr std::int32_t HighestAmount = 9999999;  // 99999.99
constexpr char Wildcard[] = "ANY";

char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void CopyUpper(const char* from, char* to, std::size_t size) {
  std::size_t i = 0;
  // Stops one short of size to leave room for the terminator; a 31-byte pattern keeps at most 30
  // characters.
  for (; from[i] != 0 && i + 1 < size; ++i) to[i] = UpperLetter(from[i]);
  to[i] = 0;
}

// The text, upper-cased like the pattern, begins with the pattern.
bool BeginsWith(const char* text, const char* pattern) {
  for (std::size_t i = 0; pattern[i] != 0; ++i) {
    // A text that ends before the pattern does is no match.
    if (text[i] == 0 || UpperLetter(text[i]) != pattern[i]) return false;
  }
  return true;
}

bool InRange(std::int32_t from, std::int32_t to, std::int32_t highest) {
  return from >= 0 && from <= highest && to >= 0 && to <= highest && from <= to;
}

void SetPattern(const char* text, bool& test, char (&pattern)[31]) {
  test = std::strcmp(text, Wildcard) != 0;
  CopyUpper(text, pattern, sizeof pattern);
}

}  // namespace

// For example, "12.5" is completed to "12.50", becomes "1250" without its point and gives 1250.
std::int32_t SearchAmountToCents(const char* text) {
  char completed[12] = {};  // 8 typed characters grow to at most 11
  // Copies at most 11 characters, so the last zero of the array still ends the text.
  std::strncpy(completed, text, sizeof completed - 1);
  CompleteDecimals(completed, sizeof completed);
  RemovePoints(completed);
  return WholeNumber(completed);
}

// Fills out before checking anything, so after false it holds the rejected values.
bool ReadSearchParameters(const SearchRecord& data, SearchParameters& out) {
  out.FromMonth = WholeNumber(data.FromMonth);
  out.ToMonth = WholeNumber(data.ToMonth);
  out.FromNumber = WholeNumber(data.FromNumber);
  out.ToNumber = WholeNumber(data.ToNumber);
  out.FromAmount = SearchAmountToCents(data.FromAmount);
  out.ToAmount = SearchAmountToCents(data.ToAmount);
  SetPattern(data.PayeeText, out.PayeeTest, out.Payee);
  SetPattern(data.MemoText, out.MemoTest, out.Memo);
  return InRange(out.FromMonth, out.ToMonth, HighestMonth) && InRange(out.FromNumber, out.ToNumber, HighestNumber) &&
         InRange(out.FromAmount, out.ToAmount, HighestAmount) && data.PayeeText[0] != 0 && data.MemoText[0] != 0;
}

bool RecordMatches(const SearchParameters& p, const MonthFileRecord& record) {
  const std::int32_t number = WholeNumber(record.Number);
  // Both bounds are inclusive: equal From and To select a single number.
  if (number < p.FromNumber || number > p.ToNumber) return false;
  const std::int32_t cents = WholeNumberWithoutPoints(record.Amount);
  if (cents < p.FromAmount || cents > p.ToAmount) return false;
  if (p.PayeeTest && !BeginsWith(record.Payee, p.Payee)) return false;
  return !p.MemoTest || BeginsWith(record.Memo, p.Memo);
}

// These texts pass ReadSearchParameters: "99999.99" reads as 9999999, exactly HighestAmount.
void SetSearchDefaults(SearchRecord& data) {
  std::strcpy(data.FromMonth, "0");
  std::strcpy(data.ToMonth, "12");
  std::strcpy(data.FromNumber, "0");
  std::strcpy(data.ToNumber, "9999");
  std::strcpy(data.FromAmount, "00000.00");
  std::strcpy(data.ToAmount, "99999.99");
  std::strcpy(data.PayeeText, Wildcard);
  std::strcpy(data.MemoText, Wildcard);
}
