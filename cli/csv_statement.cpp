#include "cli/csv_statement.h"

#include <csv.h>

#include <cstdlib>
#include <vector>

#include "cli/amount_text.h"
#include "cli/text.h"

namespace {

struct Row {
  long Line = 0;
  std::vector<std::string> Fields;
};

// Collects libcsv's rows with the line each began on.
struct Collector {
  long line = 1;  // the line being fed
  Row row;
  std::vector<Row> rows;
};

void OnField(void* text, std::size_t size, void* data) {
  auto* c = static_cast<Collector*>(data);
  if (c->row.Fields.empty()) c->row.Line = c->line;
  c->row.Fields.emplace_back(static_cast<const char*>(text), size);
}

void OnRowEnd(int, void* data) {
  auto* c = static_cast<Collector*>(data);
  c->rows.push_back(std::move(c->row));
  c->row = Row();
}

// Feeds libcsv line by line, so that every row knows its line.
bool ParseRows(const std::string& shown, std::string_view bytes, char delimiter, std::vector<Row>& rows,
               Problem& problem) {
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return Fail(problem, shown, 0, "out of memory");
  csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
  Collector collector;
  bool ok = true;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find('\n', start);
    const std::size_t size = (end == std::string_view::npos ? bytes.size() : end + 1) - start;
    ok = csv_parse(&parser, bytes.data() + start, size, OnField, OnRowEnd, &collector) == size;
    if (!ok) break;
    start += size;
    if (start < bytes.size()) ++collector.line;
  }
  if (ok) ok = csv_fini(&parser, OnField, OnRowEnd, &collector) == 0;
  if (!ok) Fail(problem, shown, collector.line, std::string("not CSV: ") + csv_strerror(csv_error(&parser)));
  csv_free(&parser);
  rows = std::move(collector.rows);
  return ok;
}

bool AllEmpty(const Row& row) {
  for (const std::string& f : row.Fields)
    if (!Trim(f).empty()) return false;
  return true;
}

std::string FieldAt(const Row& row, int column) {
  return column > 0 ? Utf8FromBytes(Trim(row.Fields[static_cast<std::size_t>(column) - 1])) : std::string();
}

bool ReadCents(const std::string& shown, long line, const std::string& text, const CsvLayout& layout,
               std::int32_t& cents, Problem& problem) {
  std::string why;
  if (ReadAmount(text, AmountSyntax{layout.Decimal, true}, cents, why)) return true;
  return Fail(problem, shown, line, "the amount " + why);
}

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

bool CheckWidth(const std::string& shown, const Row& row, const CsvLayout& layout, Problem& problem) {
  if (static_cast<int>(row.Fields.size()) >= layout.Width()) return true;
  return Fail(problem, shown, row.Line,
              std::to_string(row.Fields.size()) + " fields, but the layout reads column " + std::to_string(layout.Width()) +
                  " (is the delimiter '" + std::string(1, layout.Delimiter) + "' right?)");
}

}  // namespace

bool ReadCsvStatement(const std::string& shown, std::string_view bytes, const CsvLayout& layout, Statement& statement,
                      Problem& problem) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.remove_prefix(3);
  std::vector<Row> rows;
  if (!ParseRows(shown, bytes, layout.Delimiter, rows, problem)) return false;
  statement.Shown = shown;
  bool header = layout.Header;
  for (const Row& row : rows) {
    if (AllEmpty(row)) continue;
    if (!CheckWidth(shown, row, layout, problem)) return false;
    if (header) {
      // A first row whose date reads is a transaction: taking it for the
      // column names would lose it.
      Day day{};
      if (ReadDate(FieldAt(row, layout.DateColumn), layout.DateFormat, day))
        return Fail(problem, shown, row.Line, "the first row is a transaction, not column names (give --no-header)");
      header = false;
      continue;
    }
    StatementLine line;
    if (!ReadRow(shown, row, layout, line, problem)) return false;
    statement.Lines.push_back(std::move(line));
  }
  return true;
}
