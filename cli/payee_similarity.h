// How alike two payees read, from 0 (nothing in common) to 1 (the same
// letters and digits): the share of letter pairs they have in common (the
// Dice coefficient of their bigrams), ignoring case, blanks and punctuation.
// "ACME HARDWARE #12" and "Acme Hardware" score high; "ACME" and "Payroll" 0.
//
// Does not: know synonyms or abbreviations; letters outside ASCII are left out.
#pragma once

#include <string_view>

double PayeeSimilarity(std::string_view a, std::string_view b);
