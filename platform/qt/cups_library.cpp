/*
 * Loads libcups at run time and fills a table of its function pointers. The first call to Cups
 * runs Open, which binds each name in turn, and later calls return the same result. Callers get
 * either a complete table or nullptr, so they need to test only the table and not its single
 * entries.
 */
#include "platform/qt/cups_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform {
namespace {

// F is deduced from the slot, so the untyped address is cast to the very type that the CUPS header
// declares.
template <typename F>
bool Bind(void* handle, const char* name, F& slot) {
  slot = reinterpret_cast<F>(::dlsym(handle, name));
  if (!slot) std::fprintf(stderr, "quillfen: the print client library lacks %s; printing is off\n", name);
  return slot != nullptr;
}

const CupsLibrary* Open() {
  // RTLD_NOW makes unresolved symbols fail here and not in the middle of a print job; RTLD_LOCAL
  // keeps the library's names out of later symbol lookups.
  void* handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "quillfen: cannot load the print client library: %s; printing is off\n", ::dlerror());
    return nullptr;
  }
  static CupsLibrary lib;
  // The chain stops at the first missing function, so only that one is reported.
  const bool all = Bind(handle, "cupsGetNamedDest", lib.getNamedDest) && Bind(handle, "cupsFreeDests", lib.freeDests) &&
                   Bind(handle, "cupsGetOption", lib.getOption) && Bind(handle, "cupsCopyDestInfo", lib.copyDestInfo) &&
                   Bind(handle, "cupsFindDestDefault", lib.findDestDefault) &&
                   Bind(handle, "ippGetString", lib.ippGetString) &&
                   Bind(handle, "cupsGetDestMediaByName", lib.getDestMediaByName) &&
                   Bind(handle, "cupsGetDestMediaDefault", lib.getDestMediaDefault) &&
                   Bind(handle, "cupsFreeDestInfo", lib.freeDestInfo) &&
                   Bind(handle, "cupsLastErrorString", lib.lastErrorString) &&
                   Bind(handle, "cupsAddOption", lib.addOption) && Bind(handle, "cupsPrintFile2", lib.printFile2) &&
                   Bind(handle, "cupsFreeOptions", lib.freeOptions) &&
                   Bind(handle, "cupsLastError", lib.lastError) &&
                   Bind(handle, "cupsGetDestMediaBySize", lib.getDestMediaBySize) &&
                   Bind(handle, "pwgMediaForPWG", lib.pwgMediaForPWG) &&
                   Bind(handle, "pwgMediaForLegacy", lib.pwgMediaForLegacy) &&
                   Bind(handle, "pwgMediaForPPD", lib.pwgMediaForPPD);
  // The library stays loaded for the life of the process: its state (the
  // server it found, its connection) must outlive every call.
  return all ? &lib : nullptr;
}

}  // namespace

const CupsLibrary* Cups() {
  // A static local is initialised once even if several threads arrive together, and a nullptr
  // result is kept too.
  static const CupsLibrary* lib = Open();
  return lib;
}

}  // namespace platform
