// Amounts as statements write them, read to exact cents, and cents as text.
//
// Does: signs ('-' or '+' in front, '-' behind, parentheses around, DR or
// CR behind), a currency sign ($, £, €, ¥) or three-letter code (EUR, USD)
// before or after, leading zeros, thousands separators in groups of three,
// two decimals (any more only when they are zeros), and the program's
// 32-bit range of cents.
// Does not: round, guess the decimal separator, or read the account's own
// amount texts (data/money.h does that, as the program does).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct AmountSyntax {
  char Decimal = '.';     // '.' or ','
  bool Grouping = true;   // thousands separators: ',' with a decimal point, '.' or ' ' with a decimal comma
};

// Exact cents of text; false with the reason in why.
bool ReadAmount(std::string_view text, const AmountSyntax& syntax, std::int32_t& cents, std::string& why);

// Cents as dollars and cents, "-12.50" or "150.00".
std::string AmountText(std::int32_t cents);
