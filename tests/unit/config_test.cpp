// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "base/error.h"
#include "config/hints.h"
#include "config/ini.h"
#include "config/loader.h"
#include "config/variants.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "test_support.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {
namespace {

// ---- Corner values ---------------------------------------------------------

struct TCornerCase {
  const char* Value;
  std::optional<TCorner> Expected;
};

TEST(ParseCorner, AcceptsMysticStyleXY) {
  const TCornerCase cases[] = {
      {"3,6", TCorner{3, 6}},   {" 3 , 6 ", TCorner{3, 6}}, {"3,6,9", TCorner{3, 6}},
      {"3,6,x", TCorner{3, 6}}, {"$10,6", TCorner{16, 6}},  {"3,\t6", TCorner{3, 6}},
      {"3", std::nullopt},      {",6", std::nullopt},       {"3,", std::nullopt},
      {"0,6", std::nullopt},    {"3,0", std::nullopt},      {"-1,6", std::nullopt},
      {"a,6", std::nullopt},    {"3;6", std::nullopt},      {"3\t,6", std::nullopt},
      {"", std::nullopt},       {"3,6x", std::nullopt},     {"3 6,1", std::nullopt},
  };
  for (const TCornerCase& c : cases) {
    const std::optional<TCorner> corner = ParseCorner(c.Value);
    ASSERT_EQ(corner.has_value(), c.Expected.has_value()) << '"' << c.Value << '"';
    if (corner) {
      EXPECT_EQ(corner->X, c.Expected->X) << c.Value;
      EXPECT_EQ(corner->Y, c.Expected->Y) << c.Value;
    }
  }
}

// ---- The ini reader ----------------------------------------------------------

TEST(ParseIni, ReadsSectionsKeysAndQuotes) {
  const TIniFile ini =
      ParseIni(StringToBytes("ignored=before any section\r\n"
                             "; a comment\n"
                             "[ Main Board ]\r"
                             "  Key One = a value ; not a comment \n"
                             "Empty=\n"
                             "noequals\n"
                             "Quoted=\" spaced \"\n"
                             "Single='x'\n"
                             "Half=\"open\n"
                             "Eq=a=b\n"
                             "[x] trailing\n"
                             "key one=second\n"
                             "[main board]\n"
                             "Other=1\n"));
  ASSERT_EQ(ini.size(), 2u);
  EXPECT_EQ(ini[0].Name, " Main Board ");
  EXPECT_EQ(IniValue(IndexIni(ini), " MAIN board ", "key ONE"), "a value ; not a comment");
  EXPECT_EQ(IniValue(IndexIni(ini), " Main Board ", "Quoted"), " spaced ");
  EXPECT_EQ(IniValue(IndexIni(ini), " Main Board ", "Single"), "x");
  EXPECT_EQ(IniValue(IndexIni(ini), " Main Board ", "Half"), "\"open");
  EXPECT_EQ(IniValue(IndexIni(ini), " Main Board ", "Eq"), "a=b");
  EXPECT_EQ(IniValue(IndexIni(ini), " Main Board ", "Empty"), "");
  EXPECT_EQ(IniValue(IndexIni(ini), " Main Board ", "ignored"), "");
  // "[x] trailing" is no header: its key line still belongs to the first section.
  EXPECT_EQ(IniValue(IndexIni(ini), " Main Board ", "KEY ONE"), "a value ; not a comment");
  EXPECT_EQ(IniValue(IndexIni(ini), "main board", "Other"), "1");
  EXPECT_EQ(IniValue(IndexIni(ini), "absent", "Other"), "");
}

TEST(ParseIni, FirstSectionOfANameWinsForLookup) {
  const TIniFile ini = ParseIni(StringToBytes("[A]\nk=1\n[a]\nk=2\nj=3\n"));
  ASSERT_EQ(ini.size(), 2u);
  EXPECT_EQ(IniValue(IndexIni(ini), "a", "k"), "1");
  EXPECT_EQ(IniValue(IndexIni(ini), "A", "j"), "");
}

TEST(ParseIni, ByteOrderMarks) {
  const std::string plain = "[T]\nk=v\xC3\xA4\n";
  std::string utf16le = "\xFF\xFE";
  std::string utf16be = "\xFE\xFF";
  // "[T]\nk=v" then U+00E4, as UTF-16 code units.
  for (char16_t unit : std::u16string(u"[T]\nk=v\u00E4\n")) {
    utf16le += static_cast<char>(unit & 0xFF);
    utf16le += static_cast<char>(unit >> 8);
    utf16be += static_cast<char>(unit >> 8);
    utf16be += static_cast<char>(unit & 0xFF);
  }
  // UTF-8 stays as it is; UTF-16 becomes the platform's 8-bit text (UTF-8
  // on POSIX, the ANSI code page on Windows).
  const std::string narrowed = platform::NarrowFromUtf16(u"v\u00E4");
  const std::pair<std::string, std::string> cases[] = {
      {"\xEF\xBB\xBF" + plain, "v\xC3\xA4"}, {utf16le, narrowed}, {utf16be, narrowed}};
  for (const auto& [content, value] : cases) {
    const TIniFile ini = ParseIni(StringToBytes(content));
    ASSERT_EQ(ini.size(), 1u);
    EXPECT_EQ(ini[0].Name, "T");
    EXPECT_EQ(IniValue(IndexIni(ini), "T", "k"), value);
  }
}

// ---- LoadThemes --------------------------------------------------------------

class LoadThemesTest : public test::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    for (std::string_view tail : VariantTails) {
      WriteFile("t/bullet.blank" + std::string(tail), std::string(30, 'x') + "\r\n");
    }
  }

  // A theme section with all six variants; `changes` replace or remove
  // (empty value) keys.
  static std::string Section(const std::string& name,
                             const std::map<std::string, std::string>& changes = {},
                             bool sixVariants = true) {
    const char* right[] = {"78", "130", "158", "78", "130", "158"};
    std::vector<test::TIniVariant> variants;
    for (std::size_t k = 0; k < (sixVariants ? 6u : 4u); ++k) {
      variants.push_back(
          {"t/bullet.blank" + std::string(VariantTails[k]), "3,6", std::string(right[k]) + ",21"});
    }
    return test::IniSection(name, variants, changes);
  }

  std::string Load(const std::string& ini) {
    WriteFile("quillpost.ini", ini);
    try {
      themes_ = LoadThemes(PathOf("quillpost.ini"));
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }

  TThemeArr themes_;
};

