#include "frame/data/catalogue.h"
#include "frame/globals.h"
#include "frame/data/users.h"
#include "platform/codepage.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using testing_support::Cp1250;
using testing_support::MessageCatcher;
using testing_support::TempDir;

// Points the program folder at a scratch folder and puts every global back.
class Users : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {ExeDir, ProgramDir, UserDir};
    savedUsers_ = UserTable;
    savedName_ = CurrentUserName;
    ExeDir = ProgramDir = dir_.path();
    UserDir.clear();
  }
  void TearDown() override {
    ExeDir = saved_[0];
    ProgramDir = saved_[1];
    UserDir = saved_[2];
    UserTable = savedUsers_;
    CurrentUserName = savedName_;
    platform::ClearPathCache();
  }
  bool Exists(const std::string& rel) const { return QFileInfo::exists(QString::fromStdString(dir_.path() + rel)); }
  TempDir dir_;
  MessageCatcher catcher_{true};

 private:
  std::array<std::string, 3> saved_;
  TUserTable savedUsers_;
  std::string savedName_;
};

TEST_F(Users, ListIsReadTrimmedAndANewUserGetsTheLargestIdPlusOne) {
  dir_.Write("usr.t", "1=Ala\r\n 2=  Ola Nowak \r\nno separator\r\n\r\n7=Ewa=Maria\r\n");
  LoadUserList();
  ASSERT_EQ(UserTable.Count, 3);
  EXPECT_EQ(UserTable.Items[2].Id, 2);
  EXPECT_EQ(UserTable.Items[2].Name, "Ola Nowak");
  EXPECT_EQ(UserTable.Items[3].Id, 7);
  EXPECT_EQ(UserTable.Items[3].Name, "Ewa=Maria");  // the name is all after the first "="
  int id = 0;
  ASSERT_TRUE(AddUser(Cp1250("Łucja"), id));
  EXPECT_EQ(id, 8);
  EXPECT_EQ(UserFolderOf(id), ExeDir + "8\\");
  // Every line stays as it was; the new user's line follows.
  EXPECT_EQ(dir_.Read("usr.t"),
            "1=Ala\r\n 2=  Ola Nowak \r\nno separator\r\n\r\n7=Ewa=Maria\r\n8=" + Cp1250("Łucja") + "\r\n");
  LoadUserList();
  EXPECT_EQ(UserTable.Count, 4);
  EXPECT_TRUE(UserListDamage().empty());
}

// Old files end their lines with CR alone: each line is a user of its
// own, and a new user's line follows the last one with no empty line
// between.
TEST_F(Users, ListLinesEndAtCrAtLfAndAtCrLf) {
  const struct {
    const char* name;
    std::string list;
  } cases[] = {
      {"CR alone", "1=Ala\r2=Ola\r"},  {"CR alone, none at the end", "1=Ala\r2=Ola"},
      {"LF", "1=Ala\n2=Ola\n"},        {"CR LF", "1=Ala\r\n2=Ola\r\n"},
      {"mixed", "1=Ala\r\n\r2=Ola\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.Write("usr.t", c.list);
    LoadUserList();
    EXPECT_TRUE(UserListDamage().empty()) << UserListDamage();
    ASSERT_EQ(UserTable.Count, 2);
    EXPECT_EQ(UserTable.Items[1].Name, "Ala");
    EXPECT_EQ(UserTable.Items[2].Id, 2);
    EXPECT_EQ(UserTable.Items[2].Name, "Ola");
    int id = 0;
    ASSERT_TRUE(AddUser("Ewa", id));
    EXPECT_EQ(id, 3);
    const bool ended = c.list.back() == '\r' || c.list.back() == '\n';
    EXPECT_EQ(dir_.Read("usr.t"), c.list + (ended ? "" : "\r\n") + "3=Ewa\r\n");
    LoadUserList();
    EXPECT_EQ(UserTable.Count, 3);
    EXPECT_EQ(UserTable.Items[3].Name, "Ewa");
  }
}

TEST_F(Users, AMissingListIsEmptyAndGrowsFromIdOne) {
  LoadUserList();
  EXPECT_EQ(UserTable.Count, 0);
  EXPECT_TRUE(UserListDamage().empty());
  int id = 0;
  ASSERT_TRUE(AddUser("Ala", id));
  EXPECT_EQ(id, 1);
  ASSERT_TRUE(AddUser("Ola", id));
  EXPECT_EQ(id, 2);
  EXPECT_EQ(dir_.Read("usr.t"), "1=Ala\r\n2=Ola\r\n");
}

// A list that cannot be written says so in Polish with the system's reason,
// and the new user is not added.
TEST_F(Users, AListThatCannotBeWrittenSaysWhy) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir_.path() + "usr.t")));  // a folder in its place
  LoadUserList();
  int id = 0;
  std::string error;
  EXPECT_FALSE(AddUser("Ala", id, &error));
  EXPECT_EQ(UserTable.Count, 0);
  const QString text = platform::Ui(error);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Nie udało się zapisać listy użytkowników: "))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("usr.t: pod tą nazwą jest katalog."))) << text.toStdString();
}

