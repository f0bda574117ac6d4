// A file or data error of the companion command, as the user reads it:
// the file, the line when one is known, and what is wrong.
//
// Does not: print anything or decide the exit code (the commands do).
#pragma once

#include <string>

struct Problem {
  std::string File;  // as the user named it, or as it stands on disk
  long Line = 0;     // 1-based; 0 when no line applies
  std::string Text;
};

// "file:line: text", or "file: text" without a line.
std::string Describe(const Problem& problem);
// Fills problem and returns false, for the readers' early returns.
bool Fail(Problem& problem, std::string file, long line, std::string text);
// Fail for a write of the file layer that failed: what, then why (the
// reason the file layer noted: "cannot be written: no space left on the
// disk"), then the rest ("; no month file was changed").
bool FailWrite(Problem& problem, std::string file, const std::string& what, const std::string& rest);
