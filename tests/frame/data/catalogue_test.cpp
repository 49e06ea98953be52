/*
 * Drives the exercise catalogue from end to end: control files and introductory lessons are built
 * into the global ExerciseInfoTable, saved as fixed 548-byte records in User/cw_info.txt, loaded
 * again and updated with scores. Tests set up files and globals first, then call the build or
 * load, and compare the table or the raw bytes of the file with what they expect. A failed build
 * or load marks the catalogue as not whole, and from then on saving is refused until a later one
 * succeeds. The last part reads the demo course and follows its control lines to the items they
 * name.
 */
#include "frame/data/catalogue.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

using testing_support::MessageCatcher;
using testing_support::TempDir;

namespace {

// The code under test works on global folders and tables, so every test gets a fresh temporary
// folder and has the globals pointed at it or emptied. State left by one test would otherwise show
// up in the next.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ExeDir = ProgramDir = dir.path();
    UserDir = dir.path() + "User\\";
    // A file inside User makes the folder exist before the first save.
    dir.Write("User/.keep", "");
    IntroLessonTable = TIntroLessonTable{};
    // Only the count is reset. Records past Count keep whatever an earlier test put there, so a
    // test may rely on them only after a build or load has filled them.
    ExerciseInfoTable.Count = 0;
    // The cache outlives a single test, while the folder it describes does not.
    platform::ClearPathCache();
  }

  // Writes two control files and one lesson that together give 14 records: four for the D line,
  // five for S, one each for G and K, and three for the lesson steps. The lines starting with a
  // lower case letter, a digit or a blank, and the empty line, must add nothing and must not end
  // the reading. The S title holds a further equals sign, so only the first two may split a line.
  void WriteCourse() {
    dir.Write("Sterujace/1_dom.txt",
              "Dom i rodzina\r\n"
              "D=D_1=At home\r\n"
              "d=D_9=lower case letter: no record\r\n"
              "7=D_8=digit: no record\r\n"
              "\r\n"
              " =D_7=blank: no record\r\n"
              "S=cw_dom\\cw_dom_1.bc3=Words = with an equals sign\r\n"
              "G=cw_grz\\cw_grz_1.txt=Present simple\r\n"
              "K=K_dom=Crossword\r\n");
    dir.Write("Sterujace/2_miasto.txt", "Miasto\r\n");
    // The build opens the file named by a G line and takes the sub-type from characters 5 and 6 of
    // its first line, counted from 0. Here that is "30", which gives type 210.
    dir.Write("cw_grz/cw_grz_1.txt", "gram_30_table\r\nmore\r\n");
    IntroLessonTable.Count = 1;
    // Lessons and their steps are numbered from 1, like the records of the catalogue.
    auto& l = IntroLessonTable.Lessons[1];
    l.Name = "Lekcja 1";
    l.StepCount = 3;
    l.StepTypes[1] = 20, l.StepIds[1] = "wd_1";
    l.StepTypes[2] = 6, l.StepIds[2] = "cw_grz\\w_1.txt";
    l.StepTypes[3] = 7, l.StepIds[3] = "cw_grz\\w_2.txt";
  }

  std::string CatalogueBytes() const { return dir.Read("User/cw_info.txt"); }

  TempDir dir;
};