// A user list that was not read whole is never written back: adding a user
// says which line is at fault and changes nothing, and every line and every
// user folder stays. A list read whole (an empty name is a user all the
// same) only ever gains a line, and the new user gets a folder of their own.
TEST_F(Users, ADamagedListKeepsEveryLineAndFolder) {
  std::string many;
  for (int i = 1; i <= 500; ++i) many += std::to_string(i) + "=U" + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    std::string list;
    std::vector<int> folders;  // user folders on disk, each with its files
    int listed;                // users in the table
    const char* damage;        // "" for a list read whole
    int newId;                 // the id a new user gets when the list is whole
  };
  const Case cases[] = {
      {"bad id", "1=Ala\r\nX=zly wiersz\r\n2=Ola\r\n", {1, 2}, 2, "usr.t, line 2: 'X' is not a valid integer value", 0},
      {"bad id last, no line break", "1=Ala\r\n2=Ola\r\n=Ewa", {1, 2}, 2, "usr.t, line 3: '' is not a valid", 0},
      {"duplicate id",
       "1=Ala\r\n2=Ola\r\n1=Ewa\r\n",
       {1, 2},
       2,
       reinterpret_cast<const char*>(u8"Plik „usr.t”, wiersz 3: numer 1 ma już użytkownik z wiersza 1."),
       0},
      {"500 lines",
       many,
       {1, 50, 51, 500},
       50,
       reinterpret_cast<const char*>(u8"Plik „usr.t”, wiersz 51: lista ma więcej niż 50 użytkowników"),
       0},
      {"empty name", "1=Ala\r\n3=\r\n", {1, 3}, 2, "", 4},
      {"a folder beyond the largest id", "1=Ala\r\n2=Ola", {1, 2, 3, 4}, 2, "", 5},
      // The largest id, not the last one: Ala, who has not signed in yet
      // (no folder), keeps her id.
      {"ids out of order", "2=Ala\r\n1=Ola\r\n", {1}, 2, "", 3},
      // No id after the largest an int holds: the lowest that is neither
      // listed nor a folder already.
      {"the largest id an int holds", "1=Ala\r\n2147483647=Ola\r\n", {1, 2, 2147483647}, 2, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ExeDir = ProgramDir = dir.path();
    platform::ClearPathCache();
    dir.Write("usr.t", c.list);
    dir.Write("Sterujace/1_dom.txt", "Dom\r\nS=cw_a.bc3=Words\r\n");
    for (int f : c.folders) dir.Write(std::to_string(f) + "/cw_info.txt", "files of " + std::to_string(f));
    LoadUserList();
    EXPECT_EQ(UserTable.Count, c.listed);
    EXPECT_EQ(UserTable.Items[1].Name, c.name == std::string("500 lines") ? "U1" : "Ala");
    EXPECT_EQ(UserListDamage().substr(0, std::string(c.damage).size()), c.damage);
    std::string bytes;
    int id = 0;
    std::string error;
    if (*c.damage) {
      EXPECT_EQ(CheckNewUserName(QStringLiteral("Nowa"), bytes), TNewUserCheck::ListDamaged);
      EXPECT_NE(NewUserMessage(TNewUserCheck::ListDamaged).find(platform::UiBytes(std::string_view(c.damage))),
                std::string::npos);
      EXPECT_FALSE(AddUser("Nowa", id, &error));
      EXPECT_EQ(error, NewUserMessage(TNewUserCheck::ListDamaged));
      EXPECT_EQ(UserTable.Count, c.listed);
      EXPECT_EQ(dir.Read("usr.t"), c.list);
    } else {
      ASSERT_EQ(CheckNewUserName(QStringLiteral("Nowa"), bytes), TNewUserCheck::Ok);
      ASSERT_TRUE(AddUser(bytes, id, &error)) << error;
      EXPECT_EQ(id, c.newId);
      const std::string& old = c.list;
      EXPECT_EQ(dir.Read("usr.t"), old + (old.back() == '\n' ? "" : "\r\n") + std::to_string(id) + "=Nowa\r\n");
      ASSERT_TRUE(PrepareUserFolder(UserTable.Count));
      EXPECT_EQ(UserDir, ExeDir + std::to_string(c.newId) + "\\");
    }
    for (int f : c.folders) EXPECT_EQ(dir.Read(std::to_string(f) + "/cw_info.txt"), "files of " + std::to_string(f));
  }
}

