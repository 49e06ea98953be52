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

void RemoveFolder(const std::string& folder) {
  const std::string real = platform::Resolve(folder);
  if (!real.empty()) QDir(QString::fromStdString(real)).removeRecursively();
  platform::ClearPathCache();
}

}  // namespace

void LoadUserList() {
  UserTable.Count = 0;
  const std::string path = ExeDir + "usr.t";
  if (!platform::FileExists(path)) return;
  platform::LineReader reader;
  if (!reader.Open(path)) return;
  while (!reader.AtEnd() && UserTable.Count < UserCapacity) {
    const std::string line = Trim(reader.Next());
    const int p = PosFrom(1, line, "=");
    if (p < 1) continue;
    TUserEntry& e = UserTable.Items[static_cast<size_t>(UserTable.Count) + 1];
    try {
      e.Id = StrToInt(line.substr(0, static_cast<size_t>(p - 1)));
    } catch (const EConvertError& ex) {
      throw EConvertError(LineErrorText(path, reader.LineNumber(), ex.what()));
    }
    e.Name = Trim(std::string_view(line).substr(static_cast<size_t>(p)));
    ++UserTable.Count;
  }
}

bool SaveUserList(std::string* error) {
  std::string text;
  for (int i = 1; i <= UserTable.Count; ++i) {
    const TUserEntry& e = UserTable.Items[static_cast<size_t>(i)];
    text += IntToStr(e.Id) + "=" + e.Name + "\r\n";
  }
  return platform::WriteFileAtomic(ExeDir + "usr.t", text, error);
}

TNewUserCheck CheckNewUserName(const QString& typed, std::string& bytes) {
  bytes.clear();
  for (const QChar c : typed)
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      return TNewUserCheck::BadCharacter;
  bool lossless = true;
  const std::string name = Trim(platform::FromUnicode(typed, InterfaceCodePage(), &lossless));
  if (!lossless) return TNewUserCheck::BadCharacter;
  if (name.size() < 2) return TNewUserCheck::TooShort;
  const std::string lower = platform::ToLower(name, InterfaceCodePage());
  for (int i = 1; i <= UserTable.Count; ++i)
    if (platform::ToLower(UserTable.Items[static_cast<size_t>(i)].Name, InterfaceCodePage()) == lower)
      return TNewUserCheck::Duplicate;
  if (UserTable.Count >= UserCapacity) return TNewUserCheck::ListFull;
  bytes = name;
  return TNewUserCheck::Ok;
}

bool AddUser(const std::string& nameBytes, int& id, std::string* error) {
  if (UserTable.Count >= UserCapacity) {
    if (error) *error = "the list is full";
    return false;
  }
  int largest = 0;
  for (int i = 1; i <= UserTable.Count; ++i) largest = std::max(largest, UserTable.Items[static_cast<size_t>(i)].Id);
  id = largest + 1;
  ++UserTable.Count;
  UserTable.Items[static_cast<size_t>(UserTable.Count)] = TUserEntry{id, Trim(nameBytes)};
  if (!SaveUserList(error)) {
    UserTable.Items[static_cast<size_t>(UserTable.Count)] = TUserEntry{};
    --UserTable.Count;
    return false;
  }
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
