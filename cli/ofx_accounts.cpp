/*
 * Turns the accounts scanned from an OFX file into readable text and picks one by the user's
 * choice. An empty choice works only with a single account; otherwise a whole id is looked for
 * first and a unique ending second. Each refusal lists the accounts, so the user can see what to
 * give.
 */
#include "cli/ofx_accounts.h"

#include <vector>

#include "cli/text.h"

namespace {

// Changes ASCII letters only, so the bytes of other UTF-8 characters stay as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string AccountList(const OfxRawStatement& raw) {
  std::string list;
  for (const OfxRawAccount& a : raw.Accounts) list += (list.empty() ? "" : "; ") + AccountText(a);
  return list;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string AccountText(const OfxRawAccount& a) {
  std::string text = a.Card ? "card account " : "account ";
  text += a.AccountId.Line ? Utf8FromBytes(a.AccountId.Text) : std::string("(no ACCTID)");
  std::string details;
  if (a.BankId.Line) details = "bank " + Utf8FromBytes(a.BankId.Text);
  if (a.AccountType.Line) details += (details.empty() ? "" : ", ") + Lower(Utf8FromBytes(a.AccountType.Text));
  else if (!a.Card) details += (details.empty() ? "" : ", ") + std::string("type not given");
  return details.empty() ? text : text + " (" + details + ")";
}

// Sets chosen only on true and why only on false, so chosen means nothing after a failure.
bool ChooseAccount(const OfxRawStatement& raw, const std::string& choice, std::size_t& chosen, std::string& why) {
  const std::string given(Trim(choice));
  if (given.empty()) {
    if (raw.Accounts.size() == 1) {
      chosen = 0;
      return true;
    }
    why = "holds " + std::to_string(raw.Accounts.size()) + " statements: " + AccountList(raw) +
          "; choose one with --account ID (the account id, or its last digits)";
    return false;
  }
  std::vector<std::size_t> ending;
  for (std::size_t i = 0; i < raw.Accounts.size(); ++i) {
    const std::string id(Trim(raw.Accounts[i].AccountId.Text));
    // An equal id wins at once, even over endings already collected: with ids 9123 and 123, the
    // choice 123 takes the second.
    if (id == given) {
      chosen = i;
      return true;
    }
    if (EndsWith(id, given)) ending.push_back(i);
  }
  if (ending.size() == 1) {
    chosen = ending[0];
    return true;
  }
  why = (ending.empty() ? "holds no account " + given : "holds more than one account ending in " + given) +
        " (--account): " + AccountList(raw);
  return false;
}