TEST_F(LoadThemesTest, LoadsFourAndSixVariantThemes) {
  ASSERT_EQ(Load(Section("Default") + "; between\r\n" + Section("Dark", {}, false)), "");
  ASSERT_EQ(themes_.size(), 2u);
  EXPECT_EQ(themes_[0].Name, "Default");
  ASSERT_EQ(themes_[0].Variants.size(), 6u);
  ASSERT_EQ(themes_[1].Variants.size(), 4u);
  for (std::size_t k = 0; k < 6; ++k) {
    const TVariant& v = themes_[0].Variants[k];
    EXPECT_EQ(v.BlankPath, PathOf("t/bullet.blank" + std::string(VariantTails[k])));
    EXPECT_EQ(v.Dir, PathOf("t/"));
    EXPECT_EQ(v.Tail, VariantTails[k]);
    EXPECT_EQ(v.Width, TailWidth(VariantTails[k]));
    EXPECT_EQ(v.Top, 6);
    EXPECT_EQ(v.Left, 3);
    EXPECT_EQ(v.Bottom, 21);
  }
  EXPECT_EQ(themes_[0].Variants[1].Right, 130);
}

TEST_F(LoadThemesTest, TemplatePathsRelativeToTheIniAbsoluteAsWritten) {
  WriteFile("elsewhere/x.blank.ans", "x\r\n");
  const std::string absolute = PathOf("elsewhere/x.blank.ans");
  ASSERT_EQ(Load(Section("T", {{"BlankFile", "\"" + absolute + "\""},
                               {"BlankFileAsc", "t\\sub\\..\\.\\bullet.blank.asc"}})),
            "");
  EXPECT_EQ(themes_[0].Variants[0].BlankPath, absolute);
  EXPECT_EQ(themes_[0].Variants[0].Dir, PathOf("elsewhere/"));
  EXPECT_EQ(themes_[0].Variants[3].BlankPath, PathOf("t/bullet.blank.asc"));
}

