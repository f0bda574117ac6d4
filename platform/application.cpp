// The application object: start-up steps, the single-instance lock, the
// message loop, window creation and modal dialog runs; and the toolkit's
// application for the process.
#include "platform/application.h"

#include <QApplication>
#include <QEventLoop>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "platform/qt/accelerator_filter.h"
#include "platform/qt/accessible_state.h"
#include "platform/qt/app_state.h"
#include "platform/qt/device_context.h"
#include "platform/qt/display_guard.h"
#include "platform/qt/font_setup.h"
#include "platform/qt/program_style.h"
#include "platform/qt/text_scale.h"
#include "platform/instance_lock.h"
#include "platform/qt/user_interface.h"
#include "platform/qt/window_native_size.h"
#include "platform/qt/window_system.h"

namespace {

struct AppState {
  std::unique_ptr<platform::InstanceLock> lock;
  QEventLoop* loop = nullptr;
};

// Live application objects, in order of their last Initialize.
std::vector<Application*>& Apps() {
  static auto* apps = new std::vector<Application*>;
  return *apps;
}

std::map<const Application*, AppState>& States() {
  static auto* states = new std::map<const Application*, AppState>;
  return *states;
}

}  // namespace

// Under the leak checker: the font library keeps its caches for the life of
// the process, by design; only our own leaks are worth a report.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace platform {

Application* ActiveApplication() { return Apps().empty() ? nullptr : Apps().back(); }

void WindowDestroyed(Window* object) {
  for (Application* app : Apps()) {
    if (app->MainWindow != object) continue;
    app->MainWindow = nullptr;
    if (QEventLoop* loop = States()[app].loop) loop->exit(0);
  }
}

void InitPlatform(int& argc, char** argv) { InitPlatform(argc, argv, 0, 0); }

void InitPlatform(int& argc, char** argv, int designedWidth, int designedHeight) {
  static QApplication* toolkit = nullptr;
  if (toolkit || QCoreApplication::instance()) return;
  // The environment is set before any thread of ours reads it: setenv
  // beside another thread's getenv is a race.
  WaitForLateFrames();
  // The scale too (the screen is read in a child process).
  const bool toolkitScaleGiven = std::getenv("QT_SCALE_FACTOR") != nullptr;
  ApplyRequestedScale();
  if (!toolkitScaleGiven) FitScaleToScreen(argc, argv, QSize(designedWidth, designedHeight));
  // The font configuration is read while the toolkit reaches the display.
  StartFontSetup();
  // The menu bar stays in the frame, where the frame's layout and its
  // keyboard handling have it, also on a desktop that offers a menu bar of
  // its own (asking the desktop for one would also wait on the session bus
  // before the first frame).
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  {
    const DisplayGuard noDisplayIsExitOne;
    toolkit = new QApplication(argc, argv);
  }
  if (QStyle* style = NewProgramStyle()) QApplication::setStyle(style);
  QApplication::setFont(SystemFont());
  QApplication::setQuitOnLastWindowClosed(false);
  InstallAcceleratorFilter();
  InstallAccessibleFactory();
  FinishFontSetup();
}

void SetDesktopEntryName(const char* name) { QGuiApplication::setDesktopFileName(QString::fromUtf8(name)); }

void ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform

Application::Application(const char* name) : Name(name ? name : "") {
  AppState& state = States()[this];
  state.lock = std::make_unique<platform::InstanceLock>(Name);
  PrevInstance = state.lock->HeldElsewhere();
  Apps().push_back(this);
}

Application::~Application() {
  if (MainWindow) platform::DestroyWindowObject(MainWindow);
  MainWindow = nullptr;
  Apps().erase(std::remove(Apps().begin(), Apps().end(), this), Apps().end());
  States().erase(this);
}

void Application::InitApplication() {}

void Application::InitInstance() {
  InitMainWindow();
  if (!MainWindow || !MakeWindow(MainWindow)) return;
  QWidget* widget = MainWindow->HWindow->widget;
  widget->show();
  widget->activateWindow();
  // The window comes up painted, before the program takes any input.
  platform::PaintTree(MainWindow->HWindow);
}

void Application::InitMainWindow() {}

bool Application::Initialize() {
  Apps().erase(std::remove(Apps().begin(), Apps().end(), this), Apps().end());
  Apps().push_back(this);
  if (!PrevInstance) InitApplication();
  InitInstance();
  return MainWindow && IsWindow(MainWindow->HWindow);
}

int Application::Run() {
  if (!Initialize()) return MainWindow ? 1 : 0;
  QEventLoop loop;
  States()[this].loop = &loop;
  int code = MainWindow ? loop.exec() : 0;
  States()[this].loop = nullptr;
  return code;
}

bool Application::MakeWindow(Window* window) { return platform::CreateWindowTree(window); }

int Application::ExecDialog(Dialog* dialog) {
  if (!dialog) return IDCANCEL;
  return platform::CurrentUserInterface().RunDialog(*dialog);
}
