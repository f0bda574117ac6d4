// QUILLFEN_SCALE, read and handed to the toolkit before it starts.
#include "platform/qt/text_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <memory>

#include "platform/qt/display_guard.h"

namespace platform {

std::optional<double> ParseScale(const std::string& value, std::string& problem) {
  problem.clear();
  if (value.empty()) return std::nullopt;
  const char* start = value.c_str();
  char* end = nullptr;
  errno = 0;
  double factor = std::strtod(start, &end);
  bool read = end != start;
  bool percent = read && *end == '%';
  if (percent) ++end;
  if (!read || *end != '\0' || errno != 0 || !std::isfinite(factor)) {
    problem = "\"" + value + "\" is not a number (say 1.5 or 150%)";
    return std::nullopt;
  }
  if (percent) factor /= 100;
  if (factor < 1 || factor > 4) {
    problem = "\"" + value + "\" is outside 1 to 4 (100% to 400%)";
    return std::nullopt;
  }
  return factor;
}

namespace {

// The screen's factor and the desktop's font DPI are replaced, not
// multiplied: the layout is the given factor larger than at 96 dpi.
void SetToolkitScale(double factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", factor);
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  ::setenv("QT_FONT_DPI", "96", 1);
  ::setenv("QT_SCALE_FACTOR", text, 1);
}

}  // namespace

void ApplyRequestedScale() {
  const char* asked = std::getenv("QUILLFEN_SCALE");
  if (!asked) return;
  std::string problem;
  std::optional<double> factor = ParseScale(asked, problem);
  if (!problem.empty()) std::fprintf(stderr, "quillfen: QUILLFEN_SCALE ignored: %s\n", problem.c_str());
  if (!factor || std::getenv("QT_SCALE_FACTOR")) return;
  SetToolkitScale(*factor);
}

double FittingScale(double asked, QSize screen, QSize designed) {
  if (designed.isEmpty() || asked <= 1) return asked;
  // A hair of slack: 1024 pixels hold 640 at 1.6, whatever the rounding.
  auto fits = [&](double f) {
    return designed.width() * f <= screen.width() + 1e-6 && designed.height() * f <= screen.height() + 1e-6;
  };
  for (int tenths = 10; tenths > 0; --tenths) {
    const double f = asked * tenths / 10;
    if (f <= 1) break;
    if (fits(f)) return f;
  }
  return 1;
}

namespace {

struct ScreenSeen {
  double scale;
  int width, height;  // device pixels
};

// The primary screen as the toolkit would see it, read in a child process:
// the toolkit keeps some of what it reads from the environment for the
// life of the process, so the program's own toolkit must be the first.
// Nothing when the child reaches no display (the program then says why).
std::optional<ScreenSeen> ProbeScreen(int& argc, char** argv) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(pipeEnds[0]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
    const DisplayGuard noDisplayIsExitOne;
    const QGuiApplication probe(argc, argv);
    ScreenSeen seen{1, 0, 0};
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
      seen.scale = primary->devicePixelRatio();
      const QSize size = primary->geometry().size() * seen.scale;
      seen = {seen.scale, size.width(), size.height()};
    }
    const bool written = ::write(pipeEnds[1], &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
    ::_exit(written ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  ScreenSeen seen{};
  std::size_t got = 0;
  while (got < sizeof seen) {
    const ssize_t n = ::read(pipeEnds[0], reinterpret_cast<char*>(&seen) + got, sizeof seen - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (got != sizeof seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return seen;
}

}  // namespace

namespace {

// Xft.dpi in an X server's resources (RESOURCE_MANAGER on the first
// screen's root), 0 when none is set or the server cannot be reached.
double XftDpi() {
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(xcb_connect(nullptr, nullptr), xcb_disconnect);
  if (xcb_connection_has_error(x.get())) return 0;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data;
  if (!screen) return 0;
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(x.get(), 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(x.get(), cookie, nullptr), std::free);
  if (!reply) return 0;
  const std::string resources(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  constexpr const char* key = "Xft.dpi:";
  std::size_t at = 0;
  while ((at = resources.find(key, at)) != std::string::npos) {
    if (at == 0 || resources[at - 1] == '\n') return std::atof(resources.c_str() + at + std::strlen(key));
    at += std::strlen(key);
  }
  return 0;
}

// Whether anything may draw the program larger than at 96 dpi: a scale
// already asked of the toolkit, a display other than X (its scale is the
// compositor's, so the probe asks), or an X desktop above 96 dpi. Only
// then is the screen probed, which costs a start of the toolkit.
bool LargerScaleMayBeAsked() {
  if (const char* factor = std::getenv("QT_SCALE_FACTOR")) return std::atof(factor) > 1;
  const char* platformName = std::getenv("QT_QPA_PLATFORM");
  if (platformName && std::strncmp(platformName, "offscreen", 9) == 0) return false;
  const bool x11 = platformName ? std::strncmp(platformName, "xcb", 3) == 0 : std::getenv("WAYLAND_DISPLAY") == nullptr;
  return !x11 || XftDpi() > 96;
}

}  // namespace

void FitScaleToScreen(int& argc, char** argv, QSize designed) {
  if (designed.isEmpty() || !LargerScaleMayBeAsked()) return;
  const std::optional<ScreenSeen> seen = ProbeScreen(argc, argv);
  if (!seen) return;
  const double fitting = FittingScale(seen->scale, QSize(seen->width, seen->height), designed);
  if (fitting < seen->scale) SetToolkitScale(fitting);
}

}  // namespace platform
