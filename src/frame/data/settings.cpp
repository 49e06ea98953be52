#include "frame/data/settings.h"

#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <ctime>

TGroupNameTable GroupNameTable;
TSubstitutionPairs SubstitutionPairs;
TUserSettings UserSettings;
bool RepetitionSetFlag = false;

namespace {

StartUpEnd g_endRequest = StartUpEnd::None;
std::function<void(StartUpEnd)> g_endHook;

void RequestEnd(StartUpEnd what) {
  if (static_cast<int>(what) > static_cast<int>(g_endRequest)) g_endRequest = what;
  if (g_endHook) g_endHook(what);
}

// Runs one conversion of a file's line; a conversion error is given again
// with the file and the line named.
template <typename F>
auto Converted(const std::string& file, std::size_t line, F&& convert) -> decltype(convert()) {
  try {
    return convert();
  } catch (const EConvertError& e) {
    throw EConvertError(LineErrorText(file, line, e.what()));
  }
}

int IntOfLine(const std::string& file, std::size_t line, const std::string& text) {
  return Converted(file, line, [&] { return StrToInt(Trim(text)); });
}

// The text of a line without its last character (lines 4 to 8 of
// "lum_40.ini" end with ";").
std::string WithoutLastChar(const std::string& s) {
  return s.empty() ? s : s.substr(0, s.size() - 1);
}

}  // namespace

StartUpEnd StartUpEndRequest() { return g_endRequest; }
void SetStartUpEndHook(std::function<void(StartUpEnd)> hook) { g_endHook = std::move(hook); }
void ResetStartUpEnd() { g_endRequest = StartUpEnd::None; }

void StartUpSettings(const std::string& folder) {
  std::string exe = folder.empty() ? platform::ExecutableFolder() : folder;
  if (exe.empty() || (exe.back() != '\\' && exe.back() != '/')) exe += '\\';
  ExeDir = exe;
  platform::SetProgramFolder(ExeDir);

  const std::string real = platform::Resolve(ExeDir);
  if (real.empty() || ::chdir(real.c_str()) != 0)
    platform::ShowMessage(QStringLiteral("Cannot find directory"), platform::MessageKind::Warning);
  ProgramDir = ExeDir;

  ReadLumIni();
  if (g_endRequest == StartUpEnd::EndNow) return;
  ReadProfile();
  ReadGroupNames();
  ReadSubstitutionPairs();

  // Dates are written "yyyy-mm-dd" (FormatDate) and decimals read with the
  // point (StrToFloat); nothing may take the machine's locale for numbers.
  std::setlocale(LC_NUMERIC, "C");
}

void ReadLumIni() {
  const std::string file = ExeDir + "lum_40.ini";
  platform::LineReader r;
  if (!r.Open(file)) {
    platform::ShowMessage(QString::fromUtf8(u8"Brak plików systemowych, proszę powtórzyć instalację programu!"),
                          platform::MessageKind::Error);
    RequestEnd(StartUpEnd::EndNow);
    return;
  }
  r.Next();  // line 1: the title
  r.Next();  // line 2: a drive written by the installer; the data always lies beside the program
  DataDir = ExeDir + "On_CD\\";
  DataDir2 = DataDir;

  // Lines 3 to 8 are read whether or not the file has them: a missing line
  // reads as empty (and an empty number line is a conversion error).
  const std::string line3 = r.Next();
  InstallLanguage = IntOfLine(file, 3, Trim(Copy(line3, 1, 1)));
  for (int i = 1; i <= 3; ++i)
    ResultMarkVoiceCounts[i] = IntOfLine(file, 3 + i, Trim(WithoutLastChar(r.Next())));
  for (int i = 1; i <= 2; ++i) AnimationFolders[i] = Trim(WithoutLastChar(r.Next()));
}

void ReadProfile() {
  const std::string file = ExeDir + "prof_lum40.txt";
  platform::LineReader r;
  if (!r.Open(file)) {
    platform::ShowMessage(QString::fromUtf8(u8"Brak plików systemowych programu!"), platform::MessageKind::Error);
    RequestEnd(StartUpEnd::Terminate);
    return;
  }
  // A line past the end keeps the text of the line before it.
  std::string line;
  r.NextKeep(line);  // line 1: the title
  r.NextKeep(line);
  CourseLanguage = Converted(file, 2, [&] { return StrToIntOrZero(line); });
  if (CourseLanguage == 0) CourseLanguage = 1;

  CourseFontName = "Verdana";
  CourseCharset = 238;
  if (CourseLanguage >= 3 && CourseLanguage <= 5) CourseCharset = 0;
  if (CourseLanguage == 6) CourseCharset = 204;

  r.NextKeep(line);
  PluralSwitch = Converted(file, 3, [&] { return StrToIntOrZero(line); }) == 1;
  // Lines 4 to 6 are not used.
}

