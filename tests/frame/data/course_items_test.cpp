/*
 * Small course files are written to a temporary folder, the loaders run on them, and the global
 * tables they fill are compared with the expected records, whose entries count from 1. Folders,
 * languages and tables are globals shared between loader and test, so SetUp points them at the new
 * folder before a test body runs. LoadCourseItems needs the two grammar files on disk first, while
 * the other readers work on their own file alone. Where a test deletes a file and reads again, it
 * clears the path cache in between.
 */
#include "frame/data/course_items.h"

#include "frame/globals.h"
#include "frame/data/settings.h"
#include "frame/data/text_catalogue.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <array>

using testing_support::MessageCatcher;
using testing_support::TempDir;

namespace {

// Fixture files are written the way the course holds them: code page 1250.
void WriteCp(const TempDir& dir, const std::string& name, const std::string& utf8) {
  // The literals in this file are UTF-8, so expected texts with Polish letters must pass through
  // Cp1250 as well before they are compared. The text is handed over as a C string and would end
  // at a zero byte.
  dir.Write(name, testing_support::Cp1250(utf8.c_str()));
}

// Holds the folder and the starting state the loaders depend on. The item tables are not emptied
// here, so a test must run the matching loader before it looks at a table.
class CourseItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ExeDir = ProgramDir = dir.path();
    CourseLanguage = 1;
    InstallLanguage = 1;
    // "Null" in a control file keeps the value read before, so a record left by an earlier test
    // would change the results of the next one.
    GrammarControl = TGrammarControl{};
    // The folder differs from test to test, and a lookup remembered from an earlier one must not
    // answer for this one.
    platform::ClearPathCache();
  }

  // The empty grammar files every course must have.
  void WriteGrammarFiles() {
    // Empty files are enough to satisfy LoadCourseItems, and they add no grammar items to the
    // table.
    WriteCp(dir, "zda_lum_40_gr.txt", "");
    WriteCp(dir, "zda_lum_40_wstep.txt", "");
  }

  // GoogleTest builds a new fixture object for each test, so files written by one test are not
  // seen by another.
  TempDir dir;
};

// Word lines: group (1-2), flag (4), id (5-9), code A (11), part of speech
// (12), text from 14 up to the first "=", then the "="-closed fields.
TEST_F(CourseItemsTest, WordFileFieldsAndTranslationFallbacks) {
  // In the third line column 4 is "1", columns 5-9 are "00012" and columns 11-12 are "23", which
  // gives an own recording, id 12, code 2 and part of speech 3. The blanks must stay as they are,
  // since the fields before the text are found by column.
  WriteCp(dir, "sba_lum40.txt",
            "01  00010 11 house=dom=budynek=f3=f4=f5=00123=f7=\r\n"
            "01  00011 12 flat==mieszkanie=a=b=c=0=d=\r\n"         // empty translation takes the alternative
            "02 100012 23  garden  = ogród =  =x=y=z=my.wav=w=\r\n"  // empty alternative takes the translation
            "short\r\n"                                              // 7 characters or fewer: skipped
            "  01  001   \r\n"                                       // 7 once trimmed: skipped too
            "\r\n");
  WriteGrammarFiles();
  LoadCourseItems();
  // Six lines go in and the three short ones fall out. The assertion stops the test here, because
  // the checks below index entries 1 to 3.
  ASSERT_EQ(CourseItemTable.Count, 3);
  const TCourseItem& a = CourseItemTable[1];
  EXPECT_EQ(a.Group, 1);
  EXPECT_EQ(a.OwnRecording, 0);
  EXPECT_EQ(a.Id, 10);
  EXPECT_EQ(a.CodeA, 1);
  EXPECT_EQ(a.PartOfSpeech, 1);
  EXPECT_EQ(a.Text, "house");
  EXPECT_EQ(a.Translation, "dom");
  EXPECT_EQ(a.AltTranslation, "budynek");
  // Counted from the text as field 0, "f3" is field 3 and "00123" is field 6, the recording.
  EXPECT_EQ(a.Field3, "f3");
  EXPECT_EQ(a.Field5, "f5");
  EXPECT_EQ(a.Recording, "00123");
  EXPECT_EQ(a.Field7, "f7");
  const TCourseItem& b = CourseItemTable[2];
  EXPECT_EQ(b.Translation, "mieszkanie");
  EXPECT_EQ(b.AltTranslation, "mieszkanie");
  EXPECT_EQ(b.Recording, "");  // a recording number 0 is no recording
  const TCourseItem& c = CourseItemTable[3];
  EXPECT_EQ(c.OwnRecording, 1);
  EXPECT_EQ(c.Id, 12);
  EXPECT_EQ(c.PartOfSpeech, 3);
  EXPECT_EQ(c.Text, "garden");
  EXPECT_EQ(c.Translation, testing_support::Cp1250("ogród"));
  // The alternative field of this line holds two blanks, not nothing, so the fallback has to be
  // decided after trimming.
  EXPECT_EQ(c.AltTranslation, c.Translation);
  EXPECT_EQ(c.Recording, "my.wav");
  // The result is the position in the table, counted from 1, and not the id. An unknown id gives
  // -1.
  EXPECT_EQ(IndexOfItemId(12), 3);
  EXPECT_EQ(IndexOfItemId(99), -1);
}

