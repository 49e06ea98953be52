/*
 * Turns an exercise id or a lesson step into an open screen. An id is first planned into an
 * ordered list of steps without touching any form, then each step is run: it sets the exercise
 * type, reads the files its screen needs and shows the form. Lesson navigation instead looks the
 * step up in the lesson table, brings the tab strips into line, fills the matching form and swaps
 * it for the current one. Both paths share the global lesson, step, screen and type variables, so
 * these are set before the code that reads them. Installing the dispatch connects the frame's
 * hooks to these functions.
 */
#include "app/dispatch.h"

#include "app/placeholder_forms.h"
#include "frame/controls/navi_panel.h"
#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/strings.h"
#include "frame/type_codes.h"
#include "frame/data/users.h"
#include "frame/data/word_sets.h"
#include "lessons/alphabet/alfabet_form.h"
#include "lessons/choice/c_def_form.h"
#include "lessons/choice/c_mc_form.h"
#include "lessons/comprehension/rozumienie_form.h"
#include "lessons/crossword/cw3_form.h"
#include "lessons/dialogues/dialogue_data.h"
#include "lessons/engine/exercise_table.h"
#include "lessons/engine/engine_screen.h"
#include "lessons/sentences/zdania_form.h"
#include "lessons/grammar/wpis_tab_form.h"
#include "lessons/grammar/wpisywanie_form.h"
#include "lessons/keyboard/klawisze_form.h"
#include "lessons/lesson_screen.h"
#include "lessons/presentations/prezentacje_form.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "frame/forms/information_box.h"
#include "textbook/podrecznik_form.h"

#include <QString>

// The lesson screen to close when another takes its place. Null means nothing is closed at the
// next switch.
TForm* CurrentScreen = nullptr;
int CurrentLesson = 0;
// Also the tab chosen when there is no strip to copy the selection from.
int CurrentStep = 0;
const char* const MakerWebPage = "https://www.lexavo.pl/";

