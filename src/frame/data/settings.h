// Start-up settings: the program folders, the two system files that say
// where the data lies and which language is taught ("lum_40.ini",
// "prof_lum40.txt"), the group names of the course items, the answer
// substitution pairs of "ss.t" and the learner settings of "ustaw.txt".
// Everything is read once at start-up and kept in globals for the run.
#pragma once
#include <array>
#include <functional>
#include <string>

// ---- Start-up --------------------------------------------------------------

// Fixes the folders (ExeDir, ProgramDir), makes the program folder current
// and reads "lum_40.ini", "prof_lum40.txt", the group-name file and "ss.t".
// `folder` replaces the executable's folder (tests point it at a fixture);
// empty means the folder of the running program.
//
// A missing "lum_40.ini" shows its message and asks for the immediate end:
// nothing further is read and StartUpEndRequest() says EndNow. A missing
// "prof_lum40.txt" shows its message and asks for termination: the rest is
// still read, and the message loop is to end as soon as it starts.
// Conversion errors of the files propagate as EConvertError / EParseError,
// naming the file and the line.
void StartUpSettings(const std::string& folder = {});

// What the start-up files asked of the program body.
enum class StartUpEnd {
  None,       // go on
  Terminate,  // run the rest of start-up, then end instead of running the loop
  EndNow,     // end the program at once
};
StartUpEnd StartUpEndRequest();
// Called whenever a reader asks for an end (after the flag is set); the
// program body may install one. Empty by default.
void SetStartUpEndHook(std::function<void(StartUpEnd)> hook);
// Clears the request (tests, or a second start-up in one process).
void ResetStartUpEnd();

// The file readers; each fills its globals and takes no arguments.
void ReadLumIni();             // ExeDir + "lum_40.ini"
void ReadProfile();            // ExeDir + "prof_lum40.txt"
void ReadGroupNames();         // ExeDir + "gga.txt" / "ggn.txt" / "ggf.txt" / "ggh.txt"
void ReadSubstitutionPairs();  // ExeDir + "ss.t"
void ReadOptionsFile();        // UserDir + "ustaw.txt" (the program folder before sign-in)

// ---- Dates and decimals -------------------------------------------------------

// "yyyy-mm-dd", whatever the machine's locale says.
std::string FormatDate(int year, int month, int day);
// Today's local date as "yyyy-mm-dd".
std::string TodayString();

// ---- Group names ------------------------------------------------------------

constexpr int GroupNameCapacity = 100;

struct TGroupNameEntry {
  int Id = 0;
  unsigned char Flag = 0;  // 1: listed in the word-set chooser
  std::string Name;
  std::string Folder;
};

struct TGroupNameTable {
  int Count = 0;
  std::array<TGroupNameEntry, GroupNameCapacity + 1> Items;  // [1..Count]
};

extern TGroupNameTable GroupNameTable;

// The name of the first group whose id matches; `out` is left as it was
// when none does.
void GroupName(int id, std::string& out);

// ---- Answer substitution pairs ("ss.t") ---------------------------------

constexpr int SubstitutionPairCapacity = 30;

struct TSubstitutionPair {
  std::string From;
  std::string To;
};

struct TSubstitutionPairs {
  int Count = 0;
  std::array<TSubstitutionPair, SubstitutionPairCapacity + 1> Items;  // [1..Count]
};

extern TSubstitutionPairs SubstitutionPairs;

// ---- Learner settings ("ustaw.txt") --------------------------------------

// One value per line of the file (a pair of lines where the second wins).
// Values no screen acts on are kept under their line numbers.
struct TUserSettings {
  int Line1 = 6;                       // 1..6
  std::array<int, 16> Lines2to16{};    // [1..15], each 0..2
  bool Line17 = true;
  int RepetitionOption = 0;            // line 18: 0, 1 or 2
  std::array<bool, 8> PairFlags{};     // lines 19, 21, ... 31: [1..7]
  std::array<int, 8> PairValues{};     // lines 20, 22, ... 32: [1..7]
  int RememberedGroup = 0;             // line 33: the word-set chooser's group
  int KindChooserValue = 12;           // line 34: 10..14 (10: repetitions assigned)
  bool EngineCloseFlag = true;         // line 35: read when the engine screen closes
  bool MapItemsFlag = false;           // line 36: read when a word set's items are mapped
  int Lines37to38 = 2;                 // the second line wins; above 1000 becomes 1
  double Lines39to40 = 1.2;            // the second line wins; 1.0..4.0
  std::array<bool, 5> Lines41to44{};   // [1..4]
  bool Line45 = false;
  bool Line46 = false;
  bool EngineAdviceShown = true;       // line 47
  bool NoRepetitionsRequired = true;   // line 48

  TUserSettings();
};

extern TUserSettings UserSettings;

// ---- Repetitions ----------------------------------------------------------------

// Set when a word set's items are mapped; never cleared.
extern bool RepetitionSetFlag;

// Right answers each item owes each exercise kind: 1, 2 or 4 for the
// repetition option 0, 1 or 2 of "ustaw.txt"; 1 while no repetitions are
// required (line 48) and no word set has been mapped yet.
int RepetitionMode();
