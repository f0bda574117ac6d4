/*
 * Each failure passes through Fail, whose fixed false lets a caller fill the problem and leave in
 * one return statement; Describe later joins the parts.
 */
#include "cli/problem.h"

#include <utility>

#include "platform/write_failure.h"

std::string Describe(const Problem& problem) {
  std::string text = problem.File;
  if (problem.Line > 0) text += ":" + std::to_string(problem.Line);
  // Still empty when there is neither file nor line: the text then stands without a colon.
  if (!text.empty()) text += ": ";
  return text + problem.Text;
}

bool Fail(Problem& problem, std::string file, long line, std::string text) {
  problem.File = std::move(file);
  problem.Line = line;
  problem.Text = std::move(text);
  return false;
}

bool FailWrite(Problem& problem, std::string file, const std::string& what, const std::string& rest) {
  const platform::WriteFailure failure = platform::TakeWriteFailure();
  // Error 0 gives no reason, so what runs straight into rest.
  const std::string why = failure.error != 0 ? ": " + platform::WriteFailureReason(failure.error) : "";
  return Fail(problem, std::move(file), 0, what + why + rest);
}
