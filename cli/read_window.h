// A file's bytes a window at a time, for readers that take a line or an
// entry as one run of bytes: the window keeps the bytes from an offset the
// reader names while it fetches more. The window is the file layer's own
// buffer, read in place; only a run that crosses from one buffer to the
// next is copied, into a carry of the window's own, which grows only for a
// run longer than the file layer's buffer. A window over bytes already in
// memory has them all from the start.
//
// Does not: open or close the file, or look at what the bytes mean.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

class ReadWindow {
 public:
  // The bytes of a file open for reading, in the file layer's buffer.
  explicit ReadWindow(HFILE file);
  // Bytes in memory, which must outlive the window.
  explicit ReadWindow(std::string_view bytes);

  // The window: the file's bytes from offset Base(), Size() of them.
  const char* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  std::size_t Base() const { return base_; }
  std::size_t End() const { return base_ + size_; }
  // The bytes of [offset, offset + size) of the file, which lie in the window.
  std::string_view View(std::size_t offset, std::size_t size) const { return {data_ + (offset - base_), size}; }

  // Fetches more of the file, keeping its bytes from offset keep (at least
  // Base()) in the window; false at the end of the file or when it cannot
  // be read (Failed()). The bytes of the window before are gone.
  bool More(std::size_t keep);
  bool Failed() const { return failed_; }

 private:
  bool TakeChunk();
  void Show(const char* data, std::size_t size, std::size_t base);

  HFILE file_ = HFILE_ERROR;
  const char* chunk_ = nullptr;  // the file layer's buffer, taken whole
  std::size_t chunkSize_ = 0;
  std::size_t chunkBase_ = 0;    // its offset in the file
  std::vector<char> carry_;
  bool inCarry_ = false;         // the window is in carry_
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t base_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};
