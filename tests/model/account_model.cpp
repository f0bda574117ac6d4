// The model's rules and files, written from the layouts alone.
#include "tests/model/account_model.h"

#include <chrono>

namespace model {

// Computes what a session should leave behind, in memory and as file bytes, without calling the
// program's code. State pairs the stored account with the running program: ReadAccount and
// LoadMonth copy from files to program, Save copies back, and Restart drops the program side only.
// Amounts stay as texts in the entries and become wrapping 32-bit cents only when booked or read
// as a balance. A month must be loaded before Save, which uses its number as an index.
bool IsDeposit(const Entry& e) { return e.number == "9999"; }

// Nothing scales the result, so "12.34" gives 1234 but "12" gives 12; CompleteDecimals has to run
// first for whole amounts. The unsigned char cast keeps bytes above 0x7F from counting as
// negative.
std::uint32_t AmountCents(const std::string& amount) {
  std::uint32_t n = 0;
  for (char c : amount)
    if (c != '.') n = n * 10u + static_cast<std::uint32_t>(static_cast<unsigned char>(c) - 48);
  return n;
}

// A check is booked as its two's complement: "1.00" gives 4294967196, and adding that to a balance
// takes 100 off modulo 2^32.
std::uint32_t Booked(const Entry& e) { return IsDeposit(e) ? AmountCents(e.amount) : 0u - AmountCents(e.amount); }

std::int32_t BalanceLineCents(const std::string& line) {
  const bool negative = !line.empty() && line[0] == '-';
  const std::uint32_t n = AmountCents(negative ? line.substr(1) : line);
  return static_cast<std::int32_t>(negative ? 0u - n : n);
}

std::string CompleteDecimals(const std::string& t) {
  const std::size_t n = t.size();
  // Counts from the end, 1 being the last character, and gives NUL when the text is shorter, so ""
  // and "5" reach the ".00" case without reading outside the text.
  auto at = [&](std::size_t back) { return n >= back ? t[n - back] : '\0'; };
  if (at(1) == '.') return t + "00";
  if (at(2) == '.') return t + "0";
  if (at(3) != '.') return t + ".00";
  return t;
}

bool OnlyDigitsAndPoints(const std::string& text) {
  for (char c : text)
    if ((c < '0' || c > '9') && c != '.') return false;
  return true;
}

namespace {

// The characters of 0x80 to 0x9F that code page 1252 holds, by code point.
const std::map<char32_t, unsigned char>& HighTable() {
  // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no entry, so Typed can never produce them.
  static const std::map<char32_t, unsigned char> table = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
      {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
      {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
      {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
      {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
  return table;
}

std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone sets the length; continuation bytes are not checked. For E2 82 AC, extra
    // is 2 and the bits join to 0x20AC.
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // A sequence cut short by the end of the text keeps the bits gathered so far.
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

void PutUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes are the longest form needed, as the table's highest code point is 0x2122.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Typed(const std::string& utf8, std::size_t limit) {
  std::string out;
  for (char32_t cp : CodePoints(utf8)) {
    // The limit counts characters kept, not typed: a tab is dropped without using room, so "a\tb"
    // with limit 2 still gives "ab".
    if (out.size() >= limit) break;
    if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
    } else if (auto it = HighTable().find(cp); it != HighTable().end()) {
      out += static_cast<char>(it->second);
    }
  }
  return out;
}

std::string ToUtf8(const std::string& cp1252) {
  std::string out;
  for (char ch : cp1252) {
    const unsigned char c = static_cast<unsigned char>(ch);
    char32_t cp = c;
    // Only this range differs from Latin-1. Elsewhere the byte is its own code point, as is a byte
    // here that the table lacks.
    if (c >= 0x80 && c < 0xA0)
      for (const auto& [point, byte] : HighTable())
        if (byte == c) cp = point;
    PutUtf8(out, cp);
  }
  return out;
}

std::string MonthBytes(const std::vector<Entry>& entries) {
  std::string out = std::to_string(entries.size()) + "\r\n";
  for (const Entry& e : entries)
    out += e.number + "\r\n" + e.date + "\r\n" + e.payee + "\r\n" + e.amount + "\r\n" + e.memo + "\r\n" +
           (e.cancelled ? "1" : "0") + "\r\n";
  return out;
}

std::string AccountBytes(const Account& a) {
  return a.name + "\r\n" + a.street + "\r\n" + a.city + "\r\n" + a.balance + "\r\n";
}

std::map<std::string, std::string> Account::Files() const {
  std::map<std::string, std::string> files;
  files["home.qfn"] = AccountBytes(*this);
  for (int m = 0; m <= 12; ++m) files["home" + std::to_string(m) + ".dat"] = MonthBytes(months[m]);
  return files;
}

void Save(State& s) {
  Program& p = s.program;
  s.files.months[p.month] = p.list;
  s.files.name = p.nameLine;
  s.files.street = p.streetLine;
  s.files.city = p.cityLine;
  // Written as signed whole cents without a point: 4294967196 becomes "-100", which
  // BalanceLineCents reads back to the same 32 bits.
  s.files.balance = std::to_string(static_cast<std::int32_t>(p.balance));
  p.saved = true;
}

void ReadAccount(State& s) {
  Program& p = s.program;
  p.nameLine = s.files.name.substr(0, 30);
  p.streetLine = s.files.street.substr(0, 30);
  p.cityLine = s.files.city.substr(0, kCityLineRead);
  p.balance = static_cast<std::uint32_t>(BalanceLineCents(s.files.balance.substr(0, 30)));
}

void LoadMonth(State& s, int m) {
  s.program.month = m;
  s.program.chosenMonth = m;
  // A copy, so changes to the open list reach the files only through Save.
  s.program.list = s.files.months[m];
}

// The entries are gathered before any month is cleared, because month 0 is both a source and the
// target. Its own uncleared entries come first.
void CarryYear(Account& a) {
  std::vector<Entry> carried;
  for (const auto& month : a.months)
    for (const Entry& e : month)
      if (!e.cancelled) carried.push_back(e);
  for (auto& month : a.months) month.clear();
  a.months[0] = carried;
}

// Uncleared entries in month 0 alone do not count, since CarryYear puts them back and nothing is
// lost.
bool YearIsKept(const Account& a) {
  for (int m = 1; m <= 12; ++m)
    if (!a.months[m].empty()) return true;
  for (const Entry& e : a.months[0])
    if (e.cancelled) return true;
  return false;
}

namespace {

// The year a typed date gives when it has three numbers, or 0.
int YearOfDate(std::string date) {
  while (!date.empty() && (date.front() == ' ' || date.front() == '\t')) date.erase(0, 1);
  while (!date.empty() && (date.back() == ' ' || date.back() == '\t')) date.pop_back();
  // Starts with one empty part so the first digit has somewhere to go; each separator opens the
  // next.
  std::vector<std::string> parts(1);
  char separator = 0;
  for (char c : date) {
    if (c >= '0' && c <= '9') {
      parts.back() += c;
    } else if ((c == '/' || c == '-' || c == '.') && (separator == 0 || c == separator)) {
      separator = c;
      parts.emplace_back();
    } else {
      // Also reached when separators are mixed, as in "1/5-92".
      return 0;
    }
  }
  if (parts.size() != 3) return 0;
  for (const std::string& part : parts)
    if (part.empty() || part.size() > 4) return 0;
  // With at most four digits in a part, stoi below cannot overflow. A three-digit year is refused.
  if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() == 3) return 0;
  int year = std::stoi(parts[2]);
  // 69 becomes 2069 and 70 becomes 1970.
  if (parts[2].size() <= 2) year += year < 70 ? 2000 : 1900;
  const std::chrono::year_month_day day{std::chrono::year{year}, std::chrono::month{unsigned(std::stoi(parts[0]))},
                                        std::chrono::day{unsigned(std::stoi(parts[1]))}};
  // The calendar check turns down dates such as 2/30/92.
  return day.ok() ? year : 0;
}

}  // namespace

std::string NamedYear(const Account& a) {
  std::map<int, int> years;
  for (int m = 1; m <= 12; ++m)
    for (const Entry& e : a.months[m])
      if (const int year = YearOfDate(e.date)) ++years[year];
  // The map runs from the earliest year up and only a higher count replaces the best, so with 1992
  // and 1993 three times each, 1992 stays.
  int best = 0, count = 0;
  for (const auto& [year, n] : years)
    if (n > count) best = year, count = n;
  return count > 0 ? std::to_string(best) : "";
}

void Restart(State& s) { s.program = Program{}; }

}  // namespace model
