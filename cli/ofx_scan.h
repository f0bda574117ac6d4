// The values of an OFX file that libofx hands on changed, taken from the
// text itself with the lines they stand on: each transaction's amount (as
// written, not as a binary fraction), its day as the bank wrote it (not
// moved by a time zone), its FITID; the ledger balance and the statement's
// end date. Reads both the SGML of 1.x (<TRNAMT>-12.50) and the XML of 2.x
// (<TRNAMT>-12.50</TRNAMT>), tag names without regard to case.
//
// Does not: check the structure (libofx does), decode entities, or read
// names and memos (libofx's are decoded).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct OfxValue {
  std::string Text;  // trimmed; "" when the element is missing
  long Line = 0;     // 0 when missing
};

struct OfxRawTransaction {
  long Line = 0;  // of its <STMTTRN>
  OfxValue Amount, Posted, FitId;
};

struct OfxRawStatement {
  std::vector<OfxRawTransaction> Transactions;
  OfxValue LedgerAmount, LedgerDate, StartDate, EndDate;
  int Statements = 0;     // STMTRS and CCSTMTRS aggregates
  bool Xml = false;       // 2.x: an XML declaration or <?OFX ...?> header
  long LinesBeforeOfx = 0;  // lines before the one holding <OFX>
};

OfxRawStatement ScanOfx(std::string_view bytes);
