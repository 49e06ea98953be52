// The base of every window of the program: a top-level widget that is
// created once and afterwards only shown, hidden and refilled.
#pragma once
#include <QColor>
#include <QWidget>
#include <functional>

class QEventLoop;
class TImage;

class TForm : public QWidget {
  Q_OBJECT
 public:
  explicit TForm(QWidget* parent = nullptr);
  ~TForm() override;

  // Called once by the program body right after the form is constructed, in
  // the order forms are created; loads whatever the form needs for the run.
  virtual void FormCreate() {}

  int Tag = 0;
  // Set by a modal form's buttons; setting it (non-zero) ends ShowModal.
  void SetModalResult(int r);
  int ModalResult() const { return modalResult_; }

  // Shows the form modally and runs the events until it closes or gets a
  // modal result; returns the modal result (0 when just closed).
  int ShowModal();
  bool IsModal() const { return loop_ != nullptr; }

  // Shows the form as a plain window; while a modal dialog is up (a link in
  // a message box opened it), it shows above that dialog and takes the input
  // until it hides, when it becomes a plain window again.
  void ShowAboveDialogs();

  // The client area size: the window is not resizable.
  void SetClientSize(int w, int h);
  // A borderless window of a fixed size on a flat background (and, when
  // given, a text colour).
  void SetBoxLook(int w, int h, const QColor& background, const QColor& text = QColor());
  void CentreOnScreen();
  // A dialog's pictures: the backdrop that fills its client area of w x h,
  // stretched, and a header picture at (x, y) that takes its picture's size.
  TImage* AddBackdrop(int w, int h);
  TImage* AddHeader(int x, int y);

  // The keys of a dialog: Esc runs OnEscapeKey and Enter (either key) runs
  // OnEnterKey; a key with no handler passes on. PreviewKeysOf lets these
  // keys pressed in a child control reach the form first.
  std::function<void()> OnEscapeKey;
  std::function<void()> OnEnterKey;
  void PreviewKeysOf(QWidget* child);

  // The form's own shortcut handler: true when it takes the key (a Qt key
  // code). The main window's shortcut keys, pressed in any window that is
  // not modal, come here first and go on to the main window unless taken.
  virtual bool FormShortCut(int key);

 signals:
  void shown();
  void closed();

 protected:
  // Run on every show and close, after Qt's own handling.
  virtual void FormShow() {}
  virtual void FormClose() {}

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QEventLoop* loop_ = nullptr;
  bool aboveDialogs_ = false;
  int modalResult_ = 0;
  QList<QWidget*> previewed_;
  bool DialogKey(int key);
};
