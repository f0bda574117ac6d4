// The application object: start-up refuses a second copy, loads the menu
// CHKMENU and accelerator table 100, and builds the main frame QFWindow.
#pragma once

#include "platform/application.h"

class QFApp : public Application {
 public:
  QFApp();
  ~QFApp() override;
  void InitInstance() override;
  void InitMainWindow() override;
};

// The one application object; through it the program reaches the main
// window, creates windows and runs dialogs. The first QFApp constructed
// sets it and clears it again when it is destroyed.
extern QFApp* TheApp;
