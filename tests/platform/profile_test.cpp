// GetProfileString: where the profile is, how it is parsed, how the answer
// is copied, and the default printer standing in for a missing device entry.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/services.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own directory and points QUILLFEN_PROFILE at a win.ini inside it, so the
// user's real profile is neither read nor written. The file itself is not created: a test that
// wants one calls Write first. Environment variables belong to the whole process, so the
// destructor must put them back before the next test runs.
class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() {
    // The process id keeps parallel runs apart. A parameterized test's name contains a slash, as
    // in FindsTheValue/Plain, so the path can be two levels deep and needs create_directories
    // rather than create_directory.
    dir_ = fs::temp_directory_path() / ("qf-profile-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = config;
    // Kept apart from savedConfig_ because a variable set to an empty string and one not set at
    // all must be restored differently.
    hadConfig_ = std::getenv("XDG_CONFIG_HOME") != nullptr;
    ::setenv("QUILLFEN_PROFILE", Path().c_str(), 1);
  }
  ~ProfileTest() override {
    ::unsetenv("QUILLFEN_PROFILE");
    if (hadConfig_)
      ::setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    // The overload with an error code does not throw on a file system error; an exception leaving
    // a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path() const { return (dir_ / "win.ini").string(); }
  // Replaces the whole file and makes its parent directories first. The temporary stream closes at
  // the end of the statement, so the text is on file before the next call reads it.
  void Write(const std::string& path, const std::string& text) const {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Holds answers of up to 80 characters plus the terminator, and checks on every call that the
  // returned length leaves the terminator out. The fallback "none" lets a test tell a missing
  // entry from one whose value is empty.
  static std::string Get(const char* section, const char* key, const char* fallback = "none") {
    char buffer[81];
    const int length = GetProfileString(section, key, fallback, buffer, sizeof buffer);
    EXPECT_EQ(static_cast<std::size_t>(length), std::string(buffer).size());
    return buffer;
  }

  fs::path dir_;
  std::string savedConfig_;
  bool hadConfig_ = false;
};

// One profile text and one lookup in it. An expected value of "none" means that the entry must not
// be found, since that is Get's fallback; "" means that it is found and empty.
struct ParseCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  const char* expected;
};

class ProfileParseTest : public ProfileTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ProfileParseTest, FindsTheValue) {
  Write(Path(), GetParam().file);
  EXPECT_EQ(Get(GetParam().section, GetParam().key), GetParam().expected);
}

