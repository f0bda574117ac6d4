#include "cli/statement_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "cli/text.h"

bool ReadStatementFile(const std::string& path, std::string& bytes, Problem& problem) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Fail(problem, path, 0, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Fail(problem, path, 0, "not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(problem, path, 0, std::strerror(errno));
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(problem, path, 0, "cannot be read");
  return true;
}

bool LooksLikeOfx(std::string_view bytes) {
  const std::string start = UpperAscii(bytes.substr(0, 1024));
  const std::string_view head = Trim(start);
  return head.rfind("OFXHEADER:", 0) == 0 || start.find("<?OFX") != std::string::npos ||
         start.find("<OFX>") != std::string::npos;
}
