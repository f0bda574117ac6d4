// The fuzz target reads only files that exist, so no message box can be
// due: reaching one is a finding.
#include "platform/services.h"

int MessageBox(HWND, const char*, const char*, UINT) { __builtin_trap(); }
