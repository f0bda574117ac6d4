#include "cli/read_window.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace {

// What a carry takes of the next buffer at a time: ample for a run of
// entries, little to copy.
constexpr std::size_t kCarryStep = 4096;

}  // namespace

ReadWindow::ReadWindow(HFILE file) : file_(file) {
  if (TakeChunk()) Show(chunk_, chunkSize_, chunkBase_);
}

ReadWindow::ReadWindow(std::string_view bytes) : data_(bytes.data()), size_(bytes.size()), ended_(true) {}

void ReadWindow::Show(const char* data, std::size_t size, std::size_t base) {
  data_ = data;
  size_ = size;
  base_ = base;
}

// The file layer's next buffer, all of it taken; it stays as it is until
// the next is asked for.
bool ReadWindow::TakeChunk() {
  const char* bytes = nullptr;
  std::size_t size = 0;
  const std::size_t next = chunkBase_ + chunkSize_;
  if (!platform::PeekRead(file_, &bytes, &size) || size == 0) {
    ended_ = true;
    failed_ = platform::ReadFailed(file_);
    return false;
  }
  platform::ConsumeRead(file_, size);
  chunk_ = bytes;
  chunkSize_ = size;
  chunkBase_ = next;
  return true;
}

bool ReadWindow::More(std::size_t keep) {
  if (ended_) return false;
  const std::size_t chunkEnd = chunkBase_ + chunkSize_;
  if (End() < chunkEnd) {
    // In the carry, with more of this buffer to come: from the buffer
    // itself once the kept run starts in it, else a step more in the carry.
    if (keep >= chunkBase_) {
      inCarry_ = false;
      Show(chunk_ + (keep - chunkBase_), chunkEnd - keep, keep);
      return true;
    }
    const std::size_t kept = End() - keep, step = std::min(chunkEnd - End(), std::max(kCarryStep, kept));
    std::memmove(carry_.data(), carry_.data() + (keep - base_), kept);
    carry_.resize(kept + step);
    std::memcpy(carry_.data() + kept, chunk_ + (End() - chunkBase_), step);
    Show(carry_.data(), kept + step, keep);
    return true;
  }
  // The whole buffer is in the window: the kept run goes to the carry
  // before the next buffer takes its place.
  const std::size_t kept = End() - keep;
  if (inCarry_) {
    std::memmove(carry_.data(), carry_.data() + (keep - base_), kept);
    carry_.resize(kept);
  } else {
    carry_.assign(data_ + (keep - base_), data_ + size_);
  }
  if (!TakeChunk()) {
    inCarry_ = true;
    Show(carry_.data(), kept, keep);
    return false;
  }
  if (kept == 0) {
    inCarry_ = false;
    Show(chunk_, chunkSize_, chunkBase_);
    return true;
  }
  const std::size_t step = std::min(chunkSize_, kCarryStep);
  carry_.insert(carry_.end(), chunk_, chunk_ + step);
  inCarry_ = true;
  Show(carry_.data(), kept + step, keep);
  return true;
}
