// A bank's CSV export read as a statement, through libcsv, by a layout
// (csv_layout.h). RFC 4180 quoting; a UTF-8 byte order mark is skipped;
// rows whose fields are all empty are skipped; lines end with LF, CR LF or
// a CR alone, and each row knows its line. The layout's SkipRows lines are
// left unread. Lines before the header are a preamble (an account number,
// a summary block): the header is the first row that names the date column
// (by the name given, the layout's, or one banks use: Date, Datum, Buchung,
// Transactiedatum, Fecha...), found before any transaction; the layout's
// columns given by name are found in it, in any case. Rows before the
// first transaction without an amount (a "Beginning balance") are skipped.
// An amount beside a direction column is unsigned, its sign the column's
// word (csv_direction.h). Where the delimiter is the decimal separator too
// (a comma), an amount is read only inside quotes.
//
// Does: refuse, naming the line, a row with fewer fields than the layout
// reads (with the delimiter the line seems to use), a date that does not
// fit the format, an amount that cannot be read exactly or stands outside
// quotes where it must not, a direction word it does not know, a row with
// neither or both of debit and credit, bad quoting, a column name the
// header does not give (listing its names), a first row that is a
// transaction where the layout expects column names, a header not found
// (saying so, with the options that help), a file of no transaction (only
// its header), and more transactions than a statement may hold.
// Does not: guess the layout; a CSV statement has no ledger balance.
#pragma once

#include <string>
#include <string_view>

#include "cli/csv_layout.h"
#include "cli/problem.h"
#include "cli/statement.h"

bool ReadCsvStatement(const std::string& shown, std::string_view bytes, const CsvLayout& layout, Statement& statement,
                      Problem& problem);
