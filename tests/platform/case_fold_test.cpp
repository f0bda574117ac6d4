// The rule by which file names are the same name: the folding table against
// the Unicode data it was made from, pairs of names under both branches of
// the rule, and which byte sequences count as UTF-8.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/case_fold.h"

namespace {

using namespace platform;

constexpr char kCaseFolding[] = "/usr/share/unicode/CaseFolding.txt";

// Statuses C and S of the data file: the simple folding of each code point.
std::map<char32_t, char32_t> SimpleFoldsFromData(std::ifstream& data) {
  std::map<char32_t, char32_t> folds;
  for (std::string line; std::getline(data, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string code, status, mapping;
    if (!std::getline(fields, code, ';') || !std::getline(fields, status, ';') || !std::getline(fields, mapping, ';'))
      continue;
    if (status.find('C') == std::string::npos && status.find('S') == std::string::npos) continue;
    folds[static_cast<char32_t>(std::stoul(code, nullptr, 16))] = static_cast<char32_t>(std::stoul(mapping, nullptr, 16));
  }
  return folds;
}

TEST(CaseFold, EveryCodePointFoldsAsTheUnicodeDataSays) {
  std::ifstream data(kCaseFolding);
  if (!data) GTEST_SKIP() << kCaseFolding << " is missing (Debian package unicode-data)";
  const std::map<char32_t, char32_t> folds = SimpleFoldsFromData(data);
  ASSERT_GT(folds.size(), 1000u);
  int wrong = 0;
  for (char32_t cp = 0; cp <= 0x10FFFF && wrong < 10; ++cp) {
    const auto it = folds.find(cp);
    const char32_t expected = it == folds.end() ? cp : it->second;
    if (SimpleCaseFold(cp) != expected) {
      ++wrong;
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(cp) << " folds to U+"
                    << static_cast<unsigned>(SimpleCaseFold(cp)) << ", not U+" << static_cast<unsigned>(expected);
    }
  }
}

struct NamePair {
  const char* a;
  const char* b;
  bool same;
};

TEST(CaseFold, NamesAreTheSameNameByTheRule) {
  const NamePair pairs[] = {
      // ASCII as before.
      {"HOME.QFN", "home.qfn", true},
      {"home1.DAT", "HOME1.dat", true},
      {"home.qfn", "home.qfn ", false},
      {"home1.dat", "home10.dat", false},
      // Capitals beyond ASCII, as the file dialog lowers them.
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", true},                          // Été, été
      {"\xC3\x84RZTE.QFN", "\xC3\xA4rzte.qfn", true},                             // ÄRZTE.QFN
      {"\xC3\x9C" "bersicht", "\xC3\xBC" "BERSICHT", true},                       // Übersicht
      {"\xC5\x92UVRE", "\xC5\x93uvre", true},                                     // Œ, œ
      {"\xC5\xB8", "\xC3\xBF", true},                                             // Ÿ, ÿ
      {"\xC3\x9F", "\xE1\xBA\x9E", true},                                         // ß, ẞ
      {"STRASSE", "stra\xC3\x9F" "e", false},                                     // no full folding
      {"\xE2\x84\xAA", "k", true},                                                // Kelvin sign
      {"\xCE\xA3", "\xCF\x82", true},                                             // Σ, final ς
      {"\xC7\x84", "\xC7\x85", true},                                             // Ǆ, ǅ
      {"\xC4\xB0", "i", false},                                                   // İ has no simple folding
      {"\xC3\xA9", "e\xCC\x81", false},                                           // no normalisation
      {"\xC3\x84", "\xC3\x85", false},                                            // Ä, Å
      // Not valid UTF-8: bytes, ASCII letters folded.
      {"HOME\xFF.QFN", "home\xFF.qfn", true},
      {"\xC4RZTE.QFN", "\xE4rzte.qfn", false},                                    // Latin-1 Ä, ä
      {"\xC4RZTE.QFN", "\xC3\x84RZTE.QFN", false},
      {"\xC0\xAF", "/", false},                                                   // overlong
      {"A\xED\xA0\x80", "a\xED\xA0\x80", true},                                   // a surrogate
  };
  for (const NamePair& p : pairs) {
    EXPECT_EQ(EqualIgnoringCase(p.a, p.b), p.same) << p.a << " | " << p.b;
    EXPECT_EQ(EqualIgnoringCase(p.b, p.a), p.same) << p.b << " | " << p.a;
  }
}

TEST(CaseFold, OnlyWellFormedUtf8IsFolded) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain", true},
      {"\xC3\xA9", true},
      {"\xE2\x82\xAC", true},           // €
      {"\xF0\x9F\x93\x81", true},       // a folder, four bytes
      {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
      {"\xC3", false},                  // cut short
      {"\xE2\x82", false},
      {"\xA9", false},                  // a continuation alone
      {"\xC3\x28", false},              // a missing continuation
      {"\xC1\xBF", false},              // overlong two bytes
      {"\xE0\x9F\xBF", false},          // overlong three bytes
      {"\xF0\x8F\xBF\xBF", false},      // overlong four bytes
      {"\xED\xB0\x80", false},          // a surrogate
      {"\xF4\x90\x80\x80", false},      // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", false},  // five bytes
      {"\xFF", false},
  };
  for (const auto& [bytes, valid] : cases) {
    std::u32string folded;
    EXPECT_EQ(FoldUtf8(bytes, folded), valid) << testing::PrintToString(bytes);
  }
  std::u32string folded;
  ASSERT_TRUE(FoldUtf8("\xC3\x84Rz\xE2\x84\xAA", folded));
  EXPECT_EQ(folded, U"\u00E4rzk");
}

}  // namespace

