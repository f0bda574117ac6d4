// A running Quillfen for one test, driven as a person would: a fresh
// directory with a small account, the application initialised (not run),
// a scripted user, and helpers to open the account and read the windows.
// The frame is closed (with nothing unsaved) when the session ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/qf_app.h"
#include "app/qf_window.h"
#include "bars/ribbon.h"
#include "bars/ribbon2.h"
#include "data/open_account_state.h"
#include "platform/menu.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "platform/window.h"
#include "register/check_window.h"
#include "register/register_line.h"

namespace qftest {

using namespace platform::test;

struct Entry {
  std::string number, date, payee, amount, memo;
  bool cancelled = false;
};

inline std::string MonthBytes(const std::vector<Entry>& entries) {
  std::string out = std::to_string(entries.size()) + "\r\n";
  for (const Entry& e : entries)
    out += e.number + "\r\n" + e.date + "\r\n" + e.payee + "\r\n" + e.amount + "\r\n" + e.memo + "\r\n" +
           (e.cancelled ? "1" : "0") + "\r\n";
  return out;
}

inline std::string AccountBytes(const std::string& balance) {
  return "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n" + balance + "\r\n";
}

// Six entries of January: checks 0101 to 0105 and one deposit.
inline std::vector<Entry> January() {
  return {
      {"0101", "1/2/92", "ACME Hardware", "12.50", "nails", false},
      {"0102", "1/3/92", "City Water Department Billing", "40.00", "", true},
      {"9999", "1/5/92", "Paycheck", "100.00", "January", false},
      {"0104", "1/9/92", "Grocer", "23.10", "food", false},
      {"0105", "1/12/92", "Books", "5.00", "", false},
      {"0106", "1/20/92", "Rent", "300.00", "flat", false},
  };
}

// The button of month m in the New Month dialog (102 is January, 114 Month 0).
inline int MonthButton(int month) { return month == 0 ? 114 : 101 + month; }

class Session {
 public:
  // Writes home.qfn (balance 250.00 as cents) and home1.dat (January()).
  Session() {
    dir.reset(new TempDir);
    WriteFileBytes(File("home.qfn"), AccountBytes("25000"));
    WriteFileBytes(File("home1.dat"), MonthBytes(January()));
    app.reset(new QFApp);
    EXPECT_TRUE(app->Initialize());
    frame = dynamic_cast<QFWindow*>(app->MainWindow);
    frameWnd = frame ? frame->HWindow : nullptr;
    ShowAll();
  }
  ~Session() {
    if (frameWnd && IsWindow(frameWnd)) {
      MonthSaved = true;
      frame->CloseWindow();
    }
    app.reset();
    dir.reset();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The first paint of every window, as a person sees it before any key.
  void ShowAll() const {
    if (!frame) return;
    for (HWND wnd : {frameWnd, RibbonWnd(), HeadingWnd(), Register()})
      if (wnd) UpdateWindow(wnd);
  }

  std::string File(const std::string& name) const { return dir->File(name); }
  std::string Bytes(const std::string& name) const { return ReadFileBytes(File(name)); }

  // Opens home.qfn on the given month through File Open.
  void Open(int month = 1) {
    user.ChooseFile(File("home.qfn")).InDialog(120, {Tick(MonthButton(month)), Press(IDOK)});
    EXPECT_TRUE(ChooseMenu(105));
  }

  HWND Register() const { return frame->RegisterWindow ? frame->RegisterWindow->HWindow : nullptr; }
  HWND RibbonWnd() const { return frame->Ribbon->HWindow; }
  HWND HeadingWnd() const { return frame->Ribbon2->HWindow; }
  bool Grayed(UINT id) const { return (GetMenuState(MainMenu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
  bool ButtonEnabled(int id) const { return IsWindowEnabled(GetDlgItem(RibbonWnd(), id)) != 0; }

  // The texts a window's log holds, in drawing order.
  static std::vector<Drawn> Texts(HWND wnd) {
    std::vector<Drawn> texts;
    for (const Drawn& d : DrawLog(wnd))
      if (d.kind == Drawn::Text) texts.push_back(d);
    return texts;
  }
  // The balance label the ribbon shows now: the last text drawn after the
  // last fill of the box, or "" when the box was filled last.
  std::string BalanceShownOnRibbon() const {
    std::string shown;
    for (const Drawn& d : DrawLog(RibbonWnd())) {
      const bool atBox = d.x == RibbonBalanceBox.left && d.y == RibbonBalanceBox.top;
      if (d.kind == Drawn::Rectangle && atBox) shown.clear();
      if (d.kind == Drawn::Text && atBox) shown = d.text;
    }
    return shown;
  }

  ScriptedUser user;  // outlives the application: nothing real ever shows
  std::unique_ptr<TempDir> dir;
  std::unique_ptr<QFApp> app;
  QFWindow* frame = nullptr;
  HWND frameWnd = nullptr;
};

// The commands that need an open account (grayed without one); the others
// of the table are grayed while one is open.
struct MenuCase {
  UINT id;
  bool needsAccount;
};
inline const std::vector<MenuCase>& AccountMenuTable() {
  static const std::vector<MenuCase> table = {
      {100, false}, {105, false}, {106, true}, {107, true},  {115, true},  {120, true},
      {121, true},  {130, true},  {135, true}, {140, true},  {145, true},  {160, false},
  };
  return table;
}

}  // namespace qftest
