/*
 * Checks how the message box closes and when it offers its help link. Each test gets a freshly
 * created box, sets a message and either shows it to inspect its controls or runs it modally with
 * the closing action queued beforehand. The help page is reached through a callback shared by the
 * whole class, which the fixture clears after each test.
 */
#include "frame/globals.h"
#include "frame/data/text_catalogue.h"
#include "platform/codepage.h"
#include "support/testsupport.h"
#include "frame/forms/information_box.h"
#include "frame/controls/transparent_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

class Form20Test : public ::testing::Test {
 protected:
  // The order matters: the catalogue is read from the folders set here, and the box is created
  // once its texts are available.
  void SetUp() override {
    ExeDir = ProgramDir = ts::ProgramDir();
    DataDir = ExeDir + "On_CD\\";
    LangDir = "Lang_lum\\0\\";
    LoadTextCatalogue();
    box.FormCreate();
  }
  // The callback is static and may hold references to a finished test's locals, so it must not
  // outlive the test.
  void TearDown() override { TForm20::OpenHelpPage = nullptr; }
  TForm20 box;
};

void Key(QWidget* w, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The point lies two pixels inside the top left corner, so it hits even a small label.
void ClickOn(QWidget* w) {
  const QPointF at(2, 2);
  QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &up);
}

}  // namespace

TEST_F(Form20Test, EnterEscAndTheCloseButtonEachCloseTheBox) {
  const std::function<void()> closers[] = {
      [&] { Key(&box, Qt::Key_Return); },
      [&] { Key(&box, Qt::Key_Escape); },
      [&] { ClickOn(box.B_OK); },
  };
  // One box serves all three rounds, so it must also open again after each way of closing.
  for (const auto& close : closers) {
    box.SetMessage(ts::Cp1250("Dane zostały wysłane na drukarkę."));
    QTimer::singleShot(0, &box, close);
    box.ShowModal();  // returns only when the box closed
    EXPECT_FALSE(box.isVisible());
  }
}

TEST_F(Form20Test, TheFirstUseAdviceHasNoHelpLinkOtherMessagesHaveOne) {
  for (int lang = 1; lang <= 6; ++lang) {
    // Indexed by lang - 1: language 3 takes "francuskie". The first entry is a placeholder, as
    // language 1 has a sentence without an adjective.
    const char* names[] = {"", "niemieckie", "francuskie", "hiszpańskie", "włoskie", "rosyjskie"};
    const std::string advice =
        lang == 1 ? "Porady jak korzystać i uczyć się z programu znajdziesz w Pomocy. W każdej chwili możesz "
                    "wywołać Pomoc wciskając klawisz F1."
                  : std::string("Porady jak korzystać i uczyć się z programu oraz informacje, jak wprowadzać ") +
                        names[lang - 1] +
                        " znaki znajdziesz w Pomocy. W każdej chwili możesz wywołać Pomoc wciskając klawisz F1.";
    box.SetMessage(ts::Cp1250(advice.c_str()));
    box.show();
    EXPECT_FALSE(box.lbl_pomoc->isVisible()) << lang;
    box.close();
  }
  // The same box has just shown the advice, so the link must come back and not merely start out
  // visible.
  box.SetMessage(ts::Cp1250("Dane zostały wysłane na drukarkę."));
  box.show();
  EXPECT_TRUE(box.lbl_pomoc->isVisible());
  EXPECT_EQ(box.lbl_pomoc->text(), platform::Ui(GetText(87)));
  EXPECT_TRUE(box.grab().save(QString::fromStdString(ts::OutputDir() + "message_box.png")));
  box.close();
}

TEST_F(Form20Test, TheHelpLinkClosesTheBoxAndOpensTheHelpPage) {
  int opened = 0;
  // The lambda runs inside ShowModal, while the locals it refers to are still alive.
  TForm20::OpenHelpPage = [&] {
    EXPECT_FALSE(box.isVisible()) << "the box is closed first";
    ++opened;
  };
  box.SetMessage("Uwaga");
  QTimer::singleShot(0, &box, [&] { ClickOn(box.lbl_pomoc); });
  box.ShowModal();
  // Exactly one call: the press and the release together count as one click.
  EXPECT_EQ(opened, 1);
}
