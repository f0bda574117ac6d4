/*
 * Reduces a check number to a form in which equal numbers have equal bytes, first as text and then
 * as one word, with a shortcut for numbers that already are their own key.
 */
#include "cli/check_number_key.h"

#include <algorithm>
#include <cstring>

#include "cli/text.h"

std::string CheckNumberKey(std::string_view number) {
  const std::string_view text = Trim(number);
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) return UpperAscii(text);
  // The digits stay text, so a long number cannot overflow.
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string_view::npos ? std::string("0") : std::string(text.substr(first));
}

PackedNumberKey PackNumberKey(std::string_view key) {
  PackedNumberKey packed;
  packed.Packed = key.size() <= sizeof packed.Text;
  // Bytes not copied stay 0, which keeps "12" apart from "123". A key that is too long also leaves
  // Text at 0, and Packed alone tells it from an empty one.
  if (packed.Packed) std::memcpy(&packed.Text, key.data(), key.size());
  return packed;
}

PackedNumberKey PackedKeyOfNumber(std::string_view number) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const bool ownKey = !number.empty() && number.size() <= sizeof(PackedNumberKey::Text) && number[0] != '0' &&
                      std::all_of(number.begin(), number.end(), digit);
  if (ownKey) return PackNumberKey(number);
  return PackNumberKey(CheckNumberKey(number));
}
