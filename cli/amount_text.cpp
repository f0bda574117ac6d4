#include "cli/amount_text.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "cli/text.h"
#include "reconcile/reconcile_sums.h"

namespace {

constexpr std::int64_t kMaxCents = INT32_MAX;

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The currency signs a bank writes beside an amount: UTF-8, then code page
// 1252 (a CSV statement's bytes are either).
constexpr std::string_view kCurrencySigns[] = {"$", "\xC2\xA3", "\xE2\x82\xAC", "\xC2\xA5", "\xA3", "\x80", "\xA5"};

// Takes a currency sign or a three-letter code (EUR, USD) off the front.
void TakeCurrencyFront(std::string_view& text) {
  for (std::string_view sign : kCurrencySigns)
    if (text.substr(0, sign.size()) == sign) {
      text = Trim(text.substr(sign.size()));
      return;
    }
  if (text.size() > 3 && IsUpper(text[0]) && IsUpper(text[1]) && IsUpper(text[2]) && !IsUpper(text[3]))
    text = Trim(text.substr(3));
}

// The same off the back.
void TakeCurrencyBack(std::string_view& text) {
  for (std::string_view sign : kCurrencySigns)
    if (text.size() > sign.size() && text.substr(text.size() - sign.size()) == sign) {
      text = Trim(text.substr(0, text.size() - sign.size()));
      return;
    }
  const std::size_t n = text.size();
  if (n > 3 && IsUpper(text[n - 1]) && IsUpper(text[n - 2]) && IsUpper(text[n - 3]) && !IsUpper(text[n - 4]))
    text = Trim(text.substr(0, n - 3));
}

// A trailing DR (money out) or CR (money in), as a word.
bool TakeDebitCredit(std::string_view& text, bool& negative) {
  const std::size_t n = text.size();
  if (n < 3) return false;
  const std::string end = UpperAscii(text.substr(n - 2));
  if ((end != "DR" && end != "CR") || IsUpper(static_cast<char>(text[n - 3] & ~0x20))) return false;
  negative = end == "DR";
  text = Trim(text.substr(0, n - 2));
  return true;
}

// Takes the sign and a currency sign or code off text; false when signs
// conflict.
bool TakeSign(std::string_view& text, bool& negative) {
  negative = false;
  int signs = 0;
  if (TakeDebitCredit(text, negative)) ++signs;
  TakeCurrencyBack(text);
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    text = Trim(text.substr(1, text.size() - 2));
    negative = true;
    ++signs;
  }
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = negative || text.front() == '-';
    text = Trim(text.substr(1));
    ++signs;
  }
  TakeCurrencyFront(text);
  if (!text.empty() && (text.front() == '-' || text.front() == '+') && signs == 0) {
    negative = text.front() == '-';
    text = Trim(text.substr(1));
    ++signs;
  }
  TakeCurrencyBack(text);
  if (!text.empty() && text.back() == '-') {
    negative = true;
    text = Trim(text.substr(0, text.size() - 1));
    ++signs;
  }
  return signs <= 1;
}

bool Refuse(std::string& why, std::string text) {
  why = std::move(text);
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whole units: digits, or groups of three after the first when grouping.
bool ReadUnits(std::string_view units, const AmountSyntax& syntax, std::int64_t& value) {
  value = 0;
  int groupDigits = 0;
  bool grouped = false;
  for (char c : units) {
    const bool separator = syntax.Grouping && (syntax.Decimal == '.' ? c == ',' : (c == '.' || c == ' '));
    if (separator) {
      if (groupDigits == 0 || (grouped && groupDigits != 3) || (!grouped && groupDigits > 3)) return false;
      grouped = true;
      groupDigits = 0;
      continue;
    }
    if (!IsDigit(c)) return false;
    ++groupDigits;
    if (value <= kMaxCents) value = value * 10 + (c - '0');
  }
  return !grouped || groupDigits == 3;
}

}  // namespace

bool ReadAmount(std::string_view text, const AmountSyntax& syntax, std::int32_t& cents, std::string& why) {
  const std::string shown(Trim(text));
  std::string_view rest = Trim(text);
  bool negative = false;
  if (!TakeSign(rest, negative)) return Refuse(why, "\"" + shown + "\" has more than one sign");
  const std::size_t point = rest.find(syntax.Decimal);
  const std::string_view units = rest.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
  std::int64_t value = 0;
  bool digits = !units.empty() || !decimals.empty();
  if (!ReadUnits(units, syntax, value)) digits = false;
  for (char c : decimals)
    if (!IsDigit(c)) digits = false;
  if (rest.empty() || !digits) {
    const bool comma = syntax.Grouping && syntax.Decimal == '.' && shown.find(',') != std::string::npos;
    const char* hint = comma ? " (a decimal comma needs --decimal-comma)" : "";
    return Refuse(why, "\"" + shown + "\" is not an amount" + hint);
  }
  // Zeros past the second decimal ("-45.000", "+00000000000012.5000") leave
  // an exact cent amount.
  if (decimals.size() > 2 && decimals.find_first_not_of('0', 2) != std::string_view::npos)
    return Refuse(why, "\"" + shown + "\" has more than two decimals");
  value *= 100;
  if (decimals.size() >= 1) value += 10 * (decimals[0] - '0');
  if (decimals.size() >= 2) value += decimals[1] - '0';
  if (value > kMaxCents) return Refuse(why, "\"" + shown + "\" is beyond the program's range of 21474836.47");
  cents = static_cast<std::int32_t>(negative ? -value : value);
  return true;
}

std::string AmountText(std::int32_t cents) {
  // As the reconciliation report writes its figures (FormatReportAmount),
  // without formatting through printf for every line of a long table.
  const std::int64_t value = cents;  // the most negative value has no 32-bit magnitude
  const std::int64_t magnitude = value < 0 ? -value : value;
  char text[ReportAmountSize];
  char* at = text;
  if (value < 0) *at++ = '-';
  at = std::to_chars(at, text + sizeof text, magnitude / 100).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + magnitude % 100 / 10);
  *at++ = static_cast<char>('0' + magnitude % 10);
  return std::string(text, at);
}
