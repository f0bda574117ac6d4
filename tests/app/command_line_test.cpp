// The command line: what each argument list asks for, and the texts the
// program prints for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Table-driven checks of how an argument list is read, followed by checks of the fixed texts. Each
// row gives the arguments after the program's name and the action, path and problem expected; the
// parameterized test builds an argv from it, calls ReadCommandLine and compares all three. A row
// therefore leaves path or problem empty where its action carries none, and a stray value there
// fails the test.
struct LineCase {
  std::vector<const char*> args;  // after the program's name
  CommandLine::Action action;
  std::string path;     // StartAndOpen
  std::string problem;  // Wrong
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. The quotes keep an empty argument visible: {"--", ""} prints as quillfen '--' ''.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << "quillfen";
  for (const char* a : c.args) *out << " '" << a << "'";
}

class ReadsCommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadsCommandLine, Case) {
  const LineCase& c = GetParam();
  std::vector<const char*> argv{"/usr/bin/quillfen"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  // Ends the array with a null as main's argv does; the count passed below leaves it out, so
  // {"--", "-odd.qfn"} makes four elements and a count of 3.
  argv.push_back(nullptr);
  const CommandLine line = ReadCommandLine(static_cast<int>(argv.size() - 1), argv.data());
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(line.path, c.path);
  EXPECT_EQ(line.problem, c.problem);
}

// The rows also fix precedence: a second argument is refused even beside --help, while a leading
// -- is not counted and turns what follows into a path. Only the last extension, in any case,
// selects an import, so notes.csv.bak is opened as an account.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ReadsCommandLine,
    ::testing::Values(
        LineCase{{}, CommandLine::Start, "", ""},
        LineCase{{"--"}, CommandLine::Start, "", ""},
        LineCase{{"home.qfn"}, CommandLine::StartAndOpen, "home.qfn", ""},
        LineCase{{"/home/ann/Checks/HOME.QFN"}, CommandLine::StartAndOpen, "/home/ann/Checks/HOME.QFN", ""},
        LineCase{{"my checks.qfn"}, CommandLine::StartAndOpen, "my checks.qfn", ""},
        LineCase{{"--", "-odd.qfn"}, CommandLine::StartAndOpen, "-odd.qfn", ""},
        LineCase{{"--", "--help"}, CommandLine::StartAndOpen, "--help", ""},
        LineCase{{"january.ofx"}, CommandLine::StartAndImport, "january.ofx", ""},
        LineCase{{"/home/ann/Bank/MARCH.QFX"}, CommandLine::StartAndImport, "/home/ann/Bank/MARCH.QFX", ""},
        LineCase{{"--", "-x.Csv"}, CommandLine::StartAndImport, "-x.Csv", ""},
        LineCase{{"notes.csv.bak"}, CommandLine::StartAndOpen, "notes.csv.bak", ""},
        LineCase{{"--help"}, CommandLine::Help, "", ""},
        LineCase{{"-h"}, CommandLine::Help, "", ""},
        LineCase{{"--version"}, CommandLine::Version, "", ""},
        LineCase{{"--verbose"}, CommandLine::Wrong, "", "quillfen: unknown option '--verbose'"},
        LineCase{{"-platform"}, CommandLine::Wrong, "", "quillfen: unknown option '-platform'"},
        LineCase{{"-"}, CommandLine::Wrong, "", "quillfen: unknown option '-'"},
        LineCase{{""}, CommandLine::Wrong, "", "quillfen: the account path is empty"},
        LineCase{{"--", ""}, CommandLine::Wrong, "", "quillfen: the account path is empty"},
        LineCase{{"a.qfn", "b.qfn"}, CommandLine::Wrong, "", "quillfen: too many arguments"},
        LineCase{{"--help", "home.qfn"}, CommandLine::Wrong, "", "quillfen: too many arguments"},
        LineCase{{"--version", "--help"}, CommandLine::Wrong, "", "quillfen: too many arguments"},
        LineCase{{"--", "a.qfn", "b.qfn"}, CommandLine::Wrong, "", "quillfen: too many arguments"}));

TEST(CommandLineTexts, EachIsWholeLinesAndNamesTheProgram) {
  for (const std::string& text : {HelpText(), VersionText(), UsageLine()}) {
    // Stops here on an empty text, since back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << text;
  }
  // rfind with position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(HelpText().rfind("Usage: quillfen [ACCOUNT.QFN | STATEMENT]\n", 0), 0u);
  EXPECT_EQ(VersionText().rfind("Quillfen ", 0), 0u);
  EXPECT_EQ(UsageLine().rfind("Usage: quillfen ", 0), 0u);
  EXPECT_EQ(UsageLine().find('\n'), UsageLine().size() - 1);  // one line
}

}  // namespace
