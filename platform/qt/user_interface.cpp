#include "platform/qt/user_interface.h"

#include "platform/qt/real_user_interface.h"

namespace platform {
namespace {
UserInterface* installed = nullptr;
}  // namespace

UserInterface& CurrentUserInterface() {
  static RealUserInterface real;
  return installed ? *installed : real;
}

void InstallUserInterface(UserInterface* ui) { installed = ui; }

}  // namespace platform