TEST_F(LoadThemesTest, NamesMatchInAnyLetterCase) {
  std::string ini = Section("Default");
  for (const char* key : {"BlankFile=", "Coord1=", "Coord2="}) {
    const std::string lower = LowerAscii(key);
    ini.replace(ini.find(std::string("\n") + key) + 1, lower.size(), lower);
  }
  ASSERT_EQ(Load(ini), "");
  EXPECT_EQ(themes_[0].Variants[0].Right, 78);
}

TEST_F(LoadThemesTest, SectionsStartingWithASemicolonAreNoThemes) {
  ASSERT_EQ(Load("[;old]\r\nBlankFile=nothing\r\n" + Section("Default")), "");
  ASSERT_EQ(themes_.size(), 1u);
  EXPECT_EQ(themes_[0].Name, "Default");
}

TEST_F(LoadThemesTest, AcceptsAUtf8ByteOrderMark) {
  ASSERT_EQ(Load("\xEF\xBB\xBF" + Section("Default")), "");
  EXPECT_EQ(themes_[0].Name, "Default");
}

TEST_F(LoadThemesTest, AcceptsAUtf16File) {
  std::string utf16 = "\xFF\xFE";
  for (char c : Section("Default")) {
    utf16 += c;
    utf16 += '\0';
  }
  ASSERT_EQ(Load(utf16), "");
  EXPECT_EQ(themes_[0].Variants.size(), 6u);
}

TEST_F(LoadThemesTest, WindowEdgesAccepted) {
  ASSERT_EQ(Load(Section("T", {{"Coord2", "80,20"},
                               {"Coord2C132", "132,20"},
                               {"Coord1Asc", "80,5"},
                               {"Coord2Asc", "80,5"}})),
            "");
  EXPECT_EQ(themes_[0].Variants[0].Right, 80);
  EXPECT_EQ(themes_[0].Variants[3].Top, 5);
}

// Wrap and Letters: no key is today's way; either word in any letter case;
// each theme its own.
TEST_F(LoadThemesTest, WrapAndLettersPerTheme) {
  ASSERT_EQ(Load(Section("Plain") + Section("Words", {{"Wrap", "Words"}, {"Letters", "All"}}) +
                 Section("Spelled", {{"wrap", "hard"}, {"LETTERS", "german"}}) +
                 Section("Lower", {{"Wrap", "words"}, {"Letters", "all"}})),
            "");
  ASSERT_EQ(themes_.size(), 4u);
  const std::pair<TWrap, TLetters> expected[] = {{TWrap::Hard, TLetters::German},
                                                 {TWrap::Words, TLetters::All},
                                                 {TWrap::Hard, TLetters::German},
                                                 {TWrap::Words, TLetters::All}};
  for (std::size_t i = 0; i < themes_.size(); ++i) {
    EXPECT_EQ(themes_[i].Wrap, expected[i].first) << themes_[i].Name;
    EXPECT_EQ(themes_[i].Letters, expected[i].second) << themes_[i].Name;
  }
}

struct TFailureCase {
  const char* Name;
  std::string Ini;
  std::string Message;  // "{dir}" stands for the scratch directory
};

