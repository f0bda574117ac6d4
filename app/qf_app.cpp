// Start-up: the single-instance refusal, the menu, the main frame and the
// accelerator table.
#include "app/qf_app.h"

#include "app/qf_window.h"
#include "data/open_account_state.h"
#include "platform/resource.h"
#include "platform/services.h"
#include "resources/resources.h"

QFApp* TheApp = nullptr;

QFApp::QFApp() : Application("Quillfen") {
  RegisterResources();
  if (!TheApp) TheApp = this;
}

QFApp::~QFApp() {
  if (TheApp == this) TheApp = nullptr;
}

void QFApp::InitInstance() {
  Application::InitInstance();
  HAccTable = LoadAccelerators(100);
}

// With another copy running no window is made: Initialize then reports
// failure and the program ends.
void QFApp::InitMainWindow() {
  if (PrevInstance) {
    MessageBox(nullptr, "Quillfen is already running", "Error", MB_TASKMODAL | MB_ICONEXCLAMATION);
    return;
  }
  MainMenu = LoadMenu("CHKMENU");
  MainWindow = new QFWindow("Quillfen", MainMenu);
}
