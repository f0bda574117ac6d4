// QUILLFEN_SCALE, read and handed to the toolkit before it starts.
#include "platform/qt/text_scale.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

void ApplyRequestedScale() {
  const char* asked = std::getenv("QUILLFEN_SCALE");
  if (!asked) return;
  std::string problem;
  std::optional<double> factor = ParseScale(asked, problem);
  if (!problem.empty()) std::fprintf(stderr, "quillfen: QUILLFEN_SCALE ignored: %s\n", problem.c_str());
  if (!factor || std::getenv("QT_SCALE_FACTOR")) return;
  char text[32];
  std::snprintf(text, sizeof text, "%g", *factor);
  // The screen's own factor and the desktop's font DPI are replaced, not
  // multiplied: the layout is the asked factor larger than at 96 dpi.
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  ::setenv("QT_FONT_DPI", "96", 1);
  ::setenv("QT_SCALE_FACTOR", text, 1);
}

}  // namespace platform
