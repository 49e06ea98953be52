#include "platform/paths.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using testing_support::TempDir;

namespace {

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Ikony/D_Play.bmp", "x");
    dir.Write("On_CD/Gfx/Main.bmp", "m");
    dir.Write("Sterujace/b_two.txt", "2");
    dir.Write("Sterujace/A_one.TXT", "1");
    dir.Write("Sterujace/c_three.txt", "3");
    dir.Write("Sterujace/notes.doc", "-");
    dir.Write("Wav/\u017Aród\u0142o.wav", "w");  // UTF-8 name on disk
  }
  TempDir dir;
};

TEST_F(PathsTest, WindowsNamesFindRealFiles) {
  struct Case { const char* name; const char* real; };
  const Case cases[] = {
      {"Ikony\\D_Play.bmp", "Ikony/D_Play.bmp"},
      {"Ikony\\D_play.bmp", "Ikony/D_Play.bmp"},
      {"IKONY\\d_PLAY.BMP", "Ikony/D_Play.bmp"},
      {"ikony/d_play.bmp", "Ikony/D_Play.bmp"},
      {"On_CD\\gfx\\main.bmp", "On_CD/Gfx/Main.bmp"},
      {"On_CD\\\\Gfx\\Main.bmp", "On_CD/Gfx/Main.bmp"},
      {"On_CD\\Gfx\\..\\Gfx\\Main.bmp", "On_CD/Gfx/Main.bmp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ResolveUnder(dir.path(), c.name), dir.path() + c.real) << c.name;
    EXPECT_EQ(platform::Resolve(dir.path() + c.name), dir.path() + c.real) << c.name;
  }
}

TEST_F(PathsTest, MissingComponentsAndEscapesGiveNothing) {
  for (const char* name : {"Ikony\\Nothing.bmp", "Nowhere\\D_Play.bmp", "..\\etc\\passwd", "Ikony\\..\\..\\x",
                           "\\Ikony\\D_Play.bmp"})
    EXPECT_EQ(platform::ResolveUnder(dir.path(), name), "") << name;
  // Climbing above the base is refused even where the name, taken without
  // the climb, would find a file.
  for (const char* name : {"..\\Ikony\\D_Play.bmp", "Ikony\\..\\..\\Ikony\\D_Play.bmp", "../ikony/d_play.bmp",
                           ".\\..\\Ikony\\D_Play.bmp"})
    EXPECT_EQ(platform::ResolveUnder(dir.path(), name), "") << name;
  EXPECT_EQ(platform::ResolveUnder(dir.path() + "On_CD", "..\\Gfx\\Main.bmp"), "");
  EXPECT_EQ(platform::ResolveUnder(dir.path() + "On_CD", "Gfx\\..\\Gfx\\Main.bmp"), dir.path() + "On_CD/Gfx/Main.bmp");
}

TEST_F(PathsTest, ProgramFolderCannotBeLeft) {
  const std::string old = platform::ProgramFolder();
  platform::SetProgramFolder(dir.path() + "On_CD");
  EXPECT_EQ(platform::Resolve(dir.path() + "On_CD\\..\\Ikony\\D_Play.bmp"), "");
  EXPECT_EQ(platform::Resolve(dir.path() + "On_CD\\GFX\\MAIN.BMP"), dir.path() + "On_CD/Gfx/Main.bmp");
  platform::SetProgramFolder(old);
}

TEST_F(PathsTest, CodePageNamesMatchUtf8Names) {
  // A course file names it in code page 1250 bytes, upper case.
  const std::string cp1250Name = "Wav\\" + testing_support::Cp1250("\u0179RÓD\u0141O.WAV");
  EXPECT_EQ(platform::ResolveUnder(dir.path(), cp1250Name), dir.path() + "Wav/\u017Aród\u0142o.wav");
}

TEST_F(PathsTest, WritingResolvesFoldersAndKeepsANewName) {
  EXPECT_EQ(platform::ResolveForWrite(dir.path() + "ikony\\New.txt"), dir.path() + "Ikony/New.txt");
  EXPECT_EQ(platform::ResolveForWrite(dir.path() + "ikony\\d_play.BMP"), dir.path() + "Ikony/D_Play.bmp");
  EXPECT_EQ(platform::ResolveForWrite(dir.path() + "NoFolder\\New.txt"), "");
}

TEST_F(PathsTest, NewFilesAreSeenAfterTheFolderChanges) {
  EXPECT_EQ(platform::ResolveUnder(dir.path(), "ikony\\later.bmp"), "");
  dir.Write("Ikony/Later.BMP", "l");
  EXPECT_EQ(platform::ResolveUnder(dir.path(), "ikony\\later.bmp"), dir.path() + "Ikony/Later.BMP");
}

// Names that differ only in case: a request in neither spelling takes the
// one that sorts first, whatever the order of the folder, every time.
TEST_F(PathsTest, TwoSpellingsInOneFolderGiveTheSameChoiceEveryTime) {
  for (int i = 0; i < 24; ++i) {
    const std::string n = std::to_string(10 + i);
    // Made in both orders, so that no order of the folder gives the answer.
    if (i % 2) dir.Write("Two/a" + n + ".TXT", "lower");
    dir.Write("Two/A" + n + ".txt", "upper");
    if (i % 2 == 0) dir.Write("Two/a" + n + ".TXT", "lower");
  }
  for (int round = 0; round < 2; ++round) {
    platform::ClearPathCache();
    for (int i = 0; i < 24; ++i) {
      const std::string n = std::to_string(10 + i);
      EXPECT_EQ(platform::ResolveUnder(dir.path(), "two\\a" + n + ".txt"), dir.path() + "Two/A" + n + ".txt") << n;
      EXPECT_EQ(platform::ResolveUnder(dir.path(), "Two\\a" + n + ".TXT"), dir.path() + "Two/a" + n + ".TXT") << n;
    }
  }
}

TEST_F(PathsTest, ListingByMaskIsSortedWithoutRegardToCase) {
  const auto names = platform::ListByMask(dir.path() + "sterujace\\*.txt");
  EXPECT_EQ(names, (std::vector<std::string>{"A_one.TXT", "b_two.txt", "c_three.txt"}));
  EXPECT_EQ(platform::ListByMask(dir.path() + "Sterujace\\?_t*.*"),
            (std::vector<std::string>{"b_two.txt", "c_three.txt"}));
  EXPECT_TRUE(platform::ListByMask(dir.path() + "Missing\\*.txt").empty());
}

// Only files are listed: a folder whose name fits the mask is not, a link
// to a file is, a link to nothing is not.
TEST_F(PathsTest, ListingByMaskTakesFilesAndLinksToFiles) {
  const std::string folder = dir.path() + "Sterujace/";
  ASSERT_EQ(::mkdir((folder + "d_folder.txt").c_str(), 0755), 0);
  ASSERT_EQ(::symlink((folder + "b_two.txt").c_str(), (folder + "e_link.txt").c_str()), 0);
  ASSERT_EQ(::symlink((folder + "nothing.txt").c_str(), (folder + "f_dangling.txt").c_str()), 0);
  platform::ClearPathCache();
  EXPECT_EQ(platform::ListByMask(dir.path() + "sterujace\\*.txt"),
            (std::vector<std::string>{"A_one.TXT", "b_two.txt", "c_three.txt", "e_link.txt"}));
}

}  // namespace
