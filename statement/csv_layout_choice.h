// The layout of a CSV statement as the user chooses it in Import
// Statement: one of the presets, or each column by the name it has in the
// file's own header, with the delimiter, the date format and the decimal
// separator; the choice as the profile remembers it for an account.
//
// Does not: show the dialog (csv_layout_dialog.h does) or read the
// statement's rows (cli/csv_statement.h does).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/csv_layout.h"

struct CsvLayoutChoice {
  enum Kind { UsSigned, EuSplit, ByNames } What = UsSigned;
  // ByNames: the header's names of the columns ("" for none), and the form.
  std::string Date, Amount, Debit, Credit, Direction, Payee, Number, Memo;
  std::string DateFormat = "%m/%d/%Y";
  char Delimiter = ',';
  bool DecimalComma = false;
};

// The names of the file's first line that holds any, split at the
// delimiter (quotes around a name taken off, blanks around it too).
std::vector<std::string> CsvHeaderNames(std::string_view bytes, char delimiter);
// Of comma, semicolon and tab, the one the first line holds most of.
char LikelyDelimiter(std::string_view bytes);
// The first lines of the file, at most count, each cut to 80 bytes, for the preview.
std::string CsvFirstLines(std::string_view bytes, int count);

// The layout the choice reads with; false with why (a name the header does
// not have, or a layout the import cannot read with).
bool LayoutOfChoice(const CsvLayoutChoice& choice, const std::vector<std::string>& header, CsvLayout& layout,
                    std::string& why);

// The choice as one line of the profile, and back; false for a line that
// is not one.
std::string ChoiceText(const CsvLayoutChoice& choice);
bool ReadChoiceText(std::string_view text, CsvLayoutChoice& choice);

// The profile's section of the choices, one entry an account file path.
inline constexpr const char CsvLayoutSection[] = "Import Statement";
