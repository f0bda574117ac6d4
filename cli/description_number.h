// A check number that a bank writes only in a line's description, as
// "CHECK 101", "CHECK #101", "CHK 101", "CHQ 101", "CHEQUE 101" or, as the
// whole description or its start, "#101". A "#12" after other words ("SHOE
// STORE #12") is a store's number, not a check's.
//
// Does not: look at lines that carry a number of their own or bring money
// in.
#pragma once

#include <string>
#include <string_view>

#include "cli/statement.h"

// The check number the description gives; "" for none.
std::string CheckNumberInDescription(std::string_view description);
// The line's check number: its own, or, for a line that takes money off and
// has none, the one its description gives.
std::string CheckNumberOf(const StatementLine& line);
// Gives each line its CheckNumberOf.
void AddNumbersFromDescriptions(Statement& statement);
