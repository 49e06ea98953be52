#include "frame/data/users.h"

#include "frame/data/catalogue.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "frame/data/text_catalogue.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/textfile.h"

#include <QDir>
#include <QString>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

TUserTable UserTable;
std::string CurrentUserName;
int AdviceShown = 0;
std::function<void(const std::string& text)> ShowInformation;

void ShowInformationText(const std::string& text) {
  if (ShowInformation) ShowInformation(text);
  else platform::ShowMessage(platform::Ui(text));
}

namespace {

const char8_t* const kAdvice[6] = {
    u8"Porady jak korzystać i uczyć się z programu znajdziesz w Pomocy. W każdej chwili możesz wywołać Pomoc "
    u8"wciskając klawisz F1.",
    u8"Porady jak korzystać i uczyć się z programu oraz informacje, jak wprowadzać niemieckie znaki znajdziesz w "
    u8"Pomocy. W każdej chwili możesz wywołać Pomoc wciskając klawisz F1.",
    u8"Porady jak korzystać i uczyć się z programu oraz informacje, jak wprowadzać francuskie znaki znajdziesz w "
    u8"Pomocy. W każdej chwili możesz wywołać Pomoc wciskając klawisz F1.",
    u8"Porady jak korzystać i uczyć się z programu oraz informacje, jak wprowadzać hiszpańskie znaki znajdziesz w "
    u8"Pomocy. W każdej chwili możesz wywołać Pomoc wciskając klawisz F1.",
    u8"Porady jak korzystać i uczyć się z programu oraz informacje, jak wprowadzać włoskie znaki znajdziesz w "
    u8"Pomocy. W każdej chwili możesz wywołać Pomoc wciskając klawisz F1.",
    u8"Porady jak korzystać i uczyć się z programu oraz informacje, jak wprowadzać rosyjskie znaki znajdziesz w "
    u8"Pomocy. W każdej chwili możesz wywołać Pomoc wciskając klawisz F1.",
};

// The folder a new user's catalogue is written in before it takes the
// user's name.
std::string PendingFolderOf(int id) { return ExeDir + IntToStr(id) + ".new\\"; }

std::string g_listBytes;  // "usr.t" as read (and as extended since)

std::string g_listDamage;  // why the list was not read whole, UTF-8; "" when it was

bool g_listDamageAtLine = false;  // g_listDamage names a line of the file

bool g_listUtf8 = false;  // the list began with a UTF-8 byte-order mark

// The start of a message about line `n` of the list: "Plik „usr.t”, wiersz n: ".
std::string AtListLine(size_t n) { return platform::Utf8Bytes(u8"Plik „usr.t”, wiersz ") + std::to_string(n) + ": "; }

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsListed(long long id) {
  for (int i = 1; i <= UserTable.Count; ++i)
    if (UserTable.Items[static_cast<size_t>(i)].Id == id) return true;
  return false;
}

// Whether a file or folder of the program folder already has the name.
bool NameTaken(long long id) { return !platform::Resolve(ExeDir + IntToStr(id)).empty(); }

// The id for a new user: the largest so far + 1, moved on past any id whose
// name a file or folder of the program folder already has, so that a new
// user never finds another's files. When that runs past the largest id an
// int holds (a list that holds 2147483647), the lowest positive id that is
// neither listed nor taken: the list holds at most 50 users, so one is
// always near. None only when every id is taken.
std::optional<int> FreeUserId() {
  long long id = 1;
  for (int i = 1; i <= UserTable.Count; ++i)
    id = std::max(id, static_cast<long long>(UserTable.Items[static_cast<size_t>(i)].Id) + 1);
  for (; id <= std::numeric_limits<int>::max(); ++id)
    if (!NameTaken(id)) return static_cast<int>(id);
  for (id = 1; id <= std::numeric_limits<int>::max(); ++id)
    if (!IsListed(id) && !NameTaken(id)) return static_cast<int>(id);
  return std::nullopt;
}

void RemoveFolder(const std::string& folder) {
  const std::string real = platform::Resolve(folder);
  if (!real.empty()) QDir(QString::fromStdString(real)).removeRecursively();
  platform::ClearPathCache();
}

// Builds the catalogue of a user's first sign-in and writes it into
// `pending`, which then takes the name `folder`. Returns why it could not,
// in Polish (UTF-8) with the system's reason; "" when the folder is there.
std::string MakeUserFolder(const std::string& pending, const std::string& folder) {
  try {
    BuildCatalogue();
  } catch (const std::exception& ex) {
    return platform::Utf8Bytes(u8"Katalogu ćwiczeń nie udało się zbudować z plików sterujących: ") + ex.what();
  }
  if (!CatalogueIsWhole())
    return platform::Utf8Bytes(u8"Katalogu ćwiczeń nie udało się zbudować z plików sterujących w całości.");
  const std::string realPending = platform::ResolveForWrite(pending.substr(0, pending.size() - 1));
  if (realPending.empty() || ::mkdir(realPending.c_str(), 0777) != 0) {
    const int err = realPending.empty() ? ENOENT : errno;
    return platform::SystemError(
               platform::Utf8Bytes(u8"Nie można utworzyć katalogu ") + (realPending.empty() ? pending : realPending),
               err) +
           ".";
  }
  platform::ClearPathCache();
  UserDir = pending;
  const bool saved = SaveCatalogue();  // says why itself when it fails
  UserDir.clear();
  if (!saved) return platform::Utf8Bytes(u8"Nie udało się zapisać katalogu ćwiczeń (plik „cw_info.txt”).");
  const std::string realFolder = platform::ResolveForWrite(folder.substr(0, folder.size() - 1));
  const bool renamed = !realFolder.empty() && ::rename(realPending.c_str(), realFolder.c_str()) == 0;
  const int err = realFolder.empty() ? ENOENT : errno;
  platform::ClearPathCache();
  if (!renamed)
    return platform::SystemError(
               platform::Utf8Bytes(u8"Nie można nadać katalogowi nazwy ") + (realFolder.empty() ? folder : realFolder),
               err) +
           ".";
  return {};
}

}  // namespace