// The order matters as much as the content: other tests address records by position, for example
// record 3 for D_1 with type 73 and record 11 for K_dom.
TEST_F(CatalogueTest, BuildMakesRecordsPerGroupLetterInFileAndTableOrder) {
  WriteCourse();
  BuildCatalogue();
  struct Want {
    const char* id;
    int type;
    const char* data;
    const char* prefix;
  };
  const Want want[] = {
      {"D_1", 70, "At home", "1"},
      {"D_1", 71, "At home", "1"},
      {"D_1", 73, "At home", "1"},
      {"D_1", 74, "At home", "1"},
      {"cw_dom\\cw_dom_1.bc3", 200, "Words = with an equals sign", "1"},
      {"cw_dom\\cw_dom_1.bc3", 201, "Words = with an equals sign", "1"},
      {"cw_dom\\cw_dom_1.bc3", 202, "Words = with an equals sign", "1"},
      {"cw_dom\\cw_dom_1.bc3", 203, "Words = with an equals sign", "1"},
      {"cw_dom\\cw_dom_1.bc3", 204, "Words = with an equals sign", "1"},
      {"cw_grz\\cw_grz_1.txt", 210, "Present simple", "1"},
      {"K_dom", 208, "Crossword", "1"},
      // Introductory steps: 6 and 7 become 211 and 212; the prefix is that of
      // the last control file, even one with only its header.
      {"wd_1", 20, "", "2"},
      {"cw_grz\\w_1.txt", 211, "", "2"},
      {"cw_grz\\w_2.txt", 212, "", "2"},
  };
  ASSERT_EQ(ExerciseInfoTable.Count, static_cast<int>(std::size(want)));
  for (size_t i = 0; i < std::size(want); ++i) {
    // The expected list counts from 0 and the table from 1.
    const TExerciseInfo& r = ExerciseInfoTable.Items[i + 1];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(r.Id, want[i].id);
    EXPECT_EQ(r.TypeCode, want[i].type);
    EXPECT_EQ(r.Data, want[i].data);
    EXPECT_EQ(r.Prefix, want[i].prefix);
    EXPECT_EQ(r.Attempts, 0);
    EXPECT_EQ(r.LastDate, 0.0);
  }
}

// The first character alone decides, and its case counts: "S" gives 102 without any equals sign,
// while "d" and the empty line give 0.
TEST_F(CatalogueTest, ControlCodeOfEachGroupLetter) {
  const std::pair<const char*, int> cases[] = {
      {"D=x=y", 100}, {"P=x", 101}, {"S", 102}, {"Z=", 103}, {"K", 104}, {"H", 105}, {"G", 106},
      {"R", 107},     {"T", 130},   {"d", 0},   {"1", 0},    {" ", 0},  {"", 0},   {"X", 0}};
  for (const auto& [line, code] : cases) EXPECT_EQ(ParseControlCode(line), code) << line;
}

// Pins the offsets of the stored fields: Id has its length at 0 and room for 100 bytes, Data its
// length at 101 and room for 250, the type code starts at 352, the date at 356, the percent is at
// 364, the attempts start at 368, and Prefix has its length at 373 and room for 12. Moving one of
// them would make existing files unreadable.
TEST_F(CatalogueTest, RecordLayoutIsByteExact) {
  TExerciseInfo r;
  r.Id = "D_12";
  r.Data = "Title";
  r.TypeCode = 73;
  r.LastDate = DateSerial(2024, 1, 1);
  r.LastPercent = 85;
  // Four different bytes show the byte order: the lowest, 4, must come first at 368 and the
  // highest, 1, last at 371.
  r.Attempts = 0x01020304;
  r.Prefix = "14";
  const auto b = EncodeExerciseInfo(r);
  ASSERT_EQ(b.size(), 548u);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[1]), 4), "D_12");
  EXPECT_EQ(b[101], 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[102]), 5), "Title");
  EXPECT_EQ(b[352], 73);
  EXPECT_EQ(b[353], 0);
  EXPECT_EQ(b[354], 1);
  EXPECT_EQ(b[355], 0);
  EXPECT_EQ(DateSerial(2024, 1, 1), 45292.0);
  const double d = 45292.0;
  uint8_t le[8];
  std::memcpy(le, &d, 8);  // the test machine is little-endian
  EXPECT_EQ(0, std::memcmp(&b[356], le, 8));
  EXPECT_EQ(b[364], 85);
  EXPECT_EQ(b[368], 4);
  EXPECT_EQ(b[369], 3);
  EXPECT_EQ(b[370], 2);
  EXPECT_EQ(b[371], 1);
  EXPECT_EQ(b[373], 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[374]), 2), "14");
  // The prefix room ends at 374 + 12 = 386, and the rest of a fresh record is zero.
  for (size_t i = 386; i < 548; ++i) EXPECT_EQ(b[i], 0) << i;

  // Long fields are cut to their room.
  r.Id = std::string(130, 'i');
  r.Data = std::string(300, 'd');
  r.Prefix = std::string(20, 'p');
  // The length byte must hold the cut length, not the given one. With 130 characters in Id, a
  // stored 130 would make a reader run past the room of 100 into the next field.
  const auto c = EncodeExerciseInfo(r);
  EXPECT_EQ(c[0], 100);
  EXPECT_EQ(c[101], 250);
  EXPECT_EQ(c[373], 12);
  const TExerciseInfo back = DecodeExerciseInfo(c.data());
  EXPECT_EQ(back.Id, std::string(100, 'i'));
  EXPECT_EQ(back.Data, std::string(250, 'd'));
  EXPECT_EQ(back.Prefix, std::string(12, 'p'));
}

