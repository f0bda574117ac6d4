#include "cli/read_window.h"

#include <cstring>

#include "platform/files.h"

namespace {

// Large enough that a fetch is one read of the file layer's buffer, small
// enough to stay in the processor's cache while it is scanned.
constexpr std::size_t kWindowSize = 64 * 1024;

}  // namespace

ReadWindow::ReadWindow(HFILE file) : file_(file), buffer_(kWindowSize) { data_ = buffer_.data(); }

ReadWindow::ReadWindow(std::string_view bytes) : data_(bytes.data()), size_(bytes.size()), ended_(true) {}

bool ReadWindow::More(std::size_t keep) {
  if (ended_) return false;
  const std::size_t kept = End() - keep;
  std::memmove(buffer_.data(), buffer_.data() + (keep - base_), kept);
  if (kept == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a run longer than the window
  base_ = keep;
  data_ = buffer_.data();
  size_ = kept;
  const UINT room = static_cast<UINT>(buffer_.size() - kept);
  const UINT got = _lread(file_, buffer_.data() + kept, room);
  if (got == static_cast<UINT>(HFILE_ERROR) || got > room) {
    failed_ = ended_ = true;
    return false;
  }
  size_ += got;
  ended_ = got == 0;
  failed_ = ended_ && platform::ReadFailed(file_);
  return got != 0;
}
