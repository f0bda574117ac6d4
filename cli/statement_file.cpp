/*
 * Loads a statement file whole within a size limit and tells from its first bytes whether it is
 * OFX.
 */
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
  // Checked before the open, because opening a named pipe could wait for a writer.
  if (!S_ISREG(st.st_mode)) return Fail(problem, path, 0, "not a regular file");
  if (static_cast<std::size_t>(st.st_size) > kStatementSizeLimit)
    return Fail(problem, path, 0,
                "is larger than the " + std::to_string(kStatementSizeLimit >> 20) +
                    " MB a statement may be; import it in parts of fewer days");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(problem, path, 0, std::strerror(errno));
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(problem, path, 0, "cannot be read");
  // The size from stat was only a snapshot: a file that grew since then passes the first check, so
  // the bytes really read are counted again.
  if (bytes.size() > kStatementSizeLimit) return Fail(problem, path, 0, "grew beyond the size a statement may be while read");
  if (Trim(bytes).empty())
    return Fail(problem, path, 0, bytes.empty() ? "is empty: no statement to import (did the download fail?)"
                                                : "holds only blanks: no statement to import (did the download fail?)");
  return true;
}

std::string TooManyTransactions(std::size_t count) {
  return "holds " + std::to_string(count) + " transactions, more than the " + std::to_string(kStatementTransactionLimit) +
         " a statement may hold; import it in parts of fewer days";
}

bool LooksLikeOfx(std::string_view bytes) {
  // Only the first 1024 bytes are searched, in an upper-cased copy, so "<ofx>" counts too. head is
  // a view into start, which must outlive it; trimming lets blank lines stand before "OFXHEADER:".
  const std::string start = UpperAscii(bytes.substr(0, 1024));
  const std::string_view head = Trim(start);
  return head.rfind("OFXHEADER:", 0) == 0 || start.find("<?OFX") != std::string::npos ||
         start.find("<OFX>") != std::string::npos;
}