// Seven lines give six items, so from the second item on the table index lags one behind the line
// number. The id 30007 comes from "130007": the leading 1 is the flag in column 4, not part of the
// id.
TEST_F(CourseItemsTest, SentenceFileDropsIdZeroAndTracksTheLargestId) {
  WriteCp(dir, "zda_lum40.txt",
            "05  60001 11 I am here.=Jestem tutaj.=w=f3=f4=777=1=\r\n"
            "05  00000 11 Dropped.=x=w=f3=f4=5=0=\r\n"
            "05  60005 11 We are late.=Spóźniliśmy się.=w=f3=f4=0=0=\r\n"
            "05  30000 11 Small id.=Mały.=w=f3=f4=1=1=\r\n"
            "05  30006 11 Flag two.=Dwa.=w=f3=f4=5=2=\r\n"        // only flag 1 marks a sentence
            "05 130007 11 Own take.=Własne.=w=f3=f4=0=0=\r\n"     // own recording: "0" is a name
            "05 030008 11 Flag zero.=Zero.=w=f3=f4=00=0=\r\n");
  WriteGrammarFiles();
  LoadCourseItems();
  ASSERT_EQ(CourseItemTable.Count, 6);
  EXPECT_EQ(CourseItemTable[1].Id, 60001);
  EXPECT_EQ(CourseItemTable[1].Recording, "777");
  EXPECT_EQ(CourseItemTable[1].SentenceFlag, 1);
  EXPECT_EQ(CourseItemTable[1].Work1, "w");
  EXPECT_EQ(CourseItemTable[2].Id, 60005);  // the id-0 line left no trace
  // Without the own-recording flag the field is a number, and 0 means that there is no recording.
  EXPECT_EQ(CourseItemTable[2].Recording, "");
  EXPECT_EQ(CourseItemTable[2].SentenceFlag, 0);
  EXPECT_EQ(CourseItemTable[3].SentenceFlag, 1);
  EXPECT_EQ(CourseItemTable[4].SentenceFlag, 0);
  EXPECT_EQ(CourseItemTable[4].Recording, "5");
  EXPECT_EQ(CourseItemTable[5].OwnRecording, 1);
  // With the flag set the same "0" is kept as text, so the zero rule must look at the flag first.
  EXPECT_EQ(CourseItemTable[5].Recording, "0");
  EXPECT_EQ(CourseItemTable[6].OwnRecording, 0);
  // "00" is emptied like "0", so the field is judged by its value and not by its spelling.
  EXPECT_EQ(CourseItemTable[6].Recording, "");
  // The largest id stands on an early line, and the smaller ids after it must not lower the
  // result.
  EXPECT_EQ(MaxSentenceId, 60005);
}

TEST_F(CourseItemsTest, MissingWordFilesAreEmptyButGrammarFilesAreRequired) {
  WriteGrammarFiles();
  LoadCourseItems();
  EXPECT_EQ(CourseItemTable.Count, 0);
  // This is the value with no sentences read, so code that uses it must not expect 0 for an empty
  // course.
  EXPECT_EQ(MaxSentenceId, 40000);
  ::unlink((dir.path() + "zda_lum_40_wstep.txt").c_str());
  // The file was found a moment ago, so the remembered path has to go before the loader can notice
  // that it is missing.
  platform::ClearPathCache();
  EXPECT_THROW(LoadCourseItems(), EInOutError);
}

