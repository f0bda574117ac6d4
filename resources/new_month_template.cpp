// Dialog 120, "New Month": thirteen auto radio buttons in one group (no
// group marks), then OK and Cancel.
#include "platform/resource.h"
#include "resources/resources.h"

// The month buttons have consecutive ids, so an id less 101 is the month's number: April is 105,
// giving 4. Month 0 breaks the pattern, since 114 would give 13. Inserting or renumbering a button
// shifts this relation.
void RegisterNewMonthTemplate() {
  using K = ControlKind;
  // The auto kind clears the other buttons of the group when one is chosen, so no code is needed
  // for that.
  constexpr K Radio = K::AutoRadioButton;
  constexpr DWORD R = BS_AUTORADIOBUTTON;
  // The group box only draws a frame; it does not bind the buttons together. The months fill two
  // columns of six, 13 units apart from y = 23, and Month 0 stands alone below December. No button
  // is checked by the template itself.
  RegisterDialogResource(120, DialogTemplate{
                                  "New Month", 94, 35, 122, 146,
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                  {
                                      {101, K::GroupBox, "Months", 8, 6, 106, 114, BS_GROUPBOX},
                                      {102, Radio, "January", 18, 23, 40, 12, R},
                                      {103, Radio, "February", 18, 36, 40, 13, R},
                                      {104, Radio, "March", 18, 49, 32, 12, R},
                                      {105, Radio, "April", 18, 62, 26, 11, R},
                                      {106, Radio, "May", 18, 75, 25, 12, R},
                                      {107, Radio, "June", 18, 88, 26, 12, R},
                                      {108, Radio, "July", 64, 23, 26, 11, R},
                                      {109, Radio, "August", 64, 36, 32, 12, R},
                                      {110, Radio, "September", 64, 49, 46, 12, R},
                                      {111, Radio, "October", 64, 62, 37, 12, R},
                                      {112, Radio, "November", 64, 75, 44, 12, R},
                                      {113, Radio, "December", 64, 88, 46, 13, R},
                                      {114, Radio, "Month 0", 64, 102, 39, 12, R},
                                      {1, K::DefPushButton, "OK", 8, 128, 50, 12, BS_DEFPUSHBUTTON | WS_TABSTOP},
                                      {2, K::PushButton, "Cancel", 64, 128, 50, 12, BS_PUSHBUTTON | WS_TABSTOP},
                                  }});
}