// The list's own checks speak Polish and name the file and the line: in the
// sign-in's message (UserListDamage, UTF-8) and after "Nie można dodać
// nowego użytkownika" when a user is added (interface bytes), the same
// text. An id that is not a number keeps the number reader's own error.
TEST_F(Users, TheListsOwnChecksSayWhatIsWrongInPolish) {
  std::string many;
  for (int i = 1; i <= 51; ++i) many += std::to_string(i) + "=U" + std::to_string(i) + "\r\n";
  const std::u8string refused =
      u8"Nie można dodać nowego użytkownika: listy użytkowników nie udało się odczytać w całości, więc program jej "
      u8"nie zmienia, aby żaden użytkownik nie stracił swojego katalogu.";
  const std::u8string atLine = refused + u8" Popraw albo usuń ten wiersz:\n";
  struct Case {
    const char* name;
    std::string list;  // "" for a file that cannot be read
    std::u8string damage;
    std::u8string message;  // NewUserMessage(ListDamaged) before the damage
  };
  const Case cases[] = {
      {"repeated id", "1=Ala\r\n1=Ola\r\n", u8"Plik „usr.t”, wiersz 2: numer 1 ma już użytkownik z wiersza 1.", atLine},
      {"repeated id further on", "5=Ala\r\n2=Ola\r\n\r\n2=Ewa\r\n",
       u8"Plik „usr.t”, wiersz 4: numer 2 ma już użytkownik z wiersza 2.", atLine},
      {"over 50 users", many,
       u8"Plik „usr.t”, wiersz 51: lista ma więcej niż 50 użytkowników; dalszych wierszy program nie czyta.", atLine},
      {"unreadable file", "", u8"Nie można odczytać pliku „usr.t” z listą użytkowników.", refused + u8"\n"},
      {"id not a number", "1=Ala\r\nX=Ola\r\n", u8"usr.t, line 2: 'X' is not a valid integer value", atLine},
      // Of two damaged lines the first is named, whichever its fault.
      {"two damaged lines, a bad number first", "1=Ala\r\nX=Ola\r\n1=Ewa\r\n",
       u8"usr.t, line 2: 'X' is not a valid integer value", atLine},
      {"two damaged lines, a repeated id first", "1=Ala\r\n1=Ewa\r\nX=Ola\r\n",
       u8"Plik „usr.t”, wiersz 2: numer 1 ma już użytkownik z wiersza 1.", atLine},
      // Lines are counted in the file's lines: blank lines and lines without
      // a separator before an entry count too.
      {"blank lines before the entries", "\r\n\r\n1=Ala\r\nbez numeru\r\n\r\n1=Ola\r\n",
       u8"Plik „usr.t”, wiersz 6: numer 1 ma już użytkownik z wiersza 3.", atLine},
      {"a bad number after blank lines", "\n\r\n1=Ala\r\rX=Ola\r\n",
       u8"usr.t, line 5: 'X' is not a valid integer value", atLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ExeDir = ProgramDir = dir.path();
    platform::ClearPathCache();
    if (c.list.empty()) {
      // A regular file whose every read fails (reading address 0 of the
      // process's memory).
      ASSERT_EQ(::symlink("/proc/self/mem", (dir.path() + "usr.t").c_str()), 0);
    } else {
      dir.Write("usr.t", c.list);
    }
    LoadUserList();
    const std::string damage(reinterpret_cast<const char*>(c.damage.data()), c.damage.size());
    EXPECT_EQ(UserListDamage(), damage);
    EXPECT_EQ(platform::MessageText(UserListDamage()), QString::fromUtf8(damage));
    const std::string message = platform::UiBytes(c.message + c.damage);
    EXPECT_EQ(NewUserMessage(TNewUserCheck::ListDamaged), message);
    std::string bytes;
    EXPECT_EQ(CheckNewUserName(QStringLiteral("Nowa"), bytes), TNewUserCheck::ListDamaged);
    int id = 0;
    std::string error;
    EXPECT_FALSE(AddUser("Nowa", id, &error));
    EXPECT_EQ(error, message);
  }
}

// Many editors begin a UTF-8 file with a byte-order mark: it hides no user,
// the names are read as UTF-8, and a new user's line follows in UTF-8.
TEST_F(Users, AListThatBeginsWithAByteOrderMarkIsReadWhole) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string list = bom + "1=Ala\r\n2=" + reinterpret_cast<const char*>(u8"Łucja") + "\r\n";
  dir_.Write("usr.t", list);
  LoadUserList();
  EXPECT_TRUE(UserListDamage().empty()) << UserListDamage();
  ASSERT_EQ(UserTable.Count, 2);
  EXPECT_EQ(UserTable.Items[1].Id, 1);
  EXPECT_EQ(UserTable.Items[1].Name, "Ala");
  EXPECT_EQ(UserTable.Items[2].Name, Cp1250("Łucja"));
  std::string bytes;
  EXPECT_EQ(CheckNewUserName(QStringLiteral("ŁUCJA"), bytes), TNewUserCheck::Duplicate);
  int id = 0;
  ASSERT_TRUE(AddUser(Cp1250("Żaneta"), id));
  EXPECT_EQ(id, 3);
  EXPECT_EQ(dir_.Read("usr.t"), list + "3=" + reinterpret_cast<const char*>(u8"Żaneta") + "\r\n");
  // A mark alone is an empty list.
  dir_.Write("usr.t", bom);
  LoadUserList();
  EXPECT_EQ(UserTable.Count, 0);
  ASSERT_TRUE(AddUser("Ola", id));
  EXPECT_EQ(dir_.Read("usr.t"), bom + "1=Ola\r\n");
}

