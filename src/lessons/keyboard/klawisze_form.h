// The keyboard exercise of an introductory lesson: the learner hears a
// word and types it on an on-screen keyboard of the course language (or on
// the real keyboard, which presses the on-screen keys); five words make a
// set.
#pragma once
#include "lessons/keyboard/keyboard_rules.h"
#include "lessons/lesson_screen.h"

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class TPause;

class TKlawiszeForm : public TLessonScreen {
  Q_OBJECT
 public:
  explicit TKlawiszeForm(QWidget* parent = nullptr);
  ~TKlawiszeForm() override;

  // Starts a set from the lesson record `id` and shows the screen; false
  // (a message, the screen left as it was) without record.
  bool LoadKeyboardItems(const std::string& id);
  void LayoutKeyboard();
  void NextKeyboardWord();
  void CheckTypedWord();
  // A press of the key with this Tag.
  void KeyClick(int tag);
  void btn_powtorzClick();
  void btn_nastepneClick();
  void lbl_exitClick() override;

  // The on-screen key of a name ("lbl_a", "lbl_ros5", "lbl_del", ...).
  QLabel* KeyNamed(const std::string& name) const;
  const TKeyboardSet& Set() const { return set_; }
  const std::vector<TKeyboardWord>& Words() const { return words_; }
  // The pause after a checked word; its end shows the next word.
  bool Pausing() const;
  bool Reported() const { return reported_; }

  QLabel* lbl_wyraz = nullptr;
  QLabel* lbl_ok = nullptr;
  QLabel* lbl_ok2 = nullptr;
  QLabel* img_ok = nullptr;
  QLabel* img_bad = nullptr;
  QPushButton* btn_powtorz = nullptr;
  QPushButton* btn_nastepne = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void BeforeStepChange() override;
  void FormShow() override;
  void FormClose() override;

 private:
  void Report();
  void ShowTyped();
  void PauseEnd();
  void StopPause();
  std::map<std::string, QLabel*> keys_;
  std::vector<TKeyboardWord> words_;
  TKeyboardSet set_;
  std::unique_ptr<TPause> pause_;
  bool reported_ = false;
};

extern TKlawiszeForm* KlawiszeForm;
