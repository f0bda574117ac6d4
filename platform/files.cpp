// The host's file functions: handles over POSIX descriptors; a file opened
// for reading is read through a buffer the size of a processor cache, a
// read error kept on the handle so that it is never taken for the end of the
// file; writes are buffered, and a created file replaces the old one only
// once complete (staged, fsynced, renamed, the directory synced).
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/file_diagnostics.h"
#include "platform/file_staging.h"
#include "platform/file_target.h"
#include "platform/host_path.h"
#include "platform/workers.h"
#include "platform/write_failure.h"

namespace {

constexpr std::size_t kWriteBufferSize = 64 * 1024;
// What one read brings: small enough that the bytes are still in the cache
// when the readers take them, large enough that system calls cost little.
constexpr std::size_t kReadChunk = 64 * 1024;
// No file of an account comes near this; a larger one is not read into memory.
constexpr off_t kLargestReadable = 256 * 1024 * 1024;
// A whole read of a large file is split into parts of at least this size,
// read side by side: one thread's copy and fresh pages cost three times
// what a kept buffer's would.
constexpr std::size_t kReadPart = 256 * 1024;
constexpr int kMaxHandles = 32767;

// A file's whole text: raw storage, so reading it costs no zero-filling.
struct Text {
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0;
  std::size_t size = 0;

