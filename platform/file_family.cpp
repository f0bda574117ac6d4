// An account's own names, and the check that no file of another account
// can be taken for one of them.
#include "platform/file_family.h"

#include <algorithm>

#include "platform/file_set_steps.h"
#include "platform/file_target.h"
#include "platform/host_path.h"

namespace platform {
namespace {

std::vector<std::string> Matching(const std::vector<std::string>& entries, const std::string& name) {
  std::vector<std::string> found;
  for (const std::string& entry : entries)
    if (SameNameIgnoringCase(entry, name)) found.push_back(entry);
  std::sort(found.begin(), found.end());  // the same message whatever the listing's order
  return found;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + AnsiFromHostPath(name);
  return out;
}


}  // namespace

// Fixes the order of names_: the account name at index 0, months 0 to 12 at indexes 1 to 13, then
// the two other names. CheckAccountNames finds a month's file at index month + 1, so a new name
// belongs at the end.
AccountFamily::AccountFamily(const std::string& accountName)
    : journal_(set_steps::JournalName(accountName)) {
  names_.push_back(accountName);
  const std::string ansi = AnsiFromHostPath(accountName);
  // Drops the last four characters whatever they are, so "GIRO.QFN" gives "GIRO" and month 3
  // becomes "GIRO3.DAT"; a name shorter than four characters leaves an empty stem.
  const std::string stem = ansi.substr(0, ansi.size() >= 4 ? ansi.size() - 4 : 0);
  for (int month = 0; month <= 12; ++month) names_.push_back(HostPathFromAnsi(stem + std::to_string(month) + ".DAT"));
  names_.push_back(kCarryFileName);
  names_.push_back("." + accountName + kBalanceRecordSuffix);
}

bool AccountFamily::Owns(const std::string& name) const {
  for (const std::string& own : names_)
    if (SameNameIgnoringCase(own, name)) return true;
  return false;
}

bool AccountFamily::OwnsStaging(const std::string& entry) const {
  long pid = 0;
  if (!IsStagingName(entry, pid)) return false;
  // Takes what stands between the first character and the last ".qf-": ".GIRO.QFN.qf-12" gives
  // "GIRO.QFN". Searching from the end keeps a name whole that itself contains ".qf-". The
  // journal's name must then match exactly, the other names in any case.
  const std::string of = entry.substr(1, entry.rfind(".qf-") - 1);
  return of == journal_ || Owns(of);
}

// Returns false only with a message in problem. A null path, a folder that is not found or cannot
// be listed, and an account file that does not exist all pass with problem empty, as there are no
// names to compare.
bool CheckAccountNames(const char* accountPath, std::string& problem) {
  problem.clear();
  if (accountPath == nullptr) return true;
  std::string given, name, dir;
  SplitHostPath(HostPathFromAnsi(accountPath), given, name);
  const Lookup folder = Resolve(given, dir);
  if (folder == Lookup::Ambiguous) {
    problem = std::string("The folder of ") + accountPath +
              " is spelled in several ways that differ only in case. Type its name exactly as one of them is spelled.";
    return false;
  }
  std::vector<std::string> entries;
  if (folder != Lookup::Found || !ListEntries(dir, entries)) return true;
  // The account file, found as the file functions find it.
  const std::vector<std::string> accounts = Matching(entries, name);
  if (accounts.empty()) return true;
  std::string account;
  if (ChooseEntry(accounts, name, account) == Lookup::Ambiguous) {
    problem = std::string(accountPath) + " matches several files whose names differ only in case (" +
              Listed(accounts) + "). Type the name exactly as one of them is spelled.";
    return false;
  }
  const bool twin = accounts.size() > 1;  // another account whose name differs only in case
  // Built from the spelling found on disk, not the one typed, because the month files are compared
  // with it below.
  const AccountFamily family(account);
  for (int month = 0; month <= 12; ++month) {
    // Spelled as the account's, with the extension in either case the
    // commands give it.
    const std::string& own = family.Names()[static_cast<std::size_t>(month) + 1];
    const std::vector<std::string> found = Matching(entries, own);
    std::vector<std::string> spelled;
    for (const std::string& f : found)
      if (SameStem(f, own)) spelled.push_back(f);
    // One file spelled as the account's settles the month, whatever else matches. With none so
    // spelled, a single other spelling such as "GIRO3.DAT" for "Giro.QFN" is accepted only while
    // no twin account could own it.
    if (spelled.size() == 1 || (spelled.empty() && found.size() <= 1 && !twin)) continue;
    if (spelled.size() > 1 || found.size() > 1) {
      // When spelled has no more than one entry here it is empty, so the message lists the other
      // spellings instead.
      const std::vector<std::string>& several = spelled.size() > 1 ? spelled : found;
      problem = "The month file " + AnsiFromHostPath(own) + " of " + accountPath +
                " matches several files whose names differ only in case (" + Listed(several) +
                "). Rename them so that one is spelled as the account file is.";
      return false;
    }
    // Only a twin with at most one match gets this far; a month with no file at all is no conflict
    // and the loop goes on.
    if (!found.empty()) {  // a twin, and this month only in another spelling
      problem = Listed(accounts) + " are accounts whose names differ only in case, and the month file " +
                AnsiFromHostPath(own) + " is there only as " + Listed(found) +
                ", so it cannot be told whose it is. Rename the files so that each account's month files are "
                "spelled as its account file is.";
      return false;
    }
  }
  return true;
}

}  // namespace platform