// Signing a listed user in finds that user's folder by id, whatever the
// place in the list, and clears the temporaries killed saves left there.
TEST_F(Users, SignInUsesTheIdsFolderAndClearsStrayTemporaries) {
  dir_.Write("usr.t", "1=Ala\r\nX=zly wiersz\r\n2=Ola\r\n");
  dir_.Write("2/cw_info.txt", "Ola");
  dir_.Write("2/usr_ini.ini.tmp0badcafe", "");
  dir_.Write("2/cw_info.txt.tmp1234abcd", "");
  dir_.Write("2/notes.tmp", "kept");
  LoadUserList();
  ASSERT_EQ(UserTable.Count, 2);
  ASSERT_TRUE(PrepareUserFolder(2));
  EXPECT_EQ(UserDir, ExeDir + "2\\");
  EXPECT_EQ(CurrentUserName, "Ola");
  EXPECT_FALSE(Exists("2/usr_ini.ini.tmp0badcafe"));
  EXPECT_FALSE(Exists("2/cw_info.txt.tmp1234abcd"));
  EXPECT_EQ(dir_.Read("2/notes.tmp"), "kept");
  EXPECT_EQ(dir_.Read("2/cw_info.txt"), "Ola");
}

TEST_F(Users, NewNamesAreCheckedForLengthDuplicatesAndWhatTheFileCanHold) {
  dir_.Write("usr.t", "1=Ala\r\n2=" + Cp1250("Łucja") + "\r\n");
  LoadUserList();
  struct Case {
    QString typed;
    TNewUserCheck want;
    std::string bytes;
  };
  const Case cases[] = {
      {QStringLiteral("Ola"), TNewUserCheck::Ok, "Ola"},
      {QStringLiteral("  Ola  "), TNewUserCheck::Ok, "Ola"},
      {QString::fromUtf8("Jürgen"), TNewUserCheck::Ok, Cp1250("Jürgen")},
      {QStringLiteral("O"), TNewUserCheck::TooShort, ""},
      {QStringLiteral(" O "), TNewUserCheck::TooShort, ""},
      {QStringLiteral("ala"), TNewUserCheck::Duplicate, ""},
      {QStringLiteral(" ALA "), TNewUserCheck::Duplicate, ""},
      {QString::fromUtf8("ŁUCJA"), TNewUserCheck::Duplicate, ""},
      {QString::fromUtf8("Юля"), TNewUserCheck::BadCharacter, ""},
      {QString::fromUtf8("Ala李"), TNewUserCheck::BadCharacter, ""},
      {QStringLiteral("Ala\nOla"), TNewUserCheck::BadCharacter, ""},
      {QStringLiteral("Ala\rOla"), TNewUserCheck::BadCharacter, ""},
      {QStringLiteral("Ala\tOla"), TNewUserCheck::BadCharacter, ""},
      {QString(QChar(0x2028)) + QStringLiteral("Ola"), TNewUserCheck::BadCharacter, ""},
  };
  for (const auto& c : cases) {
    std::string bytes = "junk";
    EXPECT_EQ(CheckNewUserName(c.typed, bytes), c.want) << c.typed.toStdString();
    EXPECT_EQ(bytes, c.bytes) << c.typed.toStdString();
  }
  EXPECT_FALSE(NewUserMessage(TNewUserCheck::BadCharacter).empty());
}

