// quillfen-cli: the companion command of Quillfen (see cli_app.h).
#include <iostream>

#include "cli/cli_app.h"

int main(int argc, char** argv) { return RunCli(argc, argv, std::cout, std::cerr); }
