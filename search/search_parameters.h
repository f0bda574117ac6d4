// The search's parameters read from SearchData, their check, and the test
// of one month file record against them.
//
// Does: read months and numbers as whole numbers, amounts in cents (completed
// to two decimals first), decide the "ANY" wildcards, upper-case patterns.
// Does not: read files or show anything.
#pragma once

#include <cstdint>

#include "data/month_file.h"
#include "data/transfer_records.h"

struct SearchParameters {
  std::int32_t FromMonth = 0, ToMonth = 0;
  std::int32_t FromNumber = 0, ToNumber = 0;
  std::int32_t FromAmount = 0, ToAmount = 0;  // cents
  bool PayeeTest = false, MemoTest = false;   // off for the wildcard "ANY"
  char Payee[31] = {};                        // upper-cased patterns
  char Memo[31] = {};
};

// The record's texts as parameters; false when one is out of range, a
// "From" lies above its "To", or a pattern is empty.
bool ReadSearchParameters(const SearchRecord& data, SearchParameters& out);

// An amount text in cents as the search reads its bounds: completed to two
// decimals, points removed, read as a whole number.
std::int32_t SearchAmountToCents(const char* text);

// Whether the record lies within the ranges and its payee and memo begin
// with the patterns (letters compared without regard to case).
bool RecordMatches(const SearchParameters& p, const MonthFileRecord& record);

// Writes the defaults into the record: months 0 to 12, numbers 0 to 9999,
// amounts 00000.00 to 99999.99, payee and memo ANY.
void SetSearchDefaults(SearchRecord& data);