namespace {

// The values in characters 6 and 7 of a grammar control file's first line.
constexpr int kControlTableTyping = 30;
constexpr int kControlGapTyping = 31;
constexpr int kControlGapChoice = 35;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The first entry is the strip whose selection is copied to the others, so the order matters
// there. The form pointers are read afresh at each call, and null entries are tolerated because
// TabStripOf answers null for them.
std::vector<TForm*> TabbedPlaceholders() {
  return {Wprow_Dialog_Form, CW_Wpisywanie1Form, ZdaniaForm,   Wprow_Tekst_Form, Alfabet2Form,
          Alfabet3Form,      Alfabet4Form,       Alfabet5Form, Alfabet6Form,     AlfabetForm,
          KlawiszeForm,      C_DefForm,          C_MC_Form};
}

void ShowScreen(TPlaceholderScreen* screen, const std::string& item) {
  if (!screen) return;
  screen->Load(item);
  screen->show();
  screen->raise();
}

// Switching between the steps of a lesson: the new screen shows first,
// then the one before it closes.
void SwitchTo(TForm* screen) {
  if (!screen) return;
  // When two steps use the same form it is already current; without this test the close below
  // would hit the very screen just shown.
  if (screen != CurrentScreen) {
    screen->show();
    screen->raise();
    if (CurrentScreen) CurrentScreen->close();
    CurrentScreen = screen;
  }
}

void OpenGrammarTyping(const std::string& id) {
  ReadGrammarControl(ExeDir + id);
  const std::string& first = GrammarControl.FirstLine;
  // Characters 6 and 7 sit at offset 5, so a first line "abcde31" gives 31 and gap typing. The
  // size test matters because substr throws when its start lies past the end of a short line.
  const int value = StrToInt(first.size() > 5 ? first.substr(5, 2) : std::string());
  const int code = GrammarTypeCode(value);
  // An unknown value opens nothing and leaves the previous exercise type in place.
  if (code == 0) return;
  ExerciseTypeCode = code;
  if (code == TypeCode::TableTyping) {
    if (!CW_WpisTabForm) return;
    CW_WpisTabForm->BuildAnswerTable(id);
    CW_WpisTabForm->show();
    CW_WpisTabForm->raise();
    return;
  }
  // The gap-fill screen: the lesson look inside a lesson, where it becomes
  // the current lesson screen; the menu look otherwise.
  TCW_Wpisywanie1Form* gap = CW_Wpisywanie1Form;
  if (!gap) return;
  gap->LoadGapText(id, code == TypeCode::GapChoice ? TGapMode::Choice : TGapMode::Typing,
                   IntroLessonMode == 1 ? CurrentLesson : 0);
  gap->show();
  gap->raise();
  if (IntroLessonMode == 1) {
    if (CurrentScreen && CurrentScreen != gap) CurrentScreen->close();
    CurrentScreen = gap;
  }
}

void RunStep(const TDispatchStep& step) {
  // A negative type code means the plan could not settle the type. For grammar typing,
  // OpenGrammarTyping sets it once the control file has been read.
  if (step.typeCode >= 0) ExerciseTypeCode = step.typeCode;
  switch (step.screen) {
    case TScreenKind::Textbook:
      if (Podrecznik_Form) Podrecznik_Form->OpenTextbookPage(step.item);
      return;
    case TScreenKind::Presentation:
      if (Prezentacje_Form) Prezentacje_Form->OpenPresentation(step.item);
      return;
    case TScreenKind::Dialogue:
      // Set before the load because the background picture's path is built from it; the form is
      // shown only if that load succeeds.
      CurrentDialogue = StrToInt(step.item);
      if (Dialogi_Form && Dialogi_Form->Load(DataDir + "Gfx\\Dial_tlo\\tlo_" + IntToStr(CurrentDialogue) + ".jpg")) {
        Dialogi_Form->show();
        Dialogi_Form->raise();
      }
      return;
    case TScreenKind::ExitOnly:
      ShowScreen(Zdania_13Form, step.item);
      return;
    case TScreenKind::Crossword:
      if (!Cw3Form) return;
      Cw3Form->LoadCrossword(step.item);
      Cw3Form->show();
      Cw3Form->raise();
      return;
    case TScreenKind::Comprehension:
      if (RozumienieForm) RozumienieForm->OpenComprehension(step.item);
      return;
    case TScreenKind::DefinitionsTest:
      ReadExerciseFile(ExeDir + step.item);
      if (C_DefForm) C_DefForm->LoadDefinitionsTest();
      return;
    case TScreenKind::GrammarTyping:
      OpenGrammarTyping(step.item);
      return;
    case TScreenKind::WordEngine:
      ReadExerciseFile(ExeDir + step.item);
      MapSelectedItems();
      Wypeln_Tab_Cw();
      CountOpenKinds();
      if (!Form4) return;
      // A set opened while the engine shows another starts afresh.
      if (Form4->isVisible()) Form4->close();
      Form4->show();
      Form4->raise();
      return;
  }
}

}  // namespace

std::vector<TForm*> TabbedScreens() { return TabbedPlaceholders(); }

// The tests for a non-null screen matter: the named form pointers may be null too, and null would
// then equal null and be dereferenced.
TnaviPanelLum4* TabStripOf(TForm* screen) {
  if (auto* p = qobject_cast<TPlaceholderScreen*>(screen)) return p->naviPanelLum41;
  if (screen && screen == CW_Wpisywanie1Form) return CW_Wpisywanie1Form->naviPanelLum41;
  if (screen && screen == ZdaniaForm) return ZdaniaForm->naviPanelLum41;
  if (screen && screen == Wprow_Dialog_Form) return Wprow_Dialog_Form->naviPanelLum41;
  if (screen && screen == Wprow_Tekst_Form) return Wprow_Tekst_Form->naviPanelLum41;
  if (auto* l = qobject_cast<TLessonScreen*>(screen)) return l->naviPanelLum41;
  return nullptr;
}

