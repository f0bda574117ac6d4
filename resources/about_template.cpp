// Dialog 170, "About Quillfen": one centred static text, no buttons; Enter,
// Esc and the system menu's Close end it.
#include "platform/resource.h"
#include "resources/resources.h"

void RegisterAboutTemplate() {
  RegisterDialogResource(170, DialogTemplate{
                                  "About Quillfen", 108, 60, 95, 55,
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                  {
                                      {-1, ControlKind::Static, "Quillfen\n\nA personal\ncheck register", 4, 10, 87, 36,
                                       SS_CENTER},
                                  }});
}
