// An OFX file's own text, read for what libofx hands on changed or not at
// all, with the lines the values stand on: each transaction's amount (as
// written, not as a binary fraction), its day as the bank wrote it (not
// moved by a time zone), its FITID, type, check number, name and memo;
// each statement's account, dates and ledger balance; the status blocks of
// the sign-on and of the statement responses. Reads both the SGML of 1.x
// (<TRNAMT>-12.50) and the XML of 2.x (<TRNAMT>-12.50</TRNAMT>), tag names
// without regard to case; lines end with LF, CR LF or a CR alone. An empty
// element (<FITID></FITID>) is a missing one, wherever it stands; the
// empty elements are listed with their lines. Names and memos have the five standard entities and numeric
// character references of ASCII decoded; a bare '&' stays as it is.
//
// Does not: check the structure (libofx does), or read investment
// statements' trades.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct OfxValue {
  std::string Text;  // trimmed; "" when the element is missing or empty
  long Line = 0;     // 0 when missing or empty
};

struct OfxRawTransaction {
  long Line = 0;  // of its <STMTTRN>
  OfxValue Amount, Posted, FitId, Type, CheckNumber, Name, Memo;
};

// One STMTRS (bank) or CCSTMTRS (card) aggregate.
struct OfxRawAccount {
  long Line = 0;
  bool Card = false;
  OfxValue BankId, AccountId, AccountType;
  OfxValue LedgerAmount, LedgerDate, StartDate, EndDate;
  std::size_t First = 0, Count = 0;  // its transactions, in the file's list
  bool Ledger = false;     // a LEDGERBAL, even an empty one
  bool ListUnended = false;  // its BANKTRANLIST begun, and never closed by its end tag
  bool SharedResponse = false;  // in the statement response (STMTTRNRS) of the one before
};

struct OfxRawStatus {
  long Line = 0;
  bool SignOn = false;  // the sign-on's, else a statement response's
  OfxValue Code, Severity, Message;
};

// An element without text: <CHECKNUM></CHECKNUM>, or in SGML a value's
// element (<CHECKNUM>) followed by another tag.
struct OfxEmptyElement {
  std::string Name;
  long Line = 0;
};

struct OfxRawStatement {
  std::vector<OfxRawTransaction> Transactions;  // of all accounts, in file order
  std::vector<OfxRawAccount> Accounts;
  std::vector<OfxRawStatus> Statuses;
  std::vector<OfxEmptyElement> Empty;
  bool Xml = false;         // 2.x: an XML declaration or <?OFX ...?> header
  long LinesBeforeOfx = 0;  // lines before the one holding <OFX>
};

OfxRawStatement ScanOfx(std::string_view bytes);

// Text with &amp; &lt; &gt; &quot; &apos; and &#N; or &#xN; of ASCII
// decoded; any other '&' stays.
std::string DecodeOfxText(std::string_view text);