TEST_F(CatalogueTest, BuildSaveLoadSaveGivesTheSameBytes) {
  WriteCourse();
  BuildCatalogue();
  ASSERT_TRUE(SaveCatalogue());
  const std::string first = CatalogueBytes();
  ASSERT_EQ(first.size(), 14u * 548u);
  const int count = ExerciseInfoTable.Count;
  // Emptying the table first proves that the records checked below come from the file.
  ExerciseInfoTable.Count = 0;
  ASSERT_TRUE(LoadCatalogue());
  EXPECT_EQ(ExerciseInfoTable.Count, count);
  EXPECT_EQ(ExerciseInfoTable.Items[3].TypeCode, 73);
  ASSERT_TRUE(SaveCatalogue());
  EXPECT_EQ(CatalogueBytes(), first);
}

TEST_F(CatalogueTest, LoadKeepsBytesThatCarryNoMeaning) {
  // A file written elsewhere may hold leftovers after a string's length and
  // in the reserved room; loading and saving keeps them.
  std::string rec(548, '\0');
  // The pattern gives neighbouring bytes different values, so a byte that is lost, cleared or
  // moved shows up in the comparison.
  for (size_t i = 0; i < rec.size(); ++i) rec[i] = static_cast<char>(i * 7 + 3);
  // With lengths 3, 2 and 1, bytes 4 to 100, 104 to 351 and 375 to 385 lie behind the end of their
  // strings. No decoded field carries them, so they survive only if the record keeps its original
  // bytes.
  rec[0] = 3;
  rec[101] = 2;
  rec[373] = 1;
  dir.Write("User/cw_info.txt", rec + rec);
  ASSERT_TRUE(LoadCatalogue());
  ASSERT_EQ(ExerciseInfoTable.Count, 2);
  ASSERT_TRUE(SaveCatalogue());
  EXPECT_EQ(CatalogueBytes(), rec + rec);
}

TEST_F(CatalogueTest, RecordResultChangesOnlyItsRecord) {
  WriteCourse();
  BuildCatalogue();
  ASSERT_TRUE(SaveCatalogue());
  const std::string before = CatalogueBytes();

  // RecordResult saves by itself, which is why the file can be read right after it.
  RecordResult("D_1", 73, 80);
  const std::string after = CatalogueBytes();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // Dividing by the record size gives the record's index from 0. D_1 with type 73 is record 3,
    // so its index is 2 and bytes 1096 to 1643 are the ones allowed to differ.
    if (i / 548 != 2) {
      ASSERT_EQ(before[i], after[i]) << "byte " << i;
    }
  }
  const TExerciseInfo r = DecodeExerciseInfo(reinterpret_cast<const uint8_t*>(after.data()) + 2 * 548);
  EXPECT_EQ(r.Attempts, 1);
  EXPECT_EQ(r.LastPercent, 80);
  EXPECT_EQ(r.LastDate, TodayDateSerial());

  EXPECT_FALSE(WasDone("K_dom"));
  EXPECT_TRUE(WasDone("D_1"));  // any one of its modes counts

  // A new score replaces the last one even when it is lower, here 40 after 80, while the attempts
  // add up.
  RecordResult("D_1", 73, 40);
  EXPECT_EQ(ExerciseInfoTable.Items[3].Attempts, 2);
  EXPECT_EQ(ExerciseInfoTable.Items[3].LastPercent, 40);
  // The same id with type 70 is a record of its own and stays untouched.
  EXPECT_EQ(ExerciseInfoTable.Items[1].Attempts, 0);
}