void LoadUserList() {
  UserTable.Count = 0;
  g_listBytes.clear();
  g_listDamage.clear();
  g_listDamageAtLine = false;
  g_listUtf8 = false;
  const std::string path = ExeDir + "usr.t";
  if (!platform::FileExists(path)) return;
  const auto bytes = platform::ReadFileBytes(path);
  if (!bytes) {
    g_listDamage = platform::Utf8Bytes(u8"Nie można odczytać pliku „usr.t” z listą użytkowników.");
    return;
  }
  g_listBytes = *bytes;
  // Many editors begin a UTF-8 file with a byte-order mark: it is no part
  // of the first id, and the names after it are UTF-8.
  g_listUtf8 = std::string_view(g_listBytes).starts_with(kUtf8Mark);
  const std::vector<std::string> lines =
      platform::SplitLines(std::string_view(g_listBytes).substr(g_listUtf8 ? kUtf8Mark.size() : 0));
  std::vector<size_t> lineOf(static_cast<size_t>(UserCapacity) + 1);  // the line of each entry
  // The first damaged line is named; its text may hold bytes of the file,
  // kept readable (as a message box shows them) in the UTF-8 text.
  auto damaged = [](const std::string& what) {
    if (!g_listDamage.empty()) return;
    g_listDamage = platform::MessageText(what).toStdString();
    g_listDamageAtLine = true;
  };
  for (size_t n = 1; n <= lines.size(); ++n) {
    const std::string line = Trim(lines[n - 1]);
    const int p = PosFrom(1, line, "=");
    if (p < 1) continue;
    int id = 0;
    try {
      id = StrToInt(line.substr(0, static_cast<size_t>(p - 1)));
    } catch (const EConvertError& ex) {
      damaged(LineErrorText("usr.t", n, ex.what()));
      continue;
    }
    int same = 0;
    for (int i = 1; i <= UserTable.Count && same == 0; ++i)
      if (UserTable.Items[static_cast<size_t>(i)].Id == id) same = i;
    if (same != 0) {
      damaged(AtListLine(n) + platform::Utf8Bytes(u8"numer ") + IntToStr(id) +
              platform::Utf8Bytes(u8" ma już użytkownik z wiersza ") +
              std::to_string(lineOf[static_cast<size_t>(same)]) + ".");
      continue;
    }
    if (UserTable.Count >= UserCapacity) {
      damaged(AtListLine(n) + platform::Utf8Bytes(u8"lista ma więcej niż ") + IntToStr(UserCapacity) +
              platform::Utf8Bytes(u8" użytkowników; dalszych wierszy program nie czyta."));
      break;
    }
    ++UserTable.Count;
    std::string name = Trim(std::string_view(line).substr(static_cast<size_t>(p)));
    if (g_listUtf8) name = platform::UiBytes(std::string_view(name));
    UserTable.Items[static_cast<size_t>(UserTable.Count)] = TUserEntry{id, std::move(name)};
    lineOf[static_cast<size_t>(UserTable.Count)] = n;
  }
}

const std::string& UserListDamage() { return g_listDamage; }

TNewUserCheck CheckNewUserName(const QString& typed, std::string& bytes) {
  bytes.clear();
  for (const QChar c : typed)
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      return TNewUserCheck::BadCharacter;
  bool lossless = true;
  const std::string name = Trim(platform::FromUnicode(typed, InterfaceCodePage(), &lossless));
  if (!lossless) return TNewUserCheck::BadCharacter;
  if (name.size() < 2) return TNewUserCheck::TooShort;
  if (!g_listDamage.empty()) return TNewUserCheck::ListDamaged;
  const std::string lower = platform::ToLower(name, InterfaceCodePage());
  for (int i = 1; i <= UserTable.Count; ++i)
    if (platform::ToLower(UserTable.Items[static_cast<size_t>(i)].Name, InterfaceCodePage()) == lower)
      return TNewUserCheck::Duplicate;
  if (UserTable.Count >= UserCapacity) return TNewUserCheck::ListFull;
  bytes = name;
  return TNewUserCheck::Ok;
}