// A large word file is read in parts at the same time: a bad line deep in it
// is still named by its number, and a bad line past the table's capacity is
// never read.
TEST_F(CourseItemsTest, MalformedLineNamesFileAndLine) {
  auto words = [](int lines, int bad) {
    std::string text;
    char line[64];
    for (int i = 1; i <= lines; ++i) {
      std::snprintf(line, sizeof line, i == bad ? "01  0x%03d 11 bad id=b=\r\n" : "01  %05d 11 word=t=\r\n", i % 1000);
      text += line;
    }
    return text;
  };
  struct Case {
    int lines, bad;
    const char* where;  // "" when the load succeeds
  } cases[] = {{2, 2, "sba_lum40.txt, line 2"},
               {30000, 12345, "sba_lum40.txt, line 12345"},
               {30000, 29000, ""}};
  WriteGrammarFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    WriteCp(dir, "sba_lum40.txt", words(c.lines, c.bad));
    if (!*c.where) {
      LoadCourseItems();
      EXPECT_EQ(CourseItemTable.Count, CourseItemCapacity);
      continue;
    }
    testing_support::ExpectErrorNaming<EConvertError>([] { LoadCourseItems(); }, c.where);
    EXPECT_EQ(CourseItemTable.Count, c.bad - 1);  // the items before the bad line
  }
}

// A course file's lines end at CR, at LF and at CR LF alike (CR LF is one
// break): an old file with CR alone loses no item to the line before it,
// and an error names the same line whatever the breaks.
TEST_F(CourseItemsTest, LinesEndAtCrAtLfAndAtCrLf) {
  // These lines are already in code page 1250, so they are written without WriteCp. The literal is
  // split after \xF3 because "d" is a hex digit and would otherwise be taken into the escape.
  const std::array<std::string, 4> lines = {"01  00010 11 house=dom=", "01  00011 11 flat=mieszkanie=", "",
                                            "01  00012 11 garden=ogr\xF3" "d="};
  struct Case {
    const char* name;
    std::array<const char*, 4> breaks;  // after each line
  };
  // In the mixed case the second line ends in LF and the empty third line in CR LF, so the bytes
  // LF CR LF must count as two breaks. With CR alone, two CRs in a row must likewise leave an
  // empty line between them.
  const Case cases[] = {
      {"LF", {"\n", "\n", "\n", "\n"}},
      {"CR LF", {"\r\n", "\r\n", "\r\n", "\r\n"}},
      {"CR alone", {"\r", "\r", "\r", "\r"}},
      {"mixed, none at the end", {"\r", "\n", "\r\n", ""}},
  };
  WriteGrammarFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + c.breaks[i];
    dir.Write("sba_lum40.txt", text);
    LoadCourseItems();
    ASSERT_EQ(CourseItemTable.Count, 3);
    EXPECT_EQ(CourseItemTable[1].Translation, "dom");
    EXPECT_EQ(CourseItemTable[2].Text, "flat");
    EXPECT_EQ(CourseItemTable[2].Translation, "mieszkanie");
    EXPECT_EQ(CourseItemTable[3].Translation, "ogr\xF3" "d");
    // The reader itself: the lines and their numbers.
    TCourseTextLines r;
    ASSERT_TRUE(r.Open(dir.path() + "sba_lum40.txt"));
    for (size_t i = 0; i < lines.size(); ++i) {
      // The reader hands out the empty third line too. Skipping blank lines is the loader's work,
      // and the line numbers would drift if the reader did it.
      EXPECT_EQ(r.Next(), lines[i]);
      EXPECT_EQ(r.LineNumber(), i + 1);
    }
    // The first three cases end with a break, which must not open an empty fifth line.
    EXPECT_TRUE(r.AtEnd());
    // A bad id on the fourth line is named as the fourth line.
    text.clear();
    for (size_t i = 0; i < lines.size(); ++i) text += (i == 3 ? "01  0x012 11 bad id=b=" : lines[i]) + c.breaks[i];
    dir.Write("sba_lum40.txt", text);
    testing_support::ExpectErrorNaming<EConvertError>([] { LoadCourseItems(); }, "sba_lum40.txt, line 4:");
  }
}

