// The words a bank's direction column writes beside an unsigned amount:
// D/C, DR/CR, Debit/Credit (Mint's debit/credit), Debet/Credit, Af/Bij,
// S/H, Soll/Haben, and - or +, in any case.
//
// Does not: read the amount (amount_text.h does).
#pragma once

#include <string_view>

enum class CsvDirection { Out, In };

// The direction text gives; false for a word it does not know.
bool ReadCsvDirection(std::string_view text, CsvDirection& direction);
// The words, for a refusal: "D, C, DR, CR, ...".
const char* CsvDirectionWords();