// The answers are in code page 1252 whatever the file's encoding: the UTF-8 bytes C3 B6 come back
// as F6. Names ignore case beyond ASCII too, so C3 A4 in the file matches C4 in the query. When
// adding a case, remember that a hex escape swallows any hex digits that follow it, so split the
// literal there.
INSTANTIATE_TEST_SUITE_P(
    ProfileFiles, ProfileParseTest,
    ::testing::Values(
        ParseCase{"Plain", "[intl]\nsCurrency=$\n", "intl", "sCurrency", "$"},
        ParseCase{"NamesIgnoreCase", "[Intl]\nSCURRENCY=$\n", "INTL", "scurrency", "$"},
        ParseCase{"MissingKey", "[intl]\nsCountry=USA\n", "intl", "sCurrency", "none"},
        ParseCase{"MissingSection", "[other]\nsCurrency=$\n", "intl", "sCurrency", "none"},
        ParseCase{"KeyOfAnotherSection", "[other]\nkey=a\n[intl]\nx=b\n", "intl", "key", "none"},
        ParseCase{"CommentsAreNoKeys", "; comment\n[intl]\n;key=a\n# key=b\n", "intl", "key", "none"},
        ParseCase{"CommentBetweenKeys", "[intl]\n; note\nkey=a\n", "intl", "key", "a"},
        ParseCase{"BlanksAndCrLf", "  [ intl ]  \r\n  key  =  two words  \r\n", "intl", "key", "two words"},
        ParseCase{"QuotesAreRemoved", "[intl]\nkey=\"quoted\"\n", "intl", "key", "quoted"},
        ParseCase{"EmptyValueIsNoDefault", "[intl]\nkey=\n", "intl", "key", ""},
        ParseCase{"FirstMatchWins", "[intl]\nkey=first\nkey=second\n", "intl", "key", "first"},
        ParseCase{"EqualsInTheValue", "[intl]\nkey=a=b\n", "intl", "key", "a=b"},
        ParseCase{"CommasKept", "[windows]\ndevice=PostScript Printer,PSCRIPT,LPT1:\n", "windows", "device",
                  "PostScript Printer,PSCRIPT,LPT1:"},
        ParseCase{"Code page 1252 bytes kept", "[intl]\nkey=caf\xE9 \x80\n", "intl", "key", "caf\xE9 \x80"},
        ParseCase{"LineWithoutEquals", "[intl]\nkey\nkey=v\n", "intl", "key", "v"},
        // The file is UTF-8; a byte order mark does not hide the first section.
        ParseCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[windows]\r\ndevice=Checks,PDF,out.pdf\r\n", "windows",
                  "device", "Checks,PDF,out.pdf"},
        ParseCase{"Utf8PathInCodePage1252", "[windows]\ndevice=Checks,PDF,/home/J\xC3\xB6rg/\xE2\x82\xAC.pdf\n",
                  "windows", "device", "Checks,PDF,/home/J\xF6rg/\x80.pdf"},
        ParseCase{"Utf8SectionAndKeyNames", "[\xC3\x84nderung]\n\xC3\xBC=1\n", "\xC4NDERUNG", "\xDC", "1"},
        // Not valid UTF-8: code page 1252, with or without a mark.
        ParseCase{"CodePage1252AfterAMark", "\xEF\xBB\xBF[intl]\nkey=J\xF6rg\n", "intl", "key", "J\xF6rg"}),
    [](const auto& info) {
      // GoogleTest does not accept spaces in a parameter's name, and the names must still differ
      // once the spaces are gone.
      std::string name = info.param.name;
      std::erase(name, ' ');
      return name;
    });