// Texts are decoded and ended in the file's own bytes: the fields after a
// decoded text keep theirs, and a work column set later is a copy.
TEST_F(CourseItemsTest, DecodedTextsLeaveTheOtherFieldsWhole) {
  InstallLanguage = 3;  // French: "^e" is e acute
  // Decoding shortens "caf^e cr^eme" from 12 characters to 10. The fields behind it must still be
  // found at their old places, and the blank alternative must still take the translation.
  WriteCp(dir, "sba_lum40.txt", "01  00010 11  caf^e cr^eme =kawa=  =^e=f4=f5=00007=f7=\r\n");
  WriteGrammarFiles();
  LoadCourseItems();
  // The language matters while the file is read. The text is decoded by now, so the checks below
  // still see the French letters.
  InstallLanguage = 1;
  ASSERT_EQ(CourseItemTable.Count, 1);
  TCourseItem& it = CourseItemTable[1];
  EXPECT_EQ(it.Text, "caf\xE9 cr\xE9me");
  EXPECT_EQ(it.Translation, "kawa");
  EXPECT_EQ(it.AltTranslation, "kawa");
  EXPECT_EQ(it.Field3, "^e");  // only the text is decoded
  EXPECT_EQ(it.Recording, "00007");
  EXPECT_EQ(it.Field7, "f7");
  {
    // The string is destroyed at the end of this block. The check after it would read dead memory
    // if the table held a pointer to these characters instead of its own copy.
    std::string comment = "my own note";
    SetWorkText(it.Work2, comment);
  }
  EXPECT_EQ(it.Work2, "my own note");
  LoadCourseItems();
  EXPECT_TRUE(CourseItemTable[1].Work2.empty());  // a new reading empties the work columns
}

TEST_F(CourseItemsTest, WordTableStopsAtItsCapacity) {
  std::string text;
  char line[64];
  for (int i = 1; i <= CourseItemCapacity + 5; ++i) {
    // Ids follow the line numbers, so the id of the last entry shows that the first lines were
    // kept and the last five dropped. The remainder holds the id to its five columns.
    std::snprintf(line, sizeof line, "01  %05d 11 w=t=\r\n", i % 100000);
    text += line;
  }
  WriteCp(dir, "sba_lum40.txt", text);
  // Words and sentences share one table and the words come first, so a full table leaves no room
  // for this sentence.
  WriteCp(dir, "zda_lum40.txt", "05  60001 11 Never read.=x=w=a=b=1=1=\r\n");
  WriteGrammarFiles();
  LoadCourseItems();
  EXPECT_EQ(CourseItemTable.Count, CourseItemCapacity);
  EXPECT_EQ(CourseItemTable[CourseItemCapacity].Id, CourseItemCapacity);
}

TEST_F(CourseItemsTest, GrammarItems) {
  // The first five fields are the texts, the sixth says whether the item is true, and the eleventh
  // is the one stored as Kept. This test writes both grammar files itself, so it does not call
  // WriteGrammarFiles.
  WriteCp(dir, "zda_lum_40_gr.txt",
            "01  70001 11 I = am = you = are = he =Prawda=a=b=c=d= kept field =tail=\r\n"
            "\r\n"
            "01  70002 11 x=y=z=v=w=Fałsz=a=b=c=d=e=\r\n");
  WriteCp(dir, "zda_lum_40_wstep.txt", "01  70100 11 t1=t2=t3=t4=t5=Prawda=a=b=c=d=e=\r\n");
  LoadCourseItems();
  ASSERT_EQ(GrammarItemTable.Count, 3);
  const TGrammarItem& g = GrammarItemTable[1];
  EXPECT_EQ(g.Id, 70001);
  EXPECT_EQ(g.Texts[1], "I");
  EXPECT_EQ(g.Texts[5], "he");
  EXPECT_EQ(g.TrueFlag, 1);
  // Kept holds its blanks, while the texts above lose theirs: "I " became "I".
  EXPECT_EQ(g.Kept, " kept field ");
  EXPECT_EQ(GrammarItemTable[2].TrueFlag, 0);
  // Both files go into one table, the introductory one after the other, so its single item follows
  // the two before it.
  EXPECT_EQ(GrammarItemTable[3].Id, 70100);
}

