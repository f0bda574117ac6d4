#include "cli/ofx_scan.h"

#include "cli/text.h"

namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view bytes) : bytes_(bytes) {}

  OfxRawStatement Run() {
    while (at_ < bytes_.size()) {
      const char c = bytes_[at_++];
      if (c == '\n') ++line_;
      if (c == '<') Tag();
    }
    return out_;
  }

 private:
  // After '<': an instruction or comment is skipped; an element's name is
  // read up to '>' and its text up to the next '<'.
  void Tag() {
    if (at_ < bytes_.size() && (bytes_[at_] == '?' || bytes_[at_] == '!')) {
      if (bytes_.substr(at_, 4) == "?OFX" || bytes_.substr(at_, 4) == "?xml") out_.Xml = true;
      SkipPast('>');
      return;
    }
    const bool closing = at_ < bytes_.size() && bytes_[at_] == '/';
    if (closing) ++at_;
    const std::size_t start = at_;
    while (at_ < bytes_.size() && bytes_[at_] != '>' && bytes_[at_] != '<' && bytes_[at_] != ' ') ++at_;
    const std::string name = UpperAscii(bytes_.substr(start, at_ - start));
    SkipPast('>');
    if (closing) Close(name);
    else Open(name);
  }

  void SkipPast(char end) {
    while (at_ < bytes_.size() && bytes_[at_] != end) {
      if (bytes_[at_] == '\n') ++line_;
      ++at_;
    }
    if (at_ < bytes_.size()) ++at_;
  }

  // The element's text: up to the next tag, trimmed; the line it starts on.
  OfxValue Text() const {
    const std::size_t end = bytes_.find('<', at_);
    const std::string_view raw = bytes_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_);
    return {std::string(Trim(raw)), line_};
  }

  void Open(const std::string& name) {
    if (name == "OFX" && out_.LinesBeforeOfx == 0) out_.LinesBeforeOfx = line_ - 1;
    if (name == "STMTRS" || name == "CCSTMTRS") ++out_.Statements;
    if (name == "STMTTRN") {
      out_.Transactions.push_back({line_, {}, {}, {}});
      inTransaction_ = true;
    }
    if (name == "LEDGERBAL") inLedger_ = true;
    if (inTransaction_ && name == "TRNAMT") out_.Transactions.back().Amount = Text();
    if (inTransaction_ && name == "DTPOSTED") out_.Transactions.back().Posted = Text();
    if (inTransaction_ && name == "FITID") out_.Transactions.back().FitId = Text();
    if (inLedger_ && name == "BALAMT") out_.LedgerAmount = Text();
    if (inLedger_ && name == "DTASOF") out_.LedgerDate = Text();
    if (!inTransaction_ && name == "DTSTART") out_.StartDate = Text();
    if (!inTransaction_ && name == "DTEND") out_.EndDate = Text();
  }

  void Close(const std::string& name) {
    if (name == "STMTTRN") inTransaction_ = false;
    if (name == "LEDGERBAL") inLedger_ = false;
    // SGML may leave STMTTRN open up to the list's end.
    if (name == "BANKTRANLIST") inTransaction_ = false;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  long line_ = 1;
  bool inTransaction_ = false, inLedger_ = false;
  OfxRawStatement out_;
};

}  // namespace

OfxRawStatement ScanOfx(std::string_view bytes) { return Scanner(bytes).Run(); }
