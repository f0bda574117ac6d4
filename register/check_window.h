// CheckWindow, the register window: one line per entry of the open month,
// scrolled a line at a time. It owns the commands on the open month: Save
// (106), Enter (130) and Cancel (140, cancel mode), the frame's close
// request (WM_USER + 2), and the double-click that opens an entry for a
// change or, in cancel mode, switches its Cancelled mark.
//
// Does not: load months (the New Month dialog does; the frame then calls
// ShowFromTop), draw a selection, or change the menus.
#pragma once

#include <functional>

#include "platform/window.h"
#include "register/register_rows.h"

class CheckWindow : public Window {
 public:
  CheckWindow(Window* parent, const char* title);
  // Clears the check list, AccountOpen and RegisterExists, then tells
  // WhenDestroyed whether an account was open.
  ~CheckWindow() override;
  const char* GetClassName() override;
  void GetWindowClass(WindowClass& wc) override;
  void SetupWindow() override;  // also tells the platform of its rows
  bool CanClose() override;
  void Paint(HDC dc, const RECT& update) override;  // register_paint.cpp

  // Scroll range of the month in memory, scrolled to its first line, and
  // everything repainted.
  void ShowFromTop();

  // What a double-click on the line of the row-th entry (from 0) does, for
  // the keyboard and assistive technology; the line must be in view.
  void ActivateRow(long row);

  std::function<void(bool accountWasOpen)> WhenDestroyed;
  Scroller* RegisterScroller = nullptr;

 private:
  void Save();
  void EnterChecks();
  void DoubleClicked(const Message& msg);
  void EditSelectedCheck();
  void RunEntryDialog();
  void AfterEntryDialog();
  // cancel_mode.cpp
  void SwitchCancelMode();
  void ToggleCancelled(long row);

  RegisterRows rows_{*this};
};
