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
#pragma once

#include <string>
#include <string_view>

#include "cli/problem.h"
#include "cli/statement.h"

bool ReadOfxStatement(const std::string& path, std::string_view bytes, Statement& statement, Problem& problem);
