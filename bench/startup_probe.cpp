// Starts a program on the X display and measures its start-up: the time
// from exec to the first top-level window mapped on the display, and the
// program's peak resident memory from the kernel's accounting (getrusage of
// the child after it has run on for a moment and been ended).
//
//   startup_probe [--settle MS] PROGRAM [ARGS...]
// prints "map_ms=<ms> peak_rss_kb=<kB>" and exits 0, or prints why not and
// exits 1. Talks to the display through xcb only: no toolkit of its own to
// load or measure.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Waits for a MapNotify of a child of the root window; false on timeout or
// a lost connection.
bool WaitForMap(xcb_connection_t* x, Clock::time_point deadline) {
  const int fd = xcb_get_file_descriptor(x);
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
      const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
      std::free(event);
      if (mapped) return true;
    }
    if (xcb_connection_has_error(x)) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(left));
  }
}

}  // namespace

int main(int argc, char** argv) {
  int settleMs = 500;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
    settleMs = std::atoi(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: startup_probe [--settle MS] PROGRAM [ARGS...]\n");
    return 1;
  }
  int screenNumber = 0;
  xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "startup_probe: cannot open the display (DISPLAY=%s)\n", std::getenv("DISPLAY"));
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask));

  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execvp(argv[first], argv + first);
    std::perror("startup_probe: exec");
    _exit(127);
  }
  if (child < 0) {
    std::perror("startup_probe: fork");
    return 1;
  }
  const bool mapped = WaitForMap(x, start + std::chrono::seconds(20));
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (mapped) std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  ::kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  xcb_disconnect(x);
  if (!mapped) {
    std::fprintf(stderr, "startup_probe: %s mapped no window\n", argv[first]);
    return 1;
  }
  std::printf("map_ms=%.2f peak_rss_kb=%ld\n", ms, usage.ru_maxrss);
  return 0;
}
