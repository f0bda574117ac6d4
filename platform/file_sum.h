// A file's size and checksum, from its bytes as they are on disk (no line
// ends made up for a text without CR), the same sum the file set keeps of
// each file it stages; and moving a file of a folder into a folder beside
// it without replacing anything there.
//
// Does: find the file as the file functions do (without regard to case),
// read it through the file-call seam, and refuse what is not a regular
// file; move a file into a subfolder that is made when missing and is a
// real folder (never a link).
// Does not: interpret the bytes, or hold any lock.
#pragma once

#include <cstdint>
#include <string>

#include "platform/journal.h"

namespace platform {

// What tells a file from the one that stood under its name before without
// reading it: its device, inode, size and modification time. A file a sync
// tool (or anyone) put there since is a new inode.
struct FileStamp {
  std::uint64_t Device = 0, Inode = 0, Size = 0;  // Size: where the stamp is kept apart from the bytes' size, 0
  std::int64_t ModifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at path (the system's text), or of the host path;
// false when there is none to take (links are followed).
bool StampOfFile(const char* path, FileStamp& stamp);
bool StampOfHostFile(const std::string& hostPath, FileStamp& stamp);

// Refused: not a regular file, or one the user may not read (a lasting
// state of the folder, not a failing disk).
enum class SumOutcome { Summed, Missing, Unreadable, Refused };
// path is the system's text.
SumOutcome SumOfFile(const char* path, ContentSum& sum);

// Moves the file named name of folder dir (the system's text, "" for the
// current one) into its subfolder folder, under its own name, or with
// " (2)", " (3)" ... before its extension when that is taken. True with the
// new path (the system's text) in moved.
bool PutFileAway(const std::string& dir, const std::string& name, const std::string& folder, std::string& moved);

}  // namespace platform
