// The learners of the course: the user list "usr.t" in the program folder
// (one line per user: the numeric id, "=", the name), the user folders named
// by the id, the one-line flag file "usr_ini.ini" that records whether the
// first-use advice was shown, and the sign-in that makes a new user's folder
// and catalogue.
#pragma once
#include <array>
#include <functional>
#include <string>

class QString;

constexpr int UserCapacity = 50;

struct TUserEntry {
  int Id = 0;
  std::string Name;  // interface bytes (code page 1250), trimmed
};

struct TUserTable {
  int Count = 0;
  std::array<TUserEntry, UserCapacity + 1> Items;  // [1..Count], in file order
};

extern TUserTable UserTable;
extern std::string CurrentUserName;
// 0 until the first-use advice was shown to the signed-in user, then 1.
extern int AdviceShown;

// Reads ExeDir + "usr.t" into UserTable; a missing file gives an empty
// list. A leading UTF-8 byte-order mark is skipped, and the names of such
// a file are read as UTF-8. Lines without "=" are skipped. The list is read whole unless a line
// is damaged: its text before "=" is not a number, its id is one an earlier
// line already has (both users would share one folder), or it is a user
// past the UserCapacity-th. Such a line is left out of the table, the lines around it
// are still read, and UserListDamage() names the first one (file and line).
void LoadUserList();

// Why the last LoadUserList did not read the list whole, in Polish (UTF-8,
// for platform::MessageText): the first damaged line with the file's name
// and the line's number ("usr.t, line N: ..." with the number reader's own
// error for an id that is not a number), or that the file cannot be read;
// empty when it was read whole. A list not read whole is never written back.
const std::string& UserListDamage();

// Why a new user's name cannot be taken.
enum class TNewUserCheck {
  Ok,
  TooShort,      // fewer than 2 characters once trimmed
  Duplicate,     // the same letters as a listed name, in any case
  BadCharacter,  // a line break or another control character, or a letter
                 // the interface code page cannot hold
  ListFull,      // the list already holds UserCapacity users
  ListDamaged,   // the list was not read whole (UserListDamage says why)
};

// Checks a name typed in the new-user dialog (Unicode, as typed). On Ok,
// `bytes` is the trimmed name in interface bytes.
TNewUserCheck CheckNewUserName(const QString& typed, std::string& bytes);

// Adds a user with the largest id so far + 1 (1 for an empty list), or the
// next id after it whose name no file or folder of the program folder has
// (past the largest int, the lowest id neither listed nor taken), and
// writes "usr.t" atomically: the file as it was read, every line kept, and
// the new user's line after it (in UTF-8 when the file began with a UTF-8
// byte-order mark). False when the list was not read whole, is full, has
// no id left or the file cannot be written (`error` is then a whole message
// in interface bytes: NewUserMessage(ListDamaged) with the damaged line,
// or the system's reason): the table and the file are then as they were. Returns
// the new id in `id`.
bool AddUser(const std::string& nameBytes, int& id, std::string* error = nullptr);

// The message shown for a refused name (interface bytes).
std::string NewUserMessage(TNewUserCheck check);

// Reads AdviceShown from the flag file: a missing file is created with "0"
// (AdviceShown 0); otherwise its first line, trimmed, "0" gives 0 and
// anything else 1.
void ReadFlagFile(const std::string& path);
// Rewrites the flag file atomically with the decimal AdviceShown.
bool WriteFlagFile(const std::string& path);

// The folder of a user id: ExeDir + id + "\".
std::string UserFolderOf(int id);

// Signs in entry `index` (1-based) of UserTable: CurrentUserName and
// UserDir are set, and at the first sign-in of the user (no folder yet) the
// catalogue is built from the control files and saved. The folder appears
// only together with its whole "cw_info.txt": the catalogue is written in a
// folder of another name that is then renamed. When the build or the save
// fails, a message says which step failed and the system's reason, no
// folder is left and false is returned (the user is not signed in: UserDir
// stays empty).
bool PrepareUserFolder(int index);

// Shows an information text (interface bytes) and waits until it is closed:
// the program's message box once the application sets it, a plain message
// box until then.
extern std::function<void(const std::string& text)> ShowInformation;
void ShowInformationText(const std::string& text);

// The first-use advice text of an install language (1..6), interface bytes;
// "" for another value.
std::string FirstUseAdvice(int installLanguage);
