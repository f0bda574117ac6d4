/*
 * Reads one OFX statement in two passes, with amounts and days taken from the file's own text.
 * ReadOfxText comes first: it scans the bytes, picks the account and fills statement.Lines,
 * leaving the scan and the chosen index in OfxReading. ReadOfxThroughLibofx needs that same
 * reading and statement; it runs libofx on the path and weighs its errors against the scan.
 * Depending on the verdict, libofx confirms the lines and supplies their names, only confirms
 * them, is passed over with warnings, or makes the import fail. The ledger balance and the marking
 * of repeats come last.
 */
#include "cli/ofx_statement.h"

#include <libofx/libofx.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>

#include "cli/amount_text.h"
#include "cli/ofx_accounts.h"
#include "cli/ofx_messages.h"
#include "cli/statement_file.h"
#include "cli/text.h"

namespace {

// What libofx reported of one transaction.
struct LibofxTransaction {
  bool AmountValid = false;
  // A binary fraction, so it only checks the text's amount after rounding to cents and is not
  // stored in a line.
  double Amount = 0;
  std::string FitId, CheckNumber, Name, Memo;
};

struct LibofxResult {
  // Of all accounts, in callback order; CheckParsed gets them paired by index with the scan's
  // list, which is in file order.
  std::vector<LibofxTransaction> Transactions;
  std::string Messages;  // what libofx wrote on the standard streams
  // What libofx_proc_file returned; Judge takes 0 as full success, whatever the messages say.
  int Status = 0;
};

// libofx calls this while it processes the file, with out being the LibofxResult given to
// ofx_set_transaction_cb. A text whose valid flag is unset stays empty here, which CheckParsed
// treats as absent.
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

// Runs libofx on the file; its messages (errors and warnings only) are
// caught from the standard streams it writes them to.
LibofxResult RunLibofx(const std::string& path) {
  ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg = ofx_DEBUG5_msg = 0;
  ofx_STATUS_msg = ofx_INFO_msg = 0;
  // The position shown with a message is where an error's line number comes from.
  ofx_WARNING_msg = ofx_ERROR_msg = ofx_show_position = 1;
  LibofxResult result;
  std::ostringstream caught;
  // Both streams share one buffer, so messages keep the order they were written in. The swap holds
  // for the whole process: whatever else writes to cerr or cout during the run lands among
  // libofx's messages.
  std::streambuf* err = std::cerr.rdbuf(caught.rdbuf());
  std::streambuf* out = std::cout.rdbuf(caught.rdbuf());
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_transaction_cb(context, OnTransaction, &result);
  result.Status = libofx_proc_file(context, path.c_str(), AUTODETECT);
  libofx_free_context(context);
  // The old buffers go back before caught is destroyed at return; otherwise both streams would
  // point at a dead buffer.
  std::cerr.rdbuf(err);
  std::cout.rdbuf(out);
  result.Messages = caught.str();
  return result;
}

// libofx parses a 1.x file without its header lines and counts from there.
long FileLine(const OfxRawStatement& raw, long libofxLine) {
  return libofxLine > 0 && !raw.Xml ? libofxLine + raw.LinesBeforeOfx : libofxLine;
}

// How far libofx's reading can be used.
enum class LibofxReading { Whole, TransactionsOnly, TextOnly, Refused };

// A statement whose structure libofx cannot follow, though its text reads:
// no LEDGERBAL, a transaction list without its end tag, or a statement in
// the response of the one before.
bool HasGap(const OfxRawAccount& a) { return !a.Ledger || a.ListUnended || a.SharedResponse; }

bool IsSharingStatementAt(const OfxRawStatement& raw, long line) {
  for (const OfxRawAccount& a : raw.Accounts)
    if (a.SharedResponse && a.Line == line) return true;
  return false;
}

bool AnyGap(const OfxRawStatement& raw) {
  for (const OfxRawAccount& a : raw.Accounts)
    if (HasGap(a)) return true;
  return false;
}

// Name and line must both agree, since the same element may be empty in one transaction and filled
// in the next. The line is the file's, so libofx's goes through FileLine first.
bool IsEmptyAt(const OfxRawStatement& raw, const std::string& name, long line) {
  for (const OfxEmptyElement& e : raw.Empty)
    if (e.Name == name && e.Line == line) return true;
  return false;
}

// What the file's own text explains of libofx's errors: an element out of
// its place that is empty there is an absent one; after a list without its
// end tag, that missing tag and the balance elements libofx finds no place
// for follow from it.
void ExplainByText(const OfxRawStatement& raw, std::vector<OfxError>& errors) {
  // Looked for in every account, not just the chosen one, because libofx parses the whole file and
  // may report errors from any statement in it.
  bool unended = false;
  for (const OfxRawAccount& a : raw.Accounts) unended = unended || a.ListUnended;
  for (OfxError& e : errors) {
    if (e.Kind != OfxErrorKind::Other) continue;
    // The tests below may overwrite this: an empty DTASOF after an unended list becomes Empty here
    // and then Consequence, so AddWarnings does not list it among the empty elements.
    if (!e.Element.empty() && IsEmptyAt(raw, e.Element, FileLine(raw, e.Line))) e.Kind = OfxErrorKind::Empty;
    const bool balance = e.Element == "LEDGERBAL" || e.Element == "AVAILBAL" || e.Element == "BALAMT" ||
                         e.Element == "DTASOF" || e.Text.rfind("I completed a BALANCE element", 0) == 0;
    const bool listEnd = e.Text.rfind("end tag for \"BANKTRANLIST\" omitted", 0) == 0;
    if (unended && (balance || listEnd)) e.Kind = OfxErrorKind::Consequence;
    const bool statement = e.Element == "STMTRS" || e.Element == "CCSTMTRS";
    if (statement && IsSharingStatementAt(raw, FileLine(raw, e.Line))) e.Kind = OfxErrorKind::Consequence;
  }
}

// Status 0 gives Whole without a look at the errors. Otherwise one Other error is enough to refuse
// the file, and refusal points at the first of them inside errors, so that vector must stay
// unchanged while it is used. Undefined entities alone give TransactionsOnly: count, ids and
// amounts are still compared, but names come from the text. An unknown or empty element, or a gap
// in any account, gives TextOnly, where libofx's transactions are not used.
LibofxReading Judge(const OfxRawStatement& raw, const LibofxResult& libofx, const std::vector<OfxError>& errors,
                    const OfxError*& refusal) {
  refusal = nullptr;
  if (libofx.Status == 0) return LibofxReading::Whole;
  bool entities = false, elements = false;
  for (const OfxError& e : errors) {
    if (e.Kind == OfxErrorKind::Other && !refusal) refusal = &e;
    entities |= e.Kind == OfxErrorKind::Entity;
    elements |= e.Kind == OfxErrorKind::UnknownElement || e.Kind == OfxErrorKind::Empty;
  }
  const bool gap = AnyGap(raw);
  // A failure that leaves only Consequence errors, or none, and no gap has nothing to explain it.
  // It is refused too, with refusal still null.
  if (refusal || (!entities && !elements && !gap)) return LibofxReading::Refused;
  return elements || gap ? LibofxReading::TextOnly : LibofxReading::TransactionsOnly;
}

bool ParseFailure(const std::string& shown, const OfxRawStatement& raw, const std::vector<OfxError>& errors,
                  const OfxError* refusal, Problem& problem) {
  // Without an Other error, the first of any kind supplies the line and text.
  if (!refusal && !errors.empty()) refusal = &errors.front();
  if (!refusal) return Fail(problem, shown, 0, "the statement does not parse: libofx could not read it");
  return Fail(problem, shown, FileLine(raw, refusal->Line), "the statement does not parse: " + refusal->Text);
}

// The warnings of a statement read past what libofx refused.
void AddWarnings(const OfxRawStatement& raw, const OfxRawAccount& account, const std::vector<OfxError>& errors,
                 Statement& statement) {
  // One set serves three kinds of key: entities by name and line, unknown elements by bare name,
  // empty ones by name behind a prefix. An entity is thus warned of once per line, while an
  // element is listed once, with the first line it occurs on.
  std::set<std::string> seen;
  std::string elements, empty;
  for (const OfxError& e : errors) {
    if (e.Kind == OfxErrorKind::Entity && seen.insert("&" + e.Element + "@" + std::to_string(e.Line)).second)
      statement.Warnings.push_back("line " + std::to_string(FileLine(raw, e.Line)) + ": \"&" + e.Element +
                                   "\" is no entity (a bare '&'?); the names are read as the file writes them");
    if (e.Kind == OfxErrorKind::UnknownElement && seen.insert(e.Element).second)
      elements += (elements.empty() ? "" : ", ") + e.Element + " (line " + std::to_string(FileLine(raw, e.Line)) + ")";
    if (e.Kind == OfxErrorKind::Empty && seen.insert("<>" + e.Element).second)
      empty += (empty.empty() ? "" : ", ") + e.Element + " (line " + std::to_string(FileLine(raw, e.Line)) + ")";
  }
  if (!elements.empty())
    statement.Warnings.push_back("elements the OFX standard does not define there, read past: " + elements +
                                 "; the transactions are read from the file's own text");
  if (!empty.empty())
    statement.Warnings.push_back("empty elements out of their place, read as absent: " + empty +
                                 "; the transactions are read from the file's own text");
  const std::string where = " (line " + std::to_string(account.Line) + ")";
  for (const OfxRawAccount& a : raw.Accounts)
    if (a.SharedResponse) {
      statement.Warnings.push_back("the statement at line " + std::to_string(a.Line) +
                                   " shares the statement response (STMTTRNRS) of the one before, which the OFX "
                                   "standard does not allow; the transactions are read from the file's own text");
      break;
    }
  // The missing end tag is tested first because ReadLedger then ignores even a balance that is
  // present.
  if (account.ListUnended)
    statement.Warnings.push_back("the transaction list (BANKTRANLIST) of the statement" + where +
                                 " has no end tag; the transactions are read from the file's own text, and no ledger "
                                 "balance");
  else if (!account.Ledger)
    statement.Warnings.push_back("the statement" + where +
                                 " gives no ledger balance (LEDGERBAL); the transactions are read from the file's own "
                                 "text");
}

// A line of 0 marks a missing value, reported at fallbackLine. In -12,50 the comma is the decimal
// mark, as there is no point; a text with both is handed to ReadAmount with the point as its mark.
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

// Decoding comes before trimming, so a space written as a numeric reference (32) at either end
// goes too; the scan trimmed only the undecoded text.
std::string TextOf(const OfxValue& value) { return Utf8FromBytes(Trim(DecodeOfxText(value.Text))); }

// The line from the text alone, each fault refused with its own line.
bool ReadRawLine(const std::string& shown, const OfxRawTransaction& raw, StatementLine& line, Problem& problem) {
  line.Line = raw.Line;
  line.FitId = DecodeOfxText(raw.FitId.Text);
  line.CheckNumber = CheckNumberText(TextOf(raw.CheckNumber));
  // Without a name the memo becomes the payee, and the memo is then left empty so that the same
  // text is not given twice.
  line.Payee = TextOf(raw.Name.Line ? raw.Name : raw.Memo);
  line.Memo = raw.Name.Line ? TextOf(raw.Memo) : std::string();
  // The amount is read before the date, so a transaction with both at fault is reported for its
  // amount.
  return ReadOfxAmount(shown, raw.Amount, "amount (TRNAMT)", raw.Line, line.Cents, problem) &&
         ReadOfxDay(shown, raw.Posted, "posting date (DTPOSTED)", raw.Line, line.Date, problem);
}

// libofx's transaction against the text's; with names, libofx's names
// (decoded as the standard has them) replace the text's.
bool CheckParsed(const std::string& shown, const OfxRawTransaction& raw, const LibofxTransaction& parsed,
                 bool names, StatementLine& line, Problem& problem) {
  // An id missing on either side is no contradiction; two present ones must be equal.
  const bool sameId = line.FitId.empty() || parsed.FitId.empty() || line.FitId == parsed.FitId;
  // Rounding matters: 19.99 times 100 is slightly under 1999 in binary, and truncation would give
  // 1998 and a false mismatch. The day is not compared, and the text's stays.
  if (!sameId || !parsed.AmountValid || std::llround(parsed.Amount * 100.0) != line.Cents)
    return Fail(problem, shown, raw.Line, "libofx reads this transaction otherwise than its text says");
  if (!names) return true;
  // The same rule as in ReadRawLine applies: no name makes the memo the payee. An empty value from
  // libofx replaces the text's as well.
  line.CheckNumber = CheckNumberText(Utf8FromBytes(Trim(parsed.CheckNumber)));
  line.Payee = Utf8FromBytes(Trim(parsed.Name.empty() ? parsed.Memo : parsed.Name));
  line.Memo = Utf8FromBytes(Trim(parsed.Name.empty() ? std::string() : parsed.Memo));
  return true;
}

// The balance comes from the text even when libofx's reading is whole. One that is present but
// unreadable fails the import, while an unreadable date only leaves LedgerDate unset.
bool ReadLedger(const std::string& shown, const OfxRawAccount& account, Statement& statement, Problem& problem) {
  // An empty balance gives none; nor does one after a list without its
  // end, where it may stand anywhere.
  if (account.LedgerAmount.Line == 0 || account.ListUnended) return true;
  std::int32_t cents = 0;
  if (!ReadOfxAmount(shown, account.LedgerAmount, "ledger balance (BALAMT)", 0, cents, problem)) return false;
  statement.LedgerBalance = cents;
  Day day{};
  if (account.LedgerDate.Line != 0 && ReadOfxDate(account.LedgerDate.Text, day)) statement.LedgerDate = day;
  return true;
}

// Why a file holds no statement: the sign-on's status, and a statement
// response's that is not 0, when the file gives them.
std::string NoStatement(const OfxRawStatement& raw) {
  std::string text = "holds no bank or card statement (STMTRS or CCSTMTRS)";
  bool response = false;
  for (const OfxRawStatus& s : raw.Statuses) {
    // Statuses without a code are skipped, as are responses with code 0 and those after the first
    // nonzero one. A sign-on's status is told even when it is 0.
    if (s.Code.Line == 0 || (!s.SignOn && (response || s.Code.Text == "0"))) continue;
    response = response || !s.SignOn;
    text += std::string("; the ") + (s.SignOn ? "sign-on's" : "statement response's") + " status is " +
            Utf8FromBytes(s.Code.Text);
    if (s.Severity.Line) text += " (" + Utf8FromBytes(s.Severity.Text) + ")";
    if (s.Message.Line) text += ": " + TextOf(s.Message);
  }
  return text;
}

}  // namespace

