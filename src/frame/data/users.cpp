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
#include "platform/textfile.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

TUserTable UserTable;
std::string CurrentUserName;
int AdviceShown = 0;
std::function<void(const std::string& text)> ShowInformation;

void ShowInformationText(const std::string& text) {
  if (ShowInformation)
    ShowInformation(text);
  else
    platform::ShowMessage(platform::Ui(text));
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

std::string g_listBytes;   // "usr.t" as read (and as extended since)
std::string g_listDamage;  // why the list was not read whole; "" when it was

// The id for a new user: the largest so far + 1, moved on past any id whose
// name a file or folder of the program folder already has, so that a new
// user never finds another's files. None when the ids run out.
std::optional<int> FreeUserId() {
  long long id = 1;
  for (int i = 1; i <= UserTable.Count; ++i) {
    const long long next = static_cast<long long>(UserTable.Items[static_cast<size_t>(i)].Id) + 1;
    id = i == 1 ? next : std::max(id, next);
  }
  for (; id <= std::numeric_limits<int>::max(); ++id)
    if (platform::Resolve(ExeDir + IntToStr(static_cast<int>(id))).empty()) return static_cast<int>(id);
  return std::nullopt;
}

void RemoveFolder(const std::string& folder) {
  const std::string real = platform::Resolve(folder);
  if (!real.empty()) QDir(QString::fromStdString(real)).removeRecursively();
  platform::ClearPathCache();
}

}  // namespace

void LoadUserList() {
  UserTable.Count = 0;
  g_listBytes.clear();
  g_listDamage.clear();
  const std::string path = ExeDir + "usr.t";
  if (!platform::FileExists(path)) return;
  const auto bytes = platform::ReadFileBytes(path);
  if (!bytes) {
    g_listDamage = "usr.t: the file cannot be read";
    return;
  }
  g_listBytes = *bytes;
  const std::vector<std::string> lines = platform::SplitLines(g_listBytes);
  std::vector<size_t> lineOf(static_cast<size_t>(UserCapacity) + 1);  // the line of each entry
  auto damaged = [](size_t line, const std::string& what) {
    if (g_listDamage.empty()) g_listDamage = LineErrorText("usr.t", line, what);
  };
  for (size_t n = 1; n <= lines.size(); ++n) {
    const std::string line = Trim(lines[n - 1]);
    const int p = PosFrom(1, line, "=");
    if (p < 1) continue;
    int id = 0;
    try {
      id = StrToInt(line.substr(0, static_cast<size_t>(p - 1)));
    } catch (const EConvertError& ex) {
      damaged(n, ex.what());
      continue;
    }
    int same = 0;
    for (int i = 1; i <= UserTable.Count && same == 0; ++i)
      if (UserTable.Items[static_cast<size_t>(i)].Id == id) same = i;
    if (same != 0) {
      damaged(n, "the id " + IntToStr(id) + " is already used on line " +
                     std::to_string(lineOf[static_cast<size_t>(same)]));
      continue;
    }
    if (UserTable.Count >= UserCapacity) {
      damaged(n, "the list holds more than " + IntToStr(UserCapacity) + " users; the rest is not read");
      break;
    }
    ++UserTable.Count;
    UserTable.Items[static_cast<size_t>(UserTable.Count)] =
        TUserEntry{id, Trim(std::string_view(line).substr(static_cast<size_t>(p)))};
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
    if (error) *error = g_listDamage;
    return false;
  }
  if (UserTable.Count >= UserCapacity) {
    if (error) *error = "the list is full";
    return false;
  }
  const std::optional<int> free = FreeUserId();
  if (!free) {
    if (error) *error = "usr.t: no id is left for a new user";
    return false;
  }
  const std::string name = Trim(nameBytes);
  // Every line of the file stays as it was read; the new user's line follows.
  std::string text = g_listBytes;
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  text += IntToStr(*free) + "=" + name + "\r\n";
  if (!platform::WriteFileAtomic(ExeDir + "usr.t", text, error)) return false;
  g_listBytes = std::move(text);
  id = *free;
  ++UserTable.Count;
  UserTable.Items[static_cast<size_t>(UserTable.Count)] = TUserEntry{id, name};
  return true;
}

std::string NewUserMessage(TNewUserCheck check) {
  switch (check) {
    case TNewUserCheck::Duplicate:
      return GetText(75);
    case TNewUserCheck::BadCharacter:
      return platform::UiBytes(
          u8"Imię zawiera znaki, których program nie może zapisać (na przykład litery spoza polskiego alfabetu "
          u8"albo znak nowej linii). Wpisz imię bez tych znaków.");
    case TNewUserCheck::ListFull:
      return platform::UiBytes(u8"Program może mieć najwyżej 50 użytkowników. Nie można dodać nowego użytkownika.");
    case TNewUserCheck::ListDamaged:
      return platform::UiBytes(
                 u8"Nie można dodać nowego użytkownika: listy użytkowników nie udało się odczytać w całości, "
                 u8"więc program jej nie zmienia, aby żaden użytkownik nie stracił swojego katalogu. Popraw "
                 u8"albo usuń ten wiersz pliku:\n") +
             g_listDamage;
    case TNewUserCheck::TooShort:
      return platform::UiBytes(u8"Imię musi mieć co najmniej 2 znaki.");
    case TNewUserCheck::Ok:
      break;
  }
  return {};
}

void ReadFlagFile(const std::string& path) {
  if (!platform::FileExists(path)) {
    AdviceShown = 0;
    platform::WriteFileAtomic(path, "0\r\n");
    return;
  }
  const auto lines = platform::ReadLines(path);
  const std::string first = lines && !lines->empty() ? Trim((*lines)[0]) : std::string();
  AdviceShown = first == "0" ? 0 : 1;
}

bool WriteFlagFile(const std::string& path) {
  return platform::WriteFileAtomic(path, IntToStr(AdviceShown) + "\r\n");
}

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
  std::string why;
  try {
    BuildCatalogue();
  } catch (const std::exception& ex) {
    why = ex.what();
  }
  if (why.empty() && !CatalogueIsWhole()) why = "catalogue";
  if (why.empty()) {
    const std::string realPending = platform::ResolveForWrite(pending.substr(0, pending.size() - 1));
    if (realPending.empty() || !QDir().mkpath(QString::fromStdString(realPending))) {
      why = "folder";
    } else {
      platform::ClearPathCache();
      UserDir = pending;
      const bool saved = SaveCatalogue();
      UserDir.clear();
      const std::string realFolder = platform::ResolveForWrite(folder.substr(0, folder.size() - 1));
      if (!saved || realFolder.empty() ||
          !QDir().rename(QString::fromStdString(realPending), QString::fromStdString(realFolder)))
        why = "save";
      platform::ClearPathCache();
    }
  }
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
