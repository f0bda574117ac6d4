// The bank or card statements an OFX file holds, as the user reads them,
// and the choice of one: by its account id, or by the id's last digits
// when no other account's id ends in them.
//
// Does not: read the file (ofx_scan.h does).
#pragma once

#include <cstddef>
#include <string>

#include "cli/ofx_scan.h"

// "account 4400123456 (bank 121000248, checking)", "card account 4111..."
std::string AccountText(const OfxRawAccount& account);

// The statement to import: the only one when choice is "" (else false,
// with why listing the accounts and the option); else the one choice
// names. False with why when none or more than one fits.
bool ChooseAccount(const OfxRawStatement& raw, const std::string& choice, std::size_t& chosen, std::string& why);