TEST_F(Users, TheListKeepsFiftyUsers) {
  std::string text;
  for (int i = 1; i <= 50; ++i) text += std::to_string(i) + "=User" + std::to_string(i) + "\r\n";
  dir_.Write("usr.t", text);
  LoadUserList();
  EXPECT_EQ(UserTable.Count, UserCapacity);
  EXPECT_TRUE(UserListDamage().empty());
  std::string bytes;
  EXPECT_EQ(CheckNewUserName(QStringLiteral("Nowy"), bytes), TNewUserCheck::ListFull);
  EXPECT_EQ(CheckNewUserName(QStringLiteral("user3"), bytes), TNewUserCheck::Duplicate);
  int id = 0;
  EXPECT_FALSE(AddUser("Nowy", id));
  EXPECT_EQ(UserTable.Count, UserCapacity);
  EXPECT_EQ(dir_.Read("usr.t"), text);  // untouched
  // A list of 49 takes exactly one more, and the file then holds 50 lines.
  text.clear();
  for (int i = 1; i <= 49; ++i) text += std::to_string(i) + "=U" + std::to_string(i) + "\r\n";
  dir_.Write("usr.t", text);
  LoadUserList();
  ASSERT_TRUE(AddUser("Nowy", id));
  EXPECT_EQ(id, 50);
  LoadUserList();
  EXPECT_EQ(UserTable.Count, 50);
  EXPECT_EQ(CheckNewUserName(QStringLiteral("Inny"), bytes), TNewUserCheck::ListFull);
}

TEST_F(Users, FlagFileRecordsWhetherTheAdviceWasShown) {
  const std::string flag = ExeDir + "usr_ini.ini";
  AdviceShown = 1;
  ReadFlagFile(flag);
  EXPECT_EQ(AdviceShown, 0);
  EXPECT_EQ(dir_.Read("usr_ini.ini"), "0\r\n");  // made on first read
  const std::pair<const char*, int> cases[] = {{"1", 1}, {" 0 \r\n", 0}, {"0\r\n1\r\n", 0}, {"x", 1}, {"", 1}};
  for (const auto& [text, want] : cases) {
    dir_.Write("usr_ini.ini", text);
    ReadFlagFile(flag);
    EXPECT_EQ(AdviceShown, want) << text;
  }
  AdviceShown = 1;
  ASSERT_TRUE(WriteFlagFile(flag));
  EXPECT_EQ(dir_.Read("usr_ini.ini"), "1\r\n");
}

