// The dialogue screen: one dialogue of up to 25 lines in five modes chosen
// on picture tabs: 1 listening, 2 recording own lines, 3 translating a line
// shown in Polish, 4 finding hidden lines (record 73), 5 dragging cut-out
// words back into their gaps (record 74). The rules live in
// dialogue_rules.h; this form places, paints and answers the learner.
#pragma once
#include "frame/forms/tform.h"
#include "lessons/dialogues/dialogue_rules.h"
#include "platform/printing.h"

#include <QRect>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollBar;
class TImage;
class TDialoguePaintBox;
class TDialogueTab;
class TLineButton;
class TTransparentButton;
class TWordLabel;

class TDialogi_Form : public TForm {
  Q_OBJECT
 public:
  explicit TDialogi_Form(QWidget* parent = nullptr);
  void FormCreate() override;

  // The loader: the background picture of CurrentDialogue. A dialogue
  // number outside 1..DialogueCount gives a message and returns false (the
  // screen is not shown then).
  bool Load(const std::string& background);

  void SetDialogueMode(int m);
  void LeaveDialogueMode(int m);
  void StartDialogueMode(int m);
  void StopDialogueAudio();
  void ReportUnfinishedDialogue();
  // The layout pass: places the words, line and gap boxes, gap labels, line
  // buttons and scroll positions of the current texts.
  void LayoutDialogue();

  // The learner's actions (the widgets call these; so do tests).
  void TabClick(int mode);
  void btn_playAllClick();
  void PlayRole(int role);
  void PaintBoxPress(const QPoint& p);  // paint-box coordinates
  void PaintBoxMove(const QPoint& p);
  void RecordPress(int n);
  void RecordRelease(int n);
  void VoiceToggle(int n);
  void btn_odtworzClick();
  void btn_nastepneClick();
  // A word label dropped with its centre at `p` (paint-box coordinates).
  void DropLabel(int k, const QPoint& p);
  void btn_printClick();
  void btn_helpClick();
  void btn_exitClick();

  // The page btn_print prints.
  QString PrintPage() const;
  // The printer: prints an HTML page; the outcome names the PDF written
  // when the job went to a file (no printer in the system) instead of a
  // printer, or why no job was made. Unset: printing is not available and
  // the learner is told so.
  std::function<platform::TPrintOutcome(const QString& html)> PrintHtml;
  // Where scores go (ShowScore unless a test listens).
  std::function<void(const std::string& id, int type, int correct, int wrong, int total)> ReportScore;

  // State the tests read.
  int DialogueMode() const { return mode_; }
  int Correct() const { return correct_; }
  int Wrong() const { return wrong_; }
  bool Started() const { return started_; }
  bool Finished() const { return finished_; }
  int TranslatedLine() const { return translated_; }
  const TFindLinesRound& FindRound() const { return find_; }
  // Line boxes, and in mode 5 the gap boxes, in paint-box coordinates at
  // the current scroll position ([1..]; left -9999 for a filled gap).
  QRect LineRect(int n) const;
  int GapCount() const { return static_cast<int>(gaps_.size()); }
  QRect GapRect(int k) const;  // k 1-based
  int GapLine(int k) const { return gaps_[static_cast<size_t>(k - 1)].Line; }
  QWidget* WordLabel(int k) const;  // 1-based
  bool VoiceIsOwn(int n) const { return voice_[static_cast<size_t>(n)] == 2; }
  int LineScrollPos(int n) const;

  TImage* img_tlo = nullptr;
  TImage* img_gora = nullptr;
  TImage* img_naglowek = nullptr;
  std::array<TDialogueTab*, 6> FOM_Cb{};  // [1..5]
  QWidget* pb_polecenie = nullptr;
  QWidget* PaintBox1 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  std::array<TLineButton*, 26> Lek{};  // [1..25] voice toggles
  std::array<TLineButton*, 26> Nag{};  // [1..25] record buttons
  std::array<TWordLabel*, 26> lbl{};   // [1..25] word labels
  QWidget* img_Panel = nullptr;
  QLabel* lbl_tlumacz = nullptr;
  QWidget* Image6 = nullptr;
  QLabel* img_nagryw = nullptr;
  QPushButton *btn_playAll = nullptr, *btn_play_A = nullptr, *btn_play_B = nullptr, *btn_play_C = nullptr;
  QPushButton *btn_start = nullptr, *btn_odtworz = nullptr, *btn_nastepne = nullptr;
  QPushButton* btn_print = nullptr;
  TTransparentButton *btn_help = nullptr, *btn_exit = nullptr, *btn_slownik = nullptr;

  void PaintDialogue(class QPainter& p);
  void PaintInstruction(class QPainter& p);

 protected:
  void FormShow() override;
  void FormClose() override;
  void mousePressEvent(class QMouseEvent* e) override;

 private:
  struct TPlaced {
    int X = 0, Y = 0;  // content coordinates (scroll 0)
    int Line = 0;
    enum class TKind { Word, Speaker, RoleA, RoleB, Gap } Kind = TKind::Word;
    std::string Text;
    bool Polish = false;
  };
  struct TGapState {
    int Line = 0;
    std::string Word;
    bool Filled = false;
    QRect Rect;  // content coordinates
  };
  int Offset() const;  // 22 x the scroll position
  int LineAt(const QPoint& p) const;
  void PlayLine(int n, const std::string& mode);
  void UpdateLineButtons();
  void ShowButtons();
  void FinishRound(int total);
  void ClearOwnRecordings();

  int mode_ = 1;
  int shownDialogue_ = 0;
  bool started_ = false, finished_ = false, recording_ = false;
  int correct_ = 0, wrong_ = 0;
  int highestRole_ = 1;
  int speakerWidth_ = 0;
  int translated_ = 0;
  TFindLinesRound find_;
  std::array<bool, 26> hidden_{};
  std::array<int, 26> voice_{};          // 1 narrator, 2 own
  std::array<std::string, 26> ownPath_;  // "" until recorded
  std::array<QRect, 26> lineRect_;       // content coordinates
  std::vector<TPlaced> placed_;
  std::vector<TGapState> gaps_;
  std::vector<int> slotOrder_;
  std::array<int, 26> designTop_{};
  int homeLeft_ = 0;
};

extern TDialogi_Form* Dialogi_Form;
