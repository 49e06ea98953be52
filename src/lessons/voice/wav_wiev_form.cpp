/*
 * Runs the window where a learner records a sentence and compares it with a model recording.
 * PrepareComparison loads the model's outline, and the record button then drives a take: press
 * starts the named recorder and Timer1, and release or the timer leads to EndTake, which checks
 * the saved file's length and shows and plays it. taking_ marks a running take and recorded_ a
 * take fit to play; the handlers rely on both. Playback goes through the one shared second player,
 * which is closed before a take starts and before another file is opened.
 */
#include "lessons/voice/wav_wiev_form.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "frame/data/text_catalogue.h"
#include "lessons/voice/recorder.h"
#include "lessons/voice/wav_viewer.h"
#include "lessons/voice/wav_writer.h"
#include "platform/codepage.h"

#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

// Not set here; the destructor clears it, and ShowVoiceComparison does nothing while it is null.
TWavWievForm* WavWievForm = nullptr;

namespace {

constexpr int kWidth = 520, kHeight = 466;
// Strips of the shared button list: the speaker and the blue cross.
constexpr int kSpeakerStrip = 0, kExitStrip = 20;
constexpr int kLongestTakeMs = 10000;
// Fills the corners around the round face; btn_nagraj is set Transparent so that they do not show.
const QColor kKey(0xFF, 0x00, 0xFF);  // left out of the microphone pictures

// The record button's pictures: 1 normal, 2 under the mouse, 3 recording.
QImage MikPicture(int state) {
  QImage img(56, 56, QImage::Format_RGB32);
  img.fill(kKey);
  QPainter p(&img);
  const QColor face = state == 3 ? QColor(0xC0, 0x39, 0x2B) : state == 2 ? QColor(0x5A, 0x9B, 0xE0)
                                                                         : QColor(0x3C, 0x7D, 0xC4);
  // The edge without smoothing, so that no blend with the left-out colour shows.
  p.setPen(QPen(face.darker(150), 2));
  p.setBrush(face);
  p.drawEllipse(QRect(2, 2, 51, 51));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(22, 12, 12, 20), 6, 6);
  p.setBrush(Qt::NoBrush);
  QPainterPath cup;
  cup.moveTo(17, 26);
  // Qt counts angles counter-clockwise, so 180 plus a sweep of 180 runs from the left side through
  // the bottom to the right. The arc's lowest point is (28, 38), where the stem starts.
  cup.arcTo(QRectF(17, 18, 22, 20), 180, 180);
  p.drawPath(cup);
  p.drawLine(QPointF(28, 38), QPointF(28, 44));
  p.drawLine(QPointF(22, 44), QPointF(34, 44));
  return img;
}

// The mean-curve switch: a box, with a tick when on.
QImage CheckPicture(bool checked) {
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 2));
  p.drawRect(QRect(1, 1, 17, 17));
  if (checked) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5, 10), QPointF(9, 14), QPointF(15, 5)}));
  }
  return img;
}

// Gives the picture for state 1 to 3; another value would index outside the array. The three are
// painted once, at the first call, and the reference stays valid after it.
const QImage& Mik(int state) {
  static const QImage pics[3] = {MikPicture(1), MikPicture(2), MikPicture(3)};
  return pics[state - 1];
}

// Stops the second player when it plays and closes it when it is open.
void StopOrClose(TMediaPlayer& player) {
  if (player.IsPlaying()) player.Stop();
  if (player.IsOpen()) player.Close();
}

// The player is released from its former file before FileName changes, so a click during playback
// starts the new file from a closed player.
void PlayOnSecond(const std::string& file) {
  TMediaPlayer& player = Form5Player();
  StopOrClose(player);
  player.FileName = file;
  player.Open();
  player.Play();
}

// Only places the button and sets its hint; the picture strip comes later, in FormCreate.
TTransparentButton* SpeakerButton(QWidget* parent, int x, int y, const char8_t* hint) {
  auto* b = new TTransparentButton(parent);
  b->move(x, y);
  b->setToolTip(QString::fromUtf8(hint));
  return b;
}

TFOM_Cb* MeanSwitch(QWidget* parent, int x, int y) {
  auto* cb = new TFOM_Cb(parent);
  cb->SetRysunek(CheckPicture(false));
  cb->SetRysunek_Om(CheckPicture(false));
  cb->SetRysunek_Checked(CheckPicture(true));
  cb->SetAktywny(false);
  cb->move(x, y);
  cb->setToolTip(QString::fromUtf8(u8"Pokaż średnią"));
  return cb;
}

// At a YScale of 50 the silence value 128 is drawn at y = 64, the middle of the 128-pixel height,
// where the outline also starts.
TMyWavViewer* Viewer(QWidget* parent, int x, int y) {
  auto* v = new TMyWavViewer(parent);
  v->setGeometry(x, y, 420, 128);
  v->Szer_Wykresu = 420;
  v->Szer_Belek = 0;
  v->YScale = 50;
  return v;
}

}  // namespace

