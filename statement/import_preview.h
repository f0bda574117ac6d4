// What Import Statement shows before it changes anything, and the change
// the user chose: the statement's lines beside the entries they match,
// the lines with no entry (those that can be added offered for adding),
// the lines the statement repeats and the entries it does not show, as
// rows of the preview; then the chosen matches ticked and the chosen lines
// added, committed through the file set as Save commits.
//
// Does not: show anything or read the statement (the preview dialog and
// the import's work, cli/statement_import.h, do).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/statement_import.h"

// One row of the preview. Texts are code page 1252.
struct PreviewRow {
  enum Kind { Match, Cleared, Addable, NotAddable, Repeated, NotShown } What = Match;
  std::size_t Index = 0;  // Match, Cleared: into the matches; lines: into the statement; NotShown: into the entries
  int Tick = -1;          // the tick box as offered: 1, 0, or -1 for none
  std::vector<std::string> Cells;  // under PreviewHeadings
};

std::vector<std::string> PreviewHeadings();
std::vector<PreviewRow> PreviewRows(const ImportWork& work);
// The statement in a line, and the reconciliation as it would be with every
// match ticked and no line added, as the companion command's dry run says it
// (the year's marks set for the sums, then put back).
std::string PreviewHeading(const ImportWork& work);
std::string PreviewReconciliation(ImportWork& work);

// What the user chose: a row's tick box as it is when the preview closes.
struct ImportChoice {
  std::vector<std::size_t> Matches;  // into the matches, to tick
  std::vector<std::size_t> Lines;    // into the statement's lines, to add
};
ImportChoice ChoiceOf(const std::vector<PreviewRow>& rows, const std::vector<bool>& ticked);

enum class ImportOutcome { Changed, NothingToChange, Refused };

// Ticks the chosen matches' entries and adds the chosen lines, all of the
// account's changed files through one file set committed as Save commits
// (a command recorded but not yet completed counts as done, the user told).
// Refused, with the problem, when a line cannot be added or a file cannot
// be staged: nothing changed then. summary is the line of what was done.
ImportOutcome CommitImportChoice(ImportWork& work, const ImportChoice& choice, std::string& summary,
                                 Problem& problem);