bool AddUser(const std::string& nameBytes, int& id, std::string* error) {
  if (!g_listDamage.empty()) {
    if (error) *error = NewUserMessage(TNewUserCheck::ListDamaged);
    return false;
  }
  if (UserTable.Count >= UserCapacity) {
    if (error) *error = NewUserMessage(TNewUserCheck::ListFull);
    return false;
  }
  const std::optional<int> free = FreeUserId();
  if (!free) {
    if (error) *error = platform::UiBytes(u8"Nie ma już wolnego numeru dla nowego użytkownika.");
    return false;
  }
  const std::string name = Trim(nameBytes);
  // Every line of the file stays as it was read; the new user's line follows,
  // in UTF-8 when the file is.
  std::string text = g_listBytes;
  if (!text.empty() && text.back() != '\n' && text.back() != '\r' && text != kUtf8Mark) text += "\r\n";
  text += IntToStr(*free) + "=" + (g_listUtf8 ? platform::Ui(name).toStdString() : name) + "\r\n";
  std::string why;
  if (!platform::WriteFileAtomic(ExeDir + "usr.t", text, &why)) {
    if (error)
      *error = platform::UiBytes(u8"Nie udało się zapisać listy użytkowników: ") + platform::UiBytes(why) + ".";
    return false;
  }
  g_listBytes = std::move(text);
  id = *free;
  ++UserTable.Count;
  UserTable.Items[static_cast<size_t>(UserTable.Count)] = TUserEntry{id, name};
  return true;
}

std::string NewUserMessage(TNewUserCheck check) {
  switch (check) {
    case TNewUserCheck::Duplicate: return GetText(75);
    case TNewUserCheck::BadCharacter:
      return platform::UiBytes(
          u8"Imię zawiera znaki, których program nie może zapisać (na przykład litery spoza polskiego alfabetu "
          u8"albo znak nowej linii). Wpisz imię bez tych znaków.");
    case TNewUserCheck::ListFull:
      return platform::UiBytes(u8"Program może mieć najwyżej ") + IntToStr(UserCapacity) +
             platform::UiBytes(u8" użytkowników. Nie można dodać nowego użytkownika.");
    case TNewUserCheck::ListDamaged:
      return platform::UiBytes(
                 u8"Nie można dodać nowego użytkownika: listy użytkowników nie udało się odczytać w całości, "
                 u8"więc program jej nie zmienia, aby żaden użytkownik nie stracił swojego katalogu.") +
             platform::UiBytes(g_listDamageAtLine ? u8" Popraw albo usuń ten wiersz:\n" : u8"\n") +
             platform::UiBytes(std::string_view(g_listDamage));
    case TNewUserCheck::TooShort: return platform::UiBytes(u8"Imię musi mieć co najmniej 2 znaki.");
    case TNewUserCheck::Ok: break;
  }
  return {};
}

void ReadFlagFile(const std::string& path) {
  if (!platform::FileExists(path)) {
    AdviceShown = 0;
    // A flag file that cannot be made costs nothing: without it the advice
    // is only shown again at the next sign-in.
    platform::WriteFileAtomic(path, "0\r\n");
    return;
  }
  const auto lines = platform::ReadLines(path);
  const std::string first = lines && !lines->empty() ? Trim((*lines)[0]) : std::string();
  AdviceShown = first == "0" ? 0 : 1;
}

bool WriteFlagFile(const std::string& path) { return platform::WriteFileAtomic(path, IntToStr(AdviceShown) + "\r\n"); }

std::string UserFolderOf(int id) { return ExeDir + IntToStr(id) + "\\"; }

bool PrepareUserFolder(int index) {
  if (index < 1 || index > UserTable.Count) return false;
  const TUserEntry& e = UserTable.Items[static_cast<size_t>(index)];
  const std::string folder = UserFolderOf(e.Id);
  UserDir.clear();
  if (platform::FolderExists(folder)) {
    // Temporaries that killed saves of the learner's files left behind.
    platform::RemoveStrayTemporaries(folder);
    CurrentUserName = e.Name;
    UserDir = folder;
    return true;
  }
  // First sign-in: the catalogue is built in memory, written into a folder
  // of another name, and that folder then takes the user's id. A failure on
  // the way leaves no folder behind.
  const std::string pending = PendingFolderOf(e.Id);
  RemoveFolder(pending);
  const std::string why = MakeUserFolder(pending, folder);
  if (!why.empty()) {
    RemoveFolder(pending);
    platform::ShowMessage(QString::fromUtf8(u8"Nie udało się przygotować katalogu ćwiczeń użytkownika. Użytkownik nie "
                                            u8"został zalogowany.\n") +
                              platform::MessageText(why),
                          platform::MessageKind::Error);
    return false;
  }
  CurrentUserName = e.Name;
  UserDir = folder;
  return true;
}

std::string FirstUseAdvice(int installLanguage) {
  if (installLanguage < 1 || installLanguage > 6) return {};
  return platform::UiBytes(kAdvice[installLanguage - 1]);
}
