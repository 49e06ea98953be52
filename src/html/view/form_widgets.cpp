// The window controls of the form controls: Qt widgets on the viewer's
// paint panel that show a control's state and report what the learner does
// to it. Focus and keys reach the control through an event filter.
#include "html/view/form_controls.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Focus and key events of one window control.
class TControlEvents : public QObject {
 public:
  TControlEvents(QWidget* widget, TFormControlObj* control) : QObject(widget), control_(control) {
    widget->installEventFilter(this);
    // The text boxes have no click of their own: the mouse tells.
    clicks_ = dynamic_cast<TEditFormControlObj*>(control) || dynamic_cast<TTextAreaFormControlObj*>(control);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && clicks_)
      area->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (!control_->Widget) return false;  // going
    switch (e->type()) {
      case QEvent::FocusIn: control_->EnterControl(); break;
      case QEvent::FocusOut: control_->ExitControl(); break;
      case QEvent::MouseButtonRelease:
        if (clicks_) control_->ClickControl();
        break;
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!control_->MyForm) break;
        std::optional<TFormKey> arrow;
        switch (k->key()) {
          case Qt::Key_Left: arrow = TFormKey::Left; break;
          case Qt::Key_Up: arrow = TFormKey::Up; break;
          case Qt::Key_Right: arrow = TFormKey::Right; break;
          case Qt::Key_Down: arrow = TFormKey::Down; break;
          case Qt::Key_Return:
          case Qt::Key_Enter:
            if (control_->MyForm->ControlKeyPress(control_, TFormKey::Enter)) return true;
            break;
          default: break;
        }
        if (arrow && control_->MyForm->ControlKeyDown(control_, *arrow)) return true;
        break;
      }
      default: break;
    }
    return false;
  }

 private:
  TFormControlObj* control_;
  bool clicks_ = false;
};

template <class W>
W* Prepare(W* w, TFormControlObj* c) {
  w->setFont(c->Font);
  w->setGeometry(c->Bounds);
  w->hide();
  new TControlEvents(w, c);
  return w;
}

// Puts the option texts into a list or drop-down box that does not hold
// them yet; true when it did.
template <class W>
bool FillOptions(W* w, const ThtOptionStringList& options, int codePage) {
  if (w->count() == options.Count()) return false;
  w->clear();
  for (const std::string& t : options.Texts) w->addItem(MultibyteToWide(codePage, t));
  return true;
}

}  // namespace

namespace {

// A window control that goes stops reporting now. Only the control's own
// connections go (the widget is their context): Qt's watchers of the
// widget, such as the accessibility cache waiting for its destroyed signal,
// must still hear of its end, or what they keep for it stays for good.
void Silence(QWidget* widget) {
  QObject::disconnect(widget, nullptr, widget, nullptr);
  const QObjectList children = widget->children();
  for (QObject* child : children) {
    auto* events = dynamic_cast<TControlEvents*>(child);
    if (!events) continue;
    widget->removeEventFilter(events);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) area->viewport()->removeEventFilter(events);
    delete events;
  }
  widget->hide();
}

// Window controls that went together, deleted together once the running
// event is over (those still there: the panel may have taken them with it
// first). One deletion waits for all of them: Qt keeps each pending
// deletion in the thread's one list of posted events, and a widget deleted
// with its panel before its turn (the viewer closing) searches that list
// for its own, so a deletion pending for each widget of a long form made
// its close take time quadratic in their number.
class TReleasedWidgets : public QObject {
 public:
  std::vector<QPointer<QWidget>> Widgets;
  ~TReleasedWidgets() override {
    for (const QPointer<QWidget>& w : Widgets) delete w.data();
  }
};

}  // namespace

void ReleaseControlWidget(QWidget* widget) {
  if (!widget) return;
  // It may be in the middle of reporting (a click whose event loads another
  // page): it goes once the event is over.
  Silence(widget);
  widget->deleteLater();
}

void ReleaseControlWidgets(const std::vector<QWidget*>& widgets) {
  auto released = std::make_unique<TReleasedWidgets>();
  released->Widgets.reserve(widgets.size());
  for (QWidget* w : widgets) {
    if (!w) continue;
    Silence(w);
    released->Widgets.emplace_back(w);
  }
  if (!released->Widgets.empty()) released.release()->deleteLater();
}

QWidget* TEditFormControlObj::MakeWidget(QWidget* parent) {
  auto* w = Prepare(new QLineEdit(parent), this);
  if (Password) w->setEchoMode(QLineEdit::Password);
  if (MaxLength > 0) w->setMaxLength(MaxLength);
  QObject::connect(w, &QLineEdit::textEdited, w, [this](const QString& t) { TextEdited(t); });
  return w;
}