TEST_F(CourseItemsTest, LessonIndexGroupsConsecutiveNamesOnly) {
  // A lesson is a run of lines with the same name. These lines make the entries Lekcja 1, Lekcja
  // 2, Lekcja 1 again, Lekcja 3 with 17 steps, and then Lekcja 4 to 12: 13 lessons, enough to fill
  // the table.
  std::string text = "Lekcja 1=20=wd_1=\r\nLekcja 1=48=wt_1=\r\nLekcja 2=15=mc_2=\r\nLekcja 1=99=alf=\r\n";
  for (int i = 1; i <= 17; ++i) text += "Lekcja 3=13=z_" + std::to_string(i) + "=\r\n";
  for (int l = 4; l <= 12; ++l) text += "Lekcja " + std::to_string(l) + "=60=k=\r\n";
  WriteCp(dir, "index_wstepne.txt", text);
  ReadLessonIndex();
  ASSERT_EQ(IntroLessonTable.Count, IntroLessonCapacity);
  const auto& l1 = IntroLessonTable.Lessons[1];
  EXPECT_EQ(l1.Name, "Lekcja 1");
  EXPECT_EQ(l1.StepCount, 2);
  EXPECT_EQ(l1.StepTypes[2], 48);
  EXPECT_EQ(l1.StepIds[2], "wt_1");
  EXPECT_EQ(IntroLessonTable.Lessons[2].Name, "Lekcja 2");
  EXPECT_EQ(IntroLessonTable.Lessons[3].Name, "Lekcja 1");  // the same name again: a new lesson
  EXPECT_EQ(IntroLessonTable.Lessons[3].StepTypes[1], 99);
  EXPECT_EQ(IntroLessonTable.Lessons[4].StepCount, IntroStepCapacity);
  EXPECT_EQ(IntroLessonTable.Lessons[4].StepIds[15], "z_15");
  // The repeated Lekcja 1 takes entry 3, so from there on the entry number is one ahead of the
  // name: Lekcja 4 is entry 5 and Lekcja 9 is entry 10.
  EXPECT_EQ(IntroLessonTable.Lessons[10].Name, "Lekcja 9");

  ::unlink((dir.path() + "index_wstepne.txt").c_str());
  platform::ClearPathCache();
  ReadLessonIndex();
  // A missing index is no error, but it must also remove the lessons of the reading before.
  EXPECT_EQ(IntroLessonTable.Count, 0);
}

TEST_F(CourseItemsTest, IntroRecordsAndSentences) {
  // A record takes four lines: id, instruction, content and one more that is not checked here. The
  // last line of the second record is empty and still has to count, while lines that begin with
  // "//" between records do not.
  WriteCp(dir, "wstepne.txt",
            "// comment\r\n"
            "wd_1\r\nListen.=\r\nw1=A=Hello!=Cześć!=\r\nunused\r\n"
            "//another\r\n"
            "wt_1\r\nRead.=\r\ntekst_1.txt\r\n\r\n");
  WriteCp(dir, "zda_wst.txt", "z_1=x=I am Tom.=Jestem Tom.=\r\nz_2=x=You are Ann.=Jesteś Anną.=\r\n");
  ReadIntroRecords();
  ASSERT_EQ(IntroTable.Count, 2);
  EXPECT_EQ(IntroTable.Items[1].Id, "wd_1");
  // The instruction is stored as the whole line, with its closing "=", unlike the fields of the
  // sentence file below.
  EXPECT_EQ(IntroTable.Items[1].Instruction, "Listen.=");
  EXPECT_EQ(IntroTable.Items[2].Content, "tekst_1.txt");
  ReadIntroSentences();
  ASSERT_EQ(IntroSentenceTable.Count, 2);
  EXPECT_EQ(IntroSentenceTable.Items[2].Id, "z_2");
  EXPECT_EQ(IntroSentenceTable.Items[2].Text, "You are Ann.");
  EXPECT_EQ(IntroSentenceTable.Items[2].Translation, testing_support::Cp1250("Jesteś Anną."));

  ::unlink((dir.path() + "wstepne.txt").c_str());
  ::unlink((dir.path() + "zda_wst.txt").c_str());
  platform::ClearPathCache();
  ReadIntroRecords();
  EXPECT_EQ(IntroTable.Count, 0);
  // The two readers differ: without their file the records are simply empty, but the sentences
  // raise an error.
  EXPECT_THROW(ReadIntroSentences(), EInOutError);
}

