/*
 * Cuts libofx's output into error messages and sorts each by its wording. OfxErrors finds where a
 * message starts and ends, MessageText reduces it to the one line that matters, and Classify
 * compares that line with known phrases, mostly through Quoted. The kinds depend on the exact
 * English wording, so a message phrased differently ends as Other.
 */
#include "cli/ofx_messages.h"

#include <cstdlib>
#include <string_view>

#include "cli/text.h"

namespace {

constexpr std::string_view kError = "LibOFX ERROR: ", kAny = "LibOFX ";

// The text of a message: its first line, or, under OpenSP's "OpenSP
// parser: ...:" heading, the next line without OpenSP's
// "tempfile:line:column:E: " in front.
std::string MessageText(std::string_view message) {
  const std::size_t end = message.find('\n');
  std::string text(Trim(message.substr(0, end)));
  // A heading with no line below it is returned itself, as there is no detail to take.
  if (text.rfind("OpenSP parser:", 0) != 0 || end == std::string_view::npos) return text;
  const std::size_t next = message.find('\n', end + 1);
  std::string detail(Trim(message.substr(end + 1, next == std::string_view::npos ? next : next - end - 1)));
  const std::size_t kind = detail.find(":E: ");
  // The 4 is the length of the mark: "tempfile:12:5:E: end tag" becomes "end tag", and a line
  // without the mark is kept whole.
  if (kind != std::string::npos) detail = detail.substr(kind + 4);
  return detail.empty() ? text : detail;
}

// The name in quotes after the text's start when it begins with before
// and the rest holds after; "" otherwise.
std::string Quoted(const std::string& text, std::string_view before, std::string_view after) {
  if (text.rfind(before, 0) != 0) return "";
  const std::size_t open = before.size();
  if (text.size() <= open || text[open] != '"') return "";
  const std::size_t close = text.find('"', open + 1);
  // The search for after starts at the closing quote, so the same words inside the name do not
  // count; an empty after fits any rest.
  if (close == std::string::npos || text.find(after, close) == std::string::npos) return "";
  return text.substr(open + 1, close - open - 1);
}

// The elements the import reads or builds on: out of place, they are a
// broken statement, not a bank's addition.
bool IsReadElement(const std::string& name) {
  static const char* const kRead[] = {"OFX",      "SIGNONMSGSRSV1", "SONRS",     "STATUS",    "CODE",     "SEVERITY",
                                      "MESSAGE",  "BANKMSGSRSV1",   "CREDITCARDMSGSRSV1", "STMTTRNRS", "CCSTMTTRNRS",
                                      "STMTRS",   "CCSTMTRS",       "BANKACCTFROM", "CCACCTFROM", "BANKID", "ACCTID",
                                      "ACCTTYPE", "BANKTRANLIST",   "DTSTART",   "DTEND",     "STMTTRN",  "TRNTYPE",
                                      "DTPOSTED", "TRNAMT",         "FITID",     "CHECKNUM",  "NAME",     "PAYEE",
                                      "MEMO",     "LEDGERBAL",      "BALAMT",    "DTASOF"};
  for (const char* r : kRead)
    if (name == r) return true;
  return false;
}

// Each test that assigns Element overwrites the last one's result, and a failed Quoted leaves it
// empty, so the name that remains belongs to the branch taken.
void Classify(OfxError& e) {
  const std::string& t = e.Text;
  if (!(e.Element = Quoted(t, "general entity ", "not defined")).empty() ||
      !(e.Element = Quoted(t, "reference to entity ", "no system identifier")).empty()) {
    e.Kind = OfxErrorKind::Entity;
  } else if (!(e.Element = Quoted(t, "element ", "undefined")).empty()) {
    e.Kind = OfxErrorKind::UnknownElement;
  } else if (!(e.Element = Quoted(t, "document type does not allow element ", "here")).empty()) {
    // A misplaced MEMO becomes Other because it is in the list, while a misplaced name absent from
    // the list becomes UnknownElement.
    e.Kind = IsReadElement(e.Element) ? OfxErrorKind::Other : OfxErrorKind::UnknownElement;
  } else if (!Quoted(t, "start tag for ", "omitted, but its declaration does not permit this").empty() ||
             !Quoted(t, "no start tag specified for implied empty element ", "").empty() ||
             !Quoted(t, "end tag for ", "which is not finished").empty() ||
             t.rfind("startElement: incoming_data should be empty", 0) == 0 || t.rfind("Tried to close a ", 0) == 0 ||
             t.rfind("WRITEME: ", 0) == 0 || t.rfind("ofxdate_to_time_t()", 0) == 0) {
    e.Element.clear();
    e.Kind = OfxErrorKind::Consequence;
  } else {
    e.Element.clear();
    e.Kind = OfxErrorKind::Other;
  }
}

}  // namespace

std::vector<OfxError> OfxErrors(const std::string& messages) {
  std::vector<OfxError> errors;
  for (std::size_t at = messages.find(kError); at != std::string::npos; at = messages.find(kError, at + 1)) {
    // The message runs to the next "LibOFX " of any level, so a warning that follows is not taken
    // into the error's text.
    const std::size_t start = at + kError.size(), next = messages.find(kAny, start);
    const std::string_view message = std::string_view(messages).substr(start, next == std::string::npos ? next : next - start);
    OfxError e;
    e.Text = MessageText(message);
    const std::string_view mark = "occurred on Line ";
    const std::size_t lineAt = message.find(mark);
    // The copy gives atol a terminated string; atol stops at the first non-digit, so "57, Column"
    // gives 57.
    if (lineAt != std::string_view::npos) e.Line = std::atol(std::string(message.substr(lineAt + mark.size(), 12)).c_str());
    Classify(e);
    errors.push_back(std::move(e));
  }
  return errors;
}
