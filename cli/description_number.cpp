/*
 * Looks for a check number in the free text of a statement line. The description is upper-cased
 * once; a leading '#' is tried first, then the check words in their listed order, and the first
 * whole word followed by a number wins. Only lines with a negative amount and a blank number are
 * searched.
 */
#include "cli/description_number.h"

#include "cli/text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The digits at text's start when they are a whole word (up to 10 of them).
std::string Digits(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  // "101-2" gives 101, while "12A" and a run of eleven digits give nothing.
  if (n == 0 || n > 10 || (n < text.size() && (IsLetter(text[n]) || IsDigit(text[n])))) return "";
  return std::string(text.substr(0, n));
}

// After a check word: blanks, an optional '#' or "NO." and blanks, digits.
std::string AfterWord(std::string_view rest) {
  rest = Trim(rest);
  if (rest.rfind("NO.", 0) == 0) rest = Trim(rest.substr(3));
  else if (!rest.empty() && rest.front() == '#') rest = Trim(rest.substr(1));
  return Digits(rest);
}

}  // namespace

std::string CheckNumberInDescription(std::string_view description) {
  const std::string text = UpperAscii(Trim(description));
  // A leading '#' settles the matter alone: "#12A CHECK 5" gives "".
  if (!text.empty() && text.front() == '#') return Digits(Trim(std::string_view(text).substr(1)));
  for (const std::string_view word : {"CHEQUE", "CHECK", "CHK", "CHQ"}) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      const bool wordStart = at == 0 || !IsLetter(text[at - 1]);
      const std::size_t end = at + word.size();
      const bool wordEnd = end == text.size() || !IsLetter(text[end]);
      // "CHECKING CHECK 101" fails at its first hit and matches at the second; "CHECK101" passes,
      // since only letters break a word.
      if (!wordStart || !wordEnd) continue;
      const std::string number = AfterWord(std::string_view(text).substr(end));
      if (!number.empty()) return number;
    }
  }
  return "";
}

std::string CheckNumberOf(const StatementLine& line) {
  if (line.Cents < 0 && Trim(line.CheckNumber).empty()) return CheckNumberInDescription(line.Payee);
  return line.CheckNumber;
}

void AddNumbersFromDescriptions(Statement& statement) {
  for (StatementLine& l : statement.Lines) l.CheckNumber = CheckNumberOf(l);
}
