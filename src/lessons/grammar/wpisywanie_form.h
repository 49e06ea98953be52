// The gap-fill screen: a grammar text with gaps, typed (mode 1) or chosen
// from the gap's alternatives (mode 2), checked at once. It has two looks:
// the lesson look inside an introductory lesson (with the lesson's tab
// strip) and the menu look.
#pragma once
#include "frame/forms/tform.h"
#include "lessons/grammar/gap_text.h"
#include "lessons/grammar/grammar_sheet.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class TImage;
class TMLabel;
class TnaviPanelLum4;
class TTransparentButton;
class TGapTextView;

class TCW_Wpisywanie1Form : public TForm {
  Q_OBJECT
 public:
  explicit TCW_Wpisywanie1Form(QWidget* parent = nullptr);
  void FormCreate() override;

  // Gives the screen its look (lesson 0: the menu look, else the lesson
  // look of that lesson), then parses the texts of the grammar control read
  // last (GrammarControl).
  void LoadGapText(const std::string& id, TGapMode mode, int lesson);
  const std::string& LoadedItem() const { return loaded_; }
  const TGapText& Text() const { return gap_; }
  TGapMode Mode() const { return mode_; }
  bool LessonLook() const { return lesson_ > 0; }
  // The background shown (a data file path).
  const std::string& BackgroundPath() const { return background_; }
  // The placed pieces of the text, in the text box's coordinates.
  const std::vector<TGapBox>& Boxes() const { return boxes_; }
  // The box of a word of the text (its first piece); an empty rect if none.
  QRect WordRect(int word) const;

  // A click on a gap (typing: the edit over it; choice: its alternatives).
  void GapClick(int word);
  // A click on a sound spot: plays its recording.
  void SpotClick(const std::string& name);
  // Chooses alternative k (1..) in the panel.
  void panelClick(int k);
  void btn_sprawdzClick();
  void lbl_opdowiedzClick();
  void lbl_exitClick();
  // The recording a sound spot plays.
  static std::string SpotPath(const std::string& name);

  // Called with the step a tab of the strip chose (set by the program).
  std::function<void(int lesson, int step)> OnTabChosen;

  TImage* img_tlo = nullptr;
  TImage* img_logo = nullptr;
  TImage* Image4 = nullptr;
  TImage* Image5 = nullptr;
  TImage* Image1 = nullptr;
  TImage* img_nag = nullptr;
  TImage* img_lekcja = nullptr;
  TImage* img_pasek = nullptr;
  QLabel* Label1 = nullptr;
  QWidget* DXRamka = nullptr;
  QLineEdit* Edit1 = nullptr;
  QFrame* Panel1 = nullptr;
  std::array<TMLabel*, GapAlternatives + 1> panel{};  // panel_1..panel_4
  TTransparentButton* btn_sprawdz = nullptr;
  TTransparentButton* btn_gramatyka = nullptr;
  TTransparentButton* btn_slownik = nullptr;
  TTransparentButton* btn_help = nullptr;
  TTransparentButton* lbl_exit = nullptr;
  QLabel* lbl_opdowiedz = nullptr;
  TnaviPanelLum4* naviPanelLum41 = nullptr;

 protected:
  void FormShow() override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend class TGapTextView;
  bool naviPictures_ = false;  // the tab strip's pictures are loaded
  void ShowTypingHint();
  void Layout();
  void CommitEdit();
  void NextGap();
  TGapText gap_;
  TGapMode mode_ = TGapMode::Typing;
  TGrammarSheet sheet_;
  std::vector<TGapBox> boxes_;
  TGapTextView* view_ = nullptr;
  std::string loaded_, background_;
  int lesson_ = 0;
  int editing_ = -1;  // the gap under the edit
  int choosing_ = -1;  // the gap whose alternatives the panel shows
};

extern TCW_Wpisywanie1Form* CW_Wpisywanie1Form;
