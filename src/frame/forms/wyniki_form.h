// The results screen: the learner's results from the exercise catalogue on
// three tabs (introductory lessons, exercises by topic, grammar exercises).
// Each row shows its title, its percent and a bar as long as the percent;
// pointing at a lesson or a topic entry shows its parts' results; a click
// opens the lesson or the exercise. Everything is recomputed whenever a tab
// is shown or the form is activated again.
#pragma once
#include "frame/forms/tform.h"
#include "frame/data/topic_rows.h"

#include <QFont>
#include <QImage>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class TImage;
class TMLabel;
class TPaintBox;
class TTransparentButton;

struct TLessonScore {
  int Percent = 0;
  std::vector<TResultPair> Steps;  // per step: the last record's type code and percent
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Recorded = false;
};

struct TGrammarScore {
  TTopicRow Entry;
  int Percent = 0;
  int Right = 0, Bottom = 0;  // with Entry.Left/Top: the row rectangle
};

// The grammar exercises as the grammar menu lists them; up to 60 entries.
// By default read from ProgramDir + "Sterujace\16_gramatyka.txt" (an
// unreadable file gives none); the grammar menu may put its own table here.
extern std::function<std::vector<TTopicRow>()> GrammarExerciseEntries;

// The font of the three lists' rows.
QFont ResultsListFont();

class TWynikiForm : public TForm {
  Q_OBJECT
 public:
  explicit TWynikiForm(QWidget* parent = nullptr);
  void FormCreate() override;

  TImage* img_tlo = nullptr;
  std::array<TMLabel*, 4> zak{};  // zak_1..zak_3, Tag = tab
  TImage* img_bg = nullptr;
  TTransparentButton* btn_exit = nullptr;
  TPaintBox* pb_lekcje = nullptr;
  TPaintBox* pb_gramatyka = nullptr;
  TPaintBox* pb_cwiczenia1 = nullptr;
  TImage* wyn_tlo = nullptr;   // the empty bar
  TImage* wyn_proc = nullptr;  // the full bar
  QLabel* lbl_zakladki = nullptr;
  QLabel* lbl_zakladki_wstepne = nullptr;
  std::array<TMLabel*, 16> TopicLabels{};  // [1..15]
  TImage* img_dzial = nullptr;
  TTransparentButton* btn_help = nullptr;

  // The computed tables.
  std::vector<TLessonScore> Lessons;             // [0] is lesson 1
  std::vector<TTopicRow> TopicRows;              // up to ResultsTopicCapacity
  std::vector<std::vector<TResultPair>> TopicPairs;  // per row, up to ResultsPairCapacity
  std::vector<TGrammarScore> Grammar;
  bool RecordRects = false;
  int LastTab = 0;

  void HideResultsPanels();
  void ShowResultsTab(int tab);
  void TopicLabelClick(int topic);
  void ReadResultsTopicFile(const std::string& path);
  void AttachTopicScores();
  void ComputeLessonScores();
  void ComputeGrammarScores();

  void pb_lekcjePaint(QPainter& canvas);
  void pb_cwiczenia1Paint(QPainter& canvas);
  void pb_gramatykaPaint(QPainter& canvas);
  void pb_lekcjeMouseMove(int x, int y);
  void pb_cwiczenia1MouseMove(int x, int y);
  void pb_gramatykaMouseMove(int x, int y);
  void pb_lekcjeMouseDown(int x, int y);
  void pb_cwiczenia1MouseDown(int x, int y);
  void pb_gramatykaMouseDown(int x, int y);
  void btn_exitClick();
  void btn_helpClick();

  // The row of each list under a point; -1 for none.
  int LessonAt(int x, int y) const;
  int TopicRowAt(int x, int y) const;
  int GrammarAt(int x, int y) const;

 protected:
  void FormShow() override;
  void FormClose() override;
  void changeEvent(QEvent* e) override;

 private:
  void DrawBar(QPainter& canvas, int x, int y, int percent);
  // The control file that could not be read last; it is reported once, not
  // again at every activation that recomputes the tab.
  std::string failedFile_;
};

extern TWynikiForm* WynikiForm;

// The results screen, made on first use when the program has not made it.
TWynikiForm& TheWynikiForm();