TEST_F(LoadThemesTest, ReportsTheFirstProblem) {
  const std::string d = Dir();
  const TFailureCase cases[] = {
      {"no sections", "; only a comment\r\n\r\n",
       "No theme sections found in " + d + "quillpost.ini."},
      {"no keys", "[Empty]\r\n", "Theme \"Empty\" is missing the BlankFile key."},
      {"160 without 132", Section("T", {{"BlankFileC132Asc", ""}}),
       "Wide ASCII requires both 132 and 160 templates."},
      {"132 without 160", Section("T", {{"BlankFileC160Asc", ""}}),
       "Theme \"T\" is missing the BlankFileC160Asc key."},
      {"missing C160", Section("T", {{"BlankFileC160", ""}}),
       "Theme \"T\" is missing the BlankFileC160 key."},
      {"no .blank", Section("T", {{"BlankFile", "t/bullet.ans"}}),
       "Blank template name must contain \".blank\": bullet.ans"},
      {"no extension", Section("T", {{"BlankFile", "t/bullet.blank"}}),
       "Blank template name has no extension: bullet.blank"},
      {"wrong tail", Section("T", {{"BlankFileC132", "t/bullet.blank.ans"}}),
       "Theme \"T\": BlankFileC132 must point to a *.c132.ans template, but got "
       "\"bullet.blank.ans\" (tail .ans)."},
      {"tail in capitals", Section("T", {{"BlankFileC132", "t/bullet.blank.C132.ANS"}}),
       "Theme \"T\": BlankFileC132 must point to a *.c132.ans template, but got "
       "\"bullet.blank.C132.ANS\" (tail .C132.ANS)."},
      {"corner missing", Section("T", {{"Coord1Asc", ""}}),
       "Theme \"T\" needs a Mystic-style Coord1Asc = X,Y report corner."},
      {"corner refused", Section("T", {{"Coord2C160", "3;6"}}),
       "Theme \"T\" needs a Mystic-style Coord2C160 = X,Y report corner."},
      {"rows", Section("T", {{"Coord1", "5,10"}, {"Coord2", "70,9"}}),
       "Theme \"T\", Coord1/Coord2: the report rows must be >= 1 and Coord1 Y <= Coord2 Y."},
      {"columns", Section("T", {{"Coord1C132Asc", "80,5"}, {"Coord2C132Asc", "79,9"}}),
       "Theme \"T\", Coord1C132Asc/Coord2C132Asc: the report columns must be >= 1 and "
       "Coord1 X <= Coord2 X."},
      {"too wide", Section("T", {{"Coord2", "81,20"}}),
       "Theme \"T\": variant .ans (width 80) cannot host the Coord1..Coord2 column window 3..81."},
      {"too wide 132", Section("T", {{"Coord2C132", "133,20"}}),
       "Theme \"T\": variant .c132.ans (width 132) cannot host the Coord1C132..Coord2C132 "
       "column window 3..133."},
      {"template absent", Section("T", {{"BlankFileC160", "t/gone.blank.c160.ans"}}),
       "Blank template not found: " + PathOf("t/gone.blank.c160.ans")},
      {"bad corner before absent template",
       Section("T", {{"BlankFileAsc", "t/gone.blank.asc"}, {"Coord2Asc", "x"}}),
       "Theme \"T\" needs a Mystic-style Coord2Asc = X,Y report corner."},
      {"wrap", Section("T", {{"Wrap", "Soft"}}),
       "Theme \"T\": Wrap must be Words or Hard, not \"Soft\"."},
      {"letters", Section("T", {{"Letters", "Latin-1"}}),
       "Theme \"T\": Letters must be All or German, not \"Latin-1\"."},
      {"a later theme fails the whole load", Section("Good") + Section("Bad", {{"Coord1", ""}}),
       "Theme \"Bad\" needs a Mystic-style Coord1 = X,Y report corner."},
  };
  for (const TFailureCase& c : cases) {
    EXPECT_EQ(Load(c.Ini), c.Message) << c.Name;
  }
}

// ---- Index templates -----------------------------------------------------------

// An index template for the variant, with its corners, as keys of a section.
std::map<std::string, std::string> IndexKeysOf(std::size_t k, const std::string& file,
                                               const std::string& c1 = "2,3",
                                               const std::string& c2 = "40,9") {
  return {{std::string(IndexKeys[k]), file},
          {std::string(IndexCoord1Keys[k]), c1},
          {std::string(IndexCoord2Keys[k]), c2}};
}

