/*
 * Fills one shared list with the button pictures, in a fixed order that other forms rely on by
 * number. SharedButtonStrips makes the list on first use, TForm5 points at it, and FormCreate
 * loads the files of ButtonStrips into it. A file that fails leaves a placeholder, here and in
 * WearIconStrip, so that later numbers do not shift.
 */
#include "frame/forms/button_strips.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/controls/transparent_button.h"
#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

#include <exception>

TForm5* Form5 = nullptr;

TMyImageList& SharedButtonStrips() {
  // The static is set once and the list is never deleted, so its address stays valid for the
  // buttons that draw from it.
  static TMyImageList* list = new TMyImageList;  // lives to the end of the program
  return *list;
}

int WearIconStrip(TTransparentButton& button, TMyImageList& list, const std::string& icon) {
  int index = -1;
  try {
    index = list.AddFromFile(ProgramDir + icon, 2, 0, 0);
  } catch (const std::exception&) {
    // The placeholder has an index of its own, so the calls below need no special case for a
    // failed load.
    index = list.AddPlaceholder();
  }
  button.SetImageList(&list);
  button.SetBitmapNormal(index);
  return index;
}

const std::vector<TForm5::StripSource>& TForm5::ButtonStrips() {
  // The position in this table is the strip's number: "but\ok.bmp" is 2, as answer_popup.cpp
  // expects. New strips belong at the end.
  static const std::vector<StripSource> s = {
      {"but\\glosnik.bmp", 2, false},      {"but\\mikrof.bmp", 2, false},         {"but\\ok.bmp", 2, true},
      {"but\\anuluj.bmp", 2, false},       {"but\\umiem.bmp", 1, true},           {"but\\nie_umiem.bmp", 1, true},
      {"but\\sprawdz.bmp", 2, true},       {"but\\ok_duzy.bmp", 2, true},         {"but\\nauka.bmp", 2, false},
      {"but\\p_back.bmp", 2, false},       {"but\\p_druku.bmp", 2, false},        {"but\\alf_all.bmp", 2, false},
      {"but\\alf_song.bmp", 2, false},     {"but\\sprawdz_grz.bmp", 2, true},     {"but\\nastep.bmp", 2, false},
      {"but\\x_nieb_menus.bmp", 2, false}, {"but\\x_pomar_menus.bmp", 2, false},  {"but\\x_ziel_menus.bmp", 2, false},
      {"but\\x_ziel.bmp", 2, false},       {"but\\x_pomar.bmp", 2, false},        {"but\\x_nieb.bmp", 2, false},
      {"but\\slownik_nieb.bmp", 2, false}, {"but\\slownik_pomar.bmp", 2, false},  {"but\\slownik_ziel.bmp", 2, false},
      {"but\\help_nieb.bmp", 2, false},    {"but\\help_pomar.bmp", 2, false},     {"but\\help_ziel.bmp", 2, false},
      {"but\\drukuj_nieb.bmp", 2, false},  {"but\\drukuj_pomar.bmp", 2, false},   {"but\\drukuj_ziel.bmp", 2, false},
      {"but\\drukuj_zolte.bmp", 2, false}, {"but\\slownik_zolty.bmp", 2, false},  {"but\\wstecz_zolte.bmp", 2, false},
      {"but\\wstecz_nieb.bmp", 2, false},  {"but\\x_zolty.bmp", 2, false},        {"but\\alfabet1.bmp", 2, false},
      {"but\\alfabet2.bmp", 2, false},     {"but\\x_menus glowny.bmp", 2, false}, {"but\\analizator_ik.bmp", 2, false},
      {"but\\gram_small.bmp", 2, false},   {"but\\help_wyniki.bmp", 2, false},
  };
  return s;
}

TForm5::TForm5(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Form5"));
  MyImageList1 = &SharedButtonStrips();
  img_glosnik = new TImage(this);
  img_glosnik->setObjectName(QStringLiteral("img_glosnik"));
  img_glosnik->hide();
}

TForm5::~TForm5() = default;

TMediaPlayer& TForm5::MediaPlayer1() { return Form5Player(); }

void TForm5::FormCreate() {
  TMyImageList& list = *MyImageList1;
  // A strip already in the shared list, whoever added it, stops the filling, so this has to run
  // before other code adds strips there.
  if (list.Count() > 0) return;  // filled once for the run
  std::string failed;
  for (const StripSource& s : ButtonStrips()) {
    const std::string path = ProgramDir + (s.inLanguageFolder ? LangDir : std::string()) + s.file;
    try {
      list.AddFromFile(path, s.frames, 0, 0);
    } catch (const std::exception& e) {
      list.AddPlaceholder();
      // Each reason starts with a line break; the substr(1) below drops the first one.
      failed += "\n" + std::string(e.what());
    }
  }
  if (!failed.empty()) platform::ShowMessage(platform::MessageText(failed.substr(1)), platform::MessageKind::Error);
}
