// Where a bank's CSV export keeps what an import needs: the delimiter, the
// decimal separator, the date format, and its columns, each by number (from
// 1) or by the name its header gives it. The money is one signed amount
// column, or an unsigned amount column with a direction column beside it
// (D/C, Af/Bij, debit/credit: csv_direction.h), or a debit and a credit
// column. Presets for common layouts:
//
//   us-signed     comma, 01/31/2024 (%m/%d/%Y), decimal point, a header row;
//                 Date,Check Number,Description,Amount (money out negative)
//   eu-split      semicolon, 31.01.2024 (%d.%m.%Y), decimal comma, a header
//                 row; Date;Description;Check Number;Debit;Credit
//   us-direction  comma, %m/%d/%Y, decimal point, the columns by name: Date,
//                 Description, Amount (unsigned), Transaction Type (debit or
//                 credit), Notes; Mint's export
//   nl-direction  comma, 20240131 (%Y%m%d), decimal comma in quotes, the
//                 columns by name: Datum, Naam / Omschrijving, Af Bij,
//                 Bedrag (EUR), Mededelingen; ING Netherlands' export
//
// The layout's checks are here, once, for the command line and the window:
// CheckCsvLayout finds the fault, CsvLayoutFaultText words it with the names
// the caller gives the columns (an option, a dialog's label).
//
// Does not: read files (csv_statement.h does) or find columns given by name
// (the reader does, in the header it finds).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a column holds.
enum class CsvRole { Date, Amount, Debit, Credit, Direction, Payee, Number, Memo };
inline constexpr std::size_t kCsvRoles = 8;
// The highest column number a layout may name.
inline constexpr int kCsvColumnLimit = 1000;

// A column: by its number, or by the name the header gives it (any case).
// With a number, a name is what the preset's header calls the column: the
// date column's name finds the header row, nothing else. Neither: no column.
struct CsvColumn {
  int Number = 0;    // from 1; 0 when found by Name, or for none
  std::string Name;  // trimmed
  bool Given() const { return Number > 0 || !Name.empty(); }
  bool ByName() const { return Number == 0 && !Name.empty(); }
};

// A column as a user writes it: digits are its number ("0": none), anything
// else the header's name for it.
CsvColumn CsvColumnFromText(std::string_view text);

struct CsvLayout {
  char Delimiter = ',';
  char Decimal = '.';
  std::string DateFormat = "%m/%d/%Y";
  bool Header = true;
  int SkipRows = 0;  // lines before the rows (a preamble of a fixed length)
  std::array<CsvColumn, kCsvRoles> Columns{CsvColumn{1, "Date"}};

  CsvColumn& Column(CsvRole role) { return Columns[static_cast<std::size_t>(role)]; }
  const CsvColumn& Column(CsvRole role) const { return Columns[static_cast<std::size_t>(role)]; }
  // The column's number; 0 for none (or one not yet found by its name).
  int At(CsvRole role) const { return Column(role).Number; }
  // The highest column the layout reads by number.
  int Width() const;
};

// The preset of that name; false for an unknown name.
bool CsvPreset(std::string_view name, CsvLayout& layout);
std::vector<std::string> CsvPresetNames();

enum class CsvLayoutFault {
  None,
  NoDate,              // no date column
  DateFormat,          // not %d, %m and %Y or %y once each (and %H %M %S %z at most once)
  AmountAndSplit,      // an amount column and a debit or credit column
  NoAmount,            // neither an amount column nor both debit and credit columns
  DirectionWithSplit,  // a direction column beside debit and credit columns
  Delimiter,           // a quote or a line end
  ColumnRange,         // a column number beyond kCsvColumnLimit
  NameWithoutHeader,   // a column by name in a layout without a header row
};

struct CsvLayoutCheck {
  CsvLayoutFault Fault = CsvLayoutFault::None;
  CsvRole Role = CsvRole::Date;  // the column at fault
  explicit operator bool() const { return Fault == CsvLayoutFault::None; }
};

// A layout an import can read with.
CsvLayoutCheck CheckCsvLayout(const CsvLayout& layout);
// The fault as a sentence, each column called as columnName calls it.
std::string CsvLayoutFaultText(const CsvLayoutCheck& check, const CsvLayout& layout,
                               const std::function<std::string(CsvRole)>& columnName);