TEST_F(CourseItemsTest, Crosswords) {
  // After "***" come the name, the number of words, the title and then the words, each as X, Y,
  // direction, answer and clue.
  WriteCp(dir, "krzyzowki.txt",
            "***\r\nK_dom\r\n2\r\nAt home\r\n100=50=2=DOOR=You open it.=\r\n79=50=3=TABLE=You eat at it.=\r\n"
            // says 3 words but has 1: the message, and the next crossword is still read
            "***\r\nshort\r\n3\r\nShort\r\n100=50=1=CAT=Meow.=\r\n"
            "***\r\nlast\r\n1\r\nLast\r\n10=20=1=DOG=Woof.=\r\n");
  MessageCatcher catcher;
  ReadCrosswords();
  ASSERT_EQ(CrosswordTable.Count, 3);
  const TCrossword& a = CrosswordTable.Items[1];
  EXPECT_EQ(a.Name, "K_dom");
  EXPECT_EQ(a.Title, "At home");
  ASSERT_EQ(a.WordCount, 2);
  EXPECT_EQ(a.Words[2].X, 79);
  EXPECT_EQ(a.Words[2].Direction, 3);
  EXPECT_EQ(a.Words[2].Answer, "TABLE");
  EXPECT_EQ(a.Words[2].Clue, "You eat at it.");
  // The word that was there is kept. The reader has to notice the next "***" in place of a second
  // word, or it would take the header of the third crossword for words.
  EXPECT_EQ(CrosswordTable.Items[2].WordCount, 1);
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0].text, QStringLiteral("Za malo linijek w krzyzowce!"));  // as it stands
  EXPECT_EQ(CrosswordTable.Items[3].Name, "last");
  EXPECT_EQ(CrosswordTable.Items[3].Words[1].Answer, "DOG");
}

TEST_F(CourseItemsTest, CrosswordCapacitiesAndBadNumbers) {
  std::string text;
  for (int c = 1; c <= CrosswordCapacity + 2; ++c) {
    // Each crossword has 17 words, more than are stored. The surplus must still be read past, or
    // the next "***" would not be found where it is expected; "c25" in entry 25 shows that the
    // reader stayed in step.
    text += "***\r\nc" + std::to_string(c) + "\r\n17\r\nT\r\n";
    for (int w = 1; w <= 17; ++w) text += "1=2=1=W" + std::to_string(w) + "=clue=\r\n";
  }
  WriteCp(dir, "krzyzowki.txt", text);
  ReadCrosswords();
  EXPECT_EQ(CrosswordTable.Count, CrosswordCapacity);
  EXPECT_EQ(CrosswordTable.Items[25].Name, "c25");
  EXPECT_EQ(CrosswordTable.Items[25].WordCount, CrosswordWordCapacity);
  EXPECT_EQ(CrosswordTable.Items[25].Words[15].Answer, "W15");

  WriteCp(dir, "krzyzowki.txt", "***\r\nc\r\n1\r\nT\r\nleft=2=1=W=clue=\r\n");
  try {
    ReadCrosswords();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("krzyzowki.txt, line 5"), std::string::npos) << e.what();
  }
  ::unlink((dir.path() + "krzyzowki.txt").c_str());
  platform::ClearPathCache();
  EXPECT_THROW(ReadCrosswords(), EInOutError);
}

TEST_F(CourseItemsTest, ComprehensionGroupsByName) {
  // Lines with the same name in a row become the questions of one entry. The fields are name,
  // sound, question, one unchecked field, the right answer and two wrong ones.
  std::string text = "shop=s1.wav=Two apples, please.=x=Dwa jabłka.=Dwie gruszki.=Trzy śliwki.=\r\n"
                     "shop=s2.wav=How much?=x=Ile?=Gdzie?=Kiedy?=\r\n"
                     "bus=b1.wav=Next stop.=x=Następny przystanek.=Ostatni.=Pierwszy.=\r\n";
  for (int q = 1; q <= 17; ++q) text += "long=l.wav=Q" + std::to_string(q) + "=x=a=b=c=\r\n";
  WriteCp(dir, "rozumienie.txt", text);
  ReadComprehension();
  ASSERT_EQ(ComprehensionTable.Count, 3);
  const TComprehension& shop = ComprehensionTable.Items[1];
  EXPECT_EQ(shop.Name, "shop");
  ASSERT_EQ(shop.QuestionCount, 2);
  EXPECT_EQ(shop.Questions[1].Sound, "s1.wav");
  EXPECT_EQ(shop.Questions[1].Question, "Two apples, please.");
  EXPECT_EQ(shop.Questions[1].RightAnswer, testing_support::Cp1250("Dwa jabłka."));
  EXPECT_EQ(shop.Questions[1].WrongAnswer2, testing_support::Cp1250("Trzy śliwki."));
  // Of the 17 questions under this name the surplus is dropped; it does not start another entry,
  // as the count of 3 shows.
  EXPECT_EQ(ComprehensionTable.Items[3].QuestionCount, ComprehensionQuestionCapacity);
}

