// File functions of the host system, as the program uses them.
//
// Does: open a file for reading (_lopen), create or replace one (_lcreat),
// read and write bytes (_lread, _lwrite), close (_lclose), delete; tell
// whether a name exists, and list a directory.
//
// Names are not case-sensitive, in every path component: the exact spelling
// wins, else the single entry that matches without regard to case; a name
// several entries match (and none exactly), or a directory that cannot be
// listed, fails the open or create. Creating a name that exists in another
// case replaces that file instead of adding a second one. '\\' in a path is
// taken as '/'.
//
// Reading: _lopen reads through a buffer of 64 KiB. A read error that
// strikes at the open fails it; one that strikes later ends the bytes the
// readers get and stays on the handle (ReadFailed), so that a reader tells
// it from the end of the file and never takes a part for the whole. Only
// regular files open (a FIFO or device is refused, never waited on). A text
// with no CR at all (lines ended by LF alone) is given to the readers with
// CR LF line ends; such a file is read whole at the open, so that this is
// known before its first line is read.
//
// Writing: a created file replaces the old one only when it is complete:
// the bytes go to a temporary file beside the file they replace, and
// _lclose flushes it to disk, renames it over the old name and syncs the
// directory. A write, sync or rename error makes _lwrite return less than
// asked or _lclose return HFILE_ERROR, and the old file stays byte for byte.
// What the user set on the old file holds: a file with no write bit, or one
// the user may not write, is not replaced (the create fails); the new file
// has the old one's mode; a symbolic link keeps pointing at its file, which
// is the one replaced; a file with other hard links is refused. Several
// files replaced together go through FileSet (file_set.h).
//
// Does not: lock files, share handles between processes, or keep a handle
// open beyond what the caller does.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

// Opens an existing file for reading (mode OF_READ). HFILE_ERROR if it
// cannot be opened or its first bytes cannot be read.
HFILE _lopen(const char* path, int mode);
// Creates a file for writing (attribute 0: normal), to replace any file of
// that name once closed. HFILE_ERROR if it may not be replaced or the
// directory cannot take it.
HFILE _lcreat(const char* path, int attribute);
// Reads up to count bytes; returns the number read (0 at the end of the
// file), or HFILE_ERROR cast to UINT on a bad handle or when a read error
// leaves nothing to give.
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
// Closes a created file without putting it in place, for a writer that
// found it cannot finish it: the old file stays, the temporary one is gone.
void AbandonFile(HFILE file);
}  // namespace platform

namespace platform {
// Whether a name exists, as the lookup without regard to case finds it.
// Unknown: it cannot be told (the directory cannot be listed, the name is
// ambiguous, or the file cannot be examined).
enum class FileState { Exists, Missing, Unknown };
FileState StateOfFile(const char* path);
// The names in directory dir ("" for the current one), in the system's
// text; false when it cannot be listed completely.
bool ListDirectory(const char* dir, std::vector<std::string>& names);
// True when two file names (the system's text) name the same file, the
// case of their letters aside.
bool SameFileName(const char* a, const char* b);
// The path as it stands on disk when one exists matching without regard to
// case, else the path as given (with '\\' taken as '/'). For tests and the
// file dialog.
const char* ResolvePath(const char* path, char* out, std::size_t outSize);
}  // namespace platform

namespace platform {
// Fast path for byte-at-a-time readers (the line reader): the bytes of a
// file opened for reading that are in the buffer and not read yet,
// [next, end). A reader takes bytes by advancing next; once next reaches
// end, RefillRead brings the next bytes of the file into the view and is
// false at the end of the file or when a read failed. _lread and the view
// share one position. The view belongs to the handle and lasts until it is
// closed; nullptr for a handle not open for reading.
struct ReadView {
  const char* next = nullptr;
  const char* end = nullptr;
};
ReadView* ReadViewOf(HFILE file);
bool RefillRead(HFILE file);
// True when a read of the file failed after the open: what the readers got
// ends early and is not the file's whole text.
bool ReadFailed(HFILE file);
// True when the file's lines ended with LF alone, given to the readers as
// CR LF (so that writing back what they read changes its line ends).
bool LineEndsGivenAsCrLf(HFILE file);
// Opens for reading with the whole file in the view from the open (a read
// error fails the open), for readers that take a file's text at once.
HFILE OpenWholeForReading(const char* path);
// Reads the rest of a streamed file into the view at once, for a reader
// that splits a large text: afterwards the view holds every byte not yet
// taken, up to where a read error struck (which the handle keeps, as
// ReadFailed says). False, the view as it was, for a handle not open for
// reading, a file grown too large to hold, or when memory for the text ran
// out: the reader then reads on through the view as before.
bool ReadRestWhole(HFILE file);
}  // namespace platform
