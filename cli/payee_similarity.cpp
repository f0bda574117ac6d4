/*
 * Reduces both payees to upper-case ASCII letters and digits, then compares the sorted lists of
 * their adjacent pairs.
 */
#include "cli/payee_similarity.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string LettersAndDigits(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') out += static_cast<char>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
  }
  return out;
}

std::vector<int> Bigrams(const std::string& text) {
  std::vector<int> pairs;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) pairs.push_back(text[i] * 256 + text[i + 1]);
  // set_intersection needs sorted input; repeated pairs are kept and count as often as both texts
  // have them.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

}  // namespace

double PayeeSimilarity(std::string_view a, std::string_view b) {
  const std::string x = LettersAndDigits(a), y = LettersAndDigits(b);
  if (x.size() < 2 || y.size() < 2) return !x.empty() && x == y ? 1.0 : 0.0;
  const std::vector<int> px = Bigrams(x), py = Bigrams(y);
  std::vector<int> common;
  std::set_intersection(px.begin(), px.end(), py.begin(), py.end(), std::back_inserter(common));
  // "ACME" has three pairs and "ACMES" four, three of them shared: 6 / 7, about 0.86.
  return 2.0 * static_cast<double>(common.size()) / static_cast<double>(px.size() + py.size());
}
