// quillfen-cli: the companion command of Quillfen (see cli_app.h).
#include <cstdio>
#include <iostream>

#include "cli/cli_app.h"
#include "cli/error_prefix.h"

int main(int argc, char** argv) {
  PrefixFileLayerLines();
  const int code = RunCli(argc, argv, std::cout, std::cerr);
  std::fflush(stderr);
  return code;
}
