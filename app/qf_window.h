// QFWindow, the main frame: the menu CHKMENU, the command ribbon and the
// column heading ribbon above the MDI client, and in it the one register
// window (CheckWindow), kept maximised.
//
// How a command flows: the menu, an accelerator of table 100 or a ribbon
// button yields a command number. The platform offers it first to the window
// that has the keyboard focus, normally the register window (Save 106,
// Enter 130, Cancel 140), then to its parents up to this frame, whose
// command table (qf_window.cpp) names the handler of every other command.
// A grayed item's command never arrives, so no handler tests the menu state;
// which items are grayed comes from one table (menu_states.cpp).
//
// Does not: hold account state (the globals of data/open_account_state.h
// do), or paint anything of its own but the balance box (DrawBalance).
#pragma once

#include <memory>

#include "platform/file_open_mark.h"
#include "platform/folder_lock.h"
#include "platform/window.h"

class CheckWindow;
class Ribbon;
class Ribbon2;

// The screen the frame's layout is drawn for, in pixels at 96 dpi: the
// frame (the screen less a margin each side) holds the ribbons and the
// register, the Memo column and the balance box the rightmost, with the
// register's scroll bar beside them. Where a scale leaves the screen
// smaller, the program is drawn at a smaller one.
inline constexpr int FrameScreenWidth = 640, FrameScreenHeight = 480;
inline constexpr int FrameMargin = 10;

class QFWindow : public MDIFrame {
 public:
  QFWindow(const char* title, HMENU menu);
  ~QFWindow() override;
  const char* GetClassName() override;
  void GetWindowClass(WindowClass& wc) override;
  void SetupWindow() override;
  bool CanClose() override;

  // Menu states (menu_states.cpp).
  void NoAccountMenus();
  void AccountMenus();
  // The balance box on the command ribbon (balance_box.cpp).
  void DrawBalance();
  void ToggleBalance();

  // Account commands (account_commands.cpp, about_box.cpp).
  void OpenAccount();
  void OpenAccountAtPath();  // Open after its file dialog: AccountPath is chosen
  bool OpenedElsewhereAnyway();
  bool ChooseMonth();
  void CloseAccount();
  void ExitProgram();
  void ShowAbout();

  // Shows the month in memory in the register window from its first line,
  // retitled with MonthPath when asked. Does nothing without a register.
  void ShowMonth(bool retitle);

  class Ribbon* Ribbon = nullptr;
  class Ribbon2* Ribbon2 = nullptr;
  CheckWindow* RegisterWindow = nullptr;  // null while no register exists
  bool BalanceShown = true;

 private:
  void BindCommands();
  void Layout(Message& msg);
  void CreateRegister(const char* title);
  void RegisterDestroyed(bool accountWasOpen);
  void ShowAccountClosed();
  bool closing_ = false;  // the frame itself is being destroyed
  // The open account's folder, held while the account is open, so that no
  // other copy of the program and no quillfen-cli writes under it.
  std::unique_ptr<platform::FolderLock> accountLock_;
  std::unique_ptr<platform::OpenMark> openMark_;  // tells another machine the account is open here
};