// Fills a lesson screen with the step `id`; false when it shows nothing.
static bool LoadLessonStep(TForm* screen, const std::string& id) {
  if (auto* p = qobject_cast<TPlaceholderScreen*>(screen)) {
    p->Load(id);
    return true;
  }
  if (screen == C_MC_Form) return C_MC_Form->LoadIntroChoice(id);
  if (screen == C_DefForm) return C_DefForm->LoadIntroDefinitions(id);
  if (screen == KlawiszeForm) return KlawiszeForm->LoadKeyboardItems(id);
  // These three loaders report no result, so their steps count as shown, unlike the three above
  // that can refuse.
  if (screen == ZdaniaForm) ZdaniaForm->StartSentenceIntro(id);
  if (screen == Wprow_Dialog_Form) Wprow_Dialog_Form->LoadIntroDialogue(id);
  if (screen == Wprow_Tekst_Form) Wprow_Tekst_Form->LoadIntroText(id);
  return true;
}

// One id can give several steps, run in the order added. "P_cw5" loses its prefix and gives
// presentation "cw5" followed by the word engine on "cw5", while "D_3" gives dialogue "3" alone.
// "Po_" ids keep their prefix and do not match "P_".
std::vector<TDispatchStep> PlanExercise(const std::string& idIn, bool sentenceSet) {
  std::vector<TDispatchStep> steps;
  std::string id = idIn;
  if (StartsWith(id, "Po_")) steps.push_back({TScreenKind::Textbook, TypeCode::TextbookPage, id});
  if (StartsWith(id, "P_")) {
    id = id.substr(2);
    steps.push_back({TScreenKind::Presentation, TypeCode::Presentation, id});
  }
  if (StartsWith(id, "D_")) {
    steps.push_back({TScreenKind::Dialogue, TypeCode::Dialogue, id.substr(2)});
    return steps;
  }
  if (StartsWith(id, "R_")) steps.push_back({TScreenKind::ExitOnly, -1, id});
  // At most one branch is taken, so the order decides: "cw_test1" is a definitions test although
  // it starts with "cw", and "cw_grz" ids must be caught before the general "cw" case.
  if (StartsWith(id, "K_"))
    steps.push_back({TScreenKind::Crossword, TypeCode::Crossword, id.substr(2)});
  else if (StartsWith(id, "S_"))
    steps.push_back({TScreenKind::Comprehension, TypeCode::Comprehension, id.substr(2)});
  else if (Contains(id, "test"))
    steps.push_back({TScreenKind::DefinitionsTest, TypeCode::DefinitionsTest, id});
  else if (StartsWith(id, "cw") && Contains(id, "cw_grz"))
    steps.push_back({TScreenKind::GrammarTyping, -1, id});
  else if (StartsWith(id, "cw"))
    steps.push_back({TScreenKind::WordEngine, sentenceSet ? TypeCode::SentenceSet : TypeCode::WordSet, id});
  return steps;
}

int GrammarTypeCode(int controlValue) {
  switch (controlValue) {
    case kControlTableTyping: return TypeCode::TableTyping;
    case kControlGapTyping: return TypeCode::GapTyping;
    case kControlGapChoice: return TypeCode::GapChoice;
    default: return 0;
  }
}

TForm* IntroScreenFor(int typeCode, int installLanguage) {
  switch (typeCode) {
    case TypeCode::IntroDialogue: return Wprow_Dialog_Form;
    case TypeCode::IntroText: return Wprow_Tekst_Form;
    case TypeCode::IntroKeyboard: return KlawiszeForm;
    case TypeCode::IntroSentences: return ZdaniaForm;
    case TypeCode::IntroChoice: return C_MC_Form;
    case TypeCode::IntroDefinitions: return C_DefForm;
    case TypeCode::Alphabet:
      switch (installLanguage) {
        case 1: return AlfabetForm;
        case 2: return Alfabet2Form;
        case 3: return Alfabet3Form;
        case 4: return Alfabet4Form;
        case 5: return Alfabet5Form;
        case 6: return Alfabet6Form;
        default: return nullptr;
      }
    default: return nullptr;
  }
}

// A step that throws ends the plan: later steps are skipped, while screens opened by earlier ones
// stay up.
void OpenExercise(const std::string& id) {
  CurrentExerciseId = id;
  try {
    for (const TDispatchStep& step : PlanExercise(id, SentenceSetFlag != 0)) RunStep(step);
  } catch (const std::exception& e) {
    platform::ShowMessage(platform::MessageText(e.what()), platform::MessageKind::Error);
  }
}

