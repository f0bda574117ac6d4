// The bytes of a statement file, and what kind of statement they hold.
//
// Does not: parse either kind (ofx_statement.h, csv_statement.h do).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/problem.h"

// The limits of a statement an import reads, refused at once beyond them:
// its size, and its transactions (libofx's time grows with the square of
// their count).
inline constexpr std::size_t kStatementSizeLimit = 20u << 20;
inline constexpr std::size_t kStatementTransactionLimit = 20000;
// The refusal of a statement of count transactions.
std::string TooManyTransactions(std::size_t count);

// The whole file (a host path); false with the reason when it cannot be
// read, is larger than kStatementSizeLimit, or holds nothing but blanks.
bool ReadStatementFile(const std::string& path, std::string& bytes, Problem& problem);
// True when the bytes begin like an OFX file: an "OFXHEADER:" line (1.x),
// or an <?OFX ...?> instruction or an <OFX> element near the start (2.x).
bool LooksLikeOfx(std::string_view bytes);
