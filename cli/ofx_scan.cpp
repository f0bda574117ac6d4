#include "cli/ofx_scan.h"

#include <cstdlib>

#include "cli/text.h"

namespace {

class Scanner {
 public:
  // Keeps only a view: the bytes must outlive the scanner.
  explicit Scanner(std::string_view bytes) : bytes_(bytes) {}

  OfxRawStatement Run() {
    while (at_ < bytes_.size()) {
      CountLineEnd();
      if (bytes_[at_++] == '<') Tag();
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
    if (closing) {
      Close(name);
      return;
    }
    NoteIfEmpty(name);
    Open(name);
  }

  // Counts a line end at the byte about to be passed: an LF, or a CR not
  // followed by one.
  void CountLineEnd() {
    const char c = bytes_[at_];
    if (c == '\n' || (c == '\r' && (at_ + 1 == bytes_.size() || bytes_[at_ + 1] != '\n'))) ++line_;
  }

  void SkipPast(char end) {
    while (at_ < bytes_.size() && bytes_[at_] != end) {
      CountLineEnd();
      ++at_;
    }
    if (at_ < bytes_.size()) ++at_;
  }

  // The elements that hold a value, not other elements.
  static bool IsValueElement(const std::string& name) {
    for (const char* v : {"CODE", "SEVERITY", "MESSAGE", "BANKID", "ACCTID", "ACCTTYPE", "DTSTART", "DTEND", "TRNTYPE",
                          "DTPOSTED", "TRNAMT", "FITID", "CHECKNUM", "NAME", "MEMO", "BALAMT", "DTASOF", "CURDEF",
                          "TRNUID", "DTSERVER", "LANGUAGE", "SIC", "REFNUM", "PAYEEID", "SRVRTID", "DTUSER", "DTAVAIL"})
      if (name == v) return true;
    return false;
  }

  // An element opened here with no text: closed at once, or (in SGML) a
  // value's.
  void NoteIfEmpty(const std::string& name) {
    const std::size_t next = bytes_.find('<', at_);
    if (next == std::string_view::npos || !Trim(bytes_.substr(at_, next - at_)).empty()) return;
    const bool closedAtOnce = UpperAscii(bytes_.substr(next, name.size() + 3)) == "</" + name + ">";
    // SGML may leave a value's element unclosed; XML closes every one.
    if (closedAtOnce || (!out_.Xml && IsValueElement(name))) out_.Empty.push_back({name, line_});
  }

  // The element's text: up to the next tag, trimmed; the line it starts on.
  // An empty element is no element.
  OfxValue Text() const {
    // at_ is never past the end, as substr requires; a last value with no tag after it runs to the
    // end of the bytes.
    const std::size_t end = bytes_.find('<', at_);
    const std::string_view raw = bytes_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_);
    const std::string_view text = Trim(raw);
    if (text.empty()) return {};
    return {std::string(text), line_};
  }

  // The first non-empty value of an element given more than once.
  static void Set(OfxValue& into, OfxValue value) {
    if (into.Line == 0) into = std::move(value);
  }

  // Points into a vector that grows: good only until the next account is appended.
  OfxRawAccount* Account() { return inAccount_ ? &out_.Accounts.back() : nullptr; }

  void Open(const std::string& name) {
    if (name == "OFX" && out_.LinesBeforeOfx == 0) out_.LinesBeforeOfx = line_ - 1;
    if (name == "SONRS") inSignOn_ = true;
    if (name == "STATUS") {
      out_.Statuses.push_back({line_, inSignOn_, {}, {}, {}});
      inStatus_ = true;
    }
    if (inStatus_) StatusElement(name);
    if (name == "STMTTRNRS" || name == "CCSTMTTRNRS") statementsInResponse_ = 0;
    if (name == "STMTRS" || name == "CCSTMTRS") {
      OfxRawAccount account;
      account.Line = line_;
      account.Card = name == "CCSTMTRS";
      account.SharedResponse = statementsInResponse_++ > 0;
      account.First = out_.Transactions.size();
      out_.Accounts.push_back(account);
      inAccount_ = true;
    }
    if (OfxRawAccount* account = Account()) AccountElement(*account, name);
  }

  void StatusElement(const std::string& name) {
    OfxRawStatus& status = out_.Statuses.back();
    if (name == "CODE") Set(status.Code, Text());
    if (name == "SEVERITY") Set(status.Severity, Text());
    if (name == "MESSAGE") Set(status.Message, Text());
  }