// The records of a built table as one whole encode would write them.
std::string FullEncode() {
  std::string out;
  for (int i = 1; i <= ExerciseInfoTable.Count; ++i) {
    TExerciseInfo r = ExerciseInfoTable.Items[static_cast<size_t>(i)];
    // Putting Raw back to its default leaves the fields as the only source of the bytes. Without
    // this, leftovers kept in the record would appear on both sides of a comparison and hide a
    // difference.
    r.Raw = TExerciseInfo().Raw;
    const auto b = EncodeExerciseInfo(r);
    out.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return out;
}

// A save writes again only the records whose fields changed; whatever way
// they changed (a score, or the table written directly), the file is the
// one a whole encode gives.
TEST_F(CatalogueTest, SaveAfterChangesEqualsAWholeEncode) {
  WriteCourse();
  BuildCatalogue();
  ASSERT_TRUE(SaveCatalogue());
  ASSERT_EQ(CatalogueBytes(), FullEncode());

  RecordResult("D_1", 73, 80);
  RecordResult("K_dom", 208, 35);
  EXPECT_EQ(CatalogueBytes(), FullEncode());

  auto& items = ExerciseInfoTable.Items;
  // These writes go past RecordResult, so the save has to find the changes by itself. Each line
  // touches another field or another kind of change.
  items[1].Attempts = 7;
  items[2].LastDate = -0.0;  // equal to 0, but other bytes
  // 255 is the highest value the percent byte can hold.
  items[4].LastPercent = 255;
  items[5].Data += " and more";
  items[6].TypeCode = 99;
  items[7].Id += "x";
  items[8].Prefix = std::string(20, 'p');  // cut to 12
  items[9].Id.back() = 'Z';                // same length, other text
  ASSERT_TRUE(SaveCatalogue());
  const std::string changed = CatalogueBytes();
  EXPECT_EQ(changed, FullEncode());
  // 548 skips record 1, and 363 is the last byte of the double that starts at 356, the one with
  // the sign in little-endian order.
  EXPECT_EQ(changed[548 + 363], '\x80');  // record 2: the sign byte of -0.0

  // Records taken away and added directly.
  ExerciseInfoTable.Count -= 3;
  ASSERT_TRUE(SaveCatalogue());
  EXPECT_EQ(CatalogueBytes(), FullEncode());
  // The count goes from 11 to 16. Records 12 to 14 come back with their old contents and 15 and 16
  // are new to the file, so the save must also write records that lay beyond its previous end.
  ExerciseInfoTable.Count += 5;
  items[static_cast<size_t>(ExerciseInfoTable.Count)].Id = "added";
  ASSERT_TRUE(SaveCatalogue());
  EXPECT_EQ(CatalogueBytes(), FullEncode());

  // A whole table put back over the one in use.
  const int count = ExerciseInfoTable.Count;
  // Real copies are needed here, since both places are overwritten in turn. The exchange moves
  // whole records, so whatever a record remembers of its saved bytes moves to another position
  // with it.
  const TExerciseInfo first = items[1], last = items[static_cast<size_t>(count)];
  items[1] = last;
  items[static_cast<size_t>(count)] = first;
  ASSERT_TRUE(SaveCatalogue());
  EXPECT_EQ(CatalogueBytes(), FullEncode());
}

// A loaded file keeps its bytes through a score; a build after it starts
// from blank records, with nothing left of the loaded file.
TEST_F(CatalogueTest, LoadedBytesStayWithTheirRecordsAndABuildStartsBlank) {
  std::string rec(548, '\0');
  for (size_t i = 0; i < rec.size(); ++i) rec[i] = static_cast<char>(i * 7 + 3);
  rec[0] = 3;
  rec[101] = 2;
  rec[373] = 1;
  std::string second = rec;
  // A different first letter of the id makes the score below find the second record and leave the
  // first alone.
  second[1] = 'B';
  dir.Write("User/cw_info.txt", rec + second);
  ASSERT_TRUE(LoadCatalogue());
  ASSERT_EQ(ExerciseInfoTable.Count, 2);

  // The expected record is decoded from the same bytes, so it brings the leftovers along, and
  // encoding it after the three changes gives the exact result. Id and type are taken from it too,
  // because the pattern decides their values.
  TExerciseInfo want = DecodeExerciseInfo(reinterpret_cast<const uint8_t*>(second.data()));
  RecordResult(want.Id, want.TypeCode, 64);
  ++want.Attempts;
  want.LastPercent = 64;
  want.LastDate = TodayDateSerial();
  const auto b = EncodeExerciseInfo(want);
  EXPECT_EQ(CatalogueBytes(), rec + std::string(reinterpret_cast<const char*>(b.data()), b.size()));

  WriteCourse();
  BuildCatalogue();
  ASSERT_TRUE(SaveCatalogue());
  // FullEncode uses no kept bytes, so equality here means that the build dropped those of the
  // loaded file.
  EXPECT_EQ(CatalogueBytes(), FullEncode());
}

TEST_F(CatalogueTest, PercentIsStoredAsShownAndOnlyOutsideItsByteClamped) {
  WriteCourse();
  BuildCatalogue();
  // Values above 100 are kept as they are, such as 112. Only what does not fit a byte is moved to
  // the nearest end: -5 becomes 0 and 300 becomes 255.
  const std::pair<int, int> cases[] = {{-5, 0}, {0, 0},     {100, 100}, {101, 101},
                                       {112, 112}, {255, 255}, {256, 255}, {300, 255}};
  for (const auto& [given, stored] : cases) {
    RecordResult("K_dom", 208, given);
    EXPECT_EQ(ExerciseInfoTable.Items[11].LastPercent, stored) << given;
  }
}

TEST_F(CatalogueTest, UnknownExerciseShowsTheMessageOnceAndKeepsTheFile) {
  WriteCourse();
  BuildCatalogue();
  ASSERT_TRUE(SaveCatalogue());
  const std::string before = CatalogueBytes();
  MessageCatcher catcher;
  RecordResult("D_1", 72, 50);  // the id is there, but not with this type code
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0].text, "Nie odnaleziono cwiczenia o podanym ID w cw_info");
  EXPECT_EQ(CatalogueBytes(), before);
  EXPECT_EQ(FindExercise("d_1", 70), -1);  // ids compare exactly
  // The result is a position counted from 1, with -1 for no match.
  EXPECT_EQ(FindExercise("D_1", 70), 1);
}