TEST_F(CourseItemsTest, FeedbackFlags) {
  // A missing file is created with "1" and "0".
  ReadFeedbackFlags();
  EXPECT_EQ(VoiceOn, 1);
  EXPECT_EQ(PictureOn, 0);
  EXPECT_EQ(dir.Read("ini.ini"), "1\r\n0\r\n");

  // A line is off when it is "0" after trimming, and "yes" and "2" both mean on. With the second
  // line missing the picture flag is 1, unlike the 0 that a missing file gives.
  const std::tuple<const char*, int, int> cases[] = {
      {"0\r\n1\r\n", 0, 1}, {" 0 \r\n 0\r\n", 0, 0}, {"yes\r\n2\r\n", 1, 1}, {"0\r\n", 0, 1}};
  for (const auto& [text, voice, picture] : cases) {
    WriteCp(dir, "ini.ini", text);
    ReadFeedbackFlags();
    EXPECT_EQ(VoiceOn, voice) << text;
    EXPECT_EQ(PictureOn, picture) << text;
  }
  VoiceOn = 0;
  PictureOn = 1;
  EXPECT_TRUE(WriteFeedbackFlags());
  EXPECT_EQ(dir.Read("ini.ini"), "0\r\n1\r\n");
}

std::string ControlFile(const std::string& line13, const std::string& line15, const std::string& ids) {
  std::string t = "gram_30_x\r\n2\r\n3\r\n4\r\nTitle line\r\npicture.bmp\r\n";
  for (int n = 7; n <= 12; ++n) t += "\r\n";
  t += line13 + "\r\n" + "0\r\n" + line15 + "\r\n7\r\n8\r\n9\r\n1\r\n0\r\n";
  for (int n = 21; n <= 24; ++n) t += "x\r\n";
  return t + ids;
}

TEST_F(CourseItemsTest, GrammarControlKeepsValuesAcrossFilesAndAppliesDefaults) {
  WriteCp(dir, "a.txt", ControlFile("Null", "5", "70001\r\n70002\r\n\r\n0\r\n70001\r\n70003\r\n"));
  WriteCp(dir, "b.txt", ControlFile("64", "Null", ""));
  WriteCp(dir, "c.txt", ControlFile("Null", "Null", ""));
  ReadGrammarControl(dir.path() + "a.txt");
  EXPECT_EQ(GrammarControl.FirstLine, "gram_30_x");
  EXPECT_EQ(GrammarControl.TitleLine, "Title line");
  EXPECT_EQ(GrammarControl.Line6, "picture.bmp");
  EXPECT_EQ(GrammarControl.Value(13), 50);   // first file, "Null": 0 then the default
  EXPECT_EQ(GrammarControl.Value(14), 150);  // 0 becomes 150
  EXPECT_EQ(GrammarControl.Value(15), 20);   // 5 + 15
  EXPECT_EQ(GrammarControl.Value(16), 23);
  EXPECT_EQ(GrammarControl.Value(19), 80);   // below 2
  EXPECT_EQ(GrammarControl.Value(20), 1);    // 0 becomes 1
  // Six lines give three ids: the blank, the 0 and the second 70001 are left out, so 70003 moves
  // up to place 3.
  ASSERT_EQ(GrammarControl.ItemCount, 3);
  EXPECT_EQ(GrammarControl.ItemIds[3], 70003);

  ReadGrammarControl(dir.path() + "b.txt");
  EXPECT_EQ(GrammarControl.Value(13), 64);
  EXPECT_EQ(GrammarControl.Value(15), 35);  // kept 20, plus 15
  // The item list is not carried over as the numbers are; a file without ids leaves it empty.
  EXPECT_EQ(GrammarControl.ItemCount, 0);
  ReadGrammarControl(dir.path() + "c.txt");
  EXPECT_EQ(GrammarControl.Value(13), 64);  // "Null" keeps the value of the file before
  // The 15 is added to a kept value at each reading: 5 became 20, then 35, then 50.
  EXPECT_EQ(GrammarControl.Value(15), 50);

  std::string many;
  for (int i = 1; i <= 40; ++i) many += std::to_string(70000 + i) + "\r\n";
  WriteCp(dir, "d.txt", ControlFile("1", "1", many));
  ReadGrammarControl(dir.path() + "d.txt");
  EXPECT_EQ(GrammarControl.ItemCount, GrammarControlItemCapacity);
  EXPECT_EQ(GrammarControl.ItemIds[30], 70030);
  EXPECT_THROW(ReadGrammarControl(dir.path() + "none.txt"), EInOutError);
}

