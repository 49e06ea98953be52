/*
 * Lets the user pick a topic group, then a word-set file from that group's folder, and loads the
 * file. FormCreate fills the groups, FormShow restores the remembered one and calls ListFiles, a
 * click shows a description and reveals the OK button, and B_OKClick records the choice and reads
 * the set. The combo box index links the screen to folders_, from which ListFiles derives
 * secondFolder_ and folder_ for the later steps. The window also closes itself when it loses the
 * focus, unless it is modal.
 */
#include "lessons/wordlists/word_set_chooser.h"

#include "frame/controls/transparent_button.h"
#include "lessons/engine/screen_parts.h"
#include "lessons/lesson_buttons.h"
#include "frame/data/settings.h"
#include "frame/data/word_sets.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "lessons/wordlists/word_set_files.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>

TForm3* Form3 = nullptr;

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 460;

// Only the end of s is converted to lower case, so the tail must be given in lower case: "A.BC3"
// matches ".bc3", but no name matches ".BC3". The length test keeps the subtraction below from
// wrapping round.
bool EndsWithNoCase(const std::string& s, const char* tail) {
  const std::string t(tail);
  if (s.size() < t.size()) return false;
  return platform::ToLower(s.substr(s.size() - t.size()), 1250) == t;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("Zestawy słówek"));
  SetClientSize(kWidth, kHeight);
  CB_Gr_Tem = new QComboBox(this);
  CB_Gr_Tem->setObjectName(QStringLiteral("CB_Gr_Tem"));
  CB_Gr_Tem->setGeometry(16, 16, kWidth - 32, 28);
  // This signal comes only from the user's choice, not from setCurrentIndex, so FormShow has to
  // call ListFiles itself.
  connect(CB_Gr_Tem, &QComboBox::activated, this, [this] { ListFiles(); });
  Pliki = new QListWidget(this);
  Pliki->setObjectName(QStringLiteral("Pliki"));
  Pliki->setGeometry(16, 52, kWidth - 32, 240);
  connect(Pliki, &QListWidget::itemClicked, this, [this] { PlikiClick(); });
  connect(Pliki, &QListWidget::itemDoubleClicked, this, [this] { B_OKClick(); });
  PreviewKeysOf(Pliki);
  L_Opis = new QLabel(this);
  L_Opis->setObjectName(QStringLiteral("L_Opis"));
  L_Opis->setGeometry(16, 300, kWidth - 32, 96);
  L_Opis->setWordWrap(true);
  L_Opis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  B_OK = StripButton(this, "B_OK", strip::Ok, [this] { B_OKClick(); });
  B_OK->hide();
  B_Zamknij = StripButton(this, "B_Zamknij", strip::Cancel, [this] { B_ZamknijClick(); });
  OnEscapeKey = [this] { B_ZamknijClick(); };
  OnEnterKey = [this] {
    // Enter does nothing while the button is hidden, as it is after ListFiles until a file's
    // description has been shown.
    if (B_OK->isVisible()) B_OKClick();
  };
}

void TForm3::FormCreate() {
  folder_.clear();
  CB_Gr_Tem->clear();
  folders_.clear();
  for (int i = 1; i <= GroupNameTable.Count; ++i) {
    const TGroupNameEntry& g = GroupNameTable.Items[static_cast<size_t>(i)];
    // Groups with another flag are left out of both the combo box and folders_. The two must grow
    // together, because ListFiles uses the combo box index to find the folder.
    if (g.Flag != 1) continue;
    CB_Gr_Tem->addItem(platform::Ui(g.Name));
    folders_.push_back(g.Folder);
  }
  if (CB_Gr_Tem->count() > 0) CB_Gr_Tem->setCurrentIndex(0);
}

void TForm3::FormShow() {
  PlaceDialogButtons(B_OK, B_Zamknij, kWidth, kHeight);
  CentreOnScreen();
  wasActive_ = false;
  // The remembered index is -1 until a group has been stored, and it is checked against the
  // present count before use.
  if (rememberedGroup_ >= 0 && rememberedGroup_ < CB_Gr_Tem->count()) CB_Gr_Tem->setCurrentIndex(rememberedGroup_);
  ListFiles();
  ReadLastOpened();
}

void TForm3::ListFiles() {
  Pliki->clear();
  L_Opis->clear();
  B_OK->hide();
  const int g = CB_Gr_Tem->currentIndex();
  // The index is -1 when the combo box is empty. The list, description and button have been reset
  // by then, so nothing remains of an earlier group.
  if (g < 0 || g >= static_cast<int>(folders_.size())) return;
  secondFolder_ = folders_[static_cast<size_t>(g)];
  folder_ = ExeDir + secondFolder_ + "\\";
  for (const std::string& name : ListWordSetFiles(folder_)) Pliki->addItem(platform::Ui(name));
}

void TForm3::PlikiClick() {
  const QListWidgetItem* item = Pliki->currentItem();
  if (!item) return;
  const std::string name = platform::FromUnicode(item->text(), 1250);
  const std::string note = LastOpenedText(secondFolder_ + "\\" + name);
  std::string text = note;
  // Only ".bc3" files are summarised; other files show just the last-opened note. The summary
  // throws when the file cannot be read or holds a bad line, and the message box then replaces the
  // description.
  if (EndsWithNoCase(name, ".bc3")) {
    try {
      text += WordSetSummary(folder_ + name);
    } catch (const std::exception& e) {
      platform::ShowMessage(QString::fromUtf8(e.what()), platform::MessageKind::Error);
      return;
    }
  }
  L_Opis->setText(platform::Ui(text));
  // Searching backwards from position 0 tests for a prefix only. Text that begins with "Ostat" is
  // blue, all other text black.
  L_Opis->setStyleSheet(text.rfind("Ostat", 0) == 0 ? QStringLiteral("color: #0000ff;") : QStringLiteral("color: black;"));
  B_OK->show();
}

void TForm3::RememberGroup() { rememberedGroup_ = CB_Gr_Tem->currentIndex(); }

void TForm3::B_OKClick() {
  RememberGroup();
  const QListWidgetItem* item = Pliki->currentItem();
  if (!item) return;
  // The name is copied out of the list item before the window closes, since the reading below
  // still needs it.
  const std::string name = platform::FromUnicode(item->text(), 1250);
  CurrentWordSetFile = secondFolder_ + "\\" + name;
  NoteOpened(50);
  WriteLastOpened();
  close();
  // A ".fcs" file is listed but has no reader: it is not opened.
  if (!EndsWithNoCase(name, ".bc3")) return;
  try {
    ReadExerciseFile(folder_ + name);
    // Runs only when the file was read without an exception, so a failed read goes straight to the
    // message.
    MapSelectedItems();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromUtf8(e.what()), platform::MessageKind::Error);
  }
}

void TForm3::B_ZamknijClick() {
  if (CB_Gr_Tem->currentIndex() > 0) RememberGroup();
  close();
}

void TForm3::changeEvent(QEvent* e) {
  TForm::changeEvent(e);
  if (e->type() != QEvent::ActivationChange || !isVisible()) return;
  // Losing the focus closes the chooser (once it had it).
  if (isActiveWindow())
    wasActive_ = true;
  else if (wasActive_ && !IsModal())
    close();
}
