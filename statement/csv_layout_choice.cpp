/*
 * Turns a user's choice of CSV layout into the layout the import reads with, and into a line of
 * text and back. The helpers at the top split the file's bytes into lines and a line into fields;
 * the header names and the preview are built on them. LayoutOfChoice takes a preset as it is, but
 * looks up chosen names in the header and has the finished layout checked before handing it out.
 * ChoiceText and ReadChoiceText must agree on the order of their fields, since a line carries no
 * field names.
 */
#include "statement/csv_layout_choice.h"

#include <algorithm>

#include "cli/text.h"

namespace {

// The fields of one line split at the delimiter, quotes honoured.
std::vector<std::string> SplitLine(std::string_view line, char delimiter) {
  // Starts with one field so that back() is valid from the first character; n delimiters outside
  // quotes give n + 1 fields, and an empty line gives one empty field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Inside quotes a doubled quote stands for one: "a""b" gives a"b. This test must precede the
    // plain quote's, which would end the quoted part there.
    if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == delimiter && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (std::string& f : fields) f = std::string(Trim(f));
  return fields;
}

// The views point into bytes and are valid only as long as it is. "a\r\nb\n" gives a and b: the
// final newline adds no empty line after it.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

// The column (from 1) of the name in the header, ignoring case; 0 for "".
bool ColumnOf(const std::string& name, const char* what, const std::vector<std::string>& header, int& column,
              std::string& why) {
  // An empty name is a column the user left out, not a fault: it succeeds with column 0, while
  // found columns count from 1.
  column = 0;
  if (name.empty()) return true;
  for (std::size_t i = 0; i < header.size(); ++i)
    if (UpperAscii(header[i]) == UpperAscii(Trim(name))) {
      column = static_cast<int>(i) + 1;
      return true;
    }
  why = "the header has no column \"" + name + "\" for the " + what;
  return false;
}

constexpr char kSeparator = '|';

const char* CsvRoleName(CsvRole role) {
  switch (role) {
    case CsvRole::Date: return "date";
    case CsvRole::Amount: return "amount";
    case CsvRole::Debit: return "debit";
    case CsvRole::Credit: return "credit";
    case CsvRole::Direction: return "direction";
    case CsvRole::Payee: return "payee";
    case CsvRole::Number: return "check number";
    case CsvRole::Memo: return "memo";
  }
  return "";
}

}  // namespace

std::vector<std::string> CsvHeaderNames(std::string_view bytes, char delimiter) {
  for (std::string_view line : Lines(bytes))
    if (!Trim(line).empty()) return SplitLine(line, delimiter);
  return {};
}

char LikelyDelimiter(std::string_view bytes) {
  const std::string_view line = bytes.substr(0, bytes.find('\n'));
  char best = ',';
  long most = -1;
  for (char c : {',', ';', '\t'}) {
    const long n = static_cast<long>(std::count(line.begin(), line.end(), c));
    // Only a higher count replaces the best so far, so a tie goes to the earlier candidate and a
    // line with none of the three gives the comma. "Date;Amount;Payee" counts 0 commas, then 2
    // semicolons, and gives the semicolon.
    if (n > most) most = n, best = c;
  }
  return best;
}

std::string CsvFirstLines(std::string_view bytes, int count) {
  std::string text;
  for (std::string_view line : Lines(bytes)) {
    if (count-- <= 0) break;
    text += (text.empty() ? "" : "\n") + std::string(line.substr(0, 80));
  }
  return text;
}

bool LayoutOfChoice(const CsvLayoutChoice& choice, const std::vector<std::string>& header, CsvLayout& layout,
                    std::string& why) {
  if (choice.What != CsvLayoutChoice::ByNames) {
    // A preset needs neither the header nor the names, so they are not looked at.
    CsvPreset(choice.What == CsvLayoutChoice::UsSigned ? "us-signed" : "eu-split", layout);
    return true;
  }
  CsvLayout l;
  l.Delimiter = choice.Delimiter;
  l.Decimal = choice.DecimalComma ? ',' : '.';
  l.DateFormat = choice.DateFormat;
  const struct {
    const std::string& name;
    CsvRole role;
  } columns[] = {{choice.Date, CsvRole::Date},         {choice.Amount, CsvRole::Amount},
                 {choice.Debit, CsvRole::Debit},       {choice.Credit, CsvRole::Credit},
                 {choice.Direction, CsvRole::Direction}, {choice.Payee, CsvRole::Payee},
                 {choice.Number, CsvRole::Number},     {choice.Memo, CsvRole::Memo}};
  for (const auto& c : columns) {
    int column = 0;
    if (!ColumnOf(c.name, CsvRoleName(c.role), header, column, why)) return false;
    // By the header's name: the reader finds it in the header row it finds.
    l.Column(c.role) = c.name.empty() ? CsvColumn{} : CsvColumn{0, std::string(Trim(c.name))};
  }
  if (const CsvLayoutCheck check = CheckCsvLayout(l); !check) {
    why = CsvLayoutFaultText(check, l, [](CsvRole role) { return std::string("the ") + CsvRoleName(role) + " column"; });
    return false;
  }
  // Assigned only after the lookups and the check have passed; a refused choice by names leaves
  // the caller's layout as it was.
  layout = l;
  return true;
}

std::string ChoiceText(const CsvLayoutChoice& c) {
  if (c.What == CsvLayoutChoice::UsSigned) return "us-signed";
  if (c.What == CsvLayoutChoice::EuSplit) return "eu-split";
  std::string text = "columns";
  // Direction goes last, after Memo, where ReadChoiceText expects it. Semicolon, %d.%m.%Y, decimal
  // comma and the names Date and Amount give "columns|;|%d.%m.%Y|,|Date|Amount||||||".
  for (const std::string& field : {std::string(c.Delimiter == '\t' ? "tab" : std::string(1, c.Delimiter)),
                                   c.DateFormat, std::string(c.DecimalComma ? "," : "."), c.Date, c.Amount, c.Debit,
                                   c.Credit, c.Payee, c.Number, c.Memo, c.Direction})
    text += kSeparator + field;
  return text;
}

bool ReadChoiceText(std::string_view text, CsvLayoutChoice& choice) {
  CsvLayoutChoice c;
  if (text == "us-signed") c.What = CsvLayoutChoice::UsSigned;
  else if (text == "eu-split") c.What = CsvLayoutChoice::EuSplit;
  else {
    std::vector<std::string> f(1);
    for (char ch : text) {
      if (ch == kSeparator) f.emplace_back();
      else f.back() += ch;
    }
    // Twelve fields include the direction; eleven are a line without it, and Direction then stays
    // empty. The count is tested first because the later tests index f[1] and f[3].
    if ((f.size() != 11 && f.size() != 12) || f[0] != "columns" || (f[1] != "tab" && f[1].size() != 1) || (f[3] != "," && f[3] != "."))
      return false;
    c.What = CsvLayoutChoice::ByNames;
    c.Delimiter = f[1] == "tab" ? '\t' : f[1][0];
    c.DateFormat = f[2];
    c.DecimalComma = f[3] == ",";
    std::string* names[] = {&c.Date, &c.Amount, &c.Debit, &c.Credit, &c.Payee, &c.Number, &c.Memo};
    // The seven names follow the four fields of the form, so they are f[4] to f[10], in the order
    // ChoiceText writes them.
    for (int i = 0; i < 7; ++i) *names[i] = f[static_cast<std::size_t>(4 + i)];
    if (f.size() == 12) c.Direction = f[11];
  }
  choice = c;
  return true;
}
