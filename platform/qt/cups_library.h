// libcups, opened on first use: the program starts without loading the
// print client and the libraries it brings (TLS, Kerberos, service
// discovery), which only printing needs. Internal to the platform.
//
// Does not: talk to the server itself (cups_queue.cpp does), or retry a
// library that failed to open.
#pragma once

#include <cups/cups.h>

namespace platform {

// The functions of libcups the print queues use.
struct CupsLibrary {
  decltype(&::cupsGetNamedDest) getNamedDest;
  decltype(&::cupsFreeDests) freeDests;
  decltype(&::cupsGetOption) getOption;
  decltype(&::cupsCopyDestInfo) copyDestInfo;
  decltype(&::cupsFindDestDefault) findDestDefault;
  decltype(&::ippGetString) ippGetString;
  decltype(&::cupsGetDestMediaByName) getDestMediaByName;
  decltype(&::cupsGetDestMediaDefault) getDestMediaDefault;
  decltype(&::cupsFreeDestInfo) freeDestInfo;
  decltype(&::cupsLastErrorString) lastErrorString;
  decltype(&::cupsAddOption) addOption;
  decltype(&::cupsPrintFile2) printFile2;
  decltype(&::cupsFreeOptions) freeOptions;
  decltype(&::cupsLastError) lastError;
  decltype(&::cupsGetDestMediaBySize) getDestMediaBySize;
  decltype(&::pwgMediaForPWG) pwgMediaForPWG;
  decltype(&::pwgMediaForLegacy) pwgMediaForLegacy;
  decltype(&::pwgMediaForPPD) pwgMediaForPPD;
};

// The library, opened the first time it is asked for; nullptr when it
// cannot be opened or lacks a function (the reason is written to standard
// error once).
const CupsLibrary* Cups();

}  // namespace platform
