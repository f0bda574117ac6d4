// Reading a large month's records into the check list from its text held
// whole, the text split into parts that threads fill side by side
// (month_text_split.h).
//
// Does: append the records the text holds, at most count, to the check list
// in file order, each exactly as the one-after-another reader makes it
// (CheckCount counted), and move the text's start past them.
// Does not: read the count line, open or read a file, or report anything.
#pragma once

#include <cstdint>

#include "data/month_text_split.h"
#include "platform/files.h"

// parts: at most this many parts; 0 for what the machine and the text's
// size make worth it. False, nothing appended and the text as it was, when
// memory for the records ran out.
bool ReadRecordsOfText(platform::ReadView& text, std::int32_t count, int parts = 0);
