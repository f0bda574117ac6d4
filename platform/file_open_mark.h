// The open mark: a small hidden file beside an account while it is open,
// "." + the account file's name + ".qf-open", naming the user, the machine
// and the time. A synced folder carries it to the other machine, where the
// folder lock of this one cannot reach, so that opening the account there
// can say who has it open.
//
// Does: write the mark, read one back and tell whether it is live (another
// machine's, or a process of this machine that still runs) or left by a
// crash (this machine's, and its process gone or the machine restarted
// since), remove it again if it is still ours.
// Does not: lock anything (folder_lock.h does on one machine), or ask.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

inline constexpr const char* kOpenMarkSuffix = ".qf-open";

struct OpenMarkText {
  std::string User, Host, Boot;
  long Pid = 0;
  std::int64_t Since = 0;  // seconds since 1970
};
std::string FormatOpenMark(const OpenMarkText& mark);
bool ParseOpenMark(const std::string& text, OpenMarkText& mark);
// This process's mark, now.
OpenMarkText OwnOpenMark();

enum class OpenMarkState {
  None,   // no mark, or one that is not a mark of ours (nothing to say)
  Stale,  // left by a crash, or this very process's
  Live,   // the account is open elsewhere
};
// The mark beside the account at accountPath (the system's text).
OpenMarkState ReadOpenMark(const char* accountPath, OpenMarkText& mark);
// The time a mark names as the user reads it: "19:30" today, else
// "2027-01-03 19:30" (local time).
std::string OpenMarkTime(std::int64_t since);

// The mark while an account is open: written at the making, removed at the
// end if it is still this process's (another machine may have taken it).
class OpenMark {
 public:
  explicit OpenMark(const char* accountPath);
  ~OpenMark();
  OpenMark(const OpenMark&) = delete;
  OpenMark& operator=(const OpenMark&) = delete;

 private:
  std::string path_;  // host path
  OpenMarkText mine_;
};

}  // namespace platform