// Builds the controls and wires their handlers. Each control has the form as its parent, so Qt
// deletes them with it. What must be fresh at each showing is set in FormShow instead.
TWavWievForm::TWavWievForm(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("WavWievForm"));
  SetBoxLook(kWidth, kHeight, QColor(0x1F, 0x3A, 0x5F));
  OnEscapeKey = [this] { close(); };

  Img_tlo = new TImage(this);
  Img_tlo->setGeometry(0, 0, kWidth, kHeight);

  lbl_drag = new QLabel(this);
  lbl_drag->setObjectName(QStringLiteral("lbl_drag"));
  lbl_drag->setGeometry(0, 0, 460, 64);
  // A QLabel has no drag handler of its own, so its mouse events are taken in eventFilter.
  lbl_drag->installEventFilter(this);

  btn_exit = new TTransparentButton(this);
  btn_exit->setObjectName(QStringLiteral("btn_exit"));
  btn_exit->move(474, 16);
  btn_exit->OnClick = [this](QObject*) { btn_exitClick(); };

  Wiev1 = Viewer(this, 20, 83);
  Wiev1->SetKrzywa(true);
  Wiev2 = Viewer(this, 20, 245);

  btn_oryginal = SpeakerButton(this, 454, 96, u8"Odtwórz wzorcowe nagranie");
  btn_oryginal->OnClick = [this](QObject*) { btn_oryginalClick(); };
  btn_odtworz = SpeakerButton(this, 454, 258, u8"Odtwórz nagranie");
  btn_odtworz->OnClick = [this](QObject*) { btn_odtworzClick(); };

  FOM_Cb1 = MeanSwitch(this, 460, 150);
  FOM_Cb1->OnClick = [this](QObject*) { FOM_Cb1Click(); };
  FOM_Cb2 = MeanSwitch(this, 460, 312);
  FOM_Cb2->OnClick = [this](QObject*) { FOM_Cb2Click(); };

  btn_nagraj = new TFCSImage1(this);
  btn_nagraj->setObjectName(QStringLiteral("btn_nagraj"));
  btn_nagraj->Transparent = true;
  btn_nagraj->SetAutoSize(true);
  btn_nagraj->SetPicture(Mik(1));
  btn_nagraj->move((kWidth - 56) / 2, 398);
  btn_nagraj->setToolTip(QStringLiteral("Nagraj"));
  // Press and release start and end the take; the repeated clicks of a
  // held button do nothing here.
  btn_nagraj->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
    btn_nagrajMouseDown(b);
  };
  btn_nagraj->OnMouseUp = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
    btn_nagrajMouseUp(b);
  };
  btn_nagraj->OnMouseEnter = [this](QObject*) {
    // While a take runs the recording picture must stay, even when the mouse moves off the button
    // and back.
    if (!taking_) btn_nagraj->SetPicture(Mik(2));
  };
  btn_nagraj->OnMouseLeave = [this](QObject*) {
    if (!taking_) btn_nagraj->SetPicture(Mik(1));
  };

  Timer1 = new QTimer(this);
  // One shot per take: mouse down starts it anew, and EndTake or FormClose stops it.
  Timer1->setSingleShot(true);
  Timer1->setInterval(kLongestTakeMs);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TWavWievForm::~TWavWievForm() {
  // Another form may have taken the global's place; only this form's own entry is cleared.
  if (WavWievForm == this) WavWievForm = nullptr;
}

void TWavWievForm::FormCreate() {
  TMyImageList* strips = &SharedButtonStrips();
  for (TTransparentButton* b : {btn_exit, btn_oryginal, btn_odtworz}) {
    b->SetImageList(strips);
    b->SetBitmapNormal(b == btn_exit ? kExitStrip : kSpeakerStrip);
    b->Style = tbs_Highlighted | tbs_Pressed;
    b->SetHandCursor();
  }
  for (QWidget* w : std::initializer_list<QWidget*>{btn_nagraj, FOM_Cb1, FOM_Cb2, lbl_drag})
    w->setCursor(Qt::PointingHandCursor);
  // Fixed once here, so that the recorder and the player use the same folder even if the current
  // directory changes later.
  workFolder_ = QDir::currentPath().toStdString() + "\\";
}

// Forgets any earlier take, so the play button cannot offer the last sentence's recording for this
// model.
void TWavWievForm::PrepareComparison(const std::string& modelFile) {
  recorded_ = false;
  modelFile_ = modelFile;
  Wiev1->LoadWav(modelFile);
}

void TWavWievForm::ShowVoiceComparison(const std::string& modelFile) {
  PrepareComparison(modelFile);
  ShowModal();
}

