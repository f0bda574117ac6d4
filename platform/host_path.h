// Paths of the system (code page 1252, '\\' or '/' between directories) to
// paths of the host file system (UTF-8, '/'), and the search for a file
// name without regard to the case of its letters.
//
// Does: convert a path both ways, find the entry of a directory that matches
// a name when case is ignored (EqualIgnoringCase of case_fold.h: Unicode
// simple case folding), resolve every component of a
// path that way. One rule everywhere: the exact spelling wins; otherwise,
// of several matches, the single one spelled exactly but for its
// extension's case; otherwise the single entry that matches; several
// matches and none of these, or a directory that cannot be listed, is a
// failure (never a guess, never a second spelling created beside the
// first).
// Does not: open, create or delete files (files.cpp does), follow or
// resolve symbolic links beyond what the host does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The system's path as the host spells it: code page 1252 to UTF-8, '\\'
// taken as '/'.
std::string HostPathFromAnsi(std::string_view ansi);
// A host path back in the system's text: UTF-8 to code page 1252 ('?' for
// what the code page cannot hold).
std::string AnsiFromHostPath(std::string_view host);

// True when two names (host spelling) are the same without regard to case,
// by the rule the lookup uses.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// True when a and b are spelled alike, byte for byte, up to their last '.'
// (which both have): names that differ only in their extension's case.
bool SameStem(const std::string& a, const std::string& b);

// What a lookup without regard to case found.
enum class Lookup {
  Found,      // the entry exists (exactly, or as the single case variant)
  Missing,    // no entry matches
  Ambiguous,  // several entries match and none exactly
  Unlisted,   // the directory could not be listed (or the entry examined)
};

// Of the entries that equal name without regard to case, the one a lookup
// takes, in entry: name as spelled, else the only one spelled as it is but
// for its extension's case, else the only one. Missing for none; Ambiguous
// when that does not decide (entry is then name). Says nothing.
Lookup ChooseEntry(const std::vector<std::string>& matches, const std::string& name, std::string& entry);

// The entry of directory dir ("" for the current one) that equals name
// without regard to case, in entry; entry is name itself unless Found.
// Ambiguous and Unlisted name the reason on standard error.
Lookup FindEntry(const std::string& dir, const std::string& name, std::string& entry);

// The names in directory dir ("" for the current one), as the host spells
// them; false when it cannot be listed whole.
bool ListEntries(const std::string& dir, std::vector<std::string>& names);

// The host path with each component replaced by the entry that exists on
// disk without regard to case, in resolved. Missing: components from the
// first one that does not exist are kept as given. Ambiguous or Unlisted:
// the path cannot be resolved (resolved then holds it as given).
Lookup Resolve(const std::string& hostPath, std::string& resolved);

// Resolve's path whatever it found; for the file dialog and tests.
std::string ResolveIgnoringCase(const std::string& hostPath);

// Splits a host path into its directory ("" for the current directory, "/"
// for the root) and its last component.
void SplitHostPath(const std::string& hostPath, std::string& dir, std::string& name);

}  // namespace platform