void ReadGroupNames() {
  GroupNameTable = TGroupNameTable();
  static const char* const names[] = {"gga.txt", "ggn.txt", "ggf.txt", "ggh.txt"};
  if (CourseLanguage < 1 || CourseLanguage > 4) return;  // no group names for Italian and Russian
  const std::string file = ExeDir + names[CourseLanguage - 1];
  platform::LineReader r;
  if (!r.Open(file)) return;

  while (!r.AtEnd() && GroupNameTable.Count < GroupNameCapacity) {
    const std::string s = Trim(r.Next());
    const std::size_t lineNo = r.LineNumber();
    if (s.size() <= 7) continue;

    // id = flag = (unused) = name = folder =
    // Each "=" is searched after the one before; once one is missing, so
    // are the rest, and a field without both its ends is empty. Only an id
    // that is no integer (an empty one too) stops the reading.
    int p[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 1; i <= 5; ++i) p[i] = p[i - 1] < 0 ? -1 : PosFrom(p[i - 1] + 1, s, "=");
    auto field = [&](int i) { return p[i - 1] < 0 || p[i] < 0 ? std::string() : Copy(s, p[i - 1] + 1, p[i] - p[i - 1] - 1); };
    TGroupNameEntry e;
    e.Id = IntOfLine(file, lineNo, p[1] < 0 ? std::string() : Copy(s, 1, p[1] - 1));
    e.Flag = static_cast<unsigned char>(Converted(file, lineNo, [&] { return StrToIntOrZero(field(2)); }));
    e.Name = Trim(field(4));
    e.Folder = Trim(field(5));
    GroupNameTable.Items[++GroupNameTable.Count] = std::move(e);
  }
}

void GroupName(int id, std::string& out) {
  for (int i = 1; i <= GroupNameTable.Count; ++i) {
    if (GroupNameTable.Items[i].Id == id) {
      out = GroupNameTable.Items[i].Name;
      return;
    }
  }
}

void ReadSubstitutionPairs() {
  SubstitutionPairs = TSubstitutionPairs();
  platform::LineReader r;
  if (!r.Open(ExeDir + "ss.t")) return;
  while (!r.AtEnd() && SubstitutionPairs.Count < SubstitutionPairCapacity) {
    const std::string s = r.Next();
    const int p = PosFrom(1, s, "=");
    if (p < 1) continue;
    TSubstitutionPair& pair = SubstitutionPairs.Items[++SubstitutionPairs.Count];
    pair.From = s.substr(0, static_cast<std::size_t>(p - 1));
    pair.To = s.substr(static_cast<std::size_t>(p));
  }
}

TUserSettings::TUserSettings() {
  PairFlags.fill(true);
  Lines41to44 = {false, true, true, false, false};
}

void ReadOptionsFile() {
  UserSettings = TUserSettings();
  // Before a sign-in UserDir is empty: the file is the program folder's.
  const std::string file = (UserDir.empty() ? ExeDir : UserDir) + "ustaw.txt";
  platform::LineReader r;
  if (!r.Open(file)) return;

  TUserSettings& u = UserSettings;
  std::size_t lineNo = 0;
  std::string s;  // a line past the end keeps the previous line's text
  auto next = [&]() -> const std::string& {
    ++lineNo;
    r.NextKeep(s);
    return s;
  };
  auto toInt = [&](const std::string& t) { return IntOfLine(file, lineNo, t); };
  auto isOn = [&]() { return toInt(next()) == 1; };
  auto filled = [](const std::string& t) { return !Trim(t).empty(); };

  u.Line1 = toInt(next());
  if (u.Line1 < 1 || u.Line1 > 6) u.Line1 = 6;
  for (int i = 1; i <= 15; ++i) {
    if (!filled(next())) continue;
    u.Lines2to16[i] = toInt(s);
    if (u.Lines2to16[i] > 2) u.Lines2to16[i] = 0;
  }
  u.Line17 = isOn();
  u.RepetitionOption = toInt(next());
  if (u.RepetitionOption < 0 || u.RepetitionOption > 2) u.RepetitionOption = 0;
  for (int i = 1; i <= 7; ++i) {
    if (filled(next())) u.PairFlags[i] = Trim(s) == "1";
    if (filled(next())) u.PairValues[i] = toInt(s);
  }
  u.RememberedGroup = toInt(next());
  if (u.RememberedGroup > 100) u.RememberedGroup = 1;
  u.KindChooserValue = toInt(next());
  if (u.KindChooserValue < 10 || u.KindChooserValue > 14) u.KindChooserValue = 10;
  u.EngineCloseFlag = isOn();
  u.MapItemsFlag = isOn();
  for (int i = 0; i < 2; ++i) {  // lines 37 and 38: the second wins
    u.Lines37to38 = toInt(next());
    if (u.Lines37to38 > 1000) u.Lines37to38 = 1;
  }
  for (int i = 0; i < 2; ++i) {  // lines 39 and 40: the second wins
    const std::string& t = next();
    double v = Converted(file, lineNo, [&] { return StrToFloat(t); });
    if (v < 1.0) v = 1.0;
    if (v > 4.0) v = 4.0;
    u.Lines39to40 = v;
  }
  for (int i = 1; i <= 4; ++i) u.Lines41to44[i] = isOn();
  u.Line45 = isOn();
  u.Line46 = isOn();
  u.EngineAdviceShown = isOn();
  u.NoRepetitionsRequired = isOn();
}

int RepetitionMode() {
  const int option = UserSettings.RepetitionOption;
  const int v = option == 1 ? 2 : option == 2 ? 4 : 1;
  if (UserSettings.NoRepetitionsRequired && !RepetitionSetFlag) return 1;
  return v;
}

std::string FormatDate(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

std::string TodayString() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
