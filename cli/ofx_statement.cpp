#include "cli/ofx_statement.h"

#include <libofx/libofx.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

#include "cli/amount_text.h"
#include "cli/ofx_scan.h"
#include "cli/text.h"

namespace {

// What libofx reported of one transaction.
struct LibofxTransaction {
  bool AmountValid = false;
  double Amount = 0;
  std::string FitId, CheckNumber, Name, Memo;
};

struct LibofxResult {
  std::vector<LibofxTransaction> Transactions;
  bool LedgerValid = false;
  double Ledger = 0;
  std::string Messages;  // what libofx wrote on the standard streams
  int Status = 0;
};

int OnTransaction(const OfxTransactionData data, void* out) {
  LibofxTransaction t;
  t.AmountValid = data.amount_valid != 0;
  t.Amount = data.amount;
  if (data.fi_id_valid) t.FitId = data.fi_id;
  if (data.check_number_valid) t.CheckNumber = data.check_number;
  if (data.name_valid) t.Name = data.name;
  if (data.memo_valid) t.Memo = data.memo;
  static_cast<LibofxResult*>(out)->Transactions.push_back(std::move(t));
  return 0;
}

int OnStatement(const OfxStatementData data, void* out) {
  auto* result = static_cast<LibofxResult*>(out);
  result->LedgerValid = data.ledger_balance_valid != 0;
  result->Ledger = data.ledger_balance;
  return 0;
}

// Runs libofx on the file; its messages (errors and warnings only) are
// caught from the standard streams it writes them to.
LibofxResult RunLibofx(const std::string& path) {
  ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg = ofx_DEBUG5_msg = 0;
  ofx_STATUS_msg = ofx_INFO_msg = 0;
  ofx_WARNING_msg = ofx_ERROR_msg = ofx_show_position = 1;
  LibofxResult result;
  std::ostringstream caught;
  std::streambuf* err = std::cerr.rdbuf(caught.rdbuf());
  std::streambuf* out = std::cout.rdbuf(caught.rdbuf());
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_transaction_cb(context, OnTransaction, &result);
  ofx_set_statement_cb(context, OnStatement, &result);
  result.Status = libofx_proc_file(context, path.c_str(), AUTODETECT);
  libofx_free_context(context);
  std::cerr.rdbuf(err);
  std::cout.rdbuf(out);
  result.Messages = caught.str();
  return result;
}

// The text of the message that starts at start: its first line, or, for
// OpenSP's "...parse error):" heading, the next line without OpenSP's
// "tempfile:line:column:E: " in front.
std::string MessageText(const std::string& messages, std::size_t start) {
  const std::size_t end = messages.find('\n', start);
  std::string text(Trim(messages.substr(start, end == std::string::npos ? end : end - start)));
  if (text.empty() || text.back() != ':' || end == std::string::npos) return text;
  const std::size_t next = messages.find('\n', end + 1);
  std::string detail(Trim(messages.substr(end + 1, next == std::string::npos ? next : next - end - 1)));
  const std::size_t kind = detail.find(":E: ");
  if (kind != std::string::npos) detail = detail.substr(kind + 4);
  return detail.empty() ? text : detail;
}

// libofx's first error ("LibOFX ERROR: text") and the line it names in
// "(Above message occurred on Line N, ...)"; 0 when it names none.
void FirstError(const std::string& messages, std::string& text, long& line) {
  const std::string tag = "LibOFX ERROR: ";
  const std::size_t at = messages.find(tag);
  line = 0;
  if (at == std::string::npos) {
    text = "libofx could not read it";
    return;
  }
  const std::size_t start = at + tag.size();
  text = MessageText(messages, start);
  const std::string mark = "occurred on Line ";
  const std::size_t lineAt = messages.find(mark, start);
  const std::size_t next = messages.find(tag, start);
  if (lineAt != std::string::npos && (next == std::string::npos || lineAt < next))
    line = std::atol(messages.c_str() + lineAt + mark.size());
}

bool ParseFailure(const std::string& shown, const OfxRawStatement& raw, const LibofxResult& libofx, Problem& problem) {
  std::string text;
  long line = 0;
  FirstError(libofx.Messages, text, line);
  // libofx parses a 1.x file without its header lines and counts from there.
  if (line > 0 && !raw.Xml) line += raw.LinesBeforeOfx;
  return Fail(problem, shown, line, "the statement does not parse: " + text);
}

bool ReadOfxAmount(const std::string& shown, const OfxValue& value, const char* what, long fallbackLine,
                   std::int32_t& cents, Problem& problem) {
  if (value.Line == 0) return Fail(problem, shown, fallbackLine, std::string("no ") + what);
  // OFX writes a decimal point or a decimal comma, and no grouping.
  const bool comma = value.Text.find(',') != std::string::npos && value.Text.find('.') == std::string::npos;
  std::string why;
  if (ReadAmount(value.Text, AmountSyntax{comma ? ',' : '.', false}, cents, why)) return true;
  return Fail(problem, shown, value.Line, std::string("the ") + what + " " + why);
}

bool ReadOfxDay(const std::string& shown, const OfxValue& value, const char* what, long fallbackLine, Day& day,
                Problem& problem) {
  if (value.Line == 0) return Fail(problem, shown, fallbackLine, std::string("no ") + what);
  if (ReadOfxDate(value.Text, day)) return true;
  return Fail(problem, shown, value.Line, std::string("the ") + what + " \"" + value.Text + "\" is not a date (YYYYMMDD)");
}

// The amount and day from the text, each refused with its own line.
bool ReadRawLine(const std::string& shown, const OfxRawTransaction& raw, StatementLine& line, Problem& problem) {
  line.Line = raw.Line;
  return ReadOfxAmount(shown, raw.Amount, "amount (TRNAMT)", raw.Line, line.Cents, problem) &&
         ReadOfxDay(shown, raw.Posted, "posting date (DTPOSTED)", raw.Line, line.Date, problem);
}

// The rest from libofx, once it agrees with the text on the transaction.
bool AddParsed(const std::string& shown, const OfxRawTransaction& raw, const LibofxTransaction& parsed,
               StatementLine& line, Problem& problem) {
  const bool sameId = raw.FitId.Text.empty() || parsed.FitId.empty() || raw.FitId.Text == parsed.FitId;
  if (!sameId || !parsed.AmountValid || std::llround(parsed.Amount * 100.0) != line.Cents)
    return Fail(problem, shown, raw.Line, "libofx reads this transaction otherwise than its text says");
  line.CheckNumber = Utf8FromBytes(Trim(parsed.CheckNumber));
  line.Payee = Utf8FromBytes(Trim(parsed.Name.empty() ? parsed.Memo : parsed.Name));
  line.Memo = Utf8FromBytes(Trim(parsed.Name.empty() ? std::string() : parsed.Memo));
  return true;
}

bool ReadLedger(const std::string& shown, const OfxRawStatement& raw, Statement& statement, Problem& problem) {
  if (raw.LedgerAmount.Line == 0) return true;
  std::int32_t cents = 0;
  if (!ReadOfxAmount(shown, raw.LedgerAmount, "ledger balance (BALAMT)", 0, cents, problem)) return false;
  statement.LedgerBalance = cents;
  Day day{};
  if (raw.LedgerDate.Line != 0 && ReadOfxDate(raw.LedgerDate.Text, day)) statement.LedgerDate = day;
  return true;
}

}  // namespace

