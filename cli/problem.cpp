/*
 * Carries a reader's error up to the user: Fail records it and supplies the false to return,
 * Describe words it.
 */
#include "cli/problem.h"

#include <utility>

std::string Describe(const Problem& problem) {
  std::string text = problem.File;
  if (problem.Line > 0) text += ":" + std::to_string(problem.Line);
  if (!text.empty()) text += ": ";
  return text + problem.Text;
}

bool Fail(Problem& problem, std::string file, long line, std::string text) {
  problem.File = std::move(file);
  problem.Line = line;
  problem.Text = std::move(text);
  return false;
}
