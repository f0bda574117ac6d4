// The host's file functions: handles over POSIX descriptors, buffered reads
// and writes, and created files that replace the old one only once they are
// complete (temporary file, fsync, rename, directory fsync).
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host_path.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr int kMaxHandles = 32767;

// Buffers of closed files, kept for the next one: a month is opened and
// closed many times, and a fresh 64 KiB block each time costs the heap more
// than the reading.
std::vector<std::unique_ptr<char[]>> SpareBuffers;

std::unique_ptr<char[]> TakeBuffer() {
  if (SpareBuffers.empty()) return std::unique_ptr<char[]>(new char[kBufferSize]);
  std::unique_ptr<char[]> buffer = std::move(SpareBuffers.back());
  SpareBuffers.pop_back();
  return buffer;
}

struct OpenFile {
  int fd = -1;
  bool writing = false;
  bool failed = false;  // a read or write error happened
  std::unique_ptr<char[]> buffer = TakeBuffer();
  platform::ReadView view;  // reading: the buffered bytes not read yet
  std::size_t pending = 0;  // writing: bytes waiting in the buffer
  bool atEnd = false;       // reading: the descriptor gave its last byte
  std::string tempPath;   // writing: the temporary file
  std::string finalPath;  // writing: the name it replaces once complete
  std::string dirPath;    // writing: the directory to sync after the rename

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  // A handle dropped before its commit leaves neither descriptor nor temporary file.
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    if (SpareBuffers.size() < 4) SpareBuffers.push_back(std::move(buffer));
  }
};

std::vector<std::unique_ptr<OpenFile>> Files;  // handle n is Files[n - 1]
// Commits to let through before one fails just before its rename; -1: none.
int CommitsBeforeFailure = -1;
unsigned TempCounter = 0;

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

void RemoveFile(HFILE handle) { Files[handle - 1].reset(); }

bool WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FlushWrites(OpenFile& f) {
  if (f.failed) return false;
  if (f.pending > 0 && !WriteAll(f.fd, f.buffer.get(), f.pending)) f.failed = true;
  f.pending = 0;
  return !f.failed;
}

// Refills an emptied read buffer; false at the end of the file or on an error.
bool Refill(OpenFile& f) {
  if (f.view.next != f.view.end) return true;
  f.view.next = f.view.end = f.buffer.get();
  while (!f.atEnd && !f.failed) {
    const ssize_t n = ::read(f.fd, f.buffer.get(), kBufferSize);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) f.failed = true;
    if (n == 0) f.atEnd = true;
    if (n > 0) {
      f.view.end = f.view.next + n;
      return true;
    }
  }
  return false;
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; a file system that cannot sync a directory still has it
  ::close(fd);
}

// Flushes, syncs and closes the temporary file, then renames it over the
// old name. Any failure removes the temporary file and leaves the old one.
bool Commit(OpenFile& f) {
  bool ok = FlushWrites(f) && ::fsync(f.fd) == 0;
  ok = (::close(f.fd) == 0) && ok;
  f.fd = -1;
  if (ok && CommitsBeforeFailure >= 0 && CommitsBeforeFailure-- == 0) {
    ok = false;
  }
  ok = ok && ::rename(f.tempPath.c_str(), f.finalPath.c_str()) == 0;
  if (!ok) return false;  // the destructor removes the temporary file
  f.tempPath.clear();
  SyncDirectory(f.dirPath);
  return true;
}

std::string TempNameFor(const std::string& dir, const std::string& name) {
  std::string temp = "." + name + ".qf-" + std::to_string(::getpid()) + "-" + std::to_string(++TempCounter);
  return dir.empty() ? temp : (dir.back() == '/' ? dir + temp : dir + "/" + temp);
}

