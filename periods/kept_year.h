// The year Start New Year closes, kept: before the new year replaces the
// account's months, its files (the account file and months 0 to 12, as
// many as exist) are copied exactly into a new folder inside the account's
// folder, named for the account and the year ("HOME 1992"; the command's
// date, "HOME 2026-12-25", when no typed date of months 1 to 12 names a
// year). A name that is taken by anything else gets " (2)", " (3)", ...;
// a folder of that name that already holds the same files with the same
// bytes is an earlier try's copy and is taken as done.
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
  // A typed date of month (0 to 12); those of months 1 to 12 name the year.
  void AddDate(int month, const char* date);
  // The year the dates name most, if any.
  std::optional<int> Year() const { return years_.Most(); }
  // Copies the files of the account at AccountPath into its kept folder, or
  // finds the copy an earlier try made. True when the folder stands
  // complete; false when it could not be made (nothing is left half made).
  bool Keep();
  // The kept folder's path (the system's text) once Keep succeeded.
  const std::string& Folder() const { return folder_; }

 private:
  NamedYears years_;
  std::string folder_;
};