bool ReadOfxText(const std::string& path, std::string_view bytes, const std::string& account, OfxReading& reading,
                 Statement& statement, Problem& problem) {
  reading.Raw = ScanOfx(bytes);
  const OfxRawStatement& raw = reading.Raw;
  statement.Shown = path;
  if (raw.Accounts.empty()) return Fail(problem, path, 0, NoStatement(raw));
  // Counts the transactions of all accounts, before any line is allocated.
  if (raw.Transactions.size() > kStatementTransactionLimit) return Fail(problem, path, 0, TooManyTransactions(raw.Transactions.size()));
  std::string why;
  if (!ChooseAccount(raw, account, reading.Account, why)) return Fail(problem, path, 0, why);
  const OfxRawAccount& chosen = raw.Accounts[reading.Account];
  statement.Account = AccountText(chosen);
  statement.Lines.assign(chosen.Count, StatementLine{});
  for (std::size_t i = 0; i < chosen.Count; ++i)
    if (!ReadRawLine(path, raw.Transactions[chosen.First + i], statement.Lines[i], problem)) return false;
  Day day{};
  // The period is optional: a missing or unreadable date leaves it unset, where a bad posting date
  // fails the import.
  if (chosen.StartDate.Line != 0 && ReadOfxDate(chosen.StartDate.Text, day)) statement.StartDate = day;
  if (chosen.EndDate.Line != 0 && ReadOfxDate(chosen.EndDate.Text, day)) statement.EndDate = day;
  return true;
}