TEST_F(CatalogueTest, ACatalogueThatDidNotLoadWholeIsNeverWrittenBack) {
  WriteCourse();
  BuildCatalogue();
  ASSERT_TRUE(SaveCatalogue());
  const std::string whole = CatalogueBytes();

  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
  };
  // The whole file has 14 * 548 = 7672 bytes. Cutting 100 or adding one breaks the multiple of
  // 548, whereas 1001 blank records have a valid length and fail only because the table holds
  // 1000.
  const Case cases[] = {
      {"missing", ""},
      {"truncated", whole.substr(0, whole.size() - 100)},
      {"one byte more", whole + "x"},
      {"over the capacity", std::string(1001 * 548, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes.empty())
      ::unlink((dir.path() + "User/cw_info.txt").c_str());
    else
      dir.Write("User/cw_info.txt", c.bytes);
    // The file was replaced or removed without the path cache being told.
    platform::ClearPathCache();
    // A new catcher for each case keeps the count of messages at one per failed load.
    MessageCatcher catcher;
    EXPECT_FALSE(LoadCatalogue());
    ASSERT_EQ(catcher.messages.size(), 1u);
    EXPECT_TRUE(catcher.messages[0].text.contains("cw_info.txt"));
    // Polish letters come out as Polish letters.
    if (c.bytes.size() % 548 != 0)
      EXPECT_TRUE(catcher.messages[0].text.contains(QString::fromUtf8(u8"jego długość nie jest wielokrotnością 548 bajtów")))
          << catcher.messages[0].text.toStdString();
    EXPECT_FALSE(CatalogueIsWhole());
    EXPECT_LE(ExerciseInfoTable.Count, ExerciseInfoCapacity);
    // A score and the exit leave the learner's file as it was.
    RecordResult("D_1", 70, 90);
    EXPECT_FALSE(SaveCatalogue());
    // For the missing file this compares with an empty string: neither call may have created it.
    EXPECT_EQ(CatalogueBytes(), c.bytes);
  }
}

