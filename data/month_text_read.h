// Reading a month's records from its text held whole, the text split into
// parts that threads read side by side, each part from a line start of its
// own (month_text_lines.h).
//
// Does: append the records the text holds, at most count, to the check list
// in file order, each exactly as the one-after-another reader makes it
// (CheckCount counted), and move the text's start past them.
// Does not: read the count line, open or read a file, or report anything.
#pragma once

#include <cstdint>

#include "platform/files.h"

// A month with this many entries or more is read whole and split.
inline constexpr std::int32_t kRecordsWorthSplitting = 4096;

// parts: at most this many parts; 0 for what the machine and the text's
// size make worth it. False, nothing appended and the text as it was, when
// memory for the records ran out.
bool ReadRecordsOfText(platform::ReadView& text, std::int32_t count, int parts = 0);