// Positions, sizes and counts are held to +-32767 (line 15 too, with its 15
// added, however often it is kept and read again); line 20 is a flag that
// any value but 0 sets, so that no number shows the gaps filled in.
TEST_F(CourseItemsTest, GrammarControlHoldsExtremeValuesToTheScreen) {
  auto values = [](const std::string& v) {
    std::string t;
    for (int n = 13; n <= 20; ++n) t += v + "\r\n";
    return t;
  };
  const std::string head = "gram_31_x\r\n\r\n\r\n\r\nTitle\r\np.bmp\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  struct Case {
    const char* name;
    std::string text;
    std::array<int, 8> expected;  // lines 13..20
  } cases[] = {
      {"14 empty lines, then the largest number", std::string(14, '\n') + "2147483647\n",
       {50, 150, 32767, 23, 0, 0, 80, 1}},
      {"the largest number everywhere", head + values("2147483647"), {32767, 32767, 32767, 23, 32767, 32767, 32767, 1}},
      {"the smallest number everywhere", head + values("-2147483648"),
       {-32767, -32767, -32752, 23, -32767, -32767, 80, 1}},
      {"the smallest kept and read again", head + values("Null"), {-32767, -32767, -32737, 23, -32767, -32767, 80, 1}},
      {"the edge kept", head + values("32767"), {32767, 32767, 32767, 23, 32767, 32767, 32767, 1}},
      {"kept at the edge", head + values("Null"), {32767, 32767, 32767, 23, 32767, 32767, 32767, 1}},
      {"the flag by 2", head + values("2"), {2, 2, 17, 23, 2, 2, 2, 1}},
  };
  for (const Case& c : cases) {
    WriteCp(dir, "e.txt", c.text);
    ReadGrammarControl(dir.path() + "e.txt");
    for (int line = 13; line <= 20; ++line)
      EXPECT_EQ(GrammarControl.Value(line), c.expected[static_cast<size_t>(line - 13)]) << c.name << ", line " << line;
  }
}

TEST_F(CourseItemsTest, ItemDescriptionNamesGroupAndPartOfSpeech) {
  WriteCp(dir, "Lang_lum/0/teksty.txt",
          "63=x=– rzeczownik\r\n64=x=– czasownik\r\n66=x=Słówko z działu\r\n67=x=Część mowy\r\n"
          "68=x=Dział:\r\n69=x=Zdanie z działu\r\n");
  LangDir = "Lang_lum\\0\\";
  LoadTextCatalogue();
  // The group table is filled by hand, so the test needs no group file. The id 14 must match the
  // first two columns of the sentences below.
  GroupNameTable.Count = 1;
  GroupNameTable.Items[1].Id = 14;
  GroupNameTable.Items[1].Name = "Dom";
  WriteCp(dir, "zda_lum40.txt", "14  60001 12 I live here.=Mieszkam tu.=w=a=b=1=1=\r\n14  60002 11 Not a sentence.=x=w=a=b=1=0=\r\n");
  WriteGrammarFiles();
  LoadCourseItems();
  // The first sentence has part of speech 2, which selects text 64, the verb. An unknown kind such
  // as 4 gives an empty text.
  const std::tuple<int, int, const char*> cases[] = {
      {1, 1, "Słówko z działu Dom – czasownik"},
      {1, 2, "Część mowy – czasownik"},
      {1, 3, "Dział: Dom"},
      {1, 30, "Zdanie z działu Dom"},
      {1, 4, ""},
      {2, 1, ""},  // no sentence flag: only kind 30 describes it
      {2, 30, "Zdanie z działu Dom"},
      {3, 30, ""},  // past the count
  };
  for (const auto& [index, kind, want] : cases) {
    // The old content shows that the result is replaced even when there is nothing to describe.
    std::string out = "old";
    ItemDescription(index, kind, out);
    EXPECT_EQ(out, testing_support::Cp1250(want)) << index << " " << kind;
  }
}

TEST_F(CourseItemsTest, EscapesAreDecodedForTheInstallLanguage) {
  InstallLanguage = 3;  // French: "^e" is e acute
  WriteCp(dir, "krzyzowki.txt", "***\r\nfr\r\n1\r\nT\r\n1=2=1=CAF^E=coffee=\r\n");
  ReadCrosswords();
  EXPECT_EQ(CrosswordTable.Items[1].Words[1].Answer, "CAF\xC9");
  // The same file is read again. Outside French the "^E" is ordinary text and must come through
  // unchanged.
  InstallLanguage = 1;
  ReadCrosswords();
  EXPECT_EQ(CrosswordTable.Items[1].Words[1].Answer, "CAF^E");
}

}  // namespace
