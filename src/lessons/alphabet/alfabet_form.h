// The alphabet screens: one per course language, the same design with the
// letters of that language. A letter plays its recording, a button the
// whole alphabet, and some screens an alphabet song or the French accents.
#pragma once
#include "lessons/lesson_screen.h"

#include <vector>

class QLabel;

class TAlfabetScreen : public TLessonScreen {
  Q_OBJECT
 public:
  TAlfabetScreen(int language, QWidget* parent = nullptr);
  int Language() const { return language_; }

  std::vector<QLabel*> letters;  // the letter with Tag n is letters[n - 1]
  std::vector<QLabel*> akc;      // French accent buttons akc_1..akc_12
  TTransparentButton* btn_play_all = nullptr;
  TTransparentButton* btn_play_song = nullptr;
  TImage* img_naglowek = nullptr;

  void LetterClick(int tag);
  void btn_play_allClick();
  void btn_play_songClick();
  void AccentClick(int button);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void FormShow() override;
  void FormClose() override;

 private:
  int language_;
};

class TAlfabetForm : public TAlfabetScreen {
  Q_OBJECT
 public:
  explicit TAlfabetForm(QWidget* parent = nullptr) : TAlfabetScreen(1, parent) {}
};
class TAlfabet2Form : public TAlfabetScreen {
  Q_OBJECT
 public:
  explicit TAlfabet2Form(QWidget* parent = nullptr) : TAlfabetScreen(2, parent) {}
};
class TAlfabet3Form : public TAlfabetScreen {
  Q_OBJECT
 public:
  explicit TAlfabet3Form(QWidget* parent = nullptr) : TAlfabetScreen(3, parent) {}
};
class TAlfabet4Form : public TAlfabetScreen {
  Q_OBJECT
 public:
  explicit TAlfabet4Form(QWidget* parent = nullptr) : TAlfabetScreen(4, parent) {}
};
class TAlfabet5Form : public TAlfabetScreen {
  Q_OBJECT
 public:
  explicit TAlfabet5Form(QWidget* parent = nullptr) : TAlfabetScreen(5, parent) {}
};
class TAlfabet6Form : public TAlfabetScreen {
  Q_OBJECT
 public:
  explicit TAlfabet6Form(QWidget* parent = nullptr) : TAlfabetScreen(6, parent) {}
};

extern TAlfabetForm* AlfabetForm;
extern TAlfabet2Form* Alfabet2Form;
extern TAlfabet3Form* Alfabet3Form;
extern TAlfabet4Form* Alfabet4Form;
extern TAlfabet5Form* Alfabet5Form;
extern TAlfabet6Form* Alfabet6Form;
