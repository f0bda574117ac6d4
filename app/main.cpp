// The program: the toolkit, the application object, the message loop.
#include "app/qf_app.h"

int main(int argc, char** argv) {
  platform::InitPlatform(argc, argv);
  QFApp app;
  TheApp = &app;
  return app.Run();
}