  void Reserve(std::size_t wanted) {
    if (!TryReserve(wanted)) throw std::bad_alloc();
  }
  // Reserve, false when memory ran out (the text as it was).
  bool TryReserve(std::size_t wanted) {
    if (wanted <= capacity) return true;
    std::unique_ptr<char[]> grown(new (std::nothrow) char[wanted]);
    if (!grown) return false;
    if (size > 0) std::memcpy(grown.get(), bytes.get(), size);
    bytes = std::move(grown);
    capacity = wanted;
    return true;
  }
};

// The last read buffers, kept for the next open: a month is read many times
// over, and fresh memory each time costs more than the reading. One of the
// streamed size, and the largest that held a whole file.
Text SpareChunk;
Text SpareWhole;

struct OpenFile {
  // Reading: the bytes read and not yet taken, and whether a read failed
  // (the view then ends where the error struck). fd stays open while the
  // file has more to read.
  Text text;
  platform::ReadView view;
  bool readFailed = false;
  bool lfGiven = false;   // its lines ended with LF alone and are given as CR LF
  bool spareText = true;  // whether the text's buffer is kept for the next open
  std::string host;
  // Writing.
  bool writing = false;
  int fd = -1;
  bool failed = false;
  std::unique_ptr<char[]> buffer;
  std::size_t pending = 0;
  std::string tempPath;
  int lockFd = -1;  // the temporary file's lock, held until it is renamed or removed
  platform::CreateTarget target;
  platform::StagedFile* staged = nullptr;  // a file set's file: closed, not renamed
  platform::ContentSum content;            // of a file set's file, for its journal

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  // A handle dropped before its commit leaves neither descriptor nor temporary file.
  ~OpenFile() {
    if (fd >= 0) platform::calls::Close(fd);
    if (!tempPath.empty()) platform::calls::Unlink(tempPath.c_str());
    if (lockFd >= 0) ::close(lockFd);  // once the file is gone or in place
    Text& spare = text.capacity == kReadChunk ? SpareChunk : SpareWhole;
    if (!writing && spareText && text.capacity > spare.capacity) {
      text.size = 0;
      std::swap(spare, text);
    }
  }
};

std::vector<std::unique_ptr<OpenFile>> Files;  // handle n is Files[n - 1]

OpenFile* FileOf(HFILE handle) {
  if (handle < 1 || handle > static_cast<int>(Files.size())) return nullptr;
  return Files[handle - 1].get();
}

HFILE AddFile(std::unique_ptr<OpenFile> file) {
  for (std::size_t i = 0; i < Files.size(); ++i) {
    if (!Files[i]) {
      Files[i] = std::move(file);
      return static_cast<HFILE>(i + 1);
    }
  }
  if (static_cast<int>(Files.size()) >= kMaxHandles) return HFILE_ERROR;
  Files.push_back(std::move(file));
  return static_cast<HFILE>(Files.size());
}

// A write of f failed: the reason noted names the file it was to replace,
// not its temporary file.
bool WriteFailed(const OpenFile& f) {
  const platform::WriteFailure failure = platform::TakeWriteFailure();
  platform::NoteWriteFailure(failure.error, f.target.target.c_str());
  return false;
}

bool FlushWrites(OpenFile& f) {
  if (f.failed) return false;
  if (f.pending > 0 && !platform::calls::WriteAll(f.fd, f.buffer.get(), f.pending)) f.failed = true;
  f.pending = 0;
  return f.failed ? WriteFailed(f) : true;
}

// Reads from the open descriptor into text's free room until it is full or
// the file ends; false on a read error (errno set). atEnd: the file ended.
bool ReadIntoRoom(int fd, Text& text, bool& atEnd) {
  atEnd = false;
  while (text.size < text.capacity) {
    const ssize_t n = platform::calls::Read(fd, text.bytes.get() + text.size, text.capacity - text.size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      atEnd = true;
      return true;
    }
    text.size += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads the rest of the file behind what text holds; false on a read error
// or a file too large to hold.
bool ReadToEnd(int fd, Text& text) {
  for (bool atEnd = false; !atEnd;) {
    if (text.size == text.capacity) text.Reserve(std::max<std::size_t>(text.capacity * 2, 4096));
    if (!ReadIntoRoom(fd, text, atEnd)) return false;
    if (static_cast<off_t>(text.size) > kLargestReadable) {
      errno = EFBIG;
      return false;
    }
  }
  return true;
}

// A text with no CR at all went through a tool that ends lines with LF
// alone: that LF is its owner's line end, given to the readers as CR LF.
// True when it did.
bool GiveLineEndsAsCrLf(Text& text) {
  const char* begin = text.bytes.get();
  if (text.size == 0 || std::memchr(begin, '\r', text.size) != nullptr || std::memchr(begin, '\n', text.size) == nullptr)
    return false;
  Text converted;
  converted.Reserve(text.size + static_cast<std::size_t>(std::count(begin, begin + text.size, '\n')));
  for (std::size_t i = 0; i < text.size; ++i) {
    if (begin[i] == '\n') converted.bytes[converted.size++] = '\r';
    converted.bytes[converted.size++] = begin[i];
  }
  std::swap(text, converted);
  return true;
}

void ReportReadError(const std::string& host) {
  std::fprintf(stderr, "%s: cannot read %s: %s\n", platform::DiagnosticName(), host.c_str(), std::strerror(errno));
}

// Opens a regular file (never blocking on a FIFO or device) and reads its
// first bytes, or all of them when whole. A file that ends within the first
// read, or has no CR in it, is read to its end here: whether its lines end
// with LF alone is then known exactly. Otherwise the descriptor stays open
// in f.fd for the readers' refills.
bool OpenAndRead(OpenFile& f, bool whole) {
  const int fd = platform::calls::Open(f.host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "%s: %s: not a regular file\n", platform::DiagnosticName(), f.host.c_str());
    errno = EINVAL;
    ok = false;
  }
  if (ok && st.st_size > kLargestReadable) {
    errno = EFBIG;
    ok = false;
  }
  bool atEnd = false;
  if (ok) {
    // One byte more than a whole file holds, so that its end is seen
    // without growing the buffer; a file that grows meanwhile is read on.
    f.text.Reserve(whole ? static_cast<std::size_t>(st.st_size) + 1 : kReadChunk);
    ok = ReadIntoRoom(fd, f.text, atEnd);
  }
  if (ok && !atEnd && (whole || std::memchr(f.text.bytes.get(), '\r', f.text.size) == nullptr)) {
    ok = ReadToEnd(fd, f.text);
    atEnd = true;
  }
  if (ok && !atEnd) {
    f.fd = fd;
    return true;
  }
  const int error = errno;
  platform::calls::Close(fd);
  errno = error;
  if (!ok && errno != ENOENT && errno != EINVAL) ReportReadError(f.host);
  if (ok) f.lfGiven = GiveLineEndsAsCrLf(f.text);
  return ok;
}

// The next bytes of a streamed file into the emptied buffer; false at the
// end of the file or on a read error, which the handle keeps.
bool ReadNextChunk(OpenFile& f) {
  if (f.fd < 0) return false;
  f.text.size = 0;
  bool atEnd = false;
  const bool ok = ReadIntoRoom(f.fd, f.text, atEnd);
  if (!ok) {
    f.readFailed = true;
    ReportReadError(f.host);
  }
  if (!ok || atEnd) {
    platform::calls::Close(f.fd);
    f.fd = -1;
  }
  f.view.next = f.text.bytes.get();
  f.view.end = f.view.next + f.text.size;
  return f.text.size > 0;
}

HFILE OpenForReading(const char* path, bool whole) {
  if (path == nullptr) return HFILE_ERROR;
  auto file = std::make_unique<OpenFile>();
  const platform::Lookup found = platform::Resolve(platform::HostPathFromAnsi(path), file->host);
  if (found != platform::Lookup::Found && found != platform::Lookup::Missing) return HFILE_ERROR;
  std::swap(file->text, whole ? SpareWhole : SpareChunk);
  if (!OpenAndRead(*file, whole)) return HFILE_ERROR;
  file->view.next = file->text.bytes.get();
  file->view.end = file->view.next + file->text.size;
  return AddFile(std::move(file));
}

bool SyncDirectory(const std::string& dir) { return platform::calls::SyncDir(dir.c_str()) == 0; }

// Flushes, syncs and closes the written file; true when its bytes are safe.
bool FinishWriting(OpenFile& f) {
  bool ok = FlushWrites(f) && platform::calls::Sync(f.fd) == 0;
  ok = platform::calls::Close(f.fd) == 0 && ok;
  f.fd = -1;
  return ok || WriteFailed(f);
}

// A file on its own: once finished, renamed over the old name and the
// directory synced. Any failure before the rename leaves the old file.
bool Commit(OpenFile& f) {
  bool ok = FinishWriting(f);
  ok = ok && platform::calls::Rename(f.tempPath.c_str(), f.target.target.c_str()) == 0;
  if (!ok) return WriteFailed(f);  // the destructor removes the temporary file
  f.tempPath.clear();
  if (f.lockFd >= 0) ::close(f.lockFd);
  f.lockFd = -1;
  // The rename is done: the new file stands; one more try before the sync
  // is reported as failed.
  if (SyncDirectory(f.target.dir) || SyncDirectory(f.target.dir)) {
    platform::ForgetWriteFailure();  // a first sync that failed, tried again
    return true;
  }
  return WriteFailed(f);
}

HFILE OpenForWriting(const std::string& hostPath, platform::StagedFile* sink) {
  auto file = std::make_unique<OpenFile>();
  file->writing = true;
  platform::ForgetWriteFailure();  // a failure a finished write worked around is no reason of this one
  if (!platform::FindCreateTarget(hostPath, file->target)) return HFILE_ERROR;
  platform::StagingFile opened;
  if (!platform::OpenStagingFile(file->target, file->tempPath, opened)) {
    file->tempPath.clear();  // nothing was created
    WriteFailed(*file);
    return HFILE_ERROR;
  }
  file->fd = opened.fd;
  file->lockFd = opened.lockFd;
  file->buffer.reset(new char[kWriteBufferSize]);
  if (sink != nullptr) {
    file->staged = sink;
    sink->ReleaseLock();
    sink->staged = file->tempPath;
    sink->target = file->target.target;
    sink->dir = file->target.dir;
    sink->entry = file->target.entry;
    sink->entryDir = file->target.entryDir;
    sink->device = opened.device;
    sink->inode = opened.inode;
    sink->lockFd = file->lockFd;  // the set holds the lock until its commit
    file->lockFd = -1;
    sink->complete = false;
  }
  return AddFile(std::move(file));
}

}  // namespace

HFILE _lopen(const char* path, int mode) {
  return (mode & 3) != OF_READ ? HFILE_ERROR : OpenForReading(path, false);
}

HFILE _lcreat(const char* path, int /*attribute*/) {
  return path == nullptr ? HFILE_ERROR : OpenForWriting(platform::HostPathFromAnsi(path), nullptr);
}

UINT _lread(HFILE handle, void* buffer, UINT count) {
  OpenFile* f = FileOf(handle);
  if (f == nullptr || f->writing || (buffer == nullptr && count > 0)) return static_cast<UINT>(HFILE_ERROR);
  char* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count && (f->view.next != f->view.end || ReadNextChunk(*f))) {
    const std::size_t n = std::min<std::size_t>(count - done, static_cast<std::size_t>(f->view.end - f->view.next));
    std::memcpy(out + done, f->view.next, n);
    f->view.next += n;
    done += n;
  }
  if (done == 0 && f->readFailed) return static_cast<UINT>(HFILE_ERROR);
  return static_cast<UINT>(done);
}