TEST_F(LoadThemesTest, IndexTemplatesOfAnySubsetOfVariants) {
  WriteFile("m/menu.blank.ans", "x\r\n");
  WriteFile("m/menu.blank.c160.asc", "x\r\n");
  std::map<std::string, std::string> keys = IndexKeysOf(0, "m/menu.blank.ans");
  keys.merge(IndexKeysOf(5, "m/menu.blank.c160.asc", "1,1", "160,2"));
  ASSERT_EQ(Load(Section("Menu", keys) + Section("Plain", {}, false)), "");
  const TTheme& menu = themes_[0];
  ASSERT_EQ(menu.Indexes.size(), 2u);
  EXPECT_EQ(menu.Indexes[0].Tail, ".ans");
  EXPECT_TRUE(menu.Indexes[0].Index);
  EXPECT_EQ(menu.Indexes[0].Dir, PathOf("m/"));
  EXPECT_EQ((std::vector<std::int32_t>{menu.Indexes[0].Left, menu.Indexes[0].Top,
                                       menu.Indexes[0].Right, menu.Indexes[0].Bottom}),
            (std::vector<std::int32_t>{2, 3, 40, 9}));
  EXPECT_EQ(menu.Indexes[1].Tail, ".c160.asc");
  EXPECT_EQ(menu.Indexes[1].Right, 160);
  EXPECT_EQ(IndexScreenPath(menu.Indexes[1]), PathOf("m/menu.c160.asc"));
  EXPECT_EQ(menu.IndexLine, "%N. %T");
  EXPECT_TRUE(themes_[1].Indexes.empty());
  EXPECT_FALSE(themes_[0].Variants[0].Index);

  ASSERT_EQ(Load(Section("Menu", {{"IndexLine", "\" |14%N |07%T \""}})), "");
  EXPECT_EQ(themes_[0].IndexLine, " |14%N |07%T ");
}

TEST_F(LoadThemesTest, IndexScreenIsTheTemplateNameWithoutBlank) {
  const std::pair<const char*, const char*> names[] = {
      {"bulletins.blank.ans", "bulletins.ans"},
      {"Menu.BLANK.c132.ans", "Menu.c132.ans"},
      {"a.blank.b.blank.asc", "a.b.blank.asc"},
  };
  for (const auto& [name, screen] : names) EXPECT_EQ(IndexScreenName(name), screen) << name;
}

TEST_F(LoadThemesTest, IndexTemplatesAreCheckedAsBulletinTemplatesAre) {
  WriteFile("m/menu.blank.ans", "x\r\n");
  const TFailureCase cases[] = {
      {"no .blank", Section("T", IndexKeysOf(0, "m/menu.ans")),
       "Index template name must contain \".blank\": menu.ans"},
      {"no extension", Section("T", IndexKeysOf(0, "m/menu.blank")),
       "Index template name has no extension: menu.blank"},
      {"wrong tail", Section("T", IndexKeysOf(1, "m/menu.blank.ans")),
       "Theme \"T\": IndexFileC132 must point to a *.c132.ans template, but got "
       "\"menu.blank.ans\" (tail .ans)."},
      {"corner missing", Section("T", IndexKeysOf(0, "m/menu.blank.ans", "")),
       "Theme \"T\" needs a Mystic-style IndexCoord1 = X,Y report corner."},
      {"rows", Section("T", IndexKeysOf(0, "m/menu.blank.ans", "2,9", "40,3")),
       "Theme \"T\", IndexCoord1/IndexCoord2: the report rows must be >= 1 and IndexCoord1 Y "
       "<= IndexCoord2 Y."},
      {"columns", Section("T", IndexKeysOf(0, "m/menu.blank.ans", "41,3", "40,9")),
       "Theme \"T\", IndexCoord1/IndexCoord2: the report columns must be >= 1 and IndexCoord1 "
       "X <= IndexCoord2 X."},
      {"too wide", Section("T", IndexKeysOf(0, "m/menu.blank.ans", "2,3", "81,9")),
       "Theme \"T\": variant .ans (width 80) cannot host the IndexCoord1..IndexCoord2 column "
       "window 2..81."},
      {"template absent", Section("T", IndexKeysOf(3, "m/menu.blank.asc")),
       "Index template not found: " + PathOf("m/menu.blank.asc")},
      // The bulletins' templates are checked first, as the keys' order has them.
      {"bulletin keys first",
       Section("T",
               [] {
                 auto keys = IndexKeysOf(0, "m/menu.blank.ans", "");
                 keys["Coord2C160Asc"] = "x";
                 return keys;
               }()),
       "Theme \"T\" needs a Mystic-style Coord2C160Asc = X,Y report corner."},
  };
  for (const TFailureCase& c : cases) {
    EXPECT_EQ(Load(c.Ini), c.Message) << c.Name;
  }
}