// Opens a new temporary file beside finalPath, with the old file's mode.
int OpenTemp(OpenFile& f, const std::string& dir, const std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    f.tempPath = TempNameFor(dir, name);
    const int fd = ::open(f.tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

HFILE _lopen(const char* path, int mode) {
  if (path == nullptr || (mode & 3) != OF_READ) return HFILE_ERROR;
  const std::string host = platform::ResolveIgnoringCase(platform::HostPathFromAnsi(path));
  auto file = std::make_unique<OpenFile>();
  file->fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (file->fd < 0) return HFILE_ERROR;
  struct stat st;
  if (::fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode)) return HFILE_ERROR;
  return AddFile(std::move(file));
}

HFILE _lcreat(const char* path, int /*attribute*/) {
  if (path == nullptr) return HFILE_ERROR;
  std::string dir, name;
  platform::SplitHostPath(platform::HostPathFromAnsi(path), dir, name);
  if (name.empty() || name == "." || name == "..") return HFILE_ERROR;
  dir = platform::ResolveIgnoringCase(dir);
  const std::string existing = platform::FindEntryIgnoringCase(dir, name);
  auto file = std::make_unique<OpenFile>();
  file->writing = true;
  file->dirPath = dir;
  file->finalPath = dir.empty() ? (existing.empty() ? name : existing)
                                : (dir.back() == '/' ? dir : dir + "/") + (existing.empty() ? name : existing);
  struct stat old;
  const bool hasOld = ::stat(file->finalPath.c_str(), &old) == 0;
  if (hasOld && S_ISDIR(old.st_mode)) return HFILE_ERROR;
  file->fd = OpenTemp(*file, dir, existing.empty() ? name : existing);
  if (file->fd < 0) {
    file->tempPath.clear();  // nothing was created
    return HFILE_ERROR;
  }
  if (hasOld) ::fchmod(file->fd, old.st_mode & 07777);
  return AddFile(std::move(file));
}

UINT _lread(HFILE handle, void* buffer, UINT count) {
  OpenFile* f = FileOf(handle);
  if (f == nullptr || f->writing || (buffer == nullptr && count > 0)) return static_cast<UINT>(HFILE_ERROR);
  char* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count && Refill(*f)) {
    const std::size_t n = std::min<std::size_t>(count - done, f->view.end - f->view.next);
    std::memcpy(out + done, f->view.next, n);
    f->view.next += n;
    done += static_cast<UINT>(n);
  }
  if (done == 0 && f->failed) return static_cast<UINT>(HFILE_ERROR);
  return done;
}

UINT _lwrite(HFILE handle, const void* buffer, UINT count) {
  OpenFile* f = FileOf(handle);
  if (f == nullptr || !f->writing || f->failed || (buffer == nullptr && count > 0)) return 0;
  const char* in = static_cast<const char*>(buffer);
  if (f->pending + count > kBufferSize) {
    if (!FlushWrites(*f)) return 0;
    if (count > kBufferSize) {
      if (!WriteAll(f->fd, in, count)) f->failed = true;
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
  if (f->writing) {
    ok = Commit(*f);
  } else {
    ::close(f->fd);
  }
  RemoveFile(handle);
  return ok ? 0 : HFILE_ERROR;
}

BOOL DeleteFile(const char* path) {
  if (path == nullptr) return FALSE;
  const std::string host = platform::ResolveIgnoringCase(platform::HostPathFromAnsi(path));
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
  return ::unlink(host.c_str()) == 0 ? TRUE : FALSE;
}

namespace platform {

const char* ResolvePath(const char* path, char* out, std::size_t outSize) {
  if (out == nullptr || outSize == 0) return out;
  const std::string ansi = path == nullptr ? std::string() : AnsiFromHostPath(ResolveIgnoringCase(HostPathFromAnsi(path)));
  const std::size_t n = std::min(ansi.size(), outSize - 1);
  std::memcpy(out, ansi.data(), n);
  out[n] = 0;
  return out;
}

void FailNextCommitBeforeRename(bool fail) { CommitsBeforeFailure = fail ? 0 : -1; }

void FailCommitBeforeRename(int commitsToLetThrough) { CommitsBeforeFailure = commitsToLetThrough; }

ReadView* ReadViewOf(HFILE handle) {
  OpenFile* f = FileOf(handle);
  return f == nullptr || f->writing ? nullptr : &f->view;
}

bool RefillRead(HFILE handle) {
  OpenFile* f = FileOf(handle);
  return f != nullptr && !f->writing && Refill(*f);
}

bool PeekRead(HFILE handle, const char** bytes, std::size_t* size) {
  *bytes = nullptr;
  *size = 0;
  ReadView* view = ReadViewOf(handle);
  if (view == nullptr || !RefillRead(handle)) return false;
  *bytes = view->next;
  *size = static_cast<std::size_t>(view->end - view->next);
  return true;
}

void ConsumeRead(HFILE handle, std::size_t count) {
  ReadView* view = ReadViewOf(handle);
  if (view != nullptr) view->next += std::min<std::size_t>(count, view->end - view->next);
}

}  // namespace platform
