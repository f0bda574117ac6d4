// A copy of some files into a new folder, made whole or not at all: the
// files are written into a hidden staging folder beside the new one, each
// fsynced, the staging folder fsynced and renamed to its name (never over
// anything that is there), and the folder holding it synced. The copies
// keep each file's bytes, its time of last change and its read rights, and
// have no write bit.
//
// A staging folder is "." + the new folder's name + ".qf-year-" + pid + "-"
// + counter, and holds an advisory lock for as long as its copy runs; one
// that no process holds is the remains of an interrupted copy and is
// removed by RemoveStaleFolderCopies (from the recovery of an account).
//
// Does not: choose the new folder's name (the caller tries names with
// FolderHolds), or read or know what the files hold.
#pragma once

#include <string>
#include <vector>

namespace platform {

// What stands at a name, for a copy of files meant to go there.
enum class FolderContents {
  Missing,    // nothing: the name is free
  SameFiles,  // a folder holding exactly those files' names and bytes
  Other,      // anything else (a file, a link, a folder with other contents)
  Unknown,    // it cannot be told (a listing or a read failed)
};

// What is at folder (the system's text) against the files (host paths, as
// the files are spelled on disk), whose last components are the names a
// copy has. The folder's name is looked up without regard to case.
FolderContents FolderHolds(const std::string& folder, const std::vector<std::string>& files);

// Copies the files (host paths, as they are spelled on disk) into the new
// folder folder (the system's text), which must not exist. True when it stands complete and durable; false leaves
// nothing there and removes the staging folder (or leaves it for
// RemoveStaleFolderCopies when even that fails).
bool CopyIntoNewFolder(const std::string& folder, const std::vector<std::string>& files);

// Removes, from directory dir (a host path, "" for the current one), the
// staging folders that no live process holds of copies whose new folder's
// name begins with the account's base name (accountFile up to its first
// '.') and a blank. Returns how many were removed.
int RemoveStaleFolderCopies(const std::string& dir, const std::string& accountFile);

// True for a staging folder's name whose new folder begins with
// accountBase + " " (case aside).
bool IsFolderCopyStagingName(const std::string& entry, const std::string& accountBase);

}  // namespace platform