TEST_F(CatalogueTest, BuildFailureLeavesNothingToSave) {
  WriteCourse();
  // The build has to open the file of a G line to learn its sub-type, so a missing one stops the
  // whole build with an exception.
  dir.Write("Sterujace/3_x.txt", "Header\r\nG=cw_grz\\missing.txt=Gone\r\n");
  EXPECT_THROW(BuildCatalogue(), EInOutError);
  // The failure names the control file, its line and the file it names, in
  // readable letters (the name is course text in code page 1250) and with
  // the system's separators.
  struct Case {
    std::string line;
    const char* shown;
  };
  const Case cases[] = {
      {"G=cw_grz\\missing.txt=Gone", "line 3: Cannot open file \"" },
      {"G=cw_grz\\" + testing_support::Cp1250("żółw") + ".txt=Gone", "cw_grz/żółw.txt\""},
      {"G==Gone", "(the \"G\" line names no file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    dir.Write("Sterujace/3_x.txt", "Header\r\nP=P_dom=Dom\r\n" + c.line + "\r\n");
    try {
      BuildCatalogue();
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      // The exception text holds course bytes, so it is turned into readable text before the
      // letters are compared.
      const QString text = platform::MessageText(e.what());
      EXPECT_TRUE(text.contains(QStringLiteral("3_x.txt, line 3: Cannot open file"))) << text.toStdString();
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.shown))) << text.toStdString();
      EXPECT_FALSE(text.contains(u'\\')) << text.toStdString();
    }
  }
  EXPECT_FALSE(CatalogueIsWhole());
  EXPECT_FALSE(SaveCatalogue());
  // The fixture starts without a catalogue file, and the refused save must not leave one behind.
  EXPECT_EQ(CatalogueBytes(), "");
}

TEST_F(CatalogueTest, GrammarLineWithUnknownSubTypeAddsNothing) {
  // The sub-type is read by position alone: "12345310" has "31" at characters 5 and 6 and gives
  // 211, "xxxxx35" gives 212. "99" is skipped without an error, and the catalogue still builds.
  dir.Write("Sterujace/1_a.txt", "H\r\nG=g31.txt=a\r\nG=g35.txt=b\r\nG=g99.txt=c\r\n");
  dir.Write("g31.txt", "12345310\r\n");
  dir.Write("g35.txt", "xxxxx35\r\n");
  dir.Write("g99.txt", "xxxxx99\r\n");
  BuildCatalogue();
  ASSERT_EQ(ExerciseInfoTable.Count, 2);
  EXPECT_EQ(ExerciseInfoTable.Items[1].TypeCode, 211);
  EXPECT_EQ(ExerciseInfoTable.Items[2].TypeCode, 212);
}

TEST_F(CatalogueTest, CapacitiesHold) {
  // Only the first 30 control files (in name order) are read...
  auto writeFiles = [&](int files, int lines) {
    for (int f = 1; f <= files; ++f) {
      std::string text = "Header\r\n";
      for (int i = 1; i <= lines; ++i) text += "K=K_" + std::to_string(f) + "_" + std::to_string(i) + "=t\r\n";
      char name[32];
      // Two digits make the name order equal to the number order. Without the leading zero, 10
      // would sort before 2 and another file would be the one left out.
      std::snprintf(name, sizeof name, "Sterujace/%02d_t.txt", f);
      dir.Write(name, text);
    }
    platform::ClearPathCache();
  };
  // 31 files of 20 lines hold 620 entries, but the last file is not read, which leaves 30 * 20 =
  // 600.
  writeFiles(31, 20);
  BuildCatalogue();
  EXPECT_EQ(ExerciseInfoTable.Count, 600);
  EXPECT_EQ(ExerciseInfoTable.Items[600].Prefix, "30");
  // ... and the table stops at 1000 records.
  writeFiles(31, 70);
  BuildCatalogue();
  EXPECT_EQ(ExerciseInfoTable.Count, 1000);
  EXPECT_EQ(ExerciseInfoTable.Items[1000].Id, "K_15_20");
  // Reaching the capacity is no failure: the table stays whole and may be saved.
  EXPECT_TRUE(CatalogueIsWhole());
}

