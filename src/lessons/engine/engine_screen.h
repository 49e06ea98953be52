// The engine screen: a word or sentence set's word list and its exercise
// kinds, one question after another. The session (engine_session.h) holds
// the practice; this form only shows it and passes the learner's actions
// in.
#pragma once
#include "frame/forms/tform.h"
#include "lessons/engine/engine_session.h"

#include <QImage>

#include <array>
#include <deque>
#include <map>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QTimer;
class QFrame;
class TImage;
class TMLabel;
class TTransparentButton;

class TForm4 : public TForm {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr);
  ~TForm4() override;
  void FormCreate() override;

  // Set by the program body: starts the sentence-ordering screen on the
  // current set with this screen's background picture (null when it has
  // none), handed over decoded so that it is not read, nor named when it
  // failed, again.
  std::function<void(const QImage& background)> StartSentenceLesson;
  // Set by the program body: opens the comment editor on `comment` (UTF-8,
  // as typed) and returns the edited text (unchanged when cancelled).
  std::function<std::string(const std::string& comment)> EditComment;

  // Set 1 (word set): five tabs "slow_"; set 2 (sentence set): three tabs
  // "zda_"; `active` (0 none) takes the "a" picture.
  void LoadExerciseTabPictures(int set, int active);
  void ResetEngine();
  void NextItem();
  void CheckChosenAnswer(int choice);
  void CheckTypedAnswer();
  void RevealAnswer();
  void SelfAssess(bool known);
  // B_OK: checks a typed answer, or goes on after an answer.
  void B_OKClick();
  // A tab of zak_1..zak_5 (its Tag).
  void zakClick(int tab);
  void menu_imageClick();
  void btn_helpClick();
  void K_Dodaj_KomentarzClick();
  // Plays the answer sound once answered, else the question sound.
  void PlayClick();
  void ShowTypedAnswer();

  void StartItemRecording();
  void StopItemRecording();
  void PlayItemRecording();
  void Timer1Timer();

  // The word list's rows: the row under a point of dxramka_mat (0 none),
  // and whether the point is in its text or microphone area.
  int RowAt(int y) const;
  int RowHeight() const { return rowHeight_; }

  const TEngineSession& Session() const { return session_; }
  bool IsSentenceSet() const;
  // Whether input waits for a sound to end.
  bool Waiting() const { return waiting_; }
  const std::string& HelpShownLast() const { return lastHelp_; }

  TImage* Image1 = nullptr;
  TImage* img_logo = nullptr;
  TImage* img_nag = nullptr;
  QLabel* img_bg = nullptr;
  QLabel* img_stat = nullptr;
  QLabel* Label1 = nullptr;
  std::array<TImage*, 6> zak{};  // [1..5]
  TMLabel* L_Polecenie = nullptr;
  QLabel* L_Slowko = nullptr;
  QLabel* I_Tlo_Slowko = nullptr;
  QWidget* dxramka = nullptr;
  std::array<TMLabel*, 5> L_Odp{};  // [1..4]
  std::array<QLabel*, 5> Wyr{};     // markers [1..4]
  QLineEdit* E_Wpisana = nullptr;
  QLabel* L_Poprawna = nullptr;
  QLabel* L_Kom = nullptr;
  QLabel* L_Stat1 = nullptr;
  QLabel* img_ok = nullptr;
  QLabel* img_bad = nullptr;
  TTransparentButton* B_OK = nullptr;
  TTransparentButton* B_Sprawdz = nullptr;
  TTransparentButton* B_Umiesz = nullptr;
  TTransparentButton* B_Nie_umiesz = nullptr;
  TTransparentButton* TransparentButton1 = nullptr;
  TTransparentButton* btn_analizator = nullptr;
  TImage* K_nag_a = nullptr;
  TImage* K_nag_b = nullptr;
  TTransparentButton* img_glosnik2 = nullptr;
  QWidget* dxramka_mat = nullptr;
  QLabel* tlumacz_tlo = nullptr;
  QLabel* lbl_tlumaczenie = nullptr;
  TTransparentButton* menu_image = nullptr;
  TTransparentButton* btn_help = nullptr;
  TTransparentButton* btn_slownik = nullptr;
  QFrame* Panel_menu = nullptr;
  TTransparentButton* K_Dodaj_Komentarz = nullptr;
  TTransparentButton* K_Koniec = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ShowQuestion();
  void ShowFeedback();
  void ShowStat();
  void HideQuestionPage();
  void PlayQueued();
  void PlayEnded();
  void ReportScore(int correct, int wrong, int total);
  void WordListMouseMove(int x, int y);
  void WordListMouseDown(int x, int y);
  void WordListMouseUp(int x, int y);
  void PaintWordList(QPainter& p);
  void PaintQuestion(QPainter& p);
  void SetLabelText(QLabel* l, const std::string& bytes, bool polish);
  void PlaceButtons();

  TEngineSession session_;
  int recordingRow_ = -1;
  bool recorded_ = false;
  bool waiting_ = false;
  bool longQuestion_ = false;
  std::deque<std::string> queue_;
  int rowHeight_ = 20;
  std::string fontName_ = "\x01";  // the course font the labels have
  const QImage& Picture(const std::string& path);
  std::map<std::string, QImage> pictures_;
  std::string backgroundPath_;
  QImage backgroundPicture_;
  std::string lastHelp_;
};

extern TForm4* Form4;