// Puts the window in its starting state: mean curves off, and the learner's half hidden until
// EndTake accepts a take. Wiev1 keeps the model's outline, since SetKrzywa redraws from the
// columns already loaded.
void TWavWievForm::FormShow() {
  btn_exit->setToolTip(platform::Ui(GetText(114)));
  Wiev1->SetKrzywa(false);
  Wiev2->SetKrzywa(false);
  Wiev2->hide();
  Img_tlo->LoadFromFile(DataDir + "Gfx\\analizator.bmp");
  btn_nagraj->SetPicture(Mik(1));
  btn_odtworz->hide();
  FOM_Cb1->SetAktywny(false);
  FOM_Cb2->SetAktywny(false);
  FOM_Cb2->hide();
  CentreOnScreen();
}

void TWavWievForm::FormClose() {
  // A take still running when the window goes is ended without a word.
  if (taking_) {
    // The timer and the flag go first, so a late timeout finds no take to end. The recorder still
    // saves the file, but it is neither measured nor played.
    Timer1->stop();
    taking_ = false;
    StopMciRecording(TakeName());
  }
  StopOrClose(Form5Player());
  Img_tlo->ClearPicture();
}

void TWavWievForm::btn_oryginalClick() { PlayOnSecond(modelFile_); }

void TWavWievForm::btn_odtworzClick() {
  // With no accepted take the click only silences the player.
  if (!recorded_) {
    StopOrClose(Form5Player());
    return;
  }
  PlayOnSecond(workFolder_ + "temp1.wav");
}

// Starts a take on the left button, unless one is running. The second player is closed first,
// which ends any playback before the recording begins. A device that fails to open is not noticed
// here: the take counts as running until EndTake finds no usable file.
void TWavWievForm::btn_nagrajMouseDown(Qt::MouseButton button) {
  if (button != Qt::LeftButton || taking_) return;
  btn_nagraj->SetPicture(Mik(3));
  recorded_ = false;
  Form5Player().Close();
  taking_ = true;
  StartMciRecording();
  Timer1->start();
}

void TWavWievForm::btn_nagrajMouseUp(Qt::MouseButton button) {
  btn_nagraj->SetPicture(Mik(1));
  // After a timeout taking_ is already false, so the late release does not end the take twice.
  if (button == Qt::LeftButton && taking_) EndTake();
}

void TWavWievForm::Timer1Timer() {
  if (!taking_) return;
  btn_nagraj->SetPicture(Mik(1));
  EndTake();
}

// Ends the take for both a release and a timeout. The recorder has to stop first, because it
// writes the file whose length is then measured.
void TWavWievForm::EndTake() {
  Timer1->stop();
  taking_ = false;
  StopMciRecording(TakeName());
  const std::string file = workFolder_ + "temp1.wav";
  // The length comes from the saved file's header.
  Form5Player().Close();
  // A missing or unreadable file gives -1 and so fails like a short one: 199 ms is refused, 200 ms
  // is kept.
  if (RecordingLengthMs(file) >= ShortestTakeMs) {
    recorded_ = true;
    btn_odtworz->show();
    FOM_Cb2->show();
    Wiev2->LoadWav(file);
    Wiev2->show();
    // Plays the take back at once; recorded_ must be true by now, or the call would only stop the
    // player.
    btn_odtworzClick();
  } else {
    recorded_ = false;
    // A failed recorder step shows its own error. The hint to keep the button held appears only
    // when each step went well and the take was just too short.
    if (!ReportLastTakeError())
      CallShowInfoBox(platform::UiBytes(u8"W trakcie nagrywania trzymaj cały czas wciśnięty lewy przycisk myszki!"));
  }
}

// The switch itself holds the state: it is flipped first, then the viewer is made to match.
void TWavWievForm::FOM_Cb1Click() {
  FOM_Cb1->SetAktywny(!FOM_Cb1->Aktywny());
  Wiev1->SetKrzywa(FOM_Cb1->Aktywny());
}

void TWavWievForm::FOM_Cb2Click() {
  FOM_Cb2->SetAktywny(!FOM_Cb2->Aktywny());
  Wiev2->SetKrzywa(FOM_Cb2->Aktywny());
}

void TWavWievForm::btn_exitClick() {
  PlayUISound("koniec");
  close();
}

bool TWavWievForm::eventFilter(QObject* o, QEvent* e) {
  if (o == lbl_drag) {
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        dragging_ = true;
        dragX_ = p.x();
        dragY_ = p.y();
        return true;
      }
      case QEvent::MouseMove:
        if (dragging_) {
          const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
          // Positions are relative to the label, which moves with the window. Pressed at (100, 20)
          // and now at (110, 25), the window shifts by (10, 5), which brings the pointer back to
          // (100, 20) on the label.
          move(x() + p.x() - dragX_, y() + p.y() - dragY_);
        }
        return true;
      case QEvent::MouseButtonRelease:
        dragging_ = false;
        return true;
      default:
        break;
    }
  }
  return TForm::eventFilter(o, e);
}

void ShowVoiceComparison(const std::string& modelFile) {
  if (WavWievForm) WavWievForm->ShowVoiceComparison(modelFile);
}