// A child process saves the catalogue over and over, alternating two
// tables, and is killed at a random moment; the file then loads whole and
// equals one of the two tables.
TEST_F(CatalogueTest, SaveSurvivesAKillAtAnyMoment) {
  WriteCourse();
  BuildCatalogue();
  ASSERT_TRUE(SaveCatalogue());
  const std::string tableA = CatalogueBytes();
  RecordResult("D_1", 71, 55);
  const std::string tableB = CatalogueBytes();
  // If both tables were equal, the comparison after each kill would prove nothing.
  ASSERT_NE(tableA, tableB);

  // A fixed seed repeats the same delays on each run, though the point at which a kill lands still
  // depends on the machine.
  std::mt19937 rng(12345);
  for (int round = 0; round < 25; ++round) {
    // The child works on its own copy of the table. The parent sees its work only through the
    // file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run the rest of the test, and the kill is
      // its only end.
      for (unsigned n = 0;; ++n) {
        // Even rounds write the three values of table A (0, 0, 0) and odd ones those of table B
        // (1, 55, today). All three are set each time, so it does not matter which table the child
        // started with.
        ExerciseInfoTable.Items[2].Attempts = static_cast<int32_t>(n % 2);
        ExerciseInfoTable.Items[2].LastPercent = n % 2 ? 55 : 0;
        ExerciseInfoTable.Items[2].LastDate = n % 2 ? TodayDateSerial() : 0;
        SaveCatalogue();
      }
    }
    ::usleep(std::uniform_int_distribution<int>(200, 20000)(rng));
    ::kill(child, SIGKILL);
    // Waiting for the child ensures that it is gone before the file is read. The file would
    // otherwise still be changing between the load and the comparison.
    int status = 0;
    ::waitpid(child, &status, 0);
    platform::ClearPathCache();
    ASSERT_TRUE(LoadCatalogue()) << "round " << round;
    const std::string now = CatalogueBytes();
    EXPECT_TRUE(now == tableA || now == tableB) << "round " << round;
  }
}

}  // namespace

// ---- The demo course ------------------------------------------------------------

#include "frame/data/word_sets.h"
#include "platform/textfile.h"

namespace {

// Runs against the installed demo course instead of a temporary folder, and skips the test where
// that course is absent.
class DemoCourseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testing_support::ProgramDir();
    if (!platform::FileExists(folder + "Sterujace/14_podroz.txt")) GTEST_SKIP() << "no demo course in " << folder;
    ExeDir = ProgramDir = folder;
    CourseLanguage = InstallLanguage = 1;
    platform::ClearPathCache();
  }
  std::string folder;
};

