// An OFX statement (1.x SGML or 2.x XML) read through libofx, with the
// amounts, days and lines taken from the file's own text (ofx_scan.h),
// which libofx turns into binary fractions, zone-shifted times and no lines.
//
// Does: refuse, naming the line, a file libofx cannot parse (its first
// message, its line put back to the file's own numbering), a file of no or
// of several statements, a transaction without an amount or a posting day,
// an amount or a day that cannot be read, and any transaction where libofx
// and the text disagree.
// Does not: read investment statements (their trades are no checks).
//
// The reading comes in two steps, so that libofx's, the slow one, can run
// beside other work: the file's own text first (the lines' amounts and
// days and the statement's dates), then libofx.
#pragma once

#include <string>
#include <string_view>

#include "cli/ofx_scan.h"
#include "cli/problem.h"
#include "cli/statement.h"

bool ReadOfxStatement(const std::string& path, std::string_view bytes, Statement& statement, Problem& problem);

// The first step: the lines with their amounts, days and lines in the file,
// and the statement's start and end dates, from the text in raw.
bool ReadOfxText(const std::string& path, std::string_view bytes, OfxRawStatement& raw, Statement& statement,
                 Problem& problem);
// The second: libofx's reading of the file, checked against the text, adds
// the lines' check numbers, payees and memos and the ledger balance.
bool ReadOfxThroughLibofx(const std::string& path, const OfxRawStatement& raw, Statement& statement, Problem& problem);
