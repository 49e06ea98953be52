/*
 * Builds the program's windows into their global pointers, wires the hand-overs between them and
 * takes it all down again. Create makes a form, registers it and runs its creation handler;
 * CreateForms calls it in sequence and runs each Connect step once the form it writes to exists.
 * The callbacks look the globals up when they fire, so they follow the current set of forms. The
 * registry owns the forms and also tells whether creation has begun, so DestroyForms has to empty
 * it before a new set can be made.
 */
#include "app/forms.h"

#include "app/main_form.h"
#include "app/dispatch.h"
#include "app/placeholder_forms.h"
#include "app/podklad_form.h"
#include "app/printing.h"
#include "frame/controls/myimagelist.h"
#include "frame/forms/button_strips.h"
#include "frame/navigation.h"
#include "frame/forms/sign_in_dialog.h"
#include "frame/forms/new_user_dialog.h"
#include "frame/forms/answer_popup.h"
#include "frame/forms/result_mark.h"
#include "frame/forms/animka_form.h"
#include "frame/forms/stat_form.h"
#include "frame/forms/wybcw_form.h"
#include "frame/forms/wyniki_form.h"
#include "frame/forms/opcje_form.h"
#include "frame/forms/question_form.h"
#include "lessons/alphabet/alfabet_form.h"
#include "lessons/choice/c_def_form.h"
#include "lessons/choice/c_mc_form.h"
#include "lessons/keyboard/klawisze_form.h"
#include "lessons/comprehension/rozumienie_form.h"
#include "lessons/crossword/cw3_form.h"
#include "lessons/engine/comment_editor.h"
#include "lessons/engine/engine_screen.h"
#include "lessons/engine/kinds_chooser.h"
#include "lessons/grammar/wpis_tab_form.h"
#include "lessons/grammar/wpisywanie_form.h"
#include "lessons/presentations/prezentacje_form.h"
#include "lessons/sentences/zdania_form.h"
#include "lessons/wordlists/word_set_chooser.h"
#include "lessons/wordlists/word_list.h"
#include "lessons/voice/wav_wiev_form.h"
#include "frame/forms/information_box.h"
#include "textbook/gramatyka_wybor.h"
#include "textbook/gram_small_form.h"
#include "textbook/podrecznik_form.h"
#include "textbook/szukaj_form.h"
#include "frame/application.h"
#include "frame/data/settings.h"
#include "platform/dialogs.h"
#include "platform/exception.h"

#include <QString>

namespace {

// Set only when the main window's start fails; a later form whose handler throws leaves it false
// and the program runs on.
bool g_startUpFailed = false;

// Runs a form's creation handler. What it throws is reported in an error
// box and the rest of that handler is skipped; false then.
bool RunFormCreate(TForm* form) {
  try {
    form->FormCreate();
    return true;
  } catch (const std::exception& e) {
    // The half-prepared form is not deleted: it stays in its global and in the registry, so it is
    // still freed with the others.
    platform::ShowMessage(platform::MessageText(e.what()), platform::MessageKind::Error);
    return false;
  }
}

std::vector<TForm*>& Registry() {
  static std::vector<TForm*> all;
  return all;
}

// The kinds chooser opens the engine screen and closes the word-set chooser.
void ConnectKindsChooser() {
  // Form8 must exist by now, since it is written to directly. Form4 and Form3 are tested at the
  // moment of the call, because DestroyForms sets them back to null.
  Form8->ShowEngineScreen = [] {
    if (Form4) Form4->ShowModal();
  };
  Form8->CloseWordSetChooser = [] {
    if (Form3) Form3->close();
  };
}

// The engine screen and the sentence-ordering screen hand over to each
// other; the engine opens the comment editor.
void ConnectSentenceOrdering() {
  if (Form4) {
    Form4->EditComment = [](const std::string& comment) { return EditItemComment(comment); };
    Form4->StartSentenceLesson = [](const QImage& background) {
      if (!ZdaniaForm) return;
      // The lesson is started with its background before the window is shown and raised.
      ZdaniaForm->StartSentenceLesson(background);
      ZdaniaForm->show();
      ZdaniaForm->raise();
    };
  }
  ZdaniaForm->ShowEngineTab = [](int tab) {
    if (!Form4) return;
    Form4->show();
    Form4->raise();
    Form4->zakClick(tab);
  };
  if (Form50)
    Form50->ShowEngineScreen = [] {
      if (Form4) Form4->ShowModal();
    };
  // CurrentLesson is read when the step is chosen, not when this is connected, so the step belongs
  // to the lesson open at that moment.
  ZdaniaForm->GoToStep = [](int step) { GoToScreen(CurrentLesson, step); };
}

// The global and the registry entry are set before the handler runs, so a handler can reach its
// own form through the global. The result is used for the main window alone.
template <class T>
bool Create(T*& global, std::vector<TForm*>& all) {
  global = new T();
  all.push_back(global);
  return RunFormCreate(global);
}

}  // namespace

