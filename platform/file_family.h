// The names of an account's own files, formed from the account file's name
// as it stands in its folder, and the check that they can be told from
// another account's.
//
// Does: list the account's names (the account file, its thirteen month
// files, the carry file of Start New Year), tell whether a name on disk is
// one of them (without regard to case) or a temporary file of one of them,
// and refuse an account whose files cannot be told from another's: a name
// typed in a case that several files match (and none exactly), or, beside
// an account file whose name differs from it only in case, a month file
// that is there only in another spelling than this account's own.
// Does not: open or change any file.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The carry file Start New Year writes beside an account while it runs.
inline constexpr const char* kCarryFileName = "TEMPQFN.DAT";
// The hidden record of what each commit built the account's balance from:
// "." + the account file's name + this suffix, beside it.
inline constexpr const char* kBalanceRecordSuffix = ".qf-balance";

class AccountFamily {
 public:
  explicit AccountFamily(const std::string& accountName);  // host spelling
  // The account file, months 0 to 12, the carry file, the balance record.
  const std::vector<std::string>& Names() const { return names_; }
  bool Owns(const std::string& name) const;
  // A temporary file of one of the account's files, or of its journal.
  bool OwnsStaging(const std::string& entry) const;
  const std::string& JournalName() const { return journal_; }
  const std::string& BalanceRecordName() const { return names_.back(); }

 private:
  std::vector<std::string> names_;
  std::string journal_;
};

// True when the account at accountPath (the system's text) names its files
// so that they cannot be taken for another account's; false with the
// problem (the system's text, for a message). What cannot be listed is left
// to the file functions to report.
bool CheckAccountNames(const char* accountPath, std::string& problem);

}  // namespace platform
