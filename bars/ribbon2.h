// Ribbon2, the column heading ribbon: a raised panel of five columns with
// the headings Number, Date, Amount, Payee and Memo, above the register.
//
// Does not: take input or keep state; its columns are fixed pixels that
// frame the register's columns.
#pragma once

#include "platform/window.h"

class Ribbon2 : public Window {
 public:
  explicit Ribbon2(Window* parent);
  const char* GetClassName() override;
  void GetWindowClass(WindowClass& wc) override;
  void SetupWindow() override;  // also tells the platform of its headings
  void Paint(HDC dc, const RECT& update) override;
};
