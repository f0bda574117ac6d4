// Menu CHKMENU: the five pop-ups of the main window. A character 8 separates
// each label from the shortcut text shown at the right.
#include "platform/resource.h"
#include "resources/resources.h"

void RegisterMainMenu() {
  RegisterMenuResource("CHKMENU", MenuTemplate{{
      {"&File",
       {
           {"&New...\bCtrl+N", 100},
           {"&Open...\bCtrl+O", 105},
           {"&Save\bCtrl+S", 106},
           {"&Close\bCtrl+C", 107},
           {"New &Month...\bCtrl+M", 115},
           {"", 0, MF_SEPARATOR},
           {"&Print Window \bCtrl+P", 120},
           {"Print Re&gister \bCtrl+G", 121},
           {"", 0, MF_SEPARATOR},
           {"&Exit\bCtrl+X", 125},
       }},
      {"&Checks",
       {
           {"&Enter...\bCtrl+E", 130},
           {"&Search...\bCtrl+H", 135},
           {"&Cancel...\bCtrl+L", 140},
           {"&Reconcile...\bCtrl+R", 145},
           {"&Import Statement...\bCtrl+T", 150},
       }},
      {"&Utilities", {{"&Start New Year...\bCtrl+Y", 160}}},
      {"&Options", {{"Show &Balance\bCtrl+B", 175, MF_CHECKED}}},
      {"&Help", {{"&About Quillfen...", 165}}},
  }});
}