// The path must name the file whose bytes ReadOfxText was given, since libofx opens it anew.
bool ReadOfxThroughLibofx(const std::string& path, const OfxReading& reading, Statement& statement, Problem& problem) {
  const OfxRawStatement& raw = reading.Raw;
  const OfxRawAccount& chosen = raw.Accounts[reading.Account];
  const LibofxResult libofx = RunLibofx(path);
  std::vector<OfxError> errors = OfxErrors(libofx.Messages);
  // This must precede Judge, which would refuse the file for errors the text can explain.
  ExplainByText(raw, errors);
  const OfxError* refusal = nullptr;
  const LibofxReading use = Judge(raw, libofx, errors, refusal);
  if (use == LibofxReading::Refused) return ParseFailure(path, raw, errors, refusal, problem);
  if (use != LibofxReading::TextOnly) {
    // The count covers the whole file because pairing is by position; one transaction more or less
    // would shift those after it.
    if (libofx.Transactions.size() != raw.Transactions.size())
      return Fail(problem, path, 0,
                  "libofx found " + std::to_string(libofx.Transactions.size()) + " transactions, the text holds " +
                      std::to_string(raw.Transactions.size()) + " (is it an investment statement?)");
    for (std::size_t i = 0; i < chosen.Count; ++i)
      if (!CheckParsed(path, raw.Transactions[chosen.First + i], libofx.Transactions[chosen.First + i],
                       use == LibofxReading::Whole, statement.Lines[i], problem))
        return false;
  }
  if (use != LibofxReading::Whole) AddWarnings(raw, chosen, errors, statement);
  if (!ReadLedger(path, chosen, statement, problem)) return false;
  // Runs once the lines are final, as CheckParsed may have replaced their numbers and names.
  MarkRepeats(statement);
  return true;
}

// Sets OpenSP's character handling for the whole process, replacing values already there. It has
// to run before libofx parses, and while no other thread reads the environment.
void PrepareLibofxEnvironment() {
  ::setenv("SP_CHARSET_FIXED", "1", 1);
  ::setenv("SP_ENCODING", "ms-dos", 1);
}