bool ReadOfxText(const std::string& path, std::string_view bytes, OfxRawStatement& raw, Statement& statement,
                 Problem& problem) {
  raw = ScanOfx(bytes);
  statement.Shown = path;
  statement.Lines.assign(raw.Transactions.size(), StatementLine{});
  for (std::size_t i = 0; i < raw.Transactions.size(); ++i)
    if (!ReadRawLine(path, raw.Transactions[i], statement.Lines[i], problem)) return false;
  Day day{};
  if (raw.StartDate.Line != 0 && ReadOfxDate(raw.StartDate.Text, day)) statement.StartDate = day;
  if (raw.EndDate.Line != 0 && ReadOfxDate(raw.EndDate.Text, day)) statement.EndDate = day;
  return true;
}

bool ReadOfxThroughLibofx(const std::string& path, const OfxRawStatement& raw, Statement& statement, Problem& problem) {
  const LibofxResult libofx = RunLibofx(path);
  if (libofx.Status != 0) return ParseFailure(path, raw, libofx, problem);
  if (raw.Statements == 0) return Fail(problem, path, 0, "holds no bank or card statement (STMTRS or CCSTMTRS)");
  if (raw.Statements > 1)
    return Fail(problem, path, 0, "holds " + std::to_string(raw.Statements) + " statements; import one account's at a time");
  if (libofx.Transactions.size() != raw.Transactions.size())
    return Fail(problem, path, 0,
                "libofx found " + std::to_string(libofx.Transactions.size()) + " transactions, the text holds " +
                    std::to_string(raw.Transactions.size()) + " (is it an investment statement?)");
  for (std::size_t i = 0; i < statement.Lines.size(); ++i)
    if (!AddParsed(path, raw.Transactions[i], libofx.Transactions[i], statement.Lines[i], problem)) return false;
  return ReadLedger(path, raw, statement, problem);
}

bool ReadOfxStatement(const std::string& path, std::string_view bytes, Statement& statement, Problem& problem) {
  OfxRawStatement raw;
  return ReadOfxText(path, bytes, raw, statement, problem) && ReadOfxThroughLibofx(path, raw, statement, problem);
}
