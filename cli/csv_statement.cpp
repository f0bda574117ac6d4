#include "cli/csv_statement.h"

#include <csv.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cli/amount_text.h"
#include "cli/csv_direction.h"
#include "cli/statement_file.h"
#include "cli/text.h"

namespace {

struct Row {
  long Line = 0;
  std::vector<std::string> Fields;
  std::vector<bool> Quoted;  // kept only where the delimiter is the decimal separator
};

// The file's lines, each with its line end: LF, CR LF, or a CR alone (old
// Mac files), so that every row knows its true line.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool lf = bytes[i] == '\n', cr = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
    if (!lf && !cr) continue;
    lines.push_back(bytes.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// Collects libcsv's rows with the line each began on. Where quotes matter,
// it is fed a byte at a time, so that at each field's end it can look back
// at where the field began.
struct Collector {
  std::string_view Bytes;     // the whole text
  std::size_t At = 0;         // in Bytes, of the byte fed (byte-wise feeding)
  std::size_t FieldStart = 0; // in Bytes, after the last field's end
  bool TrackQuotes = false;
  long LineNumber = 1;
  Row row;
  std::vector<Row> rows;
};

// Whether the field that ends at the byte fed began with a quote.
bool FieldWasQuoted(const Collector& c) {
  for (std::size_t i = c.FieldStart; i < c.At && i < c.Bytes.size(); ++i)
    if (c.Bytes[i] != ' ' && c.Bytes[i] != '\t' && c.Bytes[i] != '\r' && c.Bytes[i] != '\n') return c.Bytes[i] == '"';
  return false;
}

void OnField(void* text, std::size_t size, void* data) {
  auto* c = static_cast<Collector*>(data);
  if (c->row.Fields.empty()) c->row.Line = c->LineNumber;
  c->row.Fields.emplace_back(static_cast<const char*>(text), size);
  if (c->TrackQuotes) {
    c->row.Quoted.push_back(FieldWasQuoted(*c));
    c->FieldStart = c->At + 1;
  }
}

void OnRowEnd(int, void* data) {
  auto* c = static_cast<Collector*>(data);
  c->rows.push_back(std::move(c->row));
  c->row = Row();
  c->FieldStart = c->At + 1;
}

std::string DelimiterName(char c) { return c == '\t' ? "tab" : std::string(1, c); }

// The delimiter a line seems to use instead of the one given, as a hint;
// "" when none does.
std::string DelimiterHint(std::string_view line, char delimiter) {
  const std::string_view text = Trim(line);
  char best = 0;
  std::size_t most = 0;
  for (char c : {',', ';', '\t', '|'}) {
    const std::size_t n = static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
    if (c != delimiter && n > most) best = c, most = n;
  }
  if (best == 0 || most <= static_cast<std::size_t>(std::count(text.begin(), text.end(), delimiter))) return "";
  return " (read with the delimiter '" + DelimiterName(delimiter) + "'; is it --delimiter '" + DelimiterName(best) +
         "'?)";
}

// Feeds one line to libcsv: whole, or a byte at a time where quotes are
// tracked. False at a fault of the CSV.
bool FeedLine(csv_parser& parser, std::string_view line, Collector& c) {
  if (!c.TrackQuotes) return csv_parse(&parser, line.data(), line.size(), OnField, OnRowEnd, &c) == line.size();
  const std::size_t start = static_cast<std::size_t>(line.data() - c.Bytes.data());
  for (std::size_t i = 0; i < line.size(); ++i) {
    c.At = start + i;
    if (csv_parse(&parser, line.data() + i, 1, OnField, OnRowEnd, &c) != 1) return false;
  }
  return true;
}

// Parses the rows from line first on (the lines before skipped), so that
// every row knows its line.
bool ParseRows(const std::string& shown, std::string_view bytes, const std::vector<std::string_view>& lines, long first,
               const CsvLayout& layout, std::vector<Row>& rows, Problem& problem) {
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return Fail(problem, shown, 0, "out of memory");
  csv_set_delim(&parser, static_cast<unsigned char>(layout.Delimiter));
  Collector collector;
  collector.Bytes = bytes;
  collector.TrackQuotes = layout.Delimiter == layout.Decimal;
  if (static_cast<std::size_t>(first - 1) < lines.size())
    collector.FieldStart = static_cast<std::size_t>(lines[static_cast<std::size_t>(first - 1)].data() - bytes.data());
  bool ok = true;
  for (std::size_t l = static_cast<std::size_t>(first - 1); ok && l < lines.size(); ++l) {
    collector.LineNumber = static_cast<long>(l) + 1;
    ok = FeedLine(parser, lines[l], collector);
  }
  if (ok) {
    collector.At = bytes.size();
    ok = csv_fini(&parser, OnField, OnRowEnd, &collector) == 0;
  }
  if (!ok) {
    const std::size_t at = static_cast<std::size_t>(collector.LineNumber) - 1;
    Fail(problem, shown, collector.LineNumber,
         std::string("not CSV: ") + csv_strerror(csv_error(&parser)) +
             (at < lines.size() ? DelimiterHint(lines[at], layout.Delimiter) : std::string()));
  }
  csv_free(&parser);
  rows = std::move(collector.rows);
  return ok;
}

bool AllEmpty(const Row& row) {
  for (const std::string& f : row.Fields)
    if (!Trim(f).empty()) return false;
  return true;
}

// A column of 0 gives "", so optional columns need no test by the caller. Any other column must
// lie within the row.
std::string FieldAt(const Row& row, int column) {
  return column > 0 ? Utf8FromBytes(Trim(row.Fields[static_cast<std::size_t>(column) - 1])) : std::string();
}

// The names banks give a date column: whole, or as the last word of a
// longer name ("Posting Date", "Transactiedatum"), or the first ("Date
// opération", "Fecha valor", "Data contabile").
bool IsKnownDateName(const std::string& name) {
  for (const char* known :
       {"DATE", "DATUM", "FECHA", "DATA", "DATETIME", "BUCHUNG", "BUCHUNGSTAG", "VALUTA", "WERTSTELLUNG"})
    if (name == known) return true;
  const auto ends = [&](std::string_view end) {
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  const auto begins = [&](std::string_view start) { return name.rfind(start, 0) == 0; };
  return ends(" DATE") || ends("DATUM") || begins("DATE ") || begins("FECHA ") || begins("DATA ") ||
         begins("BUCHUNGS");
}

// Whether a header's cell is the date column's name: the layout's, or one
// banks use.
bool IsDateName(std::string_view cell, const CsvColumn& date) {
  const std::string name = UpperAscii(Utf8FromBytes(Trim(cell)));
  return (!date.Name.empty() && name == UpperAscii(date.Name)) || IsKnownDateName(name);
}

// The column (from 1) of row named name in any case; 0 for none, -1 when
// more than one is.
int ColumnNamed(const Row& row, const std::string& name) {
  const std::string wanted = UpperAscii(name);
  int found = 0;
  for (std::size_t i = 0; i < row.Fields.size(); ++i)
    if (UpperAscii(Utf8FromBytes(Trim(row.Fields[i]))) == wanted) found = found ? -1 : static_cast<int>(i) + 1;
  return found;
}

// Where the header is, and how it was found.
struct Header {
  std::size_t Row = 0;   // rows.size() when the file has no rows
  bool Guessed = false;  // no row named the date column: the first row is taken
};

// The row of column names: the first that names the date column before
// any row whose date reads (lines above it are a preamble); else, for a
// date column by number, the first row, as long as it is no transaction.
bool FindHeader(const std::string& shown, const std::vector<Row>& rows, const CsvLayout& layout, Header& header,
                Problem& problem) {
  const CsvColumn& date = layout.Column(CsvRole::Date);
  const std::size_t dateAt = static_cast<std::size_t>(date.Number) - 1;
  std::size_t first = rows.size();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (AllEmpty(rows[r])) continue;
    if (first == rows.size()) first = r;
    if (date.ByName()) {
      if (ColumnNamed(rows[r], date.Name) == 0) continue;
      header.Row = r;
      return true;
    }
    if (rows[r].Fields.size() <= dateAt) continue;
    Day day{};
    if (ReadDate(Trim(rows[r].Fields[dateAt]), layout.DateFormat, day)) break;
    if (IsDateName(rows[r].Fields[dateAt], date)) {
      header.Row = r;
      return true;
    }
  }
  header = {first, true};
  if (first == rows.size()) return true;
  if (date.ByName())
    return Fail(problem, shown, 0,
                "no row names a column \"" + date.Name +
                    "\": is it the header's name of the date column? (else give the column's number)");
  Day day{};
  // A first row whose date reads is a transaction: taking it for the
  // column names would lose it.
  if (rows[first].Fields.size() > dateAt && ReadDate(FieldAt(rows[first], date.Number), layout.DateFormat, day))
    return Fail(problem, shown, rows[first].Line, "the first row is a transaction, not column names (give --no-header)");
  return true;
}

std::string NamesOf(const Row& row) {
  std::string names;
  for (const std::string& f : row.Fields) names += (names.empty() ? "\"" : ", \"") + Utf8FromBytes(Trim(f)) + "\"";
  return names;
}

// The layout with its columns by name found in the header.
bool ResolveNames(const std::string& shown, const Row& header, const CsvLayout& layout, CsvLayout& resolved,
                  Problem& problem) {
  resolved = layout;
  for (CsvColumn& column : resolved.Columns) {
    if (!column.ByName()) continue;
    const int at = ColumnNamed(header, column.Name);
    if (at == 0)
      return Fail(problem, shown, header.Line,
                  "no column is named \"" + column.Name + "\"; the header's names are " + NamesOf(header));
    if (at < 0)
      return Fail(problem, shown, header.Line,
                  "more than one column is named \"" + column.Name + "\"; give the column's number");
    column.Number = at;
  }
  return true;
}

bool ReadCents(const std::string& shown, const Row& row, int column, const CsvLayout& layout, std::int32_t& cents,
               Problem& problem) {
  const std::string text = FieldAt(row, column);
  const std::size_t at = static_cast<std::size_t>(column) - 1;
  if (layout.Delimiter == layout.Decimal && at < row.Quoted.size() && !row.Quoted[at])
    return Fail(problem, shown, row.Line,
                "the amount \"" + text + "\" stands outside quotes: where the delimiter '" +
                    DelimiterName(layout.Delimiter) +
                    "' is also the decimal separator, only an amount in quotes (\"1,25\") can be told from two fields");
  std::string why;
  if (ReadAmount(text, AmountSyntax{layout.Decimal, true}, cents, why)) return true;
  return Fail(problem, shown, row.Line, "the amount " + why);
}

// An unsigned amount, its sign the direction column's.
bool ReadDirectedAmount(const std::string& shown, const Row& row, const CsvLayout& layout, std::int32_t& cents,
                        Problem& problem) {
  const std::string word = FieldAt(row, layout.At(CsvRole::Direction));
  CsvDirection direction{};
  if (!ReadCsvDirection(word, direction))
    return Fail(problem, shown, row.Line,
                "the direction \"" + word + "\" (column " + std::to_string(layout.At(CsvRole::Direction)) +
                    ") is none of " + CsvDirectionWords());
  if (!ReadCents(shown, row, layout.At(CsvRole::Amount), layout, cents, problem)) return false;
  if ((cents < 0 && direction == CsvDirection::In))
    return Fail(problem, shown, row.Line,
                "the amount \"" + FieldAt(row, layout.At(CsvRole::Amount)) + "\" is money out, its direction \"" +
                    word + "\" money in");
  cents = direction == CsvDirection::Out ? -std::abs(cents) : std::abs(cents);
  return true;
}

bool ReadRowAmount(const std::string& shown, const Row& row, const CsvLayout& layout, std::int32_t& cents,
                   Problem& problem) {
  if (const int amount = layout.At(CsvRole::Amount); amount > 0) {
    if (FieldAt(row, amount).empty()) return Fail(problem, shown, row.Line, "no amount in column " + std::to_string(amount));
    if (layout.At(CsvRole::Direction) > 0) return ReadDirectedAmount(shown, row, layout, cents, problem);
    return ReadCents(shown, row, amount, layout, cents, problem);
  }
  const int debitAt = layout.At(CsvRole::Debit), creditAt = layout.At(CsvRole::Credit);
  const bool debit = !FieldAt(row, debitAt).empty(), credit = !FieldAt(row, creditAt).empty();
  std::int32_t out = 0, in = 0;
  if (debit && !ReadCents(shown, row, debitAt, layout, out, problem)) return false;
  if (credit && !ReadCents(shown, row, creditAt, layout, in, problem)) return false;
  if (!debit && !credit) return Fail(problem, shown, row.Line, "neither a debit nor a credit");
  if (out != 0 && in != 0) return Fail(problem, shown, row.Line, "both a debit and a credit");
  cents = in != 0 ? std::abs(in) : -std::abs(out);
  return true;
}

bool ReadRow(const std::string& shown, const Row& row, const CsvLayout& layout, StatementLine& line, Problem& problem) {
  line.Line = row.Line;
  const std::string date = FieldAt(row, layout.At(CsvRole::Date));
  if (!ReadDate(date, layout.DateFormat, line.Date))
    return Fail(problem, shown, row.Line, "the date \"" + date + "\" does not fit the format " + layout.DateFormat);
  if (!ReadRowAmount(shown, row, layout, line.Cents, problem)) return false;
  line.CheckNumber = CheckNumberText(FieldAt(row, layout.At(CsvRole::Number)));
  line.Payee = FieldAt(row, layout.At(CsvRole::Payee));
  line.Memo = FieldAt(row, layout.At(CsvRole::Memo));
  return true;
}

bool CheckWidth(const std::string& shown, const Row& row, const CsvLayout& layout, std::string_view text,
                Problem& problem) {
  if (static_cast<int>(row.Fields.size()) >= layout.Width()) return true;
  std::string hint = DelimiterHint(text, layout.Delimiter);
  if (hint.empty()) hint = " (is the delimiter '" + DelimiterName(layout.Delimiter) + "' right?)";
  return Fail(problem, shown, row.Line,
              std::to_string(row.Fields.size()) + " fields, but the layout reads column " +
                  std::to_string(layout.Width()) + hint);
}

// A row before the first transaction that is none: its date column holds
// a date but no amount ("Beginning balance"), or nothing at all.
bool IsLeadingRowWithoutAmount(const Row& row, const CsvLayout& layout) {
  if (static_cast<int>(row.Fields.size()) < layout.Width()) return false;
  if (layout.At(CsvRole::Amount) > 0) return FieldAt(row, layout.At(CsvRole::Amount)).empty();
  return FieldAt(row, layout.At(CsvRole::Debit)).empty() && FieldAt(row, layout.At(CsvRole::Credit)).empty();
}

// What the fault of the first row after a header taken for want of one
// says besides: the header was not found.
void AddHeaderHint(const CsvColumn& date, Problem& problem) {
  if (problem.Text.find("is it --delimiter") != std::string::npos) return;  // the likelier cause
  const std::size_t hint = problem.Text.find(" (is the delimiter");
  if (hint != std::string::npos) problem.Text.erase(hint);
  problem.Text += "; no header row was found by the date column's name (" +
                  (date.Name.empty() || IsKnownDateName(UpperAscii(date.Name)) ? std::string()
                                                                              : "\"" + date.Name + "\", ") +
                  "\"Date\", \"Datum\", \"Buchung\", \"Fecha\"...): give --skip-rows with the lines above the header, "
                  "or --date-col with the header's name of the date column";
}

}  // namespace

bool ReadCsvStatement(const std::string& shown, std::string_view bytes, const CsvLayout& given, Statement& statement,
                      Problem& problem) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.remove_prefix(3);
  const std::vector<std::string_view> lines = SplitLines(bytes);
  std::vector<Row> rows;
  if (!ParseRows(shown, bytes, lines, 1 + given.SkipRows, given, rows, problem)) return false;
  statement.Shown = shown;
  CsvLayout layout = given;
  std::size_t start = 0;
  Header header{0, false};
  if (given.Header) {
    if (!FindHeader(shown, rows, given, header, problem)) return false;
    if (header.Row < rows.size() && !ResolveNames(shown, rows[header.Row], given, layout, problem)) return false;
    start = header.Row < rows.size() ? header.Row + 1 : header.Row;
  }
  for (std::size_t r = start; r < rows.size(); ++r) {
    const Row& row = rows[r];
    if (AllEmpty(row)) continue;
    if (statement.Lines.empty() && IsLeadingRowWithoutAmount(row, layout)) continue;
    StatementLine line;
    const std::size_t at = static_cast<std::size_t>(row.Line) - 1;
    const std::string_view text = at < lines.size() ? lines[at] : std::string_view();
    if (!CheckWidth(shown, row, layout, text, problem) || !ReadRow(shown, row, layout, line, problem)) {
      if (header.Guessed && statement.Lines.empty()) AddHeaderHint(given.Column(CsvRole::Date), problem);
      return false;
    }
    statement.Lines.push_back(std::move(line));
    if (statement.Lines.size() > kStatementTransactionLimit)
      return Fail(problem, shown, row.Line, TooManyTransactions(rows.size() - start));
  }
  if (statement.Lines.empty())
    return Fail(problem, shown, 0,
                start > 0 ? "holds no transaction, only its column names" : "holds no transaction");
  return true;
}
