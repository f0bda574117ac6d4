// An OFX statement (1.x SGML or 2.x XML) read through libofx, with the
// amounts, days and lines taken from the file's own text (ofx_scan.h),
// which libofx turns into binary fractions, zone-shifted times and no lines.
// A file of several statements is read for the one account chosen.
//
// Where libofx refuses a file only for what banks add to the standard, the
// statement is read from the file's own text, and the report says what was
// read past: an undefined entity (a bare '&' in "AT&T"), when libofx still
// gives every transaction as the text does (the names are then the
// text's, which libofx cut at the '&'); elements the standard does not
// define, or not there (<VALUEDATE>, <CURRENCY> without its rate), listed
// once each with their first line.
//
// Does: refuse, naming the line, any other parse error of libofx (its
// message, its line put back to the file's own numbering), a file of no
// bank or card statement (saying the sign-on's status), a transaction
// without an amount or a posting day, an amount or a day that cannot be
// read, and any transaction where libofx and the text disagree.
// Does not: read investment statements (their trades are no checks).
//
// The reading comes in two steps, so that libofx's, the slow one, can run
// beside other work: the file's own text first (the lines' amounts and
// days and the statement's dates), then libofx.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/ofx_scan.h"
#include "cli/problem.h"
#include "cli/statement.h"

// The text as scanned, and the statement in it the import reads.
struct OfxReading {
  OfxRawStatement Raw;
  std::size_t Account = 0;  // into Raw.Accounts
};

// The first step (account as --account gives it, "" for the only one):
// the lines with their amounts, days, FITIDs, check numbers, names and
// memos from the text, and the statement's account and dates.
bool ReadOfxText(const std::string& path, std::string_view bytes, const std::string& account, OfxReading& reading,
                 Statement& statement, Problem& problem);
// The second: libofx's reading of the file, checked against the text, gives
// the lines' check numbers, payees and memos where it reads the file
// cleanly; then the ledger balance and the repeated transactions.
bool ReadOfxThroughLibofx(const std::string& path, const OfxReading& reading, Statement& statement, Problem& problem);

// libofx sets two variables of the environment (SP_CHARSET_FIXED and
// SP_ENCODING) at each parse, and its parse runs beside other work: set
// once with the same values before any thread starts, they are only
// replaced in place later, never moved while another thread reads the
// environment. Called first thing in main.
void PrepareLibofxEnvironment();
