// The bytes of a statement file, and what kind of statement they hold.
//
// Does not: parse either kind (ofx_statement.h, csv_statement.h do).
#pragma once

#include <string>
#include <string_view>

#include "cli/problem.h"

// The whole file (a host path); false with the reason when it cannot be read.
bool ReadStatementFile(const std::string& path, std::string& bytes, Problem& problem);
// True when the bytes begin like an OFX file: an "OFXHEADER:" line (1.x),
// or an <?OFX ...?> instruction or an <OFX> element near the start (2.x).
bool LooksLikeOfx(std::string_view bytes);
