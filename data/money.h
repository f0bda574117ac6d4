// Money and number text: amounts as typed or stored (digits, a point, two
// decimals) and signed 32-bit cents, the balance line of the account file,
// and the balance label of the command ribbon.
//
// Does: the conversions, as plain functions on zero-terminated 8-bit text.
// Does not: validate; callers check their input first. Arithmetic wraps as
// 32-bit two's complement (no undefined behaviour) where a text is absurd.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// True when every character of the text is a digit 0 to 9 or a point (no
// sign, blank, comma or currency sign); an empty text passes, callers that
// need one test for it.
bool OnlyDigitsAndPoints(std::string_view text);
// An amount as the program writes one: digits and points, at least one digit.
bool IsAmountText(std::string_view text);
// Sums and differences of cents as 32-bit two's complement, wrapping
// instead of overflowing (defined behaviour whatever the figures).
std::int32_t CentsPlus(std::int32_t a, std::int32_t b);
std::int32_t CentsMinus(std::int32_t a, std::int32_t b);
// Removes every '.' in place.
void RemovePoints(char* text);
// Cents of an amount text (points skipped, each other character counting
// its code minus 48 at its decimal place: the decimal value for a text of
// digits, 0 for an empty one); the text is unchanged.
std::int32_t AmountToCents(const char* text);
// Completes an amount to two decimals in place (12 -> 12.00, 12. -> 12.00,
// 12.5 -> 12.50). bufferSize is the room of text's buffer, terminator
// included. False, and the text unchanged, when the completed text would not
// fit.
bool CompleteDecimals(char* text, std::size_t bufferSize);
// Length of the text once completed to two decimals.
std::size_t CompletedLength(const char* text);
// The balance line: "-123", "-1.23", "100.00" or "100" to cents.
std::int32_t BalanceTextToCents(const char* text);
// The balance line as written: cents with "%ld". out has room for 12.
void FormatBalanceText(std::int32_t cents, char* out, std::size_t outSize);
// "Balance:  $" dollars "." cents, with a trailing "-" when negative.
inline constexpr std::size_t BalanceLabelSize = 24;  // at most 23 characters
void FormatBalanceLabel(std::int32_t cents, char* out /* BalanceLabelSize */);
// A whole number as a text reads: leading blanks, an optional sign, digits
// to the end of the text; anything else (or an empty text) is 0. Clamped to
// the 32-bit range.
std::int32_t WholeNumber(const char* text);
// WholeNumber of the text with every '.' removed (RemovePoints), without
// copying it: an amount text's cents for a comparison.
std::int32_t WholeNumberWithoutPoints(const char* text);
