// The year Start New Year closes, kept: before the new year replaces the
// account's months, its files (the account file and months 0 to 12, as
// many as exist) are copied exactly into a new folder inside the account's
// folder, named for the account and the year ("HOME 1992"; the command's
// date, "HOME 2026-12-25", when no typed date of months 1 to 12 names a
// year). A name that is taken by anything else gets " (2)", " (3)", ...;
// a folder of that name that already holds the same files with the same
// bytes is an earlier try's copy and is taken as done. A year in which
// nothing was entered and from which nothing is dropped (one just started,
// as after a run that was completed) is not copied.
//
// The copy is read-only, and opens as an account like any other.
// Does not: change the account's own files, or show messages.
#pragma once

#include <optional>
#include <string>

#include "data/entry_date.h"

// The folder's name: base, a blank and the year (or today, "YYYY-MM-DD",
// when there is none); the attempt-th name tried has " (attempt)" from 2 on.
std::string KeptFolderName(const std::string& base, std::optional<int> year, const std::string& today, int attempt);

// Today's date as the folder's name gives it: "2026-12-25".
std::string TodayForFolderName();

class KeptYear {
 public:
  // An entry of month (0 to 12) with its typed date, and whether the new
  // year carries it; the dates of months 1 to 12 name the year.
  void AddEntry(int month, const char* date, bool carried);
  // Whether there is a year to keep: months 1 to 12 hold entries, or month
  // 0 holds some the new year drops. A year with neither (as when it was
  // just started) loses nothing to a new year and is not kept again.
  bool Needed() const { return entriesOfMonths_ > 0 || dropped_ > 0; }
  // The year the dates name most (the earlier of years named equally
  // often), if any: as NamedYears gives it over the same dates.
  std::optional<int> Year();
  // Copies the files of the account at AccountPath into its kept folder, or
  // finds the copy an earlier try made. True when the folder stands
  // complete, or when none is needed; false when it could not be made
  // (nothing is left half made).
  bool Keep();
  // The kept folder's path (the system's text) once Keep made or found it;
  // empty when none was needed.
  const std::string& Folder() const { return folder_; }

 private:
  // A year of full months passes hundreds of thousands of dates, most of
  // them the same as the one before: each run of one text is read once.
  void CountRun();
  std::string run_;
  int runLength_ = 0;
  NamedYears years_;
  long entriesOfMonths_ = 0;
  long dropped_ = 0;
  std::string folder_;
};
