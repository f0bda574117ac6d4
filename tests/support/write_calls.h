// The file layer's calls whose failure is a failed write, for the fault
// loops: a message of such a failure must give its reason.
#pragma once

#include "platform/file_calls.h"

namespace qftest {

inline bool WritesToDisk(platform::calls::Kind kind) {
  using platform::calls::Kind;
  return kind == Kind::Write || kind == Kind::Sync || kind == Kind::SyncDir || kind == Kind::Rename ||
         kind == Kind::MakeDir || kind == Kind::Close;
}

}  // namespace qftest
