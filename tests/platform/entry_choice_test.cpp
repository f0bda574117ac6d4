// Which of a folder's case variants of a name a lookup takes: the name as
// spelled, else the one spelled so but for its extension's case, else the
// only one. Each case is tried with the variants listed in every order, as
// a directory may list them in any.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host_path.h"

namespace {

using platform::Lookup;

struct ChoiceCase {
  const char* name;
  std::vector<std::string> matches;  // the folder's entries equal to name but for case
  Lookup lookup;
  std::string entry;  // the entry taken (name itself unless Found)
};

const ChoiceCase kChoices[] = {
    {"home.qfn", {}, Lookup::Missing, "home.qfn"},
    {"home.qfn", {"HOME.QFN"}, Lookup::Found, "HOME.QFN"},
    {"home.qfn", {"HOME.QFN", "home.qfn"}, Lookup::Found, "home.qfn"},
    // Two spelled as given but for the extension: the exact one decides.
    {"home.qfn", {"home.QFN", "home.qfn", "HOME.QFN"}, Lookup::Found, "home.qfn"},
    {"home.QFN", {"home.QFN", "home.qfn"}, Lookup::Found, "home.QFN"},
    {"HOME1.DAT", {"home1.dat", "HOME1.dat"}, Lookup::Found, "HOME1.dat"},
    {"Home.qfn", {"HOME.QFN", "home.qfn"}, Lookup::Ambiguous, "Home.qfn"},
    {"home.qfn", {"home.QFN", "home.Qfn"}, Lookup::Ambiguous, "home.qfn"},
};

TEST(EntryChoice, TheExactSpellingWinsWhateverTheOrderOfTheListing) {
  for (const ChoiceCase& c : kChoices) {
    std::vector<std::string> listed = c.matches;
    std::sort(listed.begin(), listed.end());
    do {
      std::string entry = "unset";
      EXPECT_EQ(platform::ChooseEntry(listed, c.name, entry), c.lookup) << c.name << " among " << listed.size();
      EXPECT_EQ(entry, c.entry) << c.name << ", listed first: " << (listed.empty() ? "" : listed.front());
    } while (std::next_permutation(listed.begin(), listed.end()));
  }
}

}  // namespace
