/*
 * Shows an animated character while the result mark is spoken. LoadAnimation must run before each
 * showing: it fills the frames and sets Loaded, which FormClose clears again. Between FormShow and
 * FormClose the timer copies randomly chosen hidden frames into img_up and img_dn. FormCreate
 * gives the playback code two callbacks, by which it can ask whether the animation is up and close
 * it.
 */
#include "frame/forms/animka_form.h"

#include "frame/controls/image_controls.h"
#include "frame/score.h"
#include "frame/sound/sound_playback.h"
#include "frame/globals.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

TAnimkaForm* AnimkaForm = nullptr;

TAnimkaForm& TheAnimkaForm() {
  if (!AnimkaForm) {
    AnimkaForm = new TAnimkaForm;
    AnimkaForm->FormCreate();
  }
  return *AnimkaForm;
}

TAnimkaForm::TAnimkaForm(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("AnimkaForm"));
  SetBoxLook(300, 330, Qt::white);

  Image1 = new TImage(this);
  Image1->setGeometry(0, 0, 300, 250);
  Image1->Center = true;
  // Slot 0 stays null. These images stay hidden and only store the pictures that Timer1Timer
  // copies.
  for (int i = 1; i <= 5; ++i) {
    up[i] = new TImage(this);
    up[i]->hide();
    dn[i] = new TImage(this);
    dn[i]->hide();
  }
  img_up = new TImage(this);
  img_up->setGeometry(123, 66, 60, 30);
  img_up->SetAutoSize(true);
  img_dn = new TImage(this);
  img_dn->setGeometry(123, 99, 60, 30);
  img_dn->SetAutoSize(true);

  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(14);
  f.setBold(true);
  QLabel** labels[] = {&l_Stat1, &L_Stat2, &L_Stat3};
  for (int i = 0; i < 3; ++i) {
    QLabel* l = new QLabel(this);
    l->setGeometry(20, 254 + i * 24, 260, 22);
    l->setFont(f);
    *labels[i] = l;
  }

  Timer1 = new QTimer(this);
  Timer1->setInterval(150);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  auto closer = [this](QObject*) { close(); };
  Image1->OnClick = closer;
  img_up->OnClick = closer;
  img_dn->OnClick = closer;
}

void TAnimkaForm::FormCreate() {
  // Both callbacks hold this form's address, so the form has to live as long as they can be
  // called.
  PlaybackScreens().AnimationShown = [this] { return Loaded == 1 && isVisible(); };
  PlaybackScreens().CloseAnimation = [this] { CloseAnimation(); };
}

void TAnimkaForm::LoadAnimation(const std::string& folder) {
  // Otherwise the last character's mouth and lower face would stay until the timer replaced them.
  img_up->ClearPicture();
  img_dn->ClearPicture();
  const std::string base = ExeDir + "Anim\\" + folder + "\\";
  const std::string full = base + "full.bmp";
  // A picture that is missing is named with the system's separators.
  auto missing = [](const std::string& path) {
    platform::ShowMessage(platform::Ui(platform::UiBytes("Brak pliku animacji:") + platform::ToSlashes(path)),
                          platform::MessageKind::Error);
  };
  if (platform::FileExists(full)) {
    Image1->LoadFromFile(full);
  } else {
    missing(full);
  }
  // A frame that is missing or cannot be loaded is named too, by this
  // message alone; the character then shows without it.
  for (int i = 1; i <= 3; ++i) {
    for (auto [frames, name] : {std::pair{&up, "up_"}, std::pair{&dn, "dn_"}}) {
      const std::string path = base + name + std::to_string(i) + ".bmp";
      if (!(*frames)[i]->TryLoadFromFile(path)) missing(path);
    }
  }
  // Set even when pictures are missing, so AnimationShown can still report the window as up.
  Loaded = 1;
  struct Place {
    const char* folder;
    int upX, upY, dnX, dnY;
  };
  static const Place places[] = {{"biznesmen", 81, 66, 81, 113},
                                 {"niem", 123, 66, 123, 99},
                                 {"melonik", 73, 85, 87, 129},
                                 {"lady", 131, 79, 135, 126}};
  // Names must match exactly, letter case included; another folder keeps the places set before.
  for (const Place& p : places)
    if (folder == p.folder) {
      img_up->move(p.upX, p.upY);
      img_dn->move(p.dnX, p.dnY);
    }
}

void TAnimkaForm::Timer1Timer() {
  const int a = MarkRandom(2);      // 1..2
  const int b = MarkRandom(5) - 1;  // 0..4
  // Values 3 and 4 out of 0..4 pass, so the upper picture is replaced on some ticks only.
  if (MarkRandom(5) - 1 > 2) img_up->SetPicture(up[a]->Picture());
  // 0 and 1 give frame 1, 2 and 3 give frame 2, and 4 alone gives frame 3.
  img_dn->SetPicture(dn[b / 2 + 1]->Picture());
}

void TAnimkaForm::CloseAnimation() {
  Image1->ClearPicture();
  // Paints the emptied picture at once, before the window closes.
  repaint();
  close();
}

// The animation runs only while the window is up.
void TAnimkaForm::FormShow() {
  CentreOnScreen();
  Timer1->start();
}

void TAnimkaForm::FormClose() {
  Timer1->stop();
  Loaded = 0;
}

void TAnimkaForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    close();
    return;
  }
  TForm::keyPressEvent(e);
}