TEST_F(Users, FirstSignInMakesTheFolderOnlyWithAWholeCatalogue) {
  dir_.Write("usr.t", "3=Ala\r\n4=Ola\r\n");
  dir_.Write("Sterujace/1_dom.txt", "Dom\r\nS=cw_a.bc3=Words\r\nD=D_1=Dialog\r\n");
  LoadUserList();
  ASSERT_TRUE(PrepareUserFolder(1));
  EXPECT_EQ(UserDir, ExeDir + "3\\");
  EXPECT_EQ(CurrentUserName, "Ala");
  const std::string catalogue = dir_.Read("3/cw_info.txt");
  EXPECT_GT(catalogue.size(), 0u);
  EXPECT_EQ(catalogue.size() % ExerciseInfoRecordSize, 0u);
  EXPECT_FALSE(Exists("3.new"));

  // The next sign-in finds the folder and builds nothing: a changed file stays.
  dir_.Write("3/cw_info.txt", "kept");
  ASSERT_TRUE(PrepareUserFolder(1));
  EXPECT_EQ(dir_.Read("3/cw_info.txt"), "kept");

  // A build that fails (a grammar exercise whose file is missing) leaves no
  // folder and no signed-in user, and says so.
  dir_.Write("Sterujace/2_x.txt", "X\r\nG=cw_grz\\missing.txt=Grammar\r\n");
  catcher_.messages.clear();
  EXPECT_FALSE(PrepareUserFolder(2));
  EXPECT_TRUE(UserDir.empty());
  EXPECT_FALSE(Exists("4"));
  EXPECT_FALSE(Exists("4.new"));
  EXPECT_FALSE(catcher_.messages.empty());
  EXPECT_FALSE(SaveCatalogue());  // nothing half-built is ever written
}

// A folder that cannot be made or named says why in Polish, the system's
// reason last, and leaves nothing behind.
TEST_F(Users, AFolderThatCannotBeMadeSaysWhyInPolish) {
  dir_.Write("usr.t", "3=Ala\r\n4=Ola\r\n");
  dir_.Write("Sterujace/1_dom.txt", "Dom\r\nS=cw_a.bc3=Words\r\n");
  LoadUserList();
  struct Case {
    const char* blocker;  // a file where a folder has to go
    const char* says;
    const char* reason;
  };
  const Case cases[] = {
      {"4.new", "Nie można utworzyć katalogu ", "plik o tej nazwie już istnieje."},
      {"4", "Nie można nadać katalogowi nazwy ", "w ścieżce jest plik tam, gdzie powinien być katalog."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocker);
    dir_.Write(c.blocker, "not a folder");
    catcher_.messages.clear();
    EXPECT_FALSE(PrepareUserFolder(2));
    EXPECT_TRUE(UserDir.empty());
    ASSERT_EQ(catcher_.messages.size(), 1u);
    const QString text = catcher_.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Nie udało się przygotować katalogu ćwiczeń użytkownika.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.reason))) << text.toStdString();
    EXPECT_EQ(dir_.Read(c.blocker), "not a folder");
    EXPECT_EQ(Exists("4.new"), c.blocker == std::string("4.new"));
    QFile::remove(QString::fromStdString(dir_.path() + c.blocker));
    platform::ClearPathCache();
  }
  ASSERT_TRUE(PrepareUserFolder(2));
  EXPECT_EQ(UserDir, ExeDir + "4\\");
}

TEST(UsersAdvice, OneTextPerInstallLanguage) {
  EXPECT_EQ(FirstUseAdvice(1), Cp1250("Porady jak korzystać i uczyć się z programu znajdziesz w Pomocy. W każdej "
                                      "chwili możesz wywołać Pomoc wciskając klawisz F1."));
  for (int l = 2; l <= 6; ++l) EXPECT_NE(FirstUseAdvice(l).find(Cp1250("jak wprowadzać")), std::string::npos);
  EXPECT_NE(FirstUseAdvice(6).find(Cp1250("rosyjskie")), std::string::npos);
  EXPECT_TRUE(FirstUseAdvice(0).empty());
  EXPECT_TRUE(FirstUseAdvice(7).empty());
}

}  // namespace
