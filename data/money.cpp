// Money and number text: the conversions between amount texts, the balance
// line and cents. Arithmetic on absurd texts wraps as 32-bit two's
// complement, computed on unsigned values so that it is defined.
#include "data/money.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// Keeps the bit pattern: 4294967295 becomes -1.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// What completing to two decimals appends: from the last three characters.
const char* CompletionOf(const char* text, std::size_t length) {
  // The nearest point to the end decides: "12." takes "00", "12.5" takes "0", "12.50" nothing, and
  // "12" or an empty text ".00". Each length test keeps the index inside the text.
  if (length >= 1 && text[length - 1] == '.') return "00";
  if (length >= 2 && text[length - 2] == '.') return "0";
  if (length >= 3 && text[length - 3] == '.') return "";
  return ".00";
}

}  // namespace

// 2147483647 plus 1 gives -2147483648.
std::int32_t CentsPlus(std::int32_t a, std::int32_t b) {
  return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t CentsMinus(std::int32_t a, std::int32_t b) {
  return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

bool OnlyDigitsAndPoints(std::string_view text) { return text.find_first_not_of("0123456789.") == std::string_view::npos; }

// The second test turns away an empty text and one of points alone, which the first lets through.
bool IsAmountText(std::string_view text) {
  return OnlyDigitsAndPoints(text) && text.find_first_of("0123456789") != std::string_view::npos;
}

// The write position never passes the read position, so one buffer serves for both.
void RemovePoints(char* text) {
  char* out = text;
  for (const char* in = text; *in != 0; ++in) {
    if (*in != '.') *out++ = *in;
  }
  *out = 0;
}

// "12.34" runs through 1, 12, 123 to 1234. The point is skipped, not interpreted, so "12" gives 12
// cents; complete the decimals first where whole units are meant.
std::int32_t AmountToCents(const char* text) {
  std::uint32_t n = 0;
  for (const char* p = text; *p != 0; ++p) {
    if (*p == '.') continue;
    // Going through unsigned char keeps codes above 127 positive where char is signed.
    n = n * 10u + static_cast<std::uint32_t>(static_cast<unsigned char>(*p)) - 48u;
  }
  return Wrap(n);
}

std::size_t CompletedLength(const char* text) {
  const std::size_t length = std::strlen(text);
  return length + std::strlen(CompletionOf(text, length));
}

bool CompleteDecimals(char* text, std::size_t bufferSize) {
  const std::size_t length = strnlen(text, bufferSize);
  if (length == bufferSize) return false;  // not terminated within its buffer
  const char* completion = CompletionOf(text, length);
  const std::size_t added = std::strlen(completion);
  // "12" needs 2 + 3 + 1 = 6 bytes. The test comes before any write, so a refused text is
  // unchanged.
  if (length + added + 1 > bufferSize) return false;
  // The extra byte copies the terminator.
  std::memcpy(text + length, completion, added + 1);
  return true;
}

std::int32_t BalanceTextToCents(const char* text) {
  const bool negative = text[0] == '-';
  const std::int32_t n = AmountToCents(negative ? text + 1 : text);
  // Negated as unsigned, so that even the lowest value stays defined.
  return negative ? Wrap(0u - static_cast<std::uint32_t>(n)) : n;
}

void FormatBalanceText(std::int32_t cents, char* out, std::size_t outSize) {
  std::snprintf(out, outSize, "%ld", static_cast<long>(cents));
}

void FormatBalanceLabel(std::int32_t cents, char* out) {
  // Widened before negating, since -2147483648 has no positive 32-bit counterpart. -5 gives
  // "$0.05-".
  const std::int64_t a = cents < 0 ? -static_cast<std::int64_t>(cents) : cents;
  const char* sign = cents < 0 ? "-" : "";
  std::snprintf(out, BalanceLabelSize, "Balance:  $%" PRId64 ".%02" PRId64 "%s", a / 100, a % 100, sign);
}

namespace {

// WholeNumber's rule on the text's characters other than skipped (0: none).
std::int32_t WholeNumberSkipping(const char* text, char skipped) {
  const char* p = text;
  auto skip = [&] {
    // With 0 as the skipped character the loop would run past the terminator.
    if (skipped != 0)
      while (*p == skipped) ++p;
  };
  for (skip(); *p == ' ' || *p == '\t'; skip()) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  skip();
  if (*p == 0) return 0;
  std::int64_t n = 0;
  for (; *p != 0; ++p, skip()) {
    // One foreign character makes the whole text 0: "12a" is not 12.
    if (*p < '0' || *p > '9') return 0;
    // Growth stops past the range, so 64 bits suffice, but the loop goes on to check the remaining
    // characters.
    if (n <= INT32_MAX) n = n * 10 + (*p - '0');  // beyond the range only the clamp matters
  }
  // The sign is applied before clamping, so "-2147483648" comes out exact.
  if (negative) n = -n;
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(n);
}

}  // namespace

std::int32_t WholeNumber(const char* text) { return WholeNumberSkipping(text, 0); }

// "12.34" gives 1234 as AmountToCents does, but a huge text is clamped here, not wrapped.
std::int32_t WholeNumberWithoutPoints(const char* text) { return WholeNumberSkipping(text, '.'); }
