// Accelerator table 100: character codes, so Enter (13) is Ctrl+M and
// Backspace (8) is Ctrl+H while the main window has the keyboard.
#include "platform/resource.h"
#include "resources/resources.h"

void RegisterAcceleratorTable() {
  RegisterAcceleratorResource(100, AcceleratorTemplate{
                                       {14, 100},  // Ctrl+N New
                                       {2, 175},   // Ctrl+B Show Balance
                                       {15, 105},  // Ctrl+O Open
                                       {3, 107},   // Ctrl+C Close
                                       {13, 115},  // Ctrl+M New Month
                                       {16, 120},  // Ctrl+P Print Window
                                       {24, 125},  // Ctrl+X Exit
                                       {5, 130},   // Ctrl+E Enter
                                       {19, 106},  // Ctrl+S Save
                                       {7, 121},   // Ctrl+G Print Register
                                       {8, 135},   // Ctrl+H Search
                                       {12, 140},  // Ctrl+L Cancel
                                       {18, 145},  // Ctrl+R Reconcile
                                       {25, 160},  // Ctrl+Y Start New Year
                                       {20, 150},  // Ctrl+T Import Statement
                                   });
}
