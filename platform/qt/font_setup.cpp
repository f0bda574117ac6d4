#include "platform/qt/font_setup.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace platform {
namespace {

std::thread& Reader() {
  static std::thread reader;
  return reader;
}

bool started = false;

}  // namespace

// FcInit makes the library's current configuration, the one the toolkit's
// font database asks for; should the toolkit ask first, the library makes
// one of its own and keeps whichever was made first.
void StartFontSetup() {
  if (started) return;
  started = true;
  Reader() = std::thread([] { FcInit(); });
}

void FinishFontSetup() {
  if (Reader().joinable()) Reader().join();
}

}  // namespace platform
