// The name that begins the file layer's lines on standard error ("quillfen:
// cannot read ..."): the program's own, or the companion command's, so
// that each program's lines carry its own name.
#pragma once

namespace platform {

// "quillfen" until a program names itself, before any work.
const char* DiagnosticName();
void SetDiagnosticName(const char* name);  // a literal, kept as given

}  // namespace platform
