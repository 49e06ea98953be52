// Definitions: the learner drags term labels into the slots beside their
// definitions and checks once. The step of an introductory lesson and the
// definitions test of a word set.
#pragma once
#include "lessons/choice/choice_rules.h"
#include "lessons/lesson_screen.h"

#include <array>
#include <vector>

class QLabel;

class TC_DefForm : public TLessonScreen {
  Q_OBJECT
 public:
  explicit TC_DefForm(QWidget* parent = nullptr);

  // The lesson step `id`; false (a message, nothing shown) without record.
  bool LoadIntroDefinitions(const std::string& id);
  // The test over the word set read last; false (a message, nothing shown)
  // when the set holds no item of the course.
  bool LoadDefinitionsTest();
  void LayoutDefinitions();
  void ShowRightDefinitions();
  void btn_sprawdzClick();

  // Drops term label k (1..12) with its centre at a point of the form.
  void DropLabel(int label, const QPoint& centre);

  QWidget* DxRamka = nullptr;
  QLabel* hintLabel = nullptr;
  QLabel* lbl_komentarz = nullptr;
  TTransparentButton* btn_sprawdz = nullptr;
  std::array<QLabel*, DefinitionCapacity + 1> lbl{};    // [1..12] terms
  std::array<QWidget*, DefinitionCapacity + 1> podkl{};  // [1..12] slots
  std::array<QWidget*, DefinitionCapacity + 1> mys{};
  std::array<QLabel*, DefinitionCapacity + 1> img{};     // [1..12] marks

  const TDefinitionBoard& Board() const { return board_; }
  const std::vector<TDefinitionPair>& Pairs() const { return pairs_; }
  bool Evaluated() const { return evaluated_; }
  void PaintDefinitions(QPainter& p);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void FormClose() override;

 private:
  void Fill(std::vector<TDefinitionPair> pairs);
  void CentreOnSlot(int label, int slot);
  std::vector<TDefinitionPair> pairs_;
  TDefinitionBoard board_;
  std::array<QPoint, DefinitionCapacity + 1> home_{};
  bool evaluated_ = false;
  int widest_ = 0;
  int dragged_ = 0;
  QPoint grab_;
};

extern TC_DefForm* C_DefForm;