TEST_F(DemoCourseTest, EveryTableIsFilledAndEveryControlLineLeadsSomewhere) {
  // The tables have to be filled before the control files are walked, because each line is checked
  // by looking up its target in them.
  LoadCourseItems();
  ReadCrosswords();
  ReadComprehension();
  ReadIntroRecords();
  ReadIntroSentences();
  ReadLessonIndex();
  EXPECT_GT(CourseItemTable.Count, 250);
  // The sentences (ids from 60001) stand in the word file, which gives
  // them their second translation.
  int sentences = 0;
  for (int i = 1; i <= CourseItemTable.Count; ++i) sentences += CourseItemTable[i].Id > 60000 ? 1 : 0;
  EXPECT_GE(sentences, 90);
  EXPECT_GT(GrammarItemTable.Count, 40);
  EXPECT_GE(CrosswordTable.Count, 15);
  EXPECT_GE(ComprehensionTable.Count, 15);
  EXPECT_GE(IntroLessonTable.Count, 3);

  auto hasCrossword = [](const std::string& name) {
    for (int i = 1; i <= CrosswordTable.Count; ++i)
      if (CrosswordTable.Items[static_cast<size_t>(i)].Name == name) return true;
    return false;
  };
  auto hasComprehension = [](const std::string& name) {
    for (int i = 1; i <= ComprehensionTable.Count; ++i)
      if (ComprehensionTable.Items[static_cast<size_t>(i)].Name == name) return true;
    return false;
  };
  auto hasGrammarItem = [](int id) {
    for (int i = 1; i <= GrammarItemTable.Count; ++i)
      if (GrammarItemTable[i].Id == id) return true;
    return false;
  };

  const char* const topics[] = {"14_podroz", "3_praca", "20_sport", "8_zakupy", "22_szkola", "4_czas", "6_cialo", "9_jedzenie",
                                "10_pogoda", "5_poczta", "2_miasto", "13_teatr", "7_wymiana", "1_dom", "11_hobby",
                                "16_gramatyka"};
  for (const char* topic : topics) {
    SCOPED_TRACE(topic);
    platform::LineReader r;
    ASSERT_TRUE(r.Open(folder + "Sterujace/" + topic + ".txt"));
    // The first line is the topic's header and has no equals signs, so it must be passed over
    // before the loop.
    r.Next();
    std::string letters;
    while (!r.AtEnd()) {
      const std::string line = r.Next();
      // The id stands between the first two equals signs: in "K=K_dom=Crossword" they are at 1 and
      // 7, which gives "K_dom". A line without any makes both searches fail, and the check below
      // reports it.
      const auto p1 = line.find('='), p2 = line.find('=', p1 + 1);
      ASSERT_NE(p2, std::string::npos) << line;
      const std::string id = line.substr(p1 + 1, p2 - p1 - 1);
      letters += line[0];
      switch (line[0]) {
        // The tables hold names without the two-character prefix, so "K_dom" is looked up as
        // "dom".
        case 'K': EXPECT_TRUE(hasCrossword(id.substr(2))) << id; break;
        case 'R': EXPECT_TRUE(hasComprehension(id.substr(2))) << id; break;
        case 'S':
        case 'Z':
        case 'T': {
          // The file gives the list of ids, and the mapping turns them into course items. The
          // count is meaningful only after both calls.
          ReadExerciseFile(ExeDir + id);
          MapSelectedItems();
          // T needs exactly ten items. For the other two letters the next check sets the minimum,
          // six for Z and five for S.
          EXPECT_EQ(SelectedItems.Count, line[0] == 'T' ? 10 : SelectedItems.Count) << id;
          EXPECT_GE(SelectedItems.Count, line[0] == 'Z' ? 6 : 5) << id;  // every listed id is a course item
          break;
        }
        case 'G': {
          ReadGrammarControl(ExeDir + id);
          // These are the same two characters from which the build chooses between 210, 211 and
          // 212.
          const std::string sub = GrammarControl.FirstLine.substr(5, 2);
          EXPECT_TRUE(sub == "30" || sub == "31" || sub == "35") << id;
          // Without at least one item the loop below would pass with nothing checked.
          ASSERT_GE(GrammarControl.ItemCount, 1) << id;
          for (int i = 1; i <= GrammarControl.ItemCount; ++i)
            EXPECT_TRUE(hasGrammarItem(GrammarControl.ItemIds[static_cast<size_t>(i)])) << id;
          break;
        }
        default: break;
      }
    }
    // The grammar topic is exempt; each other topic must offer all nine kinds of line at least
    // once.
    if (std::string(topic) != "16_gramatyka") {
      for (char g : std::string("DPSZKHRTG")) EXPECT_NE(letters.find(g), std::string::npos) << g;
    }
  }

  // Every introductory step has its record (or needs none).
  for (int l = 1; l <= IntroLessonTable.Count; ++l) {
    const TIntroLesson& lesson = IntroLessonTable.Lessons[static_cast<size_t>(l)];
    for (int s = 1; s <= lesson.StepCount; ++s) {
      const int type = lesson.StepTypes[static_cast<size_t>(s)];
      const std::string id(lesson.StepIds[static_cast<size_t>(s)]);
      if (type == 99) continue;
      // For these two types the step id is the path of a grammar file, and the check looks up the
      // first item in it. Other steps are looked up by id in IntroTable.
      if (type == 6 || type == 7) {
        ReadGrammarControl(ExeDir + id);
        EXPECT_TRUE(hasGrammarItem(GrammarControl.ItemIds[1])) << id;
        continue;
      }
      bool found = false;
      for (int i = 1; i <= IntroTable.Count; ++i) found = found || IntroTable.Items[static_cast<size_t>(i)].Id == id;
      EXPECT_TRUE(found) << id;
    }
  }

  UserDir = folder;  // not written: the build is only checked
  BuildCatalogue();
  EXPECT_TRUE(CatalogueIsWhole());
  EXPECT_GT(ExerciseInfoTable.Count, 300);
  EXPECT_LE(ExerciseInfoTable.Count, ExerciseInfoCapacity);
}

}  // namespace
