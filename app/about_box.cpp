// The About box: dialog 170, ended by Enter, Esc or its Close item.
#include "app/qf_app.h"
#include "app/qf_window.h"
#include "platform/dialog.h"

void QFWindow::ShowAbout() {
  Dialog about(this, 170);
  TheApp->ExecDialog(&about);
}
