// A bank's CSV export read as a statement, through libcsv, by a layout
// (csv_layout.h). RFC 4180 quoting; a UTF-8 byte order mark is skipped;
// rows whose fields are all empty are skipped. The layout's SkipRows lines
// are left unread. Lines before the header are a preamble (an account
// number, a summary block): the header is the first row whose date column
// holds a date column's name (the layout's, or one banks use), found before
// any transaction. Rows before the first transaction without an amount (a
// "Beginning balance") are skipped.
//
// Does: refuse, naming the line, a row with fewer fields than the layout
// reads, a date that does not fit the format, an amount that cannot be read
// exactly, a row with neither or both of debit and credit, bad quoting (with
// the delimiter the line seems to use), a first row that is a transaction
// where the layout expects column names, a file of no transaction (only its
// header), and more transactions than a statement may hold.
// Does not: guess the layout; a CSV statement has no ledger balance.
#pragma once

#include <string>
#include <string_view>

#include "cli/csv_layout.h"
#include "cli/problem.h"
#include "cli/statement.h"

bool ReadCsvStatement(const std::string& shown, std::string_view bytes, const CsvLayout& layout, Statement& statement,
                      Problem& problem);
