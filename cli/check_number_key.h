// How check numbers compare: a line of a statement and an entry carry the
// same number when their keys are equal.
//
// Does: the key as text, and packed in a word for the matcher's indexes
// (an entry's number has at most NumberLimit, 4, characters).
// Does not: read numbers out of descriptions (description_number.h does).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Digits without leading zeros ("0101" is "101", "000" is "0"), any other
// text trimmed and upper-cased; "" for none.
std::string CheckNumberKey(std::string_view number);

// A key in a word: its text when it has at most four characters.
struct PackedNumberKey {
  std::uint32_t Text = 0;  // 0: no key (a key holds no NUL)
  bool Packed = true;      // false: a longer key, which no entry's number has
  bool operator==(const PackedNumberKey&) const = default;
  bool Empty() const { return Packed && Text == 0; }
};
PackedNumberKey PackNumberKey(std::string_view key);

// PackNumberKey(CheckNumberKey(number)), without the text in between for
// a number of digits without a leading zero or blank, as most are.
PackedNumberKey PackedKeyOfNumber(std::string_view number);

// A check's amount and its packed key in one word, for indexes of checks
// by both.
inline std::uint64_t AmountAndNumberKey(std::int32_t cents, PackedNumberKey key) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(cents)) << 32 | key.Text;
}