  void AccountElement(OfxRawAccount& account, const std::string& name) {
    if (name == "STMTTRN") {
      out_.Transactions.push_back({line_, {}, {}, {}, {}, {}, {}, {}});
      ++account.Count;
      inTransaction_ = true;
    }
    if (name == "BANKTRANLIST") account.ListUnended = true;
    if (name == "LEDGERBAL") {
      inLedger_ = account.Ledger = true;
      inTransaction_ = false;  // no transaction holds a balance
    }
    if (inTransaction_) {
      TransactionElement(out_.Transactions.back(), name);
      return;
    }
    if (inLedger_ && name == "BALAMT") Set(account.LedgerAmount, Text());
    if (inLedger_ && name == "DTASOF") Set(account.LedgerDate, Text());
    if (name == "DTSTART") Set(account.StartDate, Text());
    if (name == "DTEND") Set(account.EndDate, Text());
    if (name == "BANKID") Set(account.BankId, Text());
    if (name == "ACCTID") Set(account.AccountId, Text());
    if (name == "ACCTTYPE") Set(account.AccountType, Text());
  }

  void TransactionElement(OfxRawTransaction& t, const std::string& name) const {
    if (name == "TRNAMT") Set(t.Amount, Text());
    if (name == "DTPOSTED") Set(t.Posted, Text());
    if (name == "FITID") Set(t.FitId, Text());
    if (name == "TRNTYPE") Set(t.Type, Text());
    if (name == "CHECKNUM") Set(t.CheckNumber, Text());
    if (name == "NAME") Set(t.Name, Text());  // its own, or its PAYEE's
    if (name == "MEMO") Set(t.Memo, Text());
  }

  void Close(const std::string& name) {
    if (name == "STMTTRN") inTransaction_ = false;
    if (name == "LEDGERBAL") inLedger_ = false;
    // SGML may leave STMTTRN open up to the list's end.
    if (name == "BANKTRANLIST") {
      inTransaction_ = false;
      if (inAccount_) out_.Accounts.back().ListUnended = false;
    }
    if (name == "STMTRS" || name == "CCSTMTRS") inAccount_ = inTransaction_ = inLedger_ = false;
    if (name == "STATUS") inStatus_ = false;
    if (name == "SONRS") inSignOn_ = false;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  long line_ = 1;
  bool inTransaction_ = false, inLedger_ = false, inAccount_ = false, inStatus_ = false, inSignOn_ = false;
  int statementsInResponse_ = 0;
  OfxRawStatement out_;
};

// The character a reference after '&' stands for, and its length up to
// and with its ';'; 0 when it is none of those decoded.
std::size_t Reference(std::string_view text, char& c) {
  static const struct {
    std::string_view name;
    char c;
  } kNamed[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
  for (const auto& n : kNamed)
    if (text.substr(0, n.name.size()) == n.name) {
      c = n.c;
      return n.name.size();
    }
  if (text.empty() || text[0] != '#') return 0;
  const bool hex = text.size() > 1 && (text[1] == 'x' || text[1] == 'X');
  const std::size_t start = hex ? 2 : 1, end = text.find(';');
  // Refuses a reference with no ';', with no digits or with more than six.
  if (end == std::string_view::npos || end == start || end > start + 6) return 0;
  const std::string digits(text.substr(start, end - start));
  char* stop = nullptr;
  const long value = std::strtol(digits.c_str(), &stop, hex ? 16 : 10);
  // "#65;" gives 'A' and length 4, as does "#x41;" with length 5. A stray character or a value
  // outside printable ASCII gives 0, and the reference stays as written.
  if (*stop != '\0' || value < 32 || value > 126) return 0;
  c = static_cast<char>(value);
  return end + 1;
}

}  // namespace

OfxRawStatement ScanOfx(std::string_view bytes) { return Scanner(bytes).Run(); }

std::string DecodeOfxText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = 0;
    const std::size_t length = text[i] == '&' ? Reference(text.substr(i + 1), c) : 0;
    if (length == 0) {
      out += text[i];
      continue;
    }
    out += c;
    // Moves to the ';', and the loop steps past it. What was decoded is not read again: "&amp;lt;"
    // becomes "&lt;", not "<".
    i += length;
  }
  return out;
}
