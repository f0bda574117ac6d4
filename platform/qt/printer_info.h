// What the host system says about its printers, in the profile's terms.
// Internal to the platform.
#pragma once

#include <string>

namespace platform {

// The system's default printer as a profile device entry "Name,CUPS,Name"
// (code page 1252); empty when the system has no default printer.
std::string DefaultPrinterEntry();

}  // namespace platform