// A value code page 1252 cannot hold is not used bent into '?': the
// default, and standard error says why.
TEST_F(ProfileTest, AValueOutsideCodePage1252GivesTheDefault) {
  // The four escaped bytes are two Cyrillic letters in valid UTF-8, so the fallback to reading the
  // file as code page 1252 does not apply. The entry exists, so the caller's ",," is expected even
  // on a machine with a default printer.
  Write(Path(), "[windows]\ndevice=Checks,PDF,/home/\xD0\x94\xD0\xBC/out.pdf\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Get("windows", "device", ",,"), ",,");
  const std::string reason = testing::internal::GetCapturedStderr();
  EXPECT_NE(reason.find("[windows] device="), std::string::npos) << reason;
}

TEST_F(ProfileTest, MissingFileGivesTheDefault) {
  EXPECT_EQ(Get("intl", "sCurrency", "$"), "$");
  EXPECT_EQ(Get("intl", "sCurrency", nullptr), "");
}

TEST_F(ProfileTest, AnswerIsCutToTheBuffer) {
  Write(Path(), "[intl]\nkey=abcdefgh\n");
  char buffer[5] = "xxxx";
  // The size counts the terminator: 5 leaves room for four characters, 1 for none. With size 0 or
  // a null buffer the answer is 0. A default is cut in the same way, "default" to "def" at size 4.
  EXPECT_EQ(GetProfileString("intl", "key", "", buffer, 5), 4);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(GetProfileString("intl", "key", "", buffer, 1), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetProfileString("intl", "key", "", buffer, 0), 0);
  EXPECT_EQ(GetProfileString("intl", "key", "", nullptr, 5), 0);
  EXPECT_EQ(GetProfileString("intl", "missing", "default", buffer, 4), 3);
  EXPECT_STREQ(buffer, "def");
}

// Writing one entry: replaced where it is (whatever the case of its names),
// added to its section, or the section added; every other line as it was.
TEST_F(ProfileTest, WritingAnEntryChangesThatLineAlone) {
  // A replaced entry takes the caller's spelling of the key, while the section's heading keeps its
  // own. A new key goes after the section's last entry, ahead of the blank line before the next
  // section.
  const std::string start = "; printer\n[windows]\ndevice=Checks,PDF,/tmp/out.pdf\n\n[Import Statement]\n/a/home.qfn=eu-split\n";
  const struct {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"replaced", "import statement", "/A/HOME.QFN", "us-signed",
       "; printer\n[windows]\ndevice=Checks,PDF,/tmp/out.pdf\n\n[Import Statement]\n/A/HOME.QFN=us-signed\n"},
      {"added to its section", "Import Statement", "/b/work.qfn", "eu-split", start + "/b/work.qfn=eu-split\n"},
      {"added before the next section", "windows", "spooler", "yes",
       "; printer\n[windows]\ndevice=Checks,PDF,/tmp/out.pdf\nspooler=yes\n\n[Import Statement]\n/a/home.qfn=eu-split\n"},
      {"section added", "intl", "sCurrency", "$", start + "[intl]\nsCurrency=$\n"},
  };
  for (const auto& c : cases) {
    // Each case starts again from the same text, so none depends on the one before.
    Write(Path(), start);
    EXPECT_TRUE(WriteProfileString(c.section, c.key, c.value)) << c.name;
    std::ifstream in(Path(), std::ios::binary);
    // The whole file is compared, so a change to any other line fails too. The extra parentheses
    // keep this from being parsed as a function declaration.
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, c.after) << c.name;
    EXPECT_EQ(Get(c.section, c.key, "none"), c.value) << c.name;
  }
  fs::remove(Path());
  EXPECT_TRUE(WriteProfileString("intl", "sCurrency", "$"));
  EXPECT_EQ(Get("intl", "sCurrency", "none"), "$") << "a missing profile is made";
  fs::remove(Path());
  // A directory in the profile's place is there but cannot be read as a file, even by a user whom
  // file permissions would not stop.
  fs::create_directory(Path());
  EXPECT_FALSE(WriteProfileString("intl", "sCurrency", "$")) << "a profile that cannot be read is not replaced";
  EXPECT_TRUE(fs::is_directory(Path()));
}

TEST_F(ProfileTest, WithoutTheVariableTheConfigDirectoryHoldsTheProfile) {
  ::unsetenv("QUILLFEN_PROFILE");
  ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  Write((dir_ / "config" / "quillfen" / "win.ini").string(), "[intl]\nkey=from config\n");
  // Both files exist with different values, so the answer shows which one was read.
  Write(Path(), "[intl]\nkey=from variable\n");
  EXPECT_EQ(Get("intl", "key"), "from config");
  ::setenv("QUILLFEN_PROFILE", Path().c_str(), 1);
  // The variable wins over the config directory, and it takes effect on the next call, so the path
  // must not be remembered between calls.
  EXPECT_EQ(Get("intl", "key"), "from variable");
}

TEST_F(ProfileTest, MissingDeviceEntryNamesTheSystemsDefaultPrinter) {
  Write(Path(), "[windows]\nload=\n");
  // The expected answer depends on the machine: a default printer named Lab gives "Lab,CUPS,Lab",
  // and no printer gives the caller's ",,".
  const QString name = QPrinterInfo::defaultPrinter().printerName();
  const std::string expected = name.isEmpty() ? ",," : (name + ",CUPS," + name).toStdString();
  EXPECT_EQ(Get("windows", "device", ",,"), expected);
  EXPECT_EQ(Get("Windows", "Device", ",,"), expected);
  // Only that entry has the stand-in.
  EXPECT_EQ(Get("windows", "spooler", "none"), "none");
  // An entry in the file takes precedence over the system's printer.
  Write(Path(), "[windows]\ndevice=Checks,PDF,/tmp/checks.pdf\n");
  EXPECT_EQ(Get("windows", "device", ",,"), "Checks,PDF,/tmp/checks.pdf");
}

}  // namespace
