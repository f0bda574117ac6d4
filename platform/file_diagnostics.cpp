/*
 * Keeps a pointer, not a copy, so the text must stay alive.
 */
#include "platform/file_diagnostics.h"

namespace platform {
namespace {

const char* Name = "quillfen";

}  // namespace

const char* DiagnosticName() { return Name; }

void SetDiagnosticName(const char* name) { Name = name; }

}  // namespace platform
