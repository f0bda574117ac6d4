/*
 * Captures Qt's messages for as long as a DisplayGuard lives. Its constructor installs Guard as
 * the message handler; its destructor puts the earlier handler back and replays what was held, in
 * order. Both use one file-wide pointer and list, so guards must not overlap: a second would save
 * Guard itself as the previous handler.
 */
#include "platform/qt/display_guard.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {
namespace {

QtMessageHandler previous = nullptr;
std::vector<std::pair<QtMsgType, QString>>& Held() {
  static std::vector<std::pair<QtMsgType, QString>> held;
  return held;
}

void Guard(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    Held().emplace_back(type, message);
    return;
  }
  // The toolkit's first complaint names the cause ("could not connect to
  // display :1"); its fatal message only says that no platform could start.
  QString reason = message.section(u'\n', 0, 0);
  for (const auto& [kind, text] : Held())
    if (kind == QtWarningMsg || kind == QtCriticalMsg) {
      reason = text.section(u'\n', 0, 0);
      break;
    }
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty variable counts as unset, and this reason replaces one taken from the messages.
  if ((!x || !*x) && (!wayland || !*wayland)) reason = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
  std::fprintf(stderr, "quillfen: cannot open a window: no display can be reached (%s)\n", reason.toLocal8Bit().constData());
  std::fflush(stderr);
  // Exits without running destructors, so held messages are not replayed.
  std::_Exit(1);
}

}  // namespace

DisplayGuard::DisplayGuard() { previous = qInstallMessageHandler(Guard); }

DisplayGuard::~DisplayGuard() {
  qInstallMessageHandler(previous);
  const QMessageLogContext context;
  // The list is emptied before the replay starts.
  for (const auto& [type, text] : std::exchange(Held(), {})) {
    if (previous)
      previous(type, context, text);
    else
      std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
}

}  // namespace platform