const std::vector<TForm*>& CreateForms() {
  auto& all = Registry();
  // After a failed start the registry holds just the main window, so a second call returns that
  // one form and does not try again until DestroyForms has run.
  if (!all.empty()) return all;
  g_startUpFailed = false;
  // The main window's creation loads the course. When a system file is
  // missing, or a course file stops the loading, the program ends once its
  // one message is read: no further window is made.
  if (!Create(Main_Form, all) || StartUpEndRequest() == StartUpEnd::EndNow) {
    // Reached in two ways: the handler threw, or it returned normally after the start-up sequence
    // asked for the program to end.
    g_startUpFailed = true;
    ApplicationTerminate();
    return all;
  }
  Create(PodkladForm, all);
  Create(Podrecznik_Form, all);
  Create(Prezentacje_Form, all);
  Create(Szukaj_Form, all);
  Create(Form20, all);
  Create(Form3, all);
  Create(Form5, all);
  Create(Form4, all);
  Create(Form6, all);
  Create(Form25, all);
  Create(Form27, all);
  Create(Form8, all);
  ConnectKindsChooser();
  Create(Cw3Form, all);
  Create(Form50, all);
  Create(RozumienieForm, all);
  Create(Form10, all);
  Create(Form9, all);
  Create(Dialogi_Form, all);
  // Has to follow the dialogue screen, which becomes the parent of the printing viewer and
  // receives the print callback.
  ConnectPrinting();
  Create(CW_WpisTabForm, all);
  Create(CW_Wpisywanie1Form, all);
  CW_Wpisywanie1Form->OnTabChosen = [](int lesson, int step) { CallGoToScreen(lesson, step); };
  Create(AlfabetForm, all);
  Create(GramatykaWybor, all);
  Create(QuestionForm, all);
  Create(Alfabet2Form, all);
  Create(Alfabet4Form, all);
  Create(AnimkaForm, all);
  Create(Alfabet3Form, all);
  Create(Alfabet6Form, all);
  Create(OpcjeForm, all);
  Create(Alfabet5Form, all);
  Create(Wprow_Dialog_Form, all);
  Create(Wprow_Tekst_Form, all);
  Create(C_MC_Form, all);
  Create(C_DefForm, all);
  Create(ZdaniaForm, all);
  // Has to follow ZdaniaForm, which it writes to unchecked; Form4 and Form50 were made earlier.
  ConnectSentenceOrdering();
  Create(KlawiszeForm, all);
  Create(WstepneForm, all);
  // WynikiForm is created further down. The callback reads the global only when it runs, so it
  // must not be called before creation is complete.
  WstepneForm->ShowLessonResults = [] {
    WynikiForm->HideResultsPanels();
    WynikiForm->ShowResultsTab(1);
    WynikiForm->show();
    WynikiForm->raise();
  };
  Create(WybCwForm, all);
  Create(WavWievForm, all);
  Create(Zdania_13Form, all);
  Create(StatForm, all);
  Create(WynikiForm, all);
  Create(GramSmallForm, all);
  return all;
}

bool StartUpFailed() { return g_startUpFailed; }

// While the loop runs the globals still hold their old addresses, so a form's destructor must not
// use the global of a form created after it, which is already freed.
void DestroyForms() {
  g_startUpFailed = false;
  auto& all = Registry();
  // Freed in the reverse order of creation.
  for (auto it = all.rbegin(); it != all.rend(); ++it) delete *it;
  all.clear();
  // A form added to CreateForms needs its line here too, or null tests like those in the callbacks
  // would pass on a freed form.
  Main_Form = nullptr;
  PodkladForm = nullptr;
  Podrecznik_Form = nullptr;
  Prezentacje_Form = nullptr;
  Szukaj_Form = nullptr;
  Form20 = nullptr;
  Form3 = nullptr;
  Form5 = nullptr;
  Form4 = nullptr;
  Form6 = nullptr;
  Form25 = nullptr;
  Form27 = nullptr;
  Form8 = nullptr;
  Cw3Form = nullptr;
  Form50 = nullptr;
  RozumienieForm = nullptr;
  Form10 = nullptr;
  Form9 = nullptr;
  Dialogi_Form = nullptr;
  CW_WpisTabForm = nullptr;
  CW_Wpisywanie1Form = nullptr;
  AlfabetForm = nullptr;
  GramatykaWybor = nullptr;
  QuestionForm = nullptr;
  Alfabet2Form = nullptr;
  Alfabet4Form = nullptr;
  AnimkaForm = nullptr;
  Alfabet3Form = nullptr;
  Alfabet6Form = nullptr;
  OpcjeForm = nullptr;
  Alfabet5Form = nullptr;
  Wprow_Dialog_Form = nullptr;
  Wprow_Tekst_Form = nullptr;
  C_MC_Form = nullptr;
  C_DefForm = nullptr;
  ZdaniaForm = nullptr;
  KlawiszeForm = nullptr;
  WstepneForm = nullptr;
  WybCwForm = nullptr;
  WavWievForm = nullptr;
  Zdania_13Form = nullptr;
  StatForm = nullptr;
  WynikiForm = nullptr;
  GramSmallForm = nullptr;
  // The shared button strips name the files of this run's program folder;
  // forms made again (a new start in the same process) fill them anew.
  SharedButtonStrips().Clear();
}
