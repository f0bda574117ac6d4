// While the toolkit reaches the display: when it can reach none (no
// DISPLAY or WAYLAND_DISPLAY, a display server that does not answer), the
// program writes one line saying why on standard error and ends with exit
// status 1, where the toolkit itself would print a page of advice and
// abort. Other messages of the toolkit meanwhile are held and passed on
// once the display is reached. Internal to the platform.
#pragma once

namespace platform {

class DisplayGuard {
 public:
  DisplayGuard();
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace platform
