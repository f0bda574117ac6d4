// Ribbon, the command ribbon across the top of the frame: five push buttons
// that send Enter, Search, New Month, Cancel and Reconcile to the frame
// while an account is open, and the panel that frames the balance label.
//
// Does not: keep any state, or hide the label (the frame's DrawBalance
// paints over it when Show Balance is off).
#pragma once

#include "platform/window.h"

// Where the balance label stands on the ribbon (its text begins at the top
// left corner): the panel's paint, the frame's DrawBalance, which fills the
// box first, and what assistive technology is told all take it from here.
inline constexpr RECT RibbonBalanceBox = {440, 6, 590, 26};

class Ribbon : public Window {
 public:
  explicit Ribbon(Window* parent);
  const char* GetClassName() override;
  void GetWindowClass(WindowClass& wc) override;
  void Paint(HDC dc, const RECT& update) override;
  // Tells assistive technology the balance label the panel shows now
  // (nullptr: none).
  void ShowsBalance(const char* label);

 private:
  void SendCommand(int command);
  void EnableButtons(const Message& msg);
};
