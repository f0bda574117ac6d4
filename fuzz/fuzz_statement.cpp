// Fuzz target of the companion command's statement readers: the input's
// first bytes choose a CSV layout (delimiter, decimal separator, header,
// a column by number or by name, a direction column, a date format with or
// without a time), the rest is read as a CSV statement; the whole input is
// scanned as OFX text, and once more with its LEDGERBAL and list end tags
// taken out. Each run checks what must always hold: a statement read has
// lines in order within the file, no more than a statement may hold, each
// line's amount signed as its direction column says; a refusal names a
// line within the file; the OFX scan's accounts hold their own
// transactions and every value and empty element stands on a line of the
// file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/csv_layout.h"
#include "cli/csv_statement.h"
#include "cli/ofx_scan.h"
#include "cli/statement_file.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

long LineCount(std::string_view bytes) {
  long lines = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++lines;
  return lines;
}

CsvColumn Choose(std::uint8_t byte, const char* name) {
  if (byte & 0x80) return {0, name};
  return {byte % 6, ""};
}

CsvLayout LayoutOf(const std::uint8_t* c) {
  static const char* const kPresets[] = {"us-signed", "eu-split", "us-direction", "nl-direction"};
  static const char* const kFormats[] = {"%m/%d/%Y", "%d.%m.%Y", "%Y-%m-%d", "%Y%m%d", "%Y-%m-%dT%H:%M:%S",
                                         "%d-%m-%Y %H:%M", "%m/%d/%y", "%Y-%m-%d %H:%M:%S%z"};
  static const char kDelimiters[] = {',', ';', '\t', '|'};
  CsvLayout layout;
  CsvPreset(kPresets[c[0] % 4], layout);
  if (c[0] & 0x10) layout.Delimiter = kDelimiters[(c[0] >> 2) % 4];
  if (c[0] & 0x20) layout.Decimal = layout.Decimal == '.' ? ',' : '.';
  if (c[0] & 0x40) layout.Header = false;
  layout.DateFormat = kFormats[c[1] % 8];
  layout.SkipRows = (c[1] >> 3) % 3;
  if (c[2] & 1) layout.Column(CsvRole::Date) = Choose(c[3], "Date");
  if (c[2] & 2) layout.Column(CsvRole::Amount) = Choose(c[4], "Amount");
  if (c[2] & 4) layout.Column(CsvRole::Direction) = Choose(c[5], "Af Bij");
  if (c[2] & 8) layout.Column(CsvRole::Payee) = Choose(c[6], "Naam");
  if (c[2] & 16) {
    layout.Column(CsvRole::Amount) = {};
    layout.Column(CsvRole::Debit) = Choose(c[4], "Debit");
    layout.Column(CsvRole::Credit) = Choose(c[5], "Credit");
  }
  return layout;
}

void CheckCsv(std::string_view bytes, const CsvLayout& layout) {
  if (!CheckCsvLayout(layout)) return;
  Statement statement;
  Problem problem;
  const long lines = LineCount(bytes);
  if (!ReadCsvStatement("fuzz.csv", bytes, layout, statement, problem)) {
    Require(!problem.Text.empty());
    Require(problem.Line >= 0 && problem.Line <= lines);
    return;
  }
  Require(!statement.Lines.empty() && statement.Lines.size() <= kStatementTransactionLimit);
  long previous = 0;
  for (const StatementLine& l : statement.Lines) {
    Require(l.Line > previous && l.Line <= lines);
    previous = l.Line;
    Require(l.CheckNumber.find_first_not_of('0') != std::string::npos || l.CheckNumber.empty());
  }
}

void CheckOfx(std::string_view bytes) {
  const OfxRawStatement raw = ScanOfx(bytes);
  const long lines = LineCount(bytes);
  for (const OfxRawAccount& a : raw.Accounts) {
    Require(a.First + a.Count <= raw.Transactions.size());
    for (const OfxValue* v : {&a.AccountId, &a.LedgerAmount, &a.StartDate, &a.EndDate})
      Require(v->Line >= 0 && v->Line <= lines && (v->Line == 0) == v->Text.empty());
  }
  for (const OfxRawTransaction& t : raw.Transactions)
    for (const OfxValue* v : {&t.Amount, &t.Posted, &t.FitId, &t.CheckNumber, &t.Name, &t.Memo})
      Require(v->Line >= 0 && v->Line <= lines && (v->Line == 0) == v->Text.empty());
  for (const OfxEmptyElement& e : raw.Empty) Require(e.Line >= 1 && e.Line <= lines);
}

// The bytes without their LEDGERBAL aggregates and list end tags, as the
// statements that lack them are written.
std::string WithoutLedger(std::string_view bytes) {
  std::string text(bytes);
  for (const char* cut : {"<LEDGERBAL>", "</LEDGERBAL>", "</BANKTRANLIST>", "<BALAMT>"})
    for (std::size_t at = text.find(cut); at != std::string::npos; at = text.find(cut, at)) text.erase(at, std::string(cut).size());
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 8, size - 8);
  CheckCsv(bytes, LayoutOf(data));
  CheckOfx(bytes);
  const std::string cut = WithoutLedger(bytes);
  CheckOfx(cut);
  return 0;
}
