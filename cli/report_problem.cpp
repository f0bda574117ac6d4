/*
 * Writes a problem to the given stream and returns ExitDataError.
 */
#include <ostream>

#include "cli/commands.h"

int ReportProblem(const Problem& problem, std::ostream& err) {
  err << "quillfen-cli: " << Describe(problem) << "\n";
  return ExitDataError;
}