UINT _lwrite(HFILE handle, const void* buffer, UINT count) {
  OpenFile* f = FileOf(handle);
  if (f == nullptr || !f->writing || f->failed || (buffer == nullptr && count > 0)) return 0;
  const char* in = static_cast<const char*>(buffer);
  if (f->staged != nullptr) f->content.Add(in, count);
  if (f->pending + count > kWriteBufferSize) {
    if (!FlushWrites(*f)) return 0;
    if (count > kWriteBufferSize) {
      if (!platform::calls::WriteAll(f->fd, in, count)) f->failed = !WriteFailed(*f);
      return f->failed ? 0 : count;
    }
  }
  std::memcpy(f->buffer.get() + f->pending, in, count);
  f->pending += count;
  return count;
}

HFILE _lclose(HFILE handle) {
  OpenFile* f = FileOf(handle);
  if (f == nullptr) return HFILE_ERROR;
  bool ok = true;
  if (f->writing && f->staged != nullptr) {
    ok = FinishWriting(*f);
    f->staged->complete = ok;
    f->staged->content = f->content;
    if (ok) f->tempPath.clear();  // the file set owns it now
  } else if (f->writing) {
    ok = Commit(*f);
  }
  Files[handle - 1].reset();
  return ok ? 0 : HFILE_ERROR;
}