void GoToScreen(int lesson, int step) {
  CurrentStep = step;
  CurrentLesson = lesson;
  auto tabbed = TabbedPlaceholders();
  TnaviPanelLum4* first = TabStripOf(tabbed.front());
  if (first) first->SelectTab(step);
  for (size_t i = 1; i < tabbed.size(); ++i)
    if (TnaviPanelLum4* strip = TabStripOf(tabbed[i])) CopyTabSelection(first, strip);
  // Set before any step opens, since OpenGrammarTyping reads it to choose the lesson look and to
  // replace the current screen.
  IntroLessonMode = 1;
  // Lessons and steps count from 1 and index the table unshifted; with a Count of 3, lessons 1 to
  // 3 pass.
  if (lesson < 1 || lesson > IntroLessonTable.Count) return;
  const TIntroLesson& l = IntroLessonTable.Lessons[static_cast<size_t>(lesson)];
  if (step < 1 || step > l.StepCount) return;
  CurrentExerciseId = l.StepIds[static_cast<size_t>(step)];
  ExerciseTypeCode = l.StepTypes[static_cast<size_t>(step)];
  // Gap texts go through the exercise plan because their control file decides between typing and
  // choice; OpenGrammarTyping then updates the current screen itself.
  if (ExerciseTypeCode == TypeCode::IntroGapText || ExerciseTypeCode == TypeCode::IntroGapTextToo) {
    OpenExercise(CurrentExerciseId);
    return;
  }
  TForm* screen = IntroScreenFor(ExerciseTypeCode, InstallLanguage);
  if (!screen) return;
  // A refused load keeps the former screen visible, though the tabs and the current step have
  // already moved.
  if (!LoadLessonStep(screen, CurrentExerciseId)) return;
  SwitchTo(screen);
}

// Rebuilds every strip with one tab per step: a lesson of four steps clears each strip and adds
// four. A lesson outside the table leaves the strips empty. The current screen is forgotten, not
// closed.
void ResetNavigationTabs(int lesson) {
  CurrentScreen = nullptr;
  int steps = 0;
  if (lesson >= 1 && lesson <= IntroLessonTable.Count)
    steps = IntroLessonTable.Lessons[static_cast<size_t>(lesson)].StepCount;
  for (TForm* s : TabbedPlaceholders()) {
    TnaviPanelLum4* strip = TabStripOf(s);
    if (!strip) continue;
    strip->KasujZakladki();
    for (int i = 0; i < steps; ++i) strip->DodajZakladke(1);
  }
}

void CopyTabSelection(TnaviPanelLum4* source, TnaviPanelLum4* target) {
  if (!target) return;
  if (!source) {
    target->SelectTab(CurrentStep);
    return;
  }
  target->SelectTab(source->SelectedTab());
  target->SetTabOffset(source->TabOffset());
}

void OpenHelpPage() {
  HelpShown = 1;
  if (Podrecznik_Form) Podrecznik_Form->OpenHelp();
}

void InstallDispatch() {
  OpenExerciseHook = [](const std::string& id) { OpenExercise(id); };
  GoToScreenHook = [](int lesson, int step) { GoToScreen(lesson, step); };
  // The lesson is read when the hook is called, not when it is installed, so the step belongs to
  // whichever lesson is current then.
  OpenLessonStep = [](int step) { GoToScreen(CurrentLesson, step); };
  TLessonScreen::GoToStep = [](int step) { GoToScreen(CurrentLesson, step); };
  ResetNavigationTabsHook = [](int lesson) { ResetNavigationTabs(lesson); };
  TForm20::OpenHelpPage = [] { OpenHelpPage(); };
  ShowInformation = [](const std::string& text) {
    if (Form20)
      Form20->ShowText(text);
    else
      platform::ShowMessage(platform::Ui(text));
  };
  // The screens' help texts show in the same message box.
  ShowInfoBoxHook = [](const std::string& text) { ShowInformationText(text); };
}
