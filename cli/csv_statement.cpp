/*
 * Turns the bytes of a CSV export into statement lines in two passes. libcsv first splits the
 * whole text into rows that remember their line; the rows are then walked in order to find the
 * header, pass over leading rows without an amount and convert the rest. The first problem ends
 * the read with false, and lines converted before it stay in the statement. Fields are fetched by
 * column without a bounds check, so a row's width has to be tested before anything is read from
 * it.
 */
#include "cli/csv_statement.h"

#include <csv.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cli/amount_text.h"
#include "cli/statement_file.h"
#include "cli/text.h"

namespace {

struct Row {
  long Line = 0;
  std::vector<std::string> Fields;
};

// Collects libcsv's rows with the line each began on.
struct Collector {
  long line = 1;  // the line being fed
  // The row not yet ended. It lives across csv_parse calls, because a quoted field may run over
  // several lines.
  Row row;
  std::vector<Row> rows;
};

// Only the first field sets the line, so a row whose later field is quoted across line ends keeps
// the number it started with.
void OnField(void* text, std::size_t size, void* data) {
  auto* c = static_cast<Collector*>(data);
  if (c->row.Fields.empty()) c->row.Line = c->line;
  c->row.Fields.emplace_back(static_cast<const char*>(text), size);
}

void OnRowEnd(int, void* data) {
  auto* c = static_cast<Collector*>(data);
  c->rows.push_back(std::move(c->row));
  // A moved-from row has no guaranteed content; a fresh one makes Fields empty, by which OnField
  // knows that a new row begins.
  c->row = Row();
}

// The delimiter a line that does not parse seems to use instead of the one
// given, as a hint; "" when none does.
std::string DelimiterHint(std::string_view bytes, long line, char delimiter) {
  std::size_t start = 0;
  for (long l = 1; l < line && start != std::string_view::npos; ++l) {
    start = bytes.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (start == std::string_view::npos) return "";
  // On the last line find gives npos; the difference is still larger than what is left, and substr
  // cuts it to the end of the text.
  const std::string_view text = bytes.substr(start, bytes.find('\n', start) - start);
  char best = 0;
  std::size_t most = 0;
  for (char c : {',', ';', '\t', '|'}) {
    const std::size_t n = static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
    if (c != delimiter && n > most) best = c, most = n;
  }
  // A hint needs the other character to occur more often than the given one: "a;b;c,5" read with a
  // comma has two semicolons against one comma, so ';' is suggested.
  if (best == 0 || most <= static_cast<std::size_t>(std::count(text.begin(), text.end(), delimiter))) return "";
  const std::string name = best == '\t' ? "tab" : std::string(1, best);
  return " (read with the delimiter '" + std::string(delimiter == '\t' ? "tab" : std::string(1, delimiter)) +
         "'; is it --delimiter '" + name + "'?)";
}

// Feeds libcsv line by line from line first (the lines before skipped), so
// that every row knows its line.
bool ParseRows(const std::string& shown, std::string_view bytes, long first, char delimiter, std::vector<Row>& rows,
               Problem& problem) {
  // Kept because collector.line counts from the start of the unskipped text, and DelimiterHint has
  // to find that line again.
  const std::string_view whole = bytes;
  // Skipped lines are cut at plain line feeds with no regard to quotes, so a preamble need not be
  // valid CSV. With first = 3 two lines go; a shorter text just ends up empty.
  for (long l = 1; l < first && !bytes.empty(); ++l) {
    const std::size_t end = bytes.find('\n');
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  csv_parser parser;
  // CSV_STRICT makes a misplaced quote an error instead of text, and CSV_STRICT_FINI does the same
  // for a quoted field still open at the end.
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return Fail(problem, shown, 0, "out of memory");
  csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
  Collector collector;
  collector.line = first;
  bool ok = true;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find('\n', start);
    const std::size_t size = (end == std::string_view::npos ? bytes.size() : end + 1) - start;
    // csv_parse returns how many bytes it took; fewer than it was given means it stopped at an
    // error.
    ok = csv_parse(&parser, bytes.data() + start, size, OnField, OnRowEnd, &collector) == size;
    if (!ok) break;
    start += size;
    // Not counted up after the last piece, so that a row or an error that only csv_fini delivers
    // still gets the last line's number.
    if (start < bytes.size()) ++collector.line;
  }
  if (ok) ok = csv_fini(&parser, OnField, OnRowEnd, &collector) == 0;
  if (!ok)
    Fail(problem, shown, collector.line,
         std::string("not CSV: ") + csv_strerror(csv_error(&parser)) + DelimiterHint(whole, collector.line, delimiter));
  // Comes after the message is built, since csv_error reads the parser, and runs on success and
  // failure alike.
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

bool ReadCents(const std::string& shown, long line, const std::string& text, const CsvLayout& layout,
               std::int32_t& cents, Problem& problem) {
  std::string why;
  if (ReadAmount(text, AmountSyntax{layout.Decimal, true}, cents, why)) return true;
  return Fail(problem, shown, line, "the amount " + why);
}

// In a split layout the column decides the sign, not the text: a debit read as 1250 or as -1250
// gives -1250, and a credit read either way gives 1250.
bool ReadRowAmount(const std::string& shown, const Row& row, const CsvLayout& layout, std::int32_t& cents,
                   Problem& problem) {
  if (layout.AmountColumn > 0) {
    const std::string amount = FieldAt(row, layout.AmountColumn);
    if (amount.empty()) return Fail(problem, shown, row.Line, "no amount in column " + std::to_string(layout.AmountColumn));
    return ReadCents(shown, row.Line, amount, layout, cents, problem);
  }
  const std::string debit = FieldAt(row, layout.DebitColumn), credit = FieldAt(row, layout.CreditColumn);
  std::int32_t out = 0, in = 0;
  if (!debit.empty() && !ReadCents(shown, row.Line, debit, layout, out, problem)) return false;
  if (!credit.empty() && !ReadCents(shown, row.Line, credit, layout, in, problem)) return false;
  if (debit.empty() && credit.empty()) return Fail(problem, shown, row.Line, "neither a debit nor a credit");
  // Compares the values rather than the texts, so a bank that fills the unused column with a zero
  // amount is accepted.
  if (out != 0 && in != 0) return Fail(problem, shown, row.Line, "both a debit and a credit");
  cents = in != 0 ? std::abs(in) : -std::abs(out);
  return true;
}

bool ReadRow(const std::string& shown, const Row& row, const CsvLayout& layout, StatementLine& line, Problem& problem) {
  line.Line = row.Line;
  const std::string date = FieldAt(row, layout.DateColumn);
  if (!ReadDate(date, layout.DateFormat, line.Date))
    return Fail(problem, shown, row.Line, "the date \"" + date + "\" does not fit the format " + layout.DateFormat);
  if (!ReadRowAmount(shown, row, layout, line.Cents, problem)) return false;
  line.CheckNumber = FieldAt(row, layout.NumberColumn);
  line.Payee = FieldAt(row, layout.PayeeColumn);
  line.Memo = FieldAt(row, layout.MemoColumn);
  return true;
}

// Longer rows pass and their extra fields are ignored. A wrong delimiter tends to leave a row in
// one piece, hence the question in the message.
bool CheckWidth(const std::string& shown, const Row& row, const CsvLayout& layout, Problem& problem) {
  if (static_cast<int>(row.Fields.size()) >= layout.Width()) return true;
  return Fail(problem, shown, row.Line,
              std::to_string(row.Fields.size()) + " fields, but the layout reads column " + std::to_string(layout.Width()) +
                  " (is the delimiter '" + std::string(1, layout.Delimiter) + "' right?)");
}

// The names banks give a date column, besides the layout's own.
bool IsDateName(std::string_view cell, const CsvLayout& layout) {
  const std::string name = UpperAscii(Trim(cell));
  // Names is indexed from 0 and may be empty when no preset was chosen, which the bounds test
  // below covers.
  const std::size_t at = static_cast<std::size_t>(layout.DateColumn) - 1;
  if (at < layout.Names.size() && name == UpperAscii(layout.Names[at])) return true;
  for (const char* known : {"DATE", "POSTING DATE", "POSTED DATE", "POST DATE", "TRANSACTION DATE", "TRANS. DATE",
                            "BOOKING DATE", "VALUE DATE", "DATUM", "BUCHUNGSTAG", "BUCHUNGSDATUM", "VALUTA"})
    if (name == known) return true;
  return false;
}

// The row of column names: the first that names the date column before
// any row whose date reads (lines above it are a preamble); else the first
// row, as long as it is no transaction. rows.size() when there is none.
bool FindHeader(const std::string& shown, const std::vector<Row>& rows, const CsvLayout& layout, std::size_t& header,
                Problem& problem) {
  const std::size_t dateAt = static_cast<std::size_t>(layout.DateColumn) - 1;
  std::size_t first = rows.size();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (AllEmpty(rows[r])) continue;
    // Remembers the first row that is not blank, the fallback when no row names the date column.
    if (first == rows.size()) first = r;
    if (rows[r].Fields.size() <= dateAt) continue;
    Day day{};
    // The search stops at the first date that reads, so a cell further down that happens to say
    // "Date" cannot turn the transactions above it into a preamble.
    if (ReadDate(Trim(rows[r].Fields[dateAt]), layout.DateFormat, day)) break;
    if (IsDateName(rows[r].Fields[dateAt], layout)) {
      header = r;
      return true;
    }
  }
  header = first;
  if (first == rows.size()) return true;
  Day day{};
  // A first row whose date reads is a transaction: taking it for the
  // column names would lose it.
  if (rows[first].Fields.size() > dateAt && ReadDate(FieldAt(rows[first], layout.DateColumn), layout.DateFormat, day))
    return Fail(problem, shown, rows[first].Line, "the first row is a transaction, not column names (give --no-header)");
  return true;
}

// A row before the first transaction that is none: its date column holds
// a date but no amount ("Beginning balance"), or nothing at all.
bool IsLeadingRowWithoutAmount(const Row& row, const CsvLayout& layout) {
  // A row that is too short is not skipped here, so that CheckWidth reports it instead of it
  // vanishing.
  if (static_cast<int>(row.Fields.size()) < layout.Width()) return false;
  if (layout.AmountColumn > 0) return FieldAt(row, layout.AmountColumn).empty();
  return FieldAt(row, layout.DebitColumn).empty() && FieldAt(row, layout.CreditColumn).empty();
}

}  // namespace

// Expects statement.Lines to be empty on entry: that emptiness tells whether the first transaction
// has been met.
bool ReadCsvStatement(const std::string& shown, std::string_view bytes, const CsvLayout& layout, Statement& statement,
                      Problem& problem) {
  // The mark would otherwise become part of the first field and keep a header cell such as "Date"
  // from matching.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.remove_prefix(3);
  std::vector<Row> rows;
  if (!ParseRows(shown, bytes, 1 + layout.SkipRows, layout.Delimiter, rows, problem)) return false;
  statement.Shown = shown;
  std::size_t start = 0;
  if (layout.Header) {
    if (!FindHeader(shown, rows, layout, start, problem)) return false;
    // Steps from the header to the row after it; when there was no row at all, start already
    // stands at the end.
    if (start < rows.size()) ++start;
  }
  for (std::size_t r = start; r < rows.size(); ++r) {
    const Row& row = rows[r];
    if (AllEmpty(row)) continue;
    // Holds only until one line is stored. After that a row without an amount is an error from
    // ReadRowAmount, not something to pass over.
    if (statement.Lines.empty() && IsLeadingRowWithoutAmount(row, layout)) continue;
    if (!CheckWidth(shown, row, layout, problem)) return false;
    StatementLine line;
    if (!ReadRow(shown, row, layout, line, problem)) return false;
    statement.Lines.push_back(std::move(line));
    // Tested after the line is added, so a statement of exactly the limit is still accepted.
    if (statement.Lines.size() > kStatementTransactionLimit)
      return Fail(problem, shown, row.Line, TooManyTransactions(rows.size() - start));
  }
  if (statement.Lines.empty())
    return Fail(problem, shown, 0,
                start > 0 ? "holds no transaction, only its column names" : "holds no transaction");
  return true;
}
