// Where a bank's CSV export keeps what an import needs: the delimiter, the
// decimal separator, the date format, and the columns (from 1) of the date,
// the amount (one signed column, or a debit and a credit column), the payee,
// the check number and the memo. Two presets for common layouts:
//
//   us-signed  comma, 01/31/2024 (%m/%d/%Y), decimal point, a header row;
//              Date,Check Number,Description,Amount (money out negative)
//   eu-split   semicolon, 31.01.2024 (%d.%m.%Y), decimal comma, a header
//              row; Date;Description;Check Number;Debit;Credit
//
// Does not: read files (csv_statement.h does).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CsvLayout {
  char Delimiter = ',';
  char Decimal = '.';
  std::string DateFormat = "%m/%d/%Y";
  bool Header = true;
  int SkipRows = 0;  // lines before the rows (a preamble of a fixed length)
  // The column names of the header (the preset's), in column order, by
  // which a header after other lines is found.
  std::vector<std::string> Names;
  // Columns from 1; 0 where the layout has none.
  int DateColumn = 1;
  int AmountColumn = 0;
  int DebitColumn = 0;
  int CreditColumn = 0;
  int PayeeColumn = 0;
  int NumberColumn = 0;
  int MemoColumn = 0;
  // The highest column the layout reads.
  int Width() const;
};

// The preset of that name; false for an unknown name.
bool CsvPreset(std::string_view name, CsvLayout& layout);
std::vector<std::string> CsvPresetNames();

// A layout an import can read with: a date column and format, and either
// an amount column or both a debit and a credit column. False with the
// reason (a usage error of the command line).
bool CheckCsvLayout(const CsvLayout& layout, std::string& why);