TEST_F(LoadThemesTest, AMissingIniSaysWhereItBelongs) {
  try {
    LoadThemes(PathOf("quillpost.ini"));
    FAIL() << "loaded a missing file";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "INI file not found: " + PathOf("quillpost.ini") +
                                             " (place quillpost.ini next to quillpost)");
  }
}

#ifndef _WIN32
// An ini the system cannot look at (here a link to itself) is not reported
// as missing, as if the sysop had only to put one there.
TEST_F(LoadThemesTest, AnIniThatCannotBeLookedAtSaysWhy) {
  std::filesystem::create_symlink("quillpost.ini", root_ / "quillpost.ini");
  EXPECT_EQ(test::ErrorOf([this] { LoadThemes(PathOf("quillpost.ini")); }),
            "Unable to open file \"" + PathOf("quillpost.ini") + "\": " + std::strerror(ELOOP));
}
#endif

TEST_F(LoadThemesTest, IniFilePathIsBesideTheExecutable) {
  platform::testing::SetExecutablePath(PathOf("tool/./quillpost"));
  EXPECT_EQ(IniFilePath(), PathOf("tool/quillpost.ini"));
}

TEST(IsSystemProgramFolder, KnowsTheSystemsFoldersOfPrograms) {
  const std::pair<const char*, bool> cases[] = {
      {"/usr/bin", true},
      {"/usr/bin/", true},
      {"/usr/local/bin", true},
      {"C:\\Program Files\\quillpost", true},
      {"D:\\PROGRAM FILES (X86)\\quillpost\\", true},
      {"C:\\Program Files", true},
      {"/home/sysop/board", false},
      {"/usr/bin2", false},
      {"C:\\Program Files Backup\\quillpost", false},
      {"C:\\mystic\\quillpost", false},
  };
  for (const auto& [folder, system] : cases)
    EXPECT_EQ(IsSystemProgramFolder(folder), system) << folder;
}

// A program in a system folder finds no quillpost.ini there: the hint sends
// the sysop to a link in the board's folder, not into that folder.
TEST_F(LoadThemesTest, NoIniBesideAProgramInASystemFolderHints) {
#ifdef _WIN32
  const std::string program = "C:\\Program Files\\quillpost\\quillpost.exe";
#else
  const std::string program = "/usr/bin/quillpost";
#endif
  for (const auto& [path, hinted] : {std::pair{program, true}, {PathOf("quillpost"), false}}) {
    platform::testing::SetExecutablePath(path);
    std::vector<std::string> hints{"none raised"};
    try {
      LoadThemes(IniFilePath());
    } catch (const Error& error) {
      hints = error.Hints;
    }
    const std::vector<std::string> link = {
        "make a link to quillpost in the board's folder, beside its quillpost.ini, and run that "
        "(see \"Install on Linux\")."};
    EXPECT_EQ(hints, hinted ? link : std::vector<std::string>{}) << path;
  }
}

}  // namespace
}  // namespace quillpost