BOOL DeleteFile(const char* path) {
  if (path == nullptr) return FALSE;
  std::string host;
  if (platform::Resolve(platform::HostPathFromAnsi(path), host) != platform::Lookup::Found) return FALSE;
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
  return platform::calls::Unlink(host.c_str()) == 0 ? TRUE : FALSE;
}

namespace platform {

void AbandonFile(HFILE handle) {
  if (FileOf(handle) != nullptr) Files[handle - 1].reset();  // its destructor removes the temporary file
}

HFILE CreateStaged(const std::string& hostPath, StagedFile* sink) { return OpenForWriting(hostPath, sink); }

void StagedFile::ReleaseLock() {
  if (lockFd >= 0) ::close(lockFd);
  lockFd = -1;
}

const char* ResolvePath(const char* path, char* out, std::size_t outSize) {
  if (out == nullptr || outSize == 0) return out;
  const std::string ansi = path == nullptr ? std::string() : AnsiFromHostPath(ResolveIgnoringCase(HostPathFromAnsi(path)));
  const std::size_t n = std::min(ansi.size(), outSize - 1);
  std::memcpy(out, ansi.data(), n);
  out[n] = 0;
  return out;
}

FileState StateOfFile(const char* path) {
  if (path == nullptr) return FileState::Unknown;
  std::string host;
  const Lookup found = Resolve(HostPathFromAnsi(path), host);
  if (found == Lookup::Missing) return FileState::Missing;
  if (found != Lookup::Found) return FileState::Unknown;
  struct stat st;
  if (::lstat(host.c_str(), &st) == 0) return FileState::Exists;
  return errno == ENOENT ? FileState::Missing : FileState::Unknown;
}

bool SameFileName(const char* a, const char* b) {
  return SameNameIgnoringCase(HostPathFromAnsi(a == nullptr ? "" : a), HostPathFromAnsi(b == nullptr ? "" : b));
}

bool ListDirectory(const char* dir, std::vector<std::string>& names) {
  names.clear();
  std::string host;
  const std::string given = dir == nullptr || dir[0] == 0 ? std::string() : HostPathFromAnsi(dir);
  if (Resolve(given, host) != Lookup::Found) return false;
  DIR* listing = calls::OpenDir(host.empty() ? "." : host.c_str());
  if (listing == nullptr) return false;
  while (const dirent* entry = calls::ReadDir(listing)) names.push_back(AnsiFromHostPath(entry->d_name));
  const bool complete = errno == 0;
  calls::CloseDir(listing);
  return complete;
}

ReadView* ReadViewOf(HFILE handle) {
  OpenFile* f = FileOf(handle);
  return f == nullptr || f->writing ? nullptr : &f->view;
}

bool RefillRead(HFILE handle) {
  OpenFile* f = FileOf(handle);
  if (f == nullptr || f->writing) return false;
  return f->view.next != f->view.end || ReadNextChunk(*f);
}

bool ReadFailed(HFILE handle) {
  OpenFile* f = FileOf(handle);
  return f != nullptr && !f->writing && f->readFailed;
}

bool LineEndsGivenAsCrLf(HFILE handle) {
  OpenFile* f = FileOf(handle);
  return f != nullptr && !f->writing && f->lfGiven;
}

HFILE OpenWholeForReading(const char* path) { return OpenForReading(path, true); }

namespace {

// Reads count bytes at offset into `into`, in parts side by side; the bytes
// read from the first on without a gap. failed: a read failed (errno set).
std::size_t ReadRangeInParts(int fd, char* into, std::size_t count, off_t offset, bool& failed) {
  struct alignas(64) Part {  // a cache line each: the parts count side by side
    std::size_t wanted = 0, got = 0;
    int error = 0;
  };
  std::vector<Part> parts(std::clamp<std::size_t>(count / kReadPart, 1, ParallelWidth()));
  RunInParallel(static_cast<int>(parts.size()), [&](int i) {
    const std::size_t from = count * i / parts.size();
    Part& part = parts[i];
    part.wanted = count * (i + 1) / parts.size() - from;
    while (part.got < part.wanted) {
      const ssize_t n = calls::ReadAt(fd, into + from + part.got, part.wanted - part.got,
                                      offset + static_cast<off_t>(from + part.got));
      if (n <= 0) {
        part.error = n < 0 ? errno : 0;
        return;
      }
      part.got += static_cast<std::size_t>(n);
    }
  });
  std::size_t total = 0;
  for (const Part& part : parts) {
    total += part.got;
    if (part.error != 0) {
      errno = part.error;
      failed = true;
    }
    if (part.got < part.wanted) break;  // an error, or the file ended sooner than it said
  }
  return total;
}

}  // namespace

bool ReadRestWhole(HFILE handle) {
  OpenFile* f = FileOf(handle);
  if (f == nullptr || f->writing) return false;
  if (f->fd < 0) return true;  // the file's last bytes are in the view already
  struct stat st;
  const std::size_t held = static_cast<std::size_t>(f->view.end - f->view.next);
  if (::fstat(f->fd, &st) != 0 || st.st_size > kLargestReadable) return false;  // grown past what is held at once
  const std::size_t stated = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  const off_t offset = ::lseek(f->fd, 0, SEEK_CUR);
  const std::size_t left = offset >= 0 && static_cast<off_t>(stated) > offset ? stated - static_cast<std::size_t>(offset) : 0;
  Text rest;
  if (!rest.TryReserve(held + left + 1)) return false;
  std::memcpy(rest.bytes.get(), f->view.next, held);
  rest.size = held;
  bool failed = false;
  const std::size_t got = ReadRangeInParts(f->fd, rest.bytes.get() + held, left, offset, failed);
  rest.size += got;
  // Read on from where the parts ended, for a file that grew meanwhile.
  if (!failed && got == left && (left == 0 || ::lseek(f->fd, offset + static_cast<off_t>(left), SEEK_SET) >= 0))
    failed = !ReadToEnd(f->fd, rest);
  if (failed) {
    f->readFailed = true;
    ReportReadError(f->host);
  }
  platform::calls::Close(f->fd);
  f->fd = -1;
  if (f->text.capacity > SpareChunk.capacity) {
    f->text.size = 0;
    std::swap(SpareChunk, f->text);
  }
  // A whole month's text is not kept once read: memory the size of the
  // largest month would stay for good.
  f->text = std::move(rest);
  f->spareText = false;
  f->view.next = f->text.bytes.get();
  f->view.end = f->view.next + f->text.size;
  return true;
}

}  // namespace platform
