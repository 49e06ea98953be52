/*
 * Lets the learner switch the voice and the picture of the result feedback on and off. FormShow
 * copies VoiceOn and PictureOn into the switches, the click handlers write them back, and
 * B_OKClick saves them. Each switch keeps its state in Tag, and ShowSwitch sets Tag and picture
 * together so that they agree. The picture switch is offered only while the voice is on.
 */
#include "frame/forms/opcje_form.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/data/text_catalogue.h"
#include "platform/codepage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

TOpcjeForm* OpcjeForm = nullptr;

static constexpr int kStripOk = 2;  // "but\ok.bmp"

namespace {

// The switch pictures: a box, ticked when on. The bottom-left pixel is the
// background, left out when drawn.
QImage SwitchPicture(bool on) {
  // The size equals the 26 by 26 geometry of the switches. RGB32 carries no transparency, so a key
  // colour fills the part outside the box.
  QImage img(26, 26, QImage::Format_RGB32);
  img.fill(QColor(0xFF, 0x00, 0xFF));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 2));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(2, 2, 21, 21), 4, 4);
  if (on) {
    p.setPen(QPen(QColor(0x4C, 0x9A, 0x2A), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF() << QPointF(7, 13) << QPointF(11, 18) << QPointF(19, 7));
  }
  // Painting ends before setPixel writes to the image directly. In 26 rows, y = 25 is the bottom
  // one.
  p.end();
  // The corner pixels stay the key colour so the box is drawn on any background.
  img.setPixel(0, 25, QColor(0xFF, 0x00, 0xFF).rgb());
  return img;
}

}  // namespace

TOpcjeForm::TOpcjeForm(QWidget* parent) : TForm(parent) {
  // Esc does not undo anything: flags changed by the switches keep their new values in memory.
  OnEscapeKey = [this] { close(); };
  setObjectName(QStringLiteral("OpcjeForm"));
  SetBoxLook(450, 240, QColor(0xF5, 0xEF, 0xE0), QColor(0x20, 0x20, 0x20));

  Image1 = AddBackdrop(450, 240);
  {
    // The box's own background: the panel colour with a frame.
    QImage bg(450, 240, QImage::Format_RGB32);
    bg.fill(QColor(0xF5, 0xEF, 0xE0));
    QPainter p(&bg);
    // A pen 2 wide, centred on a rectangle from 1 to 449, covers 0 to 450 across, so the frame
    // lies flush with the edge and is not cut off.
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 2));
    p.drawRect(QRectF(1, 1, 448, 238));
    p.end();
    Image1->SetPicture(bg);
  }
  img_nag = AddHeader(9, 26);

  // This image and fifek_no stay hidden and only hold the two pictures that ShowSwitch copies
  // from.
  fifek_yes = new TImage(this);
  fifek_yes->Transparent = true;
  fifek_yes->SetPicture(SwitchPicture(true));
  fifek_yes->hide();
  fifek_no = new TImage(this);
  fifek_no->Transparent = true;
  fifek_no->SetPicture(SwitchPicture(false));
  fifek_no->hide();

  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(14);
  chk_glos = new TImage(this);
  chk_glos->setObjectName(QStringLiteral("chk_glos"));
  chk_glos->Transparent = true;
  chk_glos->setGeometry(30, 80, 26, 26);
  chk_glos->OnClick = [this](QObject*) { chk_glosClick(); };
  Label1 = new QLabel(this);
  Label1->setGeometry(66, 74, 360, 40);
  Label1->setWordWrap(true);
  Label1->setFont(f);

  chk_obraz = new TImage(this);
  chk_obraz->setObjectName(QStringLiteral("chk_obraz"));
  chk_obraz->Transparent = true;
  chk_obraz->setGeometry(30, 130, 26, 26);
  chk_obraz->OnClick = [this](QObject*) { chk_obrazClick(); };
  Label2 = new QLabel(this);
  Label2->setGeometry(66, 124, 360, 40);
  Label2->setWordWrap(true);
  Label2->setFont(f);

  B_OK = new TTransparentButton(this);
  B_OK->setObjectName(QStringLiteral("B_OK"));
  B_OK->SetImageList(&SharedButtonStrips());
  B_OK->SetBitmapNormal(kStripOk);
  B_OK->move(185, 190);
  B_OK->OnClick = [this](QObject*) { B_OKClick(); };
}

void TOpcjeForm::FormCreate() {
  img_nag->LoadFromFile(ExeDir + LangDir + "gfx\\nag_opcje.bmp");
  chk_glos->setCursor(Qt::PointingHandCursor);
  chk_obraz->setCursor(Qt::PointingHandCursor);
  B_OK->SetHandCursor();
}

// The click handlers read Tag to find the present state, so a switch must be changed through here
// and not by its picture alone.
void TOpcjeForm::ShowSwitch(TImage* sw, bool on) {
  sw->SetPicture(on ? fifek_yes->Picture() : fifek_no->Picture());
  sw->Tag = on ? 1 : 0;
}

// Reads the flags afresh at each show, and only the value 1 counts as on. The picture switch is
// set even while hidden, so its Tag is right when the voice is turned on later.
void TOpcjeForm::FormShow() {
  B_OK->SetBitmapNormal(kStripOk);
  ShowSwitch(chk_glos, VoiceOn == 1);
  chk_obraz->setVisible(VoiceOn == 1);
  Label2->setVisible(VoiceOn == 1);
  ShowSwitch(chk_obraz, PictureOn == 1);
  Label1->setText(platform::Ui(GetText(93)));
  Label2->setText(platform::Ui(GetText(94)));
  CentreOnScreen();
}

// With Tag 1 a click gives on = false: VoiceOn becomes 0 and the picture switch and its label
// disappear. PictureOn is left alone, so turning the voice on again brings back the earlier
// picture choice.
void TOpcjeForm::chk_glosClick() {
  const bool on = chk_glos->Tag == 0;
  VoiceOn = on ? 1 : 0;
  ShowSwitch(chk_glos, on);
  chk_obraz->setVisible(on);
  Label2->setVisible(on);
}

void TOpcjeForm::chk_obrazClick() {
  const bool on = chk_obraz->Tag == 0;
  PictureOn = on ? 1 : 0;
  ShowSwitch(chk_obraz, on);
}

void TOpcjeForm::B_OKClick() {
  WriteFeedbackFlags();
  close();
}
