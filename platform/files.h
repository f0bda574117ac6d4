// File functions of the host system, as the program uses them.
//
// Does: open a file for reading (_lopen), create or replace one (_lcreat),
// read and write bytes (_lread, _lwrite), close (_lclose), delete.
// Reads and writes are buffered: a byte-at-a-time reader makes no system
// call per byte.
//
// Names are not case-sensitive, in every path component: an existing file is
// found whatever the case of its letters, and creating a name that exists in
// another case replaces that file instead of adding a second one.
// '\\' in a path is taken as '/'.
//
// A created file replaces the old one only when it is complete: the bytes go
// to a temporary file in the same directory, and _lclose flushes it to disk,
// renames it over the old name and syncs the directory. A write error (full
// disk, I/O error) makes _lwrite return less than asked and _lclose return
// HFILE_ERROR; the old file then stays byte for byte as it was and the
// temporary file is removed.
//
// Does not: lock files, share handles between processes, or keep a handle
// open beyond what the caller does.
#pragma once

#include "platform/wintypes.h"

// Opens an existing file for reading (mode OF_READ). HFILE_ERROR if it
// cannot be opened.
HFILE _lopen(const char* path, int mode);
// Creates a file for writing (attribute 0: normal), to replace any file of
// that name once closed. HFILE_ERROR if the directory cannot take it.
HFILE _lcreat(const char* path, int attribute);
// Reads up to count bytes; returns the number read (0 at the end of the
// file), or HFILE_ERROR cast to UINT on a bad handle or read error.
UINT _lread(HFILE file, void* buffer, UINT count);
// Writes count bytes; returns the number written. Anything less than count
// means the write failed, and the file will not replace the old one.
UINT _lwrite(HFILE file, const void* buffer, UINT count);
// Closes the file. For a created file this commits it (see above): 0 when it
// is in place, HFILE_ERROR when anything failed (the old file is untouched).
HFILE _lclose(HFILE file);
// Deletes a file; true when it is gone.
BOOL DeleteFile(const char* path);

namespace platform {
// The path as it stands on disk when one exists matching without regard to
// case, else the path as given (with '\\' taken as '/'). For tests and the
// file dialog.
const char* ResolvePath(const char* path, char* out, std::size_t outSize);
// Test hook: when set, the next commit of a created file stops just before
// its rename, as a crash there would, and fails.
void FailNextCommitBeforeRename(bool fail);
// The same for a later commit: the given number of commits go through first
// (0 is the next commit; a negative number clears the hook).
void FailCommitBeforeRename(int commitsToLetThrough);
}  // namespace platform

namespace platform {
// Fast path for byte-at-a-time readers (the line reader): the buffered bytes
// of a file opened for reading that are not read yet, [next, end). A reader
// takes bytes by advancing next; once next reaches end, RefillRead fetches
// more and is false at the end of the file or on a read error. _lread and
// the view share one position. The view belongs to the handle and lasts
// until it is closed; nullptr for a handle not open for reading.
struct ReadView {
  const char* next = nullptr;
  const char* end = nullptr;
};
ReadView* ReadViewOf(HFILE file);
bool RefillRead(HFILE file);
// The same view as a pointer and a size: false, and size 0, at the end of
// the file, on a read error or for a handle not open for reading.
// ConsumeRead(count) marks count of those bytes (at most size) as read.
bool PeekRead(HFILE file, const char** bytes, std::size_t* size);
void ConsumeRead(HFILE file, std::size_t count);
}  // namespace platform
