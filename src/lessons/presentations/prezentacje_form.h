// The presentation screen: up to 20 words on one picture, worked through in
// four modes chosen on four tabs: reading, dragging the words onto their
// objects, typing the word of a marked object, and clicking the object of a
// word heard. The rules live in presentation_session.h; this form shows them.
#pragma once
#include "frame/forms/tform.h"
#include "lessons/lesson_buttons.h"
#include "lessons/presentations/presentation_session.h"

#include <QLabel>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class TFOM_Cb;
class TImage;
class TMLabel;
class TPause;
class TTransparentButton;

// A word of the presentation: a label that can be clicked, hovered and, in
// dragging mode, dragged; while dragged it follows the mouse centred on it.
class TPresentationWord : public QLabel {
 public:
  TPresentationWord(int k, QWidget* parent);
  bool Draggable = false;
  std::function<void(int)> OnClick, OnEnter, OnDragStart;
  // The drop, at a point in the parent's coordinates.
  std::function<void(int, QPoint)> OnDrop;
  int Colour() const { return colour_; }
  bool Opaque() const { return opaque_; }
  // The font colour (0x00BBGGRR) and whether the label hides what lies
  // behind it.
  void SetLook(int colour, bool opaque);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;

 private:
  int k_;
  int colour_ = 0;
  bool opaque_ = false;
  bool dragging_ = false, pressed_ = false;
};

class TPrezentacje_Form : public TForm {
  Q_OBJECT
 public:
  explicit TPrezentacje_Form(QWidget* parent = nullptr);
  ~TPrezentacje_Form() override;
  void FormCreate() override;

  // Opens exercise "P_" + name: a list of one presentation, reading mode on
  // tab 1, the form shown. A presentation file that cannot be read is named
  // in a message and the screen stays closed.
  bool OpenPresentation(const std::string& name);
  // Reads ProgramDir + "Prezent\" + name with its words and picture; false
  // (after a message naming the file) when the file cannot be read.
  bool LoadPresentation(const std::string& name);
  // Hides what mode m shows (0: everything).
  void SetPresentationMode(int m);
  // Starts mode m afresh.
  void LayoutPresentationMode(int m);
  // Black labels, no word sequence, the main player closed.
  void StopPresentationAudio();
  // The report of a started, unfinished run (tabs and exit).
  void ReportUnfinishedPresentation();

  const TPresentationSession& Session() const { return session_; }
  int PresentationMode() const { return session_.Mode(); }
  // The presentation list: names, and the 1-based current index.
  std::vector<std::string> PresentationList;
  int PresentationIndex = 0;

  // The colour of word label k (0x00BBGGRR).
  int WordColour(int k) const;
  // Picture coordinates of the presentation picture's top-left corner on
  // the form.
  QPoint PictureOrigin() const;

  TImage* img_tlo = nullptr;
  TImage* img_logo = nullptr;
  TImage* img_nag = nullptr;
  TImage* img_cwicz = nullptr;
  TImage* img_bg = nullptr;
  TImage* img_Panel = nullptr;
  TImage* img_tlo_wpis = nullptr;
  QLabel* lbl_Tlumacz = nullptr;
  std::array<TImage*, PresentationCapacity + 1> Icons{};             // [1..20]: img_1..img_20
  std::array<TPresentationWord*, PresentationCapacity + 1> Words{};  // [1..20]: wyr_1..wyr_20
  QLineEdit* Edit1 = nullptr;
  std::array<TFOM_Cb*, 5> Tabs{};  // [1..4]: FOM_Cb1..FOM_Cb4
  QPushButton* btn_prez_All = nullptr;
  QPushButton* Sluch_start = nullptr;
  QPushButton* Sluch_powtorz = nullptr;
  QPushButton* Sluch_Nast = nullptr;
  QPushButton* btn_left = nullptr;
  QPushButton* btn_right = nullptr;
  QPushButton* Button1 = nullptr;
  TTransparentButton* btn_Exit = nullptr;
  TTransparentButton* btn_slownik = nullptr;
  TTransparentButton* btn_help = nullptr;
  TMLabel* lbl_exit = nullptr;

  // Handlers (also driven by the tests).
  void TabClick(int mode);
  void btn_prez_AllClick();
  void Sluch_startClick();
  void Sluch_powtorzClick();
  void Sluch_NastClick();
  void btn_leftClick();
  void btn_rightClick();
  void Button1Click();
  void btn_helpClick();
  void ExitClick();
  void IconClick(int k);
  // A press on the picture at a point in picture coordinates.
  void PictureMouseDown(int x, int y);
  void WordClick(int k);
  void WordHover(int k);
  // Dragging: the start, and the drop at a point in form coordinates.
  void WordDragStart(int k);
  void WordDrop(int k, QPoint formPoint);
  // Tab in typing mode: the next item not yet done.
  void TypingTab();
  // Enter in the typing box.
  void TypingEnter();
  // The end of the pause after a right icon in listening mode.
  void ListeningPauseEnd();
  // The word label of item k placed at its home in the dragging column.
  static QPoint HomePlace(int k) { return {825, 150 + 15 * (k - 1)}; }

 protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void PlaceTypingBox(int k);
  void SetWordColour(int k, int colour);
  void FinishRun();
  void ShowReport(const TPresentationReport& r);
  void PlayItem(int k);
  // An answered item: its icon goes, its word shows.
  void RevealWord(int k);
  void ArrowButtons();
  // Entry `index` (1-based) of the presentation list, in reading mode.
  void GoToPresentation(int index);
  void ShowProblems(const std::vector<std::string>& problems);
  TPresentationSession session_;
  std::unique_ptr<TPause> pause_;
  TLessonButtons buttons_;
  bool wideColumn_ = false;
};

extern TPrezentacje_Form* Prezentacje_Form;