void TEditFormControlObj::ToWidget() {
  if (auto* w = qobject_cast<QLineEdit*>(Widget); w && w->text() != Text) w->setText(Text);
}

QWidget* TButtonFormControlObj::MakeWidget(QWidget* parent) {
  auto* w = Prepare(new QPushButton(Caption, parent), this);
  w->setAutoDefault(false);
  QObject::connect(w, &QPushButton::clicked, w, [this] { ButtonClick(); });
  return w;
}

QWidget* TCheckBoxFormControlObj::MakeWidget(QWidget* parent) {
  auto* w = Prepare(new QCheckBox(parent), this);
  QObject::connect(w, &QCheckBox::clicked, w, [this](bool on) {
    Checked = on;
    ClickControl();
  });
  return w;
}

void TCheckBoxFormControlObj::ToWidget() {
  if (auto* w = qobject_cast<QCheckBox*>(Widget)) w->setChecked(Checked);
}

QWidget* TRadioButtonFormControlObj::MakeWidget(QWidget* parent) {
  auto* w = Prepare(new QRadioButton(parent), this);
  // The form groups radio buttons by name, not the panel.
  w->setAutoExclusive(false);
  QObject::connect(w, &QRadioButton::clicked, w, [this] { RadioClick(); });
  return w;
}

void TRadioButtonFormControlObj::ToWidget() {
  auto* w = qobject_cast<QRadioButton*>(Widget);
  if (!w) return;
  w->setChecked(Checked);
  w->setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

QWidget* TListBoxFormControlObj::MakeWidget(QWidget* parent) {
  auto* w = Prepare(new QListWidget(parent), this);
  w->setUniformItemSizes(true);
  w->setSelectionMode(Multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  QObject::connect(w, &QListWidget::itemSelectionChanged, w, [this, w] {
    std::vector<bool> sel(static_cast<size_t>(w->count()), false);
    for (int i = 0; i < w->count(); ++i) sel[static_cast<size_t>(i)] = w->item(i)->isSelected();
    SelectionChanged(sel);
  });
  QObject::connect(w, &QListWidget::itemClicked, w, [this] { ClickControl(); });
  return w;
}

void TListBoxFormControlObj::ToWidget() {
  auto* w = qobject_cast<QListWidget*>(Widget);
  if (!w) return;
  const QSignalBlocker block(w);
  if (FillOptions(w, TheOptions, CodePage) && RowHeight > 0) {
    // Rows as high as the box was sized for, so that its rows fit.
    for (int i = 0; i < w->count(); ++i) w->item(i)->setSizeHint(QSize(0, RowHeight));
  }
  for (int i = 0; i < w->count(); ++i)
    w->item(i)->setSelected(static_cast<size_t>(i) < Selected.size() && Selected[static_cast<size_t>(i)]);
  const int current = ItemIndex();
  if (current >= 0) w->setCurrentRow(current, QItemSelectionModel::NoUpdate);
  if (w->count() > 0)
    w->scrollToItem(w->item(std::clamp(TopIndex, 0, w->count() - 1)), QAbstractItemView::PositionAtTop);
}

QWidget* TComboFormControlObj::MakeWidget(QWidget* parent) {
  auto* w = Prepare(new QComboBox(parent), this);
  QObject::connect(w, qOverload<int>(&QComboBox::activated), w, [this](int i) {
    IndexChanged(i);
    ClickControl();
  });
  return w;
}

void TComboFormControlObj::ToWidget() {
  auto* w = qobject_cast<QComboBox*>(Widget);
  if (!w) return;
  const QSignalBlocker block(w);
  FillOptions(w, TheOptions, CodePage);
  w->setCurrentIndex(Index);
}

QWidget* TTextAreaFormControlObj::MakeWidget(QWidget* parent) {
  auto* w = Prepare(new QPlainTextEdit(parent), this);
  w->setLineWrapMode(Wrap == TWrap::Off ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  w->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  w->setHorizontalScrollBarPolicy(Wrap == TWrap::Off ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  QObject::connect(w, &QPlainTextEdit::textChanged, w, [this, w] { TextEdited(w->toPlainText()); });
  // Hard wrap sends the lines as the memo shows them.
  WrappedLines = [w] {
    QStringList lines;
    for (QTextBlock b = w->document()->begin(); b.isValid(); b = b.next()) {
      const QTextLayout* layout = b.layout();
      const QString text = b.text();
      if (!layout || layout->lineCount() <= 1) {
        lines << text;
        continue;
      }
      for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        lines << text.mid(line.textStart(), line.textLength());
      }
    }
    return lines;
  };
  return w;
}

void TTextAreaFormControlObj::ToWidget() {
  auto* w = qobject_cast<QPlainTextEdit*>(Widget);
  if (!w || w->toPlainText() == Text) return;
  const QSignalBlocker block(w);
  w->setPlainText(Text);
}
