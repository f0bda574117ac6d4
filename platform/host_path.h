// Paths of the system (code page 1252, '\\' or '/' between directories) to
// paths of the host file system (UTF-8, '/'), and the search for a file
// name without regard to the case of its letters.
//
// Does: convert a path both ways, find the entry of a directory that matches
// a name when case is ignored (ASCII letters), resolve every component of a
// path that way.
// Does not: open, create or delete files (files.cpp does), follow or
// resolve symbolic links beyond what the host does, or fold the case of
// letters outside ASCII.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The system's path as the host spells it: code page 1252 to UTF-8, '\\'
// taken as '/'.
std::string HostPathFromAnsi(std::string_view ansi);
// A host path back in the system's text: UTF-8 to code page 1252 ('?' for
// what the code page cannot hold).
std::string AnsiFromHostPath(std::string_view host);

// The entry of directory dir ("" for the current one) that equals name
// without regard to case: the exact name when it exists, else the first
// matching entry in byte order; "" when none.
std::string FindEntryIgnoringCase(const std::string& dir, const std::string& name);

// The host path with each component replaced by the entry that exists on
// disk without regard to case; components from the first one that does not
// exist are kept as given.
std::string ResolveIgnoringCase(const std::string& hostPath);

// Splits a host path into its directory ("" for the current directory, "/"
// for the root) and its last component.
void SplitHostPath(const std::string& hostPath, std::string& dir, std::string& name);

}  // namespace platform
